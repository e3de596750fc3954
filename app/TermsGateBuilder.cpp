#include "app/TermsGateBuilder.h"

#include <array>
#include <memory>
#include <string>

#include "account/Game_Manager.h"
#include "app/MainScene.h"
#include "app/UiFactory.h"
#include "engine/GameObject.h"
#include "engine/Settings.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using Align = engine::Text::Alignment;
using Palette = UiFactory::Palette;

constexpr Vector2 kPanelSize{590, 860};
constexpr float kPanelStep = 625;

struct Page {
    const char* name;
    const char* title;
    const char* text;
    const char* agreement;
};

constexpr std::array<Page, 3> kPages = {{
    {"Terms_Panel", "TERMS OF USE",
     "Gin Rummy is played for fun against the computer. Coins have no cash value: they cannot "
     "be bought, sold or exchanged and exist only inside the game. Please do not tamper with "
     "the game or the data it stores.",
     "I accept the terms"},
    {"Privacy_Panel", "PRIVACY",
     "The game keeps only what it needs on this device: that you accepted these panels and, "
     "while you play, your profile and statistics. As a guest nothing leaves this device and "
     "nothing is shared with anyone.",
     "I accept the privacy policy"},
    {"Disclaimer_Panel", "DISCLAIMER",
     "This game is provided as it is, for entertainment only. Success here does not promise "
     "success at card games anywhere else. Play in moderation and take a break whenever you "
     "need one.",
     "I have read the disclaimer"},
}};

bool Accepted() {
    return engine::Settings::Instance().GetInt(Game_Manager::kAcceptKey, 0) == 1;
}

}  // namespace

void TermsGateBuilder::Build(const UiFactory& ui, Transform* parent, MainScene& main) {
    Game_Manager* gate = main.gate;
    for (size_t i = 0; i < kPages.size(); ++i) {
        const Page& page = kPages[i];
        GameObject* panel =
            ui.Rect(page.name, parent, UiFactory::kCanvasSize * 0.5f, UiFactory::kCanvasSize);
        // One dark layer under all three, catching every touch meant for the game.
        if (i == 0) ui.Dimmer(panel);
        const float x = kPanelStep * (static_cast<float>(i) - 1);
        GameObject* window =
            ui.Window("Window", &panel->transform(), {x, 0}, kPanelSize, page.title);
        Transform* inside = &window->transform();
        ui.Label("Text", inside, {0, 90}, {500, 480}, page.text, 30, Palette::kText,
                 Align::UpperLeft);
        engine::Toggle* toggle =
            ui.Toggle("Toggle", inside, {0, -230}, {500, 60}, page.agreement, 28);
        engine::Button* button = ui.Button("Button", inside, {0, -340}, {320, 100}, "ACCEPT");
        UiFactory::SetButtonEnabled(*button, false);

        gate->Terms_Text.push_back(button->gameObject()
                                       .transform()
                                       .Find("Text")
                                       ->gameObject()
                                       .GetComponent<engine::Text>());
        gate->Terms_Toggles.push_back(&toggle->gameObject());
        gate->Terms_Buttons.push_back(button);
        main.gatePanels[i] = panel;
        main.gateToggles[i] = toggle;
        main.gateButtons[i] = button;
        panel->SetActive(false);
    }
    gate->Terms_Panel = main.gatePanels[0];
    gate->Privacy_Panel = main.gatePanels[1];
    gate->Disclaimer_Panel = main.gatePanels[2];

    // The buttons open up together once every switch is on.
    const std::array<engine::Toggle*, 3> toggles = main.gateToggles;
    const std::array<engine::Button*, 3> buttons = main.gateButtons;
    for (engine::Toggle* toggle : toggles) {
        toggle->onValueChanged.Add([toggles, buttons](bool) {
            bool all = true;
            for (const engine::Toggle* each : toggles) all = all && each->isOn();
            for (engine::Button* button : buttons) UiFactory::SetButtonEnabled(*button, all);
        });
    }
    // Before acceptance a button accepts and the panels stay up, now labelled "Close"; from
    // then on any of them closes the gate.
    const std::array<GameObject*, 3> panels = main.gatePanels;
    for (engine::Button* button : buttons) {
        button->onClick.Add([gate, panels] {
            if (!Accepted()) {
                gate->Terms_And_Condition_Save();
                return;
            }
            for (GameObject* panel : panels) panel->SetActive(false);
        });
    }
}
