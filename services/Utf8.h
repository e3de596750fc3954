#pragma once

#include <cstddef>
#include <string_view>

// Length of the well-formed UTF-8 sequence of two to four bytes starting at `at`, or 0 when the
// bytes there are not one (overlong forms, surrogates and values above U+10FFFF refused).
size_t Utf8SequenceLength(std::string_view text, size_t at);
