#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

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

// Reads every argument as an option "--name value" or "--name=value", handing each pair to
// `read`; the first error (an argument that is no option, a name without a value, or what `read`
// returns) ends the reading. `command` opens each message ("deposit: ...").
using OptionReader =
    std::function<std::optional<std::string>(const std::string& name, const std::string& value)>;
std::optional<std::string> ReadNamedOptions(const std::vector<std::string>& args,
                                            const std::string& command, const OptionReader& read);

// The options a command has read so far: a second one of the same name is refused, since which
// of the two values was meant is not known (the later one used to win silently).
class RepeatedOptions {
public:
    explicit RepeatedOptions(std::string command) : command_(std::move(command)) {}
    // An error message when `name` was given before; records it otherwise.
    std::optional<std::string> Check(const std::string& name);

private:
    std::string command_;
    std::set<std::string> given_;
};
