/*
 * Builds the tutorial window with one hidden panel per page of text, adding card pictures to the
 * pages that have an entry in a static table. The panels go to the tutorial object in page order,
 * so a panel's place in its list equals the zero-based page number used everywhere here. Button
 * presses go to that object, and its page-shown callback comes back to adjust BACK, SKIP and the
 * caption of NEXT.
 */
#include "app/TutorialBuilder.h"

#include <optional>
#include <string>
#include <vector>

#include "app/MainScene.h"
#include "app/UiFactory.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "rules/Enumerations.h"
#include "shell/Tutorial_Panels.h"
#include "table/CardCode.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using Align = engine::Text::Alignment;
using Palette = UiFactory::Palette;

constexpr Vector2 kWindowSize{1440, 800};
// Below the lobby's top bar.
constexpr float kWindowY = -40;

// With a step of 58, a covered card shows 58 of its 95 units and the last one shows in full.
constexpr Vector2 kSmallCard{95, 135.6f};
// Cards of a picture overlap, each showing this much of itself.
constexpr float kCardStep = 58;
constexpr float kGroupGap = 110;
constexpr float kPictureY = -185;

// A small picture of cards for a page: groups side by side, each with its caption; in a group
// the cards from `markedFrom` on are ringed in gold (the cards laid off).
struct CardGroup {
    // The card codes also name the card objects. A markedFrom of -1 rings nothing; 3 in a group of
    // four rings just the last card.
    const char* caption;
    std::vector<const char*> cards;
    int markedFrom = -1;
};
struct PagePicture {
    // Zero-based: page 1 here is the panel named "Page 2".
    size_t page;
    std::vector<CardGroup> groups;
};

const std::vector<PagePicture>& Pictures() {
    // Built once and kept for the program's life, so the pointers handed out by PictureOf stay
    // valid.
    static const std::vector<PagePicture> pictures = {
        {1, {{"A SET", {"7H", "7S", "7C"}}, {"A RUN", {"4C", "5C", "6C"}}}},
        {6,
         {{"KNOCK WITH 7 DEADWOOD", {"5H", "6H", "7H", "KD", "KS", "KC", "2C", "5S"}},
          {"A LAYOFF", {"4C", "5C", "6C", "7C"}, 3}}},
    };
    return pictures;
}

std::string CardPicture(const char* code) {
    const std::optional<CardFace> face = CardCode::Parse(code);
    // A code that does not parse yields an empty path instead of stopping the build.
    if (!face) return "";
    const std::string colour = ToString(face->color);
    return "Cards/0/" + colour + "/" + colour + "_" + ToString(face->value);
}

float GroupWidth(const CardGroup& group) {
    // Three cards take 95 + 2 * 58 = 211. The group must hold at least one card, as the unsigned
    // size - 1 would wrap for an empty one.
    return kSmallCard.x + kCardStep * static_cast<float>(group.cards.size() - 1);
}

void BuildPicture(const UiFactory& ui, Transform* page, const PagePicture& picture) {
    // Starts one gap below zero because the loop adds a gap after every group, including the last.
    // Groups of 501 and 269 give -110 + 611 + 379 = 880, so the row starts at -440 and the second
    // group at -440 + 501 + 110 = 171.
    float width = -kGroupGap;
    for (const CardGroup& group : picture.groups) width += GroupWidth(group) + kGroupGap;
    float left = -width / 2;
    GameObject* row = ui.Rect("Picture", page, {0, kPictureY}, {width, kSmallCard.y + 60});
    for (const CardGroup& group : picture.groups) {
        const float groupWidth = GroupWidth(group);
        // The caption may run 45 past its group on either side, which leaves 20 between
        // neighbouring captions.
        ui.Label("Caption", &row->transform(), {left + groupWidth / 2, kSmallCard.y / 2 + 24},
                 {groupWidth + kGroupGap - 20, 40}, group.caption, 26, Palette::kGold,
                 Align::MiddleCenter, true);
        for (size_t i = 0; i < group.cards.size(); ++i) {
            const Vector2 at{left + kSmallCard.x / 2 + kCardStep * static_cast<float>(i), -10};
            // The ring is 14 larger than the card and made before it, so the card covers its
            // middle and a rim of 7 shows all round.
            if (group.markedFrom >= 0 && static_cast<int>(i) >= group.markedFrom)
                ui.Frame(ui.Rect("Mark", &row->transform(), at, kSmallCard + Vector2{14, 14}),
                         Palette::kGold, false);
            ui.Picture(ui.Rect(group.cards[i], &row->transform(), at, kSmallCard),
                       CardPicture(group.cards[i]));
        }
        left += groupWidth + kGroupGap;
    }
}

