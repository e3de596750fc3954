#pragma once

#include <string>
#include <string_view>

namespace engine {

// Text from outside (a stored value, a reply, an argument) as it may appear in a log line or on
// a terminal: in double quotes, with quotes, backslashes and control characters escaped and bytes
// that are not UTF-8 written as \xNN, so such text can never start a line of its own or move the
// cursor.
std::string LogQuote(std::string_view text);

}  // namespace engine
