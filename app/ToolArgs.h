#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Argument parsing shared by the gin-tool commands.

// Exit status for arguments the tool cannot use.
constexpr int kBadArgumentsStatus = 2;

// Prints one line "gin-tool: <message>" on standard error and returns kBadArgumentsStatus.
int BadArguments(const std::string& message);

// A 32-bit signed decimal integer, the whole text; none for anything else.
std::optional<int32_t> ParseInt32(const std::string& text);
