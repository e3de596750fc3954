#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// Readable C++ type names for log lines ("engine::Transform", "int"), without the
// compiler's mangling.
std::string DemangleTypeName(const char* mangled);

template <typename T>
std::string ReadableTypeName() {
    return DemangleTypeName(typeid(T).name());
}

}  // namespace engine
