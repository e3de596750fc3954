// Keeps the whole test program away from the user's real settings: before any test runs, the
// running game's store and the default data folder point into a temporary folder. The files
// have the game's own names, as in the game.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/GameIdentity.h"
#include "engine/Settings.h"

namespace {

class SettingsSandbox : public ::testing::Environment {
public:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "gin-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        setenv("XDG_DATA_HOME", folder_.c_str(), 1);
        GameIdentity::Install();
        engine::Settings::OpenInstance(engine::Settings::DefaultFile());
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

private:
    std::filesystem::path folder_;
};

[[maybe_unused]] ::testing::Environment* const sandbox =
    ::testing::AddGlobalTestEnvironment(new SettingsSandbox);

}  // namespace
