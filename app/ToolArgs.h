#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Argument parsing shared by the gin-tool commands.

// Exit status for arguments the tool cannot use.
constexpr int kBadArgumentsStatus = 2;

// Prints one line "gin-tool: <message>" on standard error and returns kBadArgumentsStatus.
int BadArguments(const std::string& message);

// An argument as it may be echoed in a message: quoted, with control characters and bytes
// that are not UTF-8 escaped, so that no argument can break the line or move the cursor.
std::string Quoted(const std::string& text);

// A 32-bit signed decimal integer with at most one sign, the whole text; none for anything else.
std::optional<int32_t> ParseInt32(const std::string& text);

// A finite decimal number with at most one sign, the whole text; none for anything else
// (nan, inf, hexadecimal, spaces).
std::optional<double> ParseFiniteNumber(const std::string& text);
