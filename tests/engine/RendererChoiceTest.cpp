// The window draws in software exactly when no GPU could do it, unless the user named a driver.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/RendererChoice.h"

using engine::RendererChoice;

namespace {

struct ChoiceCase {
    const char* name;
    std::string driverHint;
    std::vector<std::string> devices;  // files in the device folder; none: no folder at all
    bool software;
};

class RendererChoiceTest : public ::testing::TestWithParam<ChoiceCase> {
protected:
    // The process id and the case name keep runs side by side out of each other's folder, and
    // leftovers are removed first. With an empty device list it returns before creating anything,
    // so dir_ then names a folder that does not exist.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("gin-renderer-choice-" + std::to_string(::getpid()) + "-" + GetParam().name);
        std::filesystem::remove_all(dir_);
        if (GetParam().devices.empty()) return;
        std::filesystem::create_directories(dir_);
        for (const std::string& device : GetParam().devices) std::ofstream(dir_ / device) << "";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
};

}  // namespace

TEST_P(RendererChoiceTest, SoftwareWhereOpenGlWouldBeSoftwareAnyway) {
    EXPECT_EQ(RendererChoice::UseSoftware(GetParam().driverHint, dir_), GetParam().software);
}

// A card0 alone still means software; it takes renderD128 beside it to turn the answer to false. A
// named driver outweighs the folder both ways: "opengl" gives false with no folder at all, and
// "SOFTWARE", in capitals, gives true despite a render node.
INSTANTIATE_TEST_SUITE_P(
    Cases, RendererChoiceTest,
    ::testing::Values(ChoiceCase{"NoDeviceFolder", "", {}, true},
                      ChoiceCase{"DisplayCardWithoutRenderNode", "", {"card0"}, true},
                      ChoiceCase{"RenderNode", "", {"card0", "renderD128"}, false},
                      ChoiceCase{"UserAsksForOpenGl", "opengl", {}, false},
                      ChoiceCase{"UserAsksForSoftware", "SOFTWARE", {"renderD128"}, true}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });
