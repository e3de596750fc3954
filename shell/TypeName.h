#pragma once

#include <string>
#include <typeinfo>

// Readable C++ type names for log lines ("HintMsg", "engine::Transform"), without the
// compiler's mangling.
std::string DemangleTypeName(const char* mangled);

template <typename T>
std::string ReadableTypeName() {
    return DemangleTypeName(typeid(T).name());
}
