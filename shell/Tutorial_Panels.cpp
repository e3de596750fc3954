/*
 * Runs the tutorial as a small state machine over Info_Panels, with showing_ and
 * Current_Panel_Index as its state. Start_Tutorial makes sure there are panels, stops the scene
 * clock and shows the first one. NextPanel and PreviousPanel move the index and let ShowOnly
 * switch the panels. Running past the last panel and skipping both end in Close, which hides
 * everything and lets the clock run again.
 */
#include "shell/Tutorial_Panels.h"

#include "engine/CloneMap.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {
// Used when the overlay has no RectTransform to take a size from.
constexpr engine::Vector2 kDefaultPanelSize{1500, 760};
constexpr int kPanelFontSize = 40;
}  // namespace

const std::vector<std::string>& Tutorial_Panels::Pages() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. The figures in the texts (10 deadwood, 25 and 50 extra, 20 seconds) are plain
    // words here, so a change to the rules must be made here as well.
    static const std::vector<std::string> pages = {
        "Welcome to Gin Rummy\n"
        "You and the computer get ten cards each. On every turn you draw one card and then "
        "discard one. Build melds and keep the points of your other cards low.",

        "Melds: sets and runs\n"
        "A set is three or four cards of the same rank, like three sevens. A run is three or "
        "more cards of one suit in a row, like the 4, 5 and 6 of clubs. The ace is low: A-2-3 "
        "is a run, Q-K-A is not. Your hand finds its melds by itself.",

        "Deadwood\n"
        "Cards that are in no meld are deadwood. An ace counts 1, a number card its number, "
        "and a jack, queen or king 10. The counter at your hand shows your deadwood.",

        "Drawing a card\n"
        "Tap the stock pile to draw its top card, or tap the discard pile to take the card "
        "lying face up. At the start of a round you may take the upcard or pass.",

        "Discarding\n"
        "End your turn by putting a card on the discard pile: drag it onto the pile, or tap it "
        "twice. A card you have just taken from the discard pile can't be thrown back at once.",

        "Arranging your hand\n"
        "Drag a card within your hand to move it to another place. The sort button switches "
        "between sorting by values (7777), by suits (A234) and no sorting.",

        "Knock\n"
        "When your deadwood is 10 or less after your discard, the Knock button appears: knock "
        "to end the round. Your opponent may then lay cards off onto your melds. If their "
        "deadwood is as low as yours or lower, you are undercut and they score 25 extra.",

        "Gin and big gin\n"
        "Gin: every card of your hand is melded after your discard. It scores 25 extra and "
        "nothing can be laid off. Big gin: all eleven cards are melded before you discard. It "
        "scores 50 extra.",

        "Time and score\n"
        "You have 20 seconds for each turn; when the time runs out, a move is made for you. The "
        "winner of the round scores the difference of the deadwood plus any bonus, and your "
        "coins change by the difference of the final scores.",
    };
    return pages;
}

// The panel index, the callbacks, the showing flag and the lifetime are left out, so a copy starts
// with fresh ones.
Tutorial_Panels::Tutorial_Panels(const Tutorial_Panels& other)
    : Cloneable(other),
      Info_Panels(other.Info_Panels),
      Tutorial_Panel(other.Tutorial_Panel),
      Next_Button(other.Next_Button) {}

void Tutorial_Panels::Awake() {
    EnsurePanels();
}

// Also run from Start_Tutorial: a component that sits on the overlay itself is not created
// before the overlay is first shown.
void Tutorial_Panels::EnsurePanels() {
    // The emptiness test makes repeated calls harmless and leaves panels set by the scene alone.
    if (Info_Panels.empty() && Tutorial_Panel) CreatePanelsFromPages();
}

void Tutorial_Panels::OnDestroy() {
    lifetime_.End();
    // A tutorial that goes away while showing must not leave the table frozen.
    if (showing_) SetClockRunning(true);
}

