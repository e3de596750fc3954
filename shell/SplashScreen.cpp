/*
 * Fills a child's text with the rights notice on start and schedules the scene change on a delay.
 * The year comes from the replaceable currentYear function, is raised to minYear if lower, and is
 * then built into the text. A missing text element is logged and does not hold up the scene
 * change.
 */
#include "shell/SplashScreen.h"

#include <algorithm>
#include <ctime>
#include <string>

#include "engine/Application.h"
#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"

namespace {
// The C library counts tm_year from 1900, so 124 stands for 2024.
constexpr int kTmYearBase = 1900;
}

int SplashScreen::LocalYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // On failure 0 is returned, which loses to a positive minYear in NoticeYear.
    if (!localtime_r(&now, &local)) return 0;
    return local.tm_year + kTmYearBase;
}

std::string SplashScreen::Notice(int year) {
    const engine::Application& application = engine::Application::Instance();
    const std::string& owner = application.companyName;
    return application.productName + " is a trademark of " + owner + ".\n" + "\u00A9 " +
           std::to_string(kFirstYear) + "-" + std::to_string(year) + " " + owner +
           ". All rights reserved.";
}

void SplashScreen::Start() {
    if (engine::Transform* child = transform().Find("Text"))
        textField = child->gameObject().GetComponent<engine::Text>();
    if (textField) {
        textField->text = Notice(NoticeYear());
    } else {
        engine::Log::Error("SplashScreen: no text element on a child named \"Text\"");
    }
    Invoke(
        "LoadMainScene", [this] { LoadMainScene(); }, kShowSeconds);
}

int SplashScreen::NoticeYear() const {
    // Calling an empty std::function would throw, so an unset one counts as year 0; with minYear
    // 2016 the notice then ends in 2016.
    const int year = currentYear ? currentYear() : 0;
    return std::max(year, minYear);
}

void SplashScreen::LoadMainScene() {
    engine::SceneManager::Instance().LoadScene(kMainSceneIndex);
}

void SplashScreen::RemapReferences(const engine::CloneMap& map) {
    textField = map.Get(textField);
}
