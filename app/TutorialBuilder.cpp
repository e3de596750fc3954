#include "app/TutorialBuilder.h"

#include <string>

#include "app/MainScene.h"
#include "app/UiFactory.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "shell/Tutorial_Panels.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using Align = engine::Text::Alignment;
using Palette = UiFactory::Palette;

constexpr Vector2 kWindowSize{1440, 800};
// Below the lobby's top bar.
constexpr float kWindowY = -40;

// A page's first line is its title, the rest its text.
void SplitPage(const std::string& page, std::string& title, std::string& text) {
    const size_t end = page.find('\n');
    title = page.substr(0, end);
    text = end == std::string::npos ? "" : page.substr(end + 1);
}

}  // namespace

GameObject* TutorialBuilder::Build(const UiFactory& ui, Transform* parent, MainScene& main) {
    GameObject* overlay =
        ui.Rect("Tutorial_Panel", parent, UiFactory::kCanvasSize * 0.5f, UiFactory::kCanvasSize);
    ui.Dimmer(overlay);
    GameObject* window =
        ui.Window("Window", &overlay->transform(), {0, kWindowY}, kWindowSize, "HOW TO PLAY");
    Transform* inside = &window->transform();

    Tutorial_Panels* tutorial = main.tutorial;
    const auto& pages = Tutorial_Panels::Pages();
    for (size_t i = 0; i < pages.size(); ++i) {
        std::string title;
        std::string text;
        SplitPage(pages[i], title, text);
        GameObject* panel =
            ui.Rect("Page " + std::to_string(i + 1), inside, {0, 20}, {kWindowSize.x - 120, 560});
        ui.Label("Title", &panel->transform(), {0, 215}, {1300, 70}, title, 48, Palette::kGold,
                 Align::MiddleCenter, true);
        ui.Label("Text", &panel->transform(), {0, -40}, {1200, 400}, text, 38, Palette::kText,
                 Align::UpperCenter);
        ui.Label("PageNumber", &panel->transform(), {0, -340}, {300, 44},
                 std::to_string(i + 1) + " / " + std::to_string(pages.size()), 30,
                 Palette::kMutedText);
        panel->SetActive(false);
        tutorial->Info_Panels.push_back(panel);
    }
    main.tutorialSkipButton = ui.Button("SkipButton", inside, {-500, -320}, {260, 96}, "SKIP",
                                        UiFactory::ButtonStyle::Secondary, 38);
    main.tutorialNextButton = ui.Button("NextButton", inside, {500, -320}, {260, 96}, "NEXT");
    main.tutorialSkipButton->onClick.Add([tutorial] { tutorial->Skip_Tutorial(); });
    tutorial->Next_Button = main.tutorialNextButton;
    tutorial->Tutorial_Panel = overlay;
    overlay->SetActive(false);
    return overlay;
}