void Tutorial_Panels::CreatePanelsFromPages() {
    const auto* overlayRect = Tutorial_Panel->GetComponent<engine::RectTransform>();
    const engine::Vector2 size = overlayRect ? overlayRect->size() : kDefaultPanelSize;
    const std::vector<std::string>& pages = Pages();
    for (size_t i = 0; i < pages.size(); ++i) {
        engine::GameObject* panel =
            scene().CreateGameObject("Page " + std::to_string(i + 1), &Tutorial_Panel->transform());
        panel->AddComponent<engine::RectTransform>(size);
        auto* text = panel->AddComponent<engine::Text>(pages[i]);
        text->alignment = engine::Text::Alignment::MiddleCenter;
        text->fontSize = kPanelFontSize;
        text->color = engine::Color::White();
        // Keeps the page text out of pointer hits, so it does not catch taps meant for a button.
        text->raycastTarget = false;
        // Pages start switched off; ShowOnly later turns on the one wanted.
        panel->SetActive(false);
        Info_Panels.push_back(panel);
    }
}

void Tutorial_Panels::Start_Tutorial() {
    EnsurePanels();
    // Tested before the clock is touched, so a refused start does not freeze the table.
    if (Info_Panels.empty()) {
        engine::Log::Error("Start_Tutorial: the tutorial has no panels");
        return;
    }
    if (Tutorial_Panel) Tutorial_Panel->SetActive(true);
    showing_ = true;
    SetClockRunning(false);
    Current_Panel_Index = 0;
    ShowOnly(0);
    if (Next_Button) {
        // This runs on every start, so the handler is set under a fixed key, this object and a
        // name. Guard ties it to lifetime_, which OnDestroy ends.
        Next_Button->onClick.Set(lifetime_.Guard([this] { NextPanel(); }), {this, "NextPanel"});
    }
}

void Tutorial_Panels::NextPanel() {
    if (!showing_) return;
    // With the nine built-in pages, a tap at index 7 shows index 8; the next tap gives 9, which is
    // no longer below the size, and closes the tutorial.
    const size_t next = static_cast<size_t>(Current_Panel_Index) + 1;
    if (next < Info_Panels.size()) {
        Current_Panel_Index = static_cast<int32_t>(next);
        ShowOnly(next);
    } else {
        Close();
    }
}

void Tutorial_Panels::PreviousPanel() {
    // The index is tested before it is lowered, so it cannot become -1 and turn into a huge
    // size_t.
    if (!showing_ || Current_Panel_Index <= 0) return;
    --Current_Panel_Index;
    ShowOnly(static_cast<size_t>(Current_Panel_Index));
}

bool Tutorial_Panels::IsOnLastPanel() const {
    // One is added on the left instead of taken from size(), which would wrap around for an empty
    // list; with no panels the answer is true.
    return static_cast<size_t>(Current_Panel_Index) + 1 >= Info_Panels.size();
}

void Tutorial_Panels::Skip_Tutorial() {
    Close();
}

void Tutorial_Panels::Close() {
    // Skip_Tutorial can arrive when there are no panels at all, so the index is checked before
    // use.
    if (Current_Panel_Index >= 0 && static_cast<size_t>(Current_Panel_Index) < Info_Panels.size())
        Info_Panels[static_cast<size_t>(Current_Panel_Index)]->SetActive(false);
    if (Tutorial_Panel) Tutorial_Panel->SetActive(false);
    Current_Panel_Index = 0;
    showing_ = false;
    SetClockRunning(true);
}

void Tutorial_Panels::ShowOnly(size_t index) {
    // Goes through all the panels, not just the previous one, so a panel the scene left on is also
    // hidden. The callback comes last: both callers have already set Current_Panel_Index, so a
    // listener can ask IsOnLastPanel.
    for (size_t i = 0; i < Info_Panels.size(); ++i) Info_Panels[i]->SetActive(i == index);
    OnPanelShownCB.Invoke(index);
}

void Tutorial_Panels::SetClockRunning(bool running) {
    // A scale of 0 stops the game clock and 1 is normal speed; the scale in force before the
    // tutorial is not remembered.
    scene().clock().SetTimeScale(running ? 1.0f : 0.0f);
}

void Tutorial_Panels::RemapReferences(const engine::CloneMap& map) {
    // Taken by reference so that the mapped pointer replaces the one in the list.
    for (engine::GameObject*& panel : Info_Panels) panel = map.Get(panel);
    Tutorial_Panel = map.Get(Tutorial_Panel);
    Next_Button = map.Get(Next_Button);
}
