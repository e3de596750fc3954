/*
 * Lays out three window panels from one table, then adds a single button and a hint line under the
 * first panel. The loop must run first: it fills the panel and switch arrays of the main scene,
 * which the code after it copies into the gate and into the handlers. Two handlers share one test
 * of the switches: a change of any switch refreshes the button's look, and a press either shows
 * the hint or accepts and closes the panels. Whether acceptance has already happened is read from
 * the settings at each press.
 */
#include "app/TermsGateBuilder.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "account/TermsGate.h"
#include "app/MainScene.h"
#include "app/UiFactory.h"
#include "engine/GameObject.h"
#include "engine/Settings.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using Align = engine::Text::Alignment;
using Palette = UiFactory::Palette;

constexpr Vector2 kPanelSize{590, 760};
// Distance between panel centres. With a width of 590 it leaves a gap of 35, and the outer edges
// at 625 + 295 = 920 stay inside the canvas half-width of 960.
constexpr float kPanelStep = 625;
// The panels sit high, the one ACCEPT beneath all three.
constexpr float kPanelY = 70;
constexpr Vector2 kAcceptPosition{0, -420};
constexpr Vector2 kAcceptSize{420, 110};
constexpr Vector2 kHintPosition{0, -335};
// Nothing of the start screen shows through between the panels.
constexpr engine::Color kGateBackground{0.02f, 0.09f, 0.06f, 1};

const char* const kTickAllHint = "Tick all three boxes to accept";

struct Page {
    const char* name;
    const char* title;
    const char* text;
    const char* agreement;
};

// The order matters: Build hands index 0 to the gate as terms, 1 as privacy and 2 as disclaimer.
constexpr std::array<Page, 3> kPages = {{
    {"Terms_Panel", "TERMS OF USE",
     "Gin Rummy is played for fun against the computer. Coins exist only inside the game: "
     "they can be bought in the shop, but never sold or exchanged. The built-in payment page "
     "is a test payment where no money is charged. Please do not tamper with the game or the "
     "data it stores.",
     "I accept the terms"},
    {"Privacy_Panel", "PRIVACY",
     "The game keeps only what it needs: that you accepted these panels, your profile and "
     "your statistics. As a guest they stay on this device; signed in, they are kept on the "
     "game's server under your account. Nothing is shared with anyone.",
     "I accept the privacy policy"},
    {"Disclaimer_Panel", "DISCLAIMER",
     "This game is provided as it is, for entertainment only. Success here does not promise "
     "success at card games anywhere else. Play in moderation and take a break whenever you "
     "need one.",
     "I have read the disclaimer"},
}};

// A missing key reads as 0, which counts as not accepted.
bool Accepted() {
    return engine::Settings::Instance().GetInt(TermsGate::kAcceptKey, 0) == 1;
}

}  // namespace

void TermsGateBuilder::Build(const UiFactory& ui, Transform* parent, MainScene& main) {
    TermsGate* gate = main.gate;
    for (size_t i = 0; i < kPages.size(); ++i) {
        const Page& page = kPages[i];
        GameObject* panel =
            ui.Rect(page.name, parent, UiFactory::kCanvasSize * 0.5f, UiFactory::kCanvasSize);
        // One opaque layer under all three, catching every touch meant for the game.
        if (i == 0) ui.Dimmer(panel)->color = kGateBackground;
        // Gives -625, 0 and 625. The cast comes before the subtraction because i is unsigned and 0
        // - 1 would wrap around.
        const float x = kPanelStep * (static_cast<float>(i) - 1);
        GameObject* window =
            ui.Window("Window", &panel->transform(), {x, kPanelY}, kPanelSize, page.title);
        Transform* inside = &window->transform();
        ui.Label("Text", inside, {0, 60}, {500, 440}, page.text, 30, Palette::kText,
                 Align::UpperLeft);
        main.gateToggles[i] = ui.Toggle("Toggle", inside, {0, -290}, {500, 60}, page.agreement, 28);
        gate->toggles.push_back(&main.gateToggles[i]->gameObject());
        main.gatePanels[i] = panel;
        panel->SetActive(false);
    }
    gate->termsPanel = main.gatePanels[0];
    gate->privacyPanel = main.gatePanels[1];
    gate->disclaimerPanel = main.gatePanels[2];

    // One way through: one ACCEPT for the three panels, under the first so that it comes and
    // goes with them.
    Transform* under = &main.gatePanels[0]->transform();
    engine::Button* accept = ui.Button("AcceptBtn", under, kAcceptPosition, kAcceptSize, "ACCEPT");
    engine::Text* hint = ui.Label("Hint", under, kHintPosition, {900, 50}, kTickAllHint, 30,
                                  Palette::kGold, Align::MiddleCenter, true);
    hint->gameObject().SetActive(false);
    main.gateAcceptButton = accept;
    main.gateHint = hint;
    // Depends on the factory naming a button's caption child "Text".
    engine::Text* label = accept->gameObject().transform().Find("Text")->gameObject().GetComponent<engine::Text>();
    // The one label and button are entered once per panel, so these lists get as many entries as
    // the gate's switch list.
    for (size_t i = 0; i < kPages.size(); ++i) {
        gate->buttonLabels.push_back(label);
        gate->buttons.push_back(accept);
    }
    // Only the look changes: the button has to keep taking taps, or the press handler below could
    // not show the hint.
    UiFactory::ShowButtonReady(*accept, false);

    // The handlers run after Build has returned, so they hold copies of the pointers and no
    // reference to `main`.
    const std::array<engine::Toggle*, 3> toggles = main.gateToggles;
    const auto allTicked = [toggles] {
        return std::all_of(toggles.begin(), toggles.end(),
                           [](const engine::Toggle* each) { return each->isOn(); });
    };
    for (engine::Toggle* toggle : toggles) {
        // The new value passed in is ignored, since one switch cannot decide alone. With two boxes
        // ticked, ticking the third makes ready true and clears the hint; unticking one greys the
        // button again but leaves the hint off until the next press.
        toggle->onValueChanged.Add([accept, hint, allTicked](bool) {
            const bool ready = allTicked();
            UiFactory::ShowButtonReady(*accept, ready);
            if (ready) hint->gameObject().SetActive(false);
        });
    }
    // Pressed too early it says what is missing; once every box is ticked it accepts and the
    // gate is gone. On a later launch the gate never shows.
    const std::array<GameObject*, 3> panels = main.gatePanels;
    accept->onClick.Add([gate, panels, hint, allTicked] {
        if (!Accepted() && !allTicked()) {
            hint->gameObject().SetActive(true);
            return;
        }
        // With acceptance already stored, a press skips both the tick test and this call and just
        // closes the panels.
        if (!Accepted()) gate->Accept();
        for (GameObject* panel : panels) panel->SetActive(false);
    });
}
