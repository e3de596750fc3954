/*
 * Lays out the start screen around the screen's centre: background, title, card fan, two buttons
 * and lines of small print. The cards are placed by angle around a shared pivot. The buttons and
 * the StartScreen component are handed back through the MainScene passed in, while the notice
 * comes from a static field.
 */
#include "app/StartScreenBuilder.h"

#include <array>
#include <cmath>
#include <string>

#include "app/MainScene.h"
#include "app/UiFactory.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Shadow.h"
#include "shell/ObjectBobbing.h"
#include "shell/StartScreen.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using Palette = UiFactory::Palette;

constexpr Vector2 kCardSize{190, 271.25f};
constexpr float kTitleY = 330;
constexpr float kFanY = 10;
constexpr float kGuestButtonY = -330;
// Sign-in and the guest way in, side by side.
constexpr float kButtonSpacing = 310;

// A hand worth showing off: a run of hearts and a set of queens.
constexpr std::array<const char*, 6> kFanCards = {"hearts/hearts_Seven", "hearts/hearts_Eight",
                                                  "hearts/hearts_Nine",  "spades/spades_Queen",
                                                  "clubs/clubs_Queen",   "diamonds/diamonds_Queen"};

// The cards turn about a point well below them, as in a hand that holds them.
void BuildCardFan(const UiFactory& ui, Transform* screen) {
    GameObject* fan = ui.Rect("CardFan", screen, {0, kFanY}, {900, 360});
    // Sits on the fan rather than on each card, so the hand moves as one piece.
    fan->AddComponent<ObjectBobbing>()->heightFactor = 8;
    constexpr float kRadius = 700;
    constexpr float kStepDegrees = 6;
    // Half the spread lies to each side of the middle: six cards make five steps, -6 * 5 / 2 =
    // -15, so the angles run -15, -9, -3, 3, 9, 15.
    const float first = -kStepDegrees * static_cast<float>(kFanCards.size() - 1) / 2;
    for (size_t i = 0; i < kFanCards.size(); ++i) {
        const float degrees = first + kStepDegrees * static_cast<float>(i);
        const float radians = degrees * 3.14159265f / 180;
        // The circle's centre lies kRadius below the fan's origin, and the -1 puts the top of the
        // arc at that origin. At 15 degrees this gives about (181, -24), so the outer cards sit
        // lower.
        const Vector2 at{kRadius * std::sin(radians), kRadius * (std::cos(radians) - 1)};
        GameObject* card = ui.Rect("Card", &fan->transform(), at, kCardSize);
        ui.Picture(card, std::string("Cards/0/") + kFanCards[i]);
        // Positive rotation turns counterclockwise, hence the minus: the card at 15 degrees, right
        // of the middle, leans right.
        card->transform().SetLocalEulerAngles({0, 0, -degrees});
        auto* shadow = card->AddComponent<engine::Shadow>();
        shadow->effectColor = {0, 0, 0, 0.35f};
        shadow->effectDistance = {6, -6};
    }
}

}  // namespace

void StartScreenBuilder::Build(const UiFactory& ui, Transform* parent, MainScene& main) {
    GameObject* screen = ui.Screen("StartScreen", parent);
    Transform* root = &screen->transform();
    ui.Picture(ui.Rect("Background", root, {}, UiFactory::kCanvasSize), "Table/felt",
               engine::Color::White(), true);

    engine::Text* title = ui.Label("Title", root, {0, kTitleY}, {1400, 190}, "GIN RUMMY", 150,
                                   Palette::kGold, engine::Text::Alignment::MiddleCenter, true);
    auto* shadow = title->gameObject().AddComponent<engine::Shadow>();
    shadow->effectColor = {0, 0, 0, 0.55f};
    shadow->effectDistance = {6, -6};
    ui.Label("Subtitle", root, {0, kTitleY - 115}, {1400, 60},
             "The classic card game, one round against the computer", 38, Palette::kText);

    BuildCardFan(ui, root);

    main.signInButton = ui.Button("SignInButton", root, {-kButtonSpacing, kGuestButtonY},
                                  {560, 136}, "SIGN IN", UiFactory::ButtonStyle::Primary, 52);
    main.guestButton = ui.Button("GuestButton", root, {kButtonSpacing, kGuestButtonY}, {560, 136},
                                 "PLAY AS GUEST", UiFactory::ButtonStyle::Primary, 52);
    ui.Label("GuestNote", root, {0, kGuestButtonY - 120}, {1400, 44},
             "As a guest your coins and statistics last until you close the game", 28,
             Palette::kMutedText);
    // Read only here, so the text has to be set before Build runs.
    if (!notice.empty())
        ui.Label("Notice", root, {0, kGuestButtonY - 180}, {1800, 70}, notice, 26, Palette::kGold);

    // The component receives just the guest button; the sign-in button is handed on through main
    // alone.
    auto* start = screen->AddComponent<StartScreen>();
    start->guestButton = main.guestButton;
    main.startScreen = start;
}
