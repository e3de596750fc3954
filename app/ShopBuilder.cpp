/*
 * Builds the parts behind buying coins and joins them to the main scene. The backend components
 * are created first, then the popup with one button per amount, and last the handlers that open
 * it. The steps pass their results on through the shared MainScene, so their order matters: the
 * amount buttons use the shop component the popup has just stored, and the openers use the
 * finished popup. The lobby, the alert box and the alert's shop button must be in MainScene
 * beforehand.
 */
#include "app/ShopBuilder.h"

#include <string>

#include "app/BackendHost.h"
#include "app/MainScene.h"
#include "app/UiFactory.h"
#include "backend/PayManager.h"
#include "backend/PlayerTreasureGameData.h"
#include "backend/PopupShopManager.h"
#include "backend/RepeatSearchPayInOrder.h"
#include "backend/UserAuthor.h"
#include "backend/UserManager.h"
#include "backend/UtilJsonHttp.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "shell/GameAreaMainScreen.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using Align = engine::Text::Alignment;
using Palette = UiFactory::Palette;
using Style = UiFactory::ButtonStyle;

constexpr Vector2 kWindowSize{1120, 660};
constexpr float kAmountWidth = 230;
constexpr float kAmountGap = 30;

void BuildBackend(engine::Scene& scene, Transform* canvas, MainScene& main) {
    GameObject* backend = scene.CreateGameObject("Backend", canvas);
    main.http = backend->AddComponent<UtilJsonHttp>();
    // The address is set as soon as the client exists, before the components that follow it are
    // added.
    main.http->mainDomain = BackendHost::MainDomain();
    backend->AddComponent<UserAuthor>();
    backend->AddComponent<PlayerTreasureGameData>();
    main.pay = backend->AddComponent<PayManager>();
    backend->AddComponent<RepeatSearchPayInOrder>();
    // Asks for the merchant token on its first frame.
    backend->AddComponent<UserManager>();
}

// One control per amount: a coin, the amount, and the line that says what it costs.
void BuildAmounts(const UiFactory& ui, Transform* window, MainScene& main) {
    const int count = static_cast<int>(std::size(ShopBuilder::kAmounts));
    // The row is centred on the window. Four controls of 230 with three gaps of 30 span 1010,
    // which fits the 1120 wide window; their centres fall at -390, -130, 130 and 390. A fifth
    // would need 1270, so the sizes must change with it.
    const float span = count * kAmountWidth + (count - 1) * kAmountGap;
    for (int i = 0; i < count; ++i) {
        const std::string amount = ShopBuilder::kAmounts[i];
        const float x = -span / 2 + kAmountWidth / 2 + i * (kAmountWidth + kAmountGap);
        engine::Button* button = ui.Button("Amount_" + amount, window, {x, 5},
                                           {kAmountWidth, 220}, "", Style::Secondary);
        Transform* face = &button->gameObject().transform();
        ui.Picture(ui.Rect("Coin", face, {0, 45}, {76, 76}), "UI/coin");
        ui.Label("Coins", face, {0, -25}, {kAmountWidth - 20, 56}, amount, 46, Palette::kGold,
                 Align::MiddleCenter, true);
        ui.Label("Caption", face, {0, -72}, {kAmountWidth - 20, 36}, "coins", 28,
                 Palette::kMutedText);
        // The handler keeps its own copies of the pointer and the amount, not a reference to
        // `main` or to the loop's variables, which are gone when a press comes.
        PopupShopManager* shop = main.shop;
        button->onClick.Add([shop, amount] { shop->payAction(amount); });
        main.shopAmountButtons.push_back(button);
    }
}

void BuildPopup(const UiFactory& ui, Transform* screens, MainScene& main) {
    GameObject* popup = ui.Screen("PopupShop", screens);
    ui.Dimmer(popup);
    GameObject* window = ui.Window("Window", &popup->transform(), {0, 0}, kWindowSize, "COIN SHOP");
    Transform* frame = &window->transform();
    ui.Label("Headline", frame, {0, 175}, {1000, 60}, "Pick an amount of coins", 40,
             Palette::kText, Align::MiddleCenter, true);
    ui.Label("Note", frame, {0, -160}, {1040, 70},
             "The payment page opens in your browser. Your coins arrive a few seconds after you "
             "pay.",
             28, Palette::kMutedText, Align::MiddleCenter);
    // Must come before BuildAmounts, which copies this pointer into each button's handler.
    main.shop = popup->AddComponent<PopupShopManager>();
    BuildAmounts(ui, frame, main);
    main.shopCloseButton = ui.Button("CloseButton", frame, {0, -260}, {260, 84}, "CLOSE",
                                     Style::Primary, 34);
    // Closing only switches the popup off; it stays built, and both openers switch the same object
    // on again.
    main.shopCloseButton->onClick.Add([popup] { popup->SetActive(false); });
    main.shopPopup = popup;
}

void WireOpeners(const UiFactory& ui, MainScene& main) {
    Transform* lobby = &main.lobby->gameObject().transform();
    main.shopButton = ui.Button("ShopButton", lobby, {790, 110}, {250, 110}, "SHOP",
                                Style::Primary, 40);
    GameObject* popup = main.shopPopup;
    main.shopButton->onClick.Add([popup] { popup->SetActive(true); });
    GameObject* alert = main.alertBox;
    // The alert goes off before the shop comes on, so the two are not left showing together.
    main.alertShopButton->onClick.Add([popup, alert] {
        alert->SetActive(false);
        popup->SetActive(true);
    });
}

}  // namespace

void ShopBuilder::Build(const UiFactory& ui, Transform* canvas, Transform* screens,
                        MainScene& main) {
    BuildBackend(ui.scene(), canvas, main);
    BuildPopup(ui, screens, main);
    WireOpeners(ui, main);
}
