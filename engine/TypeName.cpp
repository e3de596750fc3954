#include "engine/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string DemangleTypeName(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    // An unknown mangling still names the type, only less readably.
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

}  // namespace engine
