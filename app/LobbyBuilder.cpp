/*
 * Lays out the lobby screen and hands its controls to the rest of the program through the
 * MainScene struct. Build makes the background, the top bar, the quick game offer and the alert in
 * that order, so the alert is drawn over the others, and the helpers write the pointers they
 * create into `main`. The GameAreaMainScreen component comes last, because it is given the alert's
 * box and text from those entries. Only the start action and the closing of the alert get their
 * handlers here; the profile, statistics, help and free-coins buttons and the sound switches are
 * wired later by the main scene builder.
 */
#include "app/LobbyBuilder.h"

#include "account/StatsGold.h"
#include "app/MainScene.h"
#include "app/MainSceneBuilder.h"
#include "app/UiFactory.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "shell/FontSizeEffect.h"
#include "shell/GameAreaMainScreen.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using Align = engine::Text::Alignment;
using Palette = UiFactory::Palette;
using Style = UiFactory::ButtonStyle;

constexpr float kBarHeight = 150;
// Gives 540 - 75 = 465. Because half the height is taken off, the bar's upper edge stays at y =
// 540 when kBarHeight changes.
constexpr float kBarY = 540 - kBarHeight / 2;

void BuildPlayerBadge(const UiFactory& ui, Transform* bar, MainScene& main) {
    // The centre is at x = -660, so the 500 wide badge runs from -910 to -410. The wallet in the
    // same bar starts at -40 - 280 = -320, which leaves a gap of 90; a wider badge would eat into
    // it.
    main.profileButton =
        ui.Button("ProfileButton", bar, {-960 + 300, 0}, {500, 120}, "", Style::Secondary);
    Transform* badge = &main.profileButton->gameObject().transform();
    GameObject* avatar = ui.Rect("Avatar", badge, {-185, 0}, {104, 104});
    main.lobbyAvatar = ui.Picture(avatar, "Avatars/avatar_0");
    main.lobbyName = ui.Label("Name", badge, {60, 18}, {330, 50}, MainSceneBuilder::kGuestName, 40,
                              Palette::kText, Align::MiddleLeft, true);
    // A long name gets smaller, then ends with "…", on its one line.
    main.lobbyName->singleLine = true;
    main.lobbyName->minFontSize = 26;
    ui.Label("Hint", badge, {60, -28}, {330, 36}, "View profile", 26, Palette::kMutedText,
             Align::MiddleLeft);
}

void BuildWallet(const UiFactory& ui, Transform* bar, MainScene& main) {
    GameObject* pill = ui.Rect("Wallet", bar, {-40, 0}, {560, 104});
    ui.Frame(pill, Palette::kWindowInset, false);
    ui.Picture(ui.Rect("Coin", &pill->transform(), {-220, 0}, {80, 80}), "UI/coin");
    main.balanceText =
        ui.Label("Amount", &pill->transform(), {-50, 0}, {240, 80},
                 std::to_string(MainSceneBuilder::kGuestCoins),
                 54, Palette::kGold, Align::MiddleLeft, true);
    // The balance blinks when it changes.
    main.balanceText->gameObject().AddComponent<FontSizeEffect>();
    main.wallet = main.balanceText->gameObject().AddComponent<StatsGold>();
    // The label is assigned before the amount, so that the wallet already has its display when it
    // receives its first value. The label's starting text and CoinAccount::guestCoins use the same
    // constant, which keeps all three in agreement before anything is loaded.
    main.wallet->tmpTextamount = main.balanceText;
    main.wallet->SetCoinsQuietly(MainSceneBuilder::kGuestCoins);
    main.freeCoinsButton = ui.Button("FreeCoinsButton", &pill->transform(), {170, 0}, {190, 76},
                                     "FREE", Style::Primary, 32);
}

void BuildBarButtons(const UiFactory& ui, Transform* bar, MainScene& main) {
    main.statsButton =
        ui.Button("StatsButton", bar, {380, 0}, {200, 96}, "STATS", Style::Secondary, 34);
    main.tutorialButton =
        ui.Button("TutorialButton", bar, {600, 0}, {200, 96}, "HELP", Style::Secondary, 34);
    main.soundToggle = ui.Toggle("SoundToggle", bar, {830, 25}, {200, 48}, "Sound", 30);
    main.musicToggle = ui.Toggle("MusicToggle", bar, {830, -28}, {200, 48}, "Music", 30);
    // A starting state set without calling listeners. WireSwitches in the main scene builder later
    // puts both switches on the stored choice.
    main.soundToggle->SetIsOnWithoutNotify(true);
    main.musicToggle->SetIsOnWithoutNotify(true);
}

