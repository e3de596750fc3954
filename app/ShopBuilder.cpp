#include "app/ShopBuilder.h"

#include <memory>
#include <string>

#include "account/CoinAccount.h"
#include "account/HintMsg.h"
#include "app/BackendHost.h"
#include "app/MainScene.h"
#include "app/UiFactory.h"
#include "backend/BackendClient.h"
#include "backend/PayManager.h"
#include "backend/PopupShopManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/IAuthService.h"
#include "services/ServiceContext.h"
#include "shell/GameAreaMainScreen.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using Align = engine::Text::Alignment;
using Palette = UiFactory::Palette;
using Style = UiFactory::ButtonStyle;

constexpr Vector2 kWindowSize{1120, 660};
const char* const kSignInFirstHint =
    "Sign in to buy coins: a guest's coins end with the session.";
constexpr float kAmountWidth = 230;
constexpr float kAmountGap = 30;

// The scene's one backend client; its merchant credentials ask for the token on the first frame.
void BuildBackend(engine::Scene& scene, Transform* canvas, MainScene& main) {
    main.backend = BackendClient::Build(scene, canvas, BackendHost::MainDomain());
    main.http = main.backend->http;
    main.pay = main.backend->pay;
    // A signed-in player's orders carry their token: the backend credits their ledger itself.
    CoinAccount* coins = main.coins;
    const ServiceContext* services = ServiceContext::Of(scene);
    std::shared_ptr<IAuthService> signIn = services != nullptr ? services->signIn : nullptr;
    main.pay->playerToken = [coins, signIn]() -> std::string {
        if (!coins || !coins->signedIn() || !signIn) return "";
        return signIn->IdToken();
    };
}

// The deposit in hand, over the lobby: what was chosen and how it stands. It outlives the shop
// popup, which the first status query hides.
struct PaymentNote {
    GameObject* panel;
    engine::Text* text;
    engine::Button* stopWaiting;
    void Show(const std::string& message, bool waiting) const {
        text->text = message;
        stopWaiting->gameObject().SetActive(waiting);
        // Drawn last among the screens: the coin shop, still open when an amount is chosen,
        // would otherwise cover the note that says what the player is waiting for.
        panel->transform().SetAsLastSibling();
        panel->SetActive(true);
    }
};

// One control per amount: a coin, the amount, and the line that says what it costs.
void BuildAmounts(const UiFactory& ui, Transform* window, MainScene& main) {
    const int count = static_cast<int>(std::size(ShopBuilder::kAmounts));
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
        PopupShopManager* shop = main.shop;
        PaymentNote note{main.paymentNote, main.paymentNoteText, main.stopWaitingButton};
        button->onClick.Add([shop, amount, note] {
            note.Show(amount + " coins, price " + amount + "\nOpening the payment page...", false);
            shop->payAction(amount);
        });
        main.shopAmountButtons.push_back(button);
    }
}

// Beneath the lobby's top bar, with a gap: the wallet's balance stays readable above it.
void BuildPaymentNote(const UiFactory& ui, Transform* screens, MainScene& main) {
    GameObject* panel = ui.Rect("PaymentNote", screens, {960, 805}, {1240, 210});
    ui.Frame(panel, Palette::kWindow);
    Transform* frame = &panel->transform();
    main.paymentNoteText = ui.Label("Text", frame, {-150, 0}, {900, 190}, "", 32, Palette::kText,
                                    Align::MiddleLeft);
    main.stopWaitingButton = ui.Button("StopWaitingButton", frame, {470, 45}, {260, 80},
                                       "STOP WAITING", Style::Secondary, 28);
    main.paymentNoteCloseButton =
        ui.Button("CloseButton", frame, {470, -55}, {260, 80}, "OK", Style::Primary, 32);
    main.paymentNoteCloseButton->onClick.Add([panel] { panel->SetActive(false); });
    panel->SetActive(false);
    main.paymentNote = panel;
}

// What the player should know of the order: the price chosen, "Waiting for payment...", a
// failure of the shop request, a cancellation, an expiry, the coins credited.
void WirePaymentNote(MainScene& main) {
    const PaymentNote note{main.paymentNote, main.paymentNoteText, main.stopWaitingButton};
    PayManager* pay = main.pay;
    main.stopWaitingButton->onClick.Add([pay] { pay->StopWaiting(); });
    pay->OnShopMessageCB.Add([note, pay](const std::string& message) {
        const bool waiting = pay->pendingOrder().has_value();
        const std::string chosen =
            waiting ? pay->pendingOrder()->amount + " coins, price " + pay->pendingOrder()->amount + "\n"
                    : "";
        note.Show(chosen + message, waiting);
    });
    pay->OnPayInStartAnswerCB.Add([note](const PayInAnswer& answer) {
        if (!answer.problem.empty())
            note.Show("The shop could not create your order: " + answer.problem, false);
    });
    pay->OnCreditedCB.Add([note](int64_t coins, std::optional<int64_t> balance) {
        note.Show("Payment received: " + std::to_string(coins) + " coins." +
                      (balance ? " Your balance is now " + std::to_string(*balance) + " coins." : ""),
                  false);
    });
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
    main.shop = popup->AddComponent<PopupShopManager>();
    main.shop->pay = main.pay;
    BuildAmounts(ui, frame, main);
    main.shopCloseButton = ui.Button("CloseButton", frame, {0, -260}, {260, 84}, "CLOSE",
                                     Style::Primary, 34);
    main.shopCloseButton->onClick.Add([popup] { popup->SetActive(false); });
    main.shopPopup = popup;
}

void WireOpeners(const UiFactory& ui, MainScene& main) {
    Transform* lobby = &main.lobby->gameObject().transform();
    main.shopButton = ui.Button("ShopButton", lobby, {790, 110}, {250, 110}, "SHOP",
                                Style::Primary, 40);
    // Coins bought as a guest would end with the session: a guest is asked to sign in first.
    GameObject* popup = main.shopPopup;
    CoinAccount* coins = main.coins;
    engine::Button* signIn = main.signInButton;
    HintMsg* hint = main.hint;
    const bool signInOffered = ServiceContext::SignInConfigured(lobby->gameObject().scene());
    const auto open = [popup, coins, signIn, hint, signInOffered] {
        if (coins->signedIn()) {
            popup->SetActive(true);
            return;
        }
        hint->showHintText(kSignInFirstHint);
        if (signIn && signInOffered) signIn->onClick.Invoke();
    };
    main.shopButton->onClick.Add(open);
    GameObject* alert = main.alertBox;
    main.alertShopButton->onClick.Add([open, alert] {
        alert->SetActive(false);
        open();
    });
}

}  // namespace

void ShopBuilder::Build(const UiFactory& ui, Transform* canvas, Transform* screens,
                        MainScene& main) {
    BuildBackend(ui.scene(), canvas, main);
    BuildPaymentNote(ui, screens, main);
    BuildPopup(ui, screens, main);
    WirePaymentNote(main);
    WireOpeners(ui, main);
}