const PagePicture* PictureOf(size_t page) {
    for (const PagePicture& picture : Pictures())
        if (picture.page == page) return &picture;
    return nullptr;
}

// A page's first line is its title, the rest its text.
void SplitPage(const std::string& page, std::string& title, std::string& text) {
    const size_t end = page.find('\n');
    // Without a line break the whole page becomes the title. The text then needs its own case,
    // since npos + 1 wraps to 0 and would repeat the title.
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
        const PagePicture* picture = PictureOf(i);
        // With a picture the text keeps to the upper part of the page.
        if (picture) {
            ui.Label("Text", &panel->transform(), {0, 40}, {1200, 280}, text, 36, Palette::kText,
                     Align::UpperCenter);
            BuildPicture(ui, &panel->transform(), *picture);
        } else {
            ui.Label("Text", &panel->transform(), {0, -40}, {1200, 400}, text, 38,
                     Palette::kText, Align::UpperCenter);
        }
        // Lies below the page's own rectangle: 20 - 340 = -320 in the window, level with the row
        // of buttons.
        ui.Label("PageNumber", &panel->transform(), {0, -340}, {300, 44},
                 std::to_string(i + 1) + " / " + std::to_string(pages.size()), 30,
                 Palette::kMutedText);
        // Pages start hidden, so none shows until the tutorial switches one on.
        panel->SetActive(false);
        tutorial->Info_Panels.push_back(panel);
    }
    main.tutorialSkipButton = ui.Button("SkipButton", inside, {-500, -320}, {260, 96}, "SKIP",
                                        UiFactory::ButtonStyle::Secondary, 38);
    main.tutorialBackButton = ui.Button("BackButton", inside, {-220, -320}, {260, 96}, "BACK",
                                        UiFactory::ButtonStyle::Secondary, 38);
    // No font size is given, so the caption gets 96 * 0.4, cut to 38, the same as its two
    // neighbours.
    main.tutorialNextButton = ui.Button("NextButton", inside, {500, -320}, {260, 96}, "NEXT");
    main.tutorialSkipButton->onClick.Add([tutorial] { tutorial->Skip_Tutorial(); });
    main.tutorialBackButton->onClick.Add([tutorial] { tutorial->PreviousPanel(); });

    // BACK from the second page on; the last page has DONE, and nothing left to skip.
    GameObject* back = &main.tutorialBackButton->gameObject();
    GameObject* skip = &main.tutorialSkipButton->gameObject();
    engine::Text* nextLabel =
        main.tutorialNextButton->gameObject().transform().Find("Text")->gameObject().GetComponent<engine::Text>();
    // Runs with the zero-based page, so page 0 hides BACK. Both buttons and the caption are set on
    // every call, which also restores them after going back from the last page.
    tutorial->OnPanelShownCB.Add([tutorial, back, skip, nextLabel](size_t page) {
        back->SetActive(page > 0);
        const bool last = tutorial->IsOnLastPanel();
        skip->SetActive(!last);
        nextLabel->text = last ? "DONE" : "NEXT";
    });
    // NEXT is handed over as a button, whereas SKIP and BACK are connected to the tutorial's
    // methods above.
    tutorial->Next_Button = main.tutorialNextButton;
    tutorial->Tutorial_Panel = overlay;
    overlay->SetActive(false);
    return overlay;
}
