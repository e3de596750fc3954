#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Which kind of renderer the window asks for. A driver the user named (SDL_RENDER_DRIVER)
// wins. Otherwise a machine without a GPU render node would only get OpenGL drawn in software
// by the CPU (a software OpenGL stack: about 60 MB more memory, twice the start-up time and
// slower frames than the plain software renderer), so it gets the software renderer; a machine
// with one gets the accelerated renderer.
class RendererChoice {
public:
    // `driverHint`: the user's driver name, empty when none; `deviceDir`: where the system
    // lists its graphics devices (/dev/dri on Linux).
    static bool UseSoftware(const std::string& driverHint, const std::filesystem::path& deviceDir);
    static bool HasRenderNode(const std::filesystem::path& deviceDir);
    static constexpr const char* kDeviceDir = "/dev/dri";
};

}  // namespace engine
