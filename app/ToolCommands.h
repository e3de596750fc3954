#pragma once

#include <string>
#include <vector>

// The commands of gin-tool. Each gets the arguments after its name, prints JSON on standard
// output and returns the exit status (0 done, 2 bad arguments, 1 a failed check).
using ToolArgs = std::vector<std::string>;

int RunPermCommand(const ToolArgs& args);
int RunDealCommand(const ToolArgs& args);
int RunMeldsCommand(const ToolArgs& args);
int RunSimCommand(const ToolArgs& args);
int RunDepositCommand(const ToolArgs& args);
int RunLoadCommand(const ToolArgs& args);
