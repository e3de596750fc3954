#pragma once

#include <string>

#include "engine/Application.h"
#include "engine/Settings.h"
#include "engine/WindowOptions.h"

// The names the game goes by, in one place: every program of the game gives them to the engine
// at start (Install). The data folder and the settings header are on the players' disks, so
// they never change.
struct GameIdentity {
    static constexpr const char* kTitle = "Gin Rummy";
    static constexpr const char* kCompany = "Gin Rummy Games";
    // <data home>/gin-rummy holds the settings, the secrets, the records and the mail outbox.
    static constexpr const char* kDataFolder = "gin-rummy";
    static constexpr const char* kSettingsHeader = "gin-rummy settings 1";
    // Names the asset folder for the windowed programs.
    static constexpr const char* kAssetDirVariable = "GIN_ASSET_DIR";

    // The saved files' names and the splash notice's names.
    static void Install() {
        engine::Settings::UseFileNames({kDataFolder, kSettingsHeader});
        engine::Application& application = engine::Application::Instance();
        application.productName = kTitle;
        application.companyName = kCompany;
    }

    // A window of the game: its title (with `purpose` for the demo and benchmark windows) and
    // where it finds the assets.
    static engine::WindowOptions Window(const std::string& purpose = "") {
        engine::WindowOptions options;
        options.title = purpose.empty() ? kTitle : std::string(kTitle) + " - " + purpose;
        options.assetDirVariable = kAssetDirVariable;
        return options;
    }
};
