/*
 * Picks software rendering from a driver hint or, without one, from the lack of a render node.
 */
#include "engine/RendererChoice.h"

#include <strings.h>

#include <system_error>

namespace engine {

bool RendererChoice::HasRenderNode(const std::filesystem::path& deviceDir) {
    std::error_code error;
    // With the error code, a directory that can't be opened gives an empty loop instead of an
    // exception and so counts as having no node.
    for (const auto& entry : std::filesystem::directory_iterator(deviceDir, error))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

bool RendererChoice::UseSoftware(const std::string& driverHint,
                                 const std::filesystem::path& deviceDir) {
    if (!driverHint.empty()) return strcasecmp(driverHint.c_str(), "software") == 0;
    return !HasRenderNode(deviceDir);
}

}  // namespace engine