void BuildQuickGame(const UiFactory& ui, Transform* root, MainScene& main) {
    GameObject* offer = ui.Window("QuickGame", root, {0, -50}, {1060, 700}, "QUICK GAME");
    Transform* window = &offer->transform();
    ui.Label("Headline", window, {0, 170}, {960, 60}, "One round against the computer", 44,
             Palette::kText, Align::MiddleCenter, true);
    ui.Label("Rules", window, {0, 60}, {940, 130},
             "Knock with 10 deadwood or less, or go gin with none. Your coins change by the "
             "difference of the final scores.",
             32, Palette::kMutedText, Align::MiddleCenter);
    GameObject* stake = ui.Rect("Minimum", window, {0, -60}, {600, 70});
    ui.Picture(ui.Rect("Coin", &stake->transform(), {-255, 0}, {60, 60}), "UI/coin");
    // The 100 is plain text and enforces nothing. The main scene builder's hint about free coins
    // names the same limit, so both texts have to change together.
    ui.Label("Text", &stake->transform(), {35, 0}, {500, 60}, "Minimum balance 100", 36,
             Palette::kGold, Align::MiddleLeft, true);
    main.playButton =
        ui.Button("PlayButton", window, {0, -210}, {460, 130}, "PLAY", Style::Primary, 60);
}

// Off until a start is refused; its button closes it.
void BuildAlert(const UiFactory& ui, Transform* root, MainScene& main) {
    GameObject* alert = ui.Rect("Alert_Box", root, {}, UiFactory::kCanvasSize);
    ui.Dimmer(alert);
    GameObject* window =
        ui.Window("Window", &alert->transform(), {0, 0}, {960, 480}, "NOT ENOUGH COINS");
    main.alertText = ui.Label("Alert_Text", &window->transform(), {0, 30}, {820, 160}, "", 36,
                              Palette::kText, Align::MiddleCenter);
    // The refusal offers the way out: free coins, which are there exactly below the minimum.
    // ... or coins bought in the shop.
    main.alertFreeCoinsButton = ui.Button("FreeCoinsButton", &window->transform(), {0, -150},
                                          {280, 96}, "FREE COINS", Style::Primary, 34);
    main.alertShopButton = ui.Button("ShopButton", &window->transform(), {300, -150},
                                     {260, 96}, "BUY COINS", Style::Primary, 34);
    main.alertCloseButton = ui.Button("OkButton", &window->transform(), {-300, -150}, {220, 96},
                                      "OK", Style::Secondary);
    GameObject* box = alert;
    // The handlers hold a copy of the pointer, since they run long after this function has
    // returned. The free-coins button gets a second handler in the main scene builder's WireLobby,
    // which asks for the coins; the one here only takes the box away. The shop button gets no
    // handler in this function.
    main.alertCloseButton->onClick.Add([box] { box->SetActive(false); });
    main.alertFreeCoinsButton->onClick.Add([box] { box->SetActive(false); });
    alert->SetActive(false);
    main.alertBox = alert;
}

}  // namespace

void LobbyBuilder::Build(const UiFactory& ui, Transform* parent, MainScene& main) {
    GameObject* screen = ui.Screen("GameAreaMainScreen", parent);
    Transform* root = &screen->transform();
    ui.Picture(ui.Rect("Background", root, {}, UiFactory::kCanvasSize), "Table/felt",
               engine::Color::White(), true);

    GameObject* bar = ui.Rect("TopBar", root, {0, kBarY}, {1980, kBarHeight});
    ui.Frame(bar, Palette::kBar, true);
    BuildPlayerBadge(ui, &bar->transform(), main);
    BuildWallet(ui, &bar->transform(), main);
    BuildBarButtons(ui, &bar->transform(), main);
    BuildQuickGame(ui, root, main);
    BuildAlert(ui, root, main);

    // Needs BuildAlert to have run: the two alert pointers are copied here, so filling
    // main.alertBox afterwards would leave the component with null.
    auto* lobby = screen->AddComponent<GameAreaMainScreen>();
    lobby->Alert_Box = main.alertBox;
    lobby->Alert_Text = main.alertText;
    main.playButton->onClick.Add([lobby] { lobby->OnStart(); }, {lobby, "OnStart"});
    main.lobby = lobby;
}
