// The coin shop and the withdrawal form in the main scene as the game builds it, against a
// gin-server started in-process, and the payment page in Debian's chromium.

#include <gtest/gtest.h>

#include "account/Cloud_DataBase.h"
#include "backend/UtilJsonHttp.h"
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>

#include "account/TermsGate.h"
#include "account/HintMsg.h"
#include "account/StatsGold.h"
#include "app/BackendHost.h"
#include "app/MainSceneBuilder.h"
#include "app/sim/TableTouch.h"
#include "backend/BackendClient.h"
#include "backend/PayManager.h"
#include "backend/UserAuthor.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "services/ServiceContext.h"
#include "services/HttpTransport.h"
#include "services/InMemoryCloudJsonDatabase.h"
#include "tests/backend/LocalGinServer.h"

namespace {

constexpr float kFrame = 1.0f / 60;
const char* const kChromium = "/usr/bin/chromium";

// The main scene with its backend at the in-process server, past the terms, stepped frame by
// frame; between frames the replies under way are awaited (bounded), so game time alone
// decides when the status polling runs.
class ShopSceneTest : public ::testing::Test {
protected:
    ShopSceneTest() {
        engine::Settings::Instance().SetInt(TermsGate::kAcceptKey, 1);
        engine::Settings::Instance().DeleteKey(Cloud_DataBase::kGuestNameKey);
        engine::Settings::Instance().DeleteKey(Cloud_DataBase::kGuestPictureKey);
        services.cloud = std::make_shared<InMemoryCloudJsonDatabase>();
        scene.Register(services);
        BackendHost::SetMainDomain(server.url());
        engine::UrlOpener::ClearOpened();
        main = MainSceneBuilder::Build(scene);
        Step(3);
    }
    ~ShopSceneTest() override { BackendHost::SetMainDomain(""); }

    void AwaitReplies() {
        // A client that has sent nothing may have no transport yet.
        if (!main.http->transport) return;
        HttpTransport& transport = *main.http->transport;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        transport.Poll();
        while (transport.InFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
            transport.WaitForActivity(20);
            transport.Poll();
        }
        ASSERT_EQ(transport.InFlight(), 0u) << "a request to the test server did not finish";
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            AwaitReplies();
            scene.Step(kFrame);
        }
    }
    void StepFor(float seconds) { Step(static_cast<int>(seconds / kFrame) + 1); }
    void Tap(const engine::Component& control) {
        const std::optional<engine::Vector2> point = touch.TouchPointOf(control.gameObject());
        ASSERT_TRUE(point.has_value()) << "nothing of '" << control.gameObject().name()
                                       << "' can be touched";
        touch.Inject(TableTouch::Kind::Tap, *point);
        Step(3);
    }
    bool Shown(const engine::GameObject* object) const { return object->activeInHierarchy(); }

    LocalGinServer server;
    ServiceContext services;
    engine::Scene scene;
    MainScene main;
    TableTouch touch{scene};
};

// Runs chromium headless on `url` with a fresh profile and returns the page's DOM after load.
std::string ChromiumDom(const std::string& url) {
    // mkdtemp replaces the six X characters in place, which is why it gets the string's own
    // writable buffer.
    std::string profile =
        (std::filesystem::temp_directory_path() / "gin-chromium-XXXXXX").string();
    // An empty result makes the callers' text searches fail, so the failure still shows in the
    // test.
    if (!::mkdtemp(profile.data())) return "";
    // The timeout ends a browser that hangs. Chromium refuses to run its sandbox as root, hence
    // the extra switch for user id 0. The URL is quoted because the command goes through a shell.
    const std::string command =
        std::string("timeout 60 ") + kChromium +
        " --headless --disable-gpu --no-first-run --disable-background-networking"
        " --disable-component-update --disable-sync --virtual-time-budget=5000" +
        (::geteuid() == 0 ? " --no-sandbox" : "") + " --user-data-dir=" + profile +
        " --dump-dom '" + url + "' 2>/dev/null";
    std::string dom;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        size_t read = 0;
        // The page may be larger than the buffer, so it is gathered in pieces, each appended with
        // its exact length.
        while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            dom.append(buffer.data(), read);
        pclose(pipe);
    }
    std::error_code ec;
    // The error-code form does not throw, so a profile that cannot be removed does not fail the
    // test.
    std::filesystem::remove_all(profile, ec);
    return dom;
}

// A page of our own whose form chromium submits as the payment page's Pay button does.
// The page's form as its Pay button sends it: with the page's own token (`pageDom` is the page).
std::string PressPayPage(const std::string& pageUrl, const std::string& pageDom,
                         const std::filesystem::path& folder) {
    std::smatch token;
    std::regex_search(pageDom, token, std::regex("name=\"page\" value=\"([0-9A-F]+)\""));
    const std::filesystem::path file = folder / "press-pay.html";
    std::ofstream(file) << "<!DOCTYPE html><html><body><form method=\"post\" action=\"" << pageUrl
                        << "\"><input type=\"hidden\" name=\"action\" value=\"pay\">"
                        << "<input type=\"hidden\" name=\"page\" value=\"" << token[1].str()
                        << "\"></form><script>document.forms[0].submit()</script></body></html>";
    return "file://" + file.string();
}

}  // namespace

TEST_F(ShopSceneTest, AnAmountInTheShopOpensItsPageAndThePaidCoinsArriveWithAPulse) {
    ASSERT_FALSE(server.problem()) << *server.problem();
    if (::access(kChromium, X_OK) != 0)
        GTEST_SKIP() << "chromium is missing (Debian package chromium): the payment page "
                        "cannot be shown in a browser";
    EXPECT_FALSE(main.backend->author->authorizationValue().empty())
        << "the merchant token was not taken at start";
    Tap(*main.guestButton);
    // An order without a player, as the deposit tool makes: its coins go to the session wallet.
    main.shopPopup->SetActive(true);
    Step();
    Tap(*main.shopAmountButtons.at(0));  // 100 coins
    EXPECT_TRUE(Shown(main.paymentNote));
    EXPECT_EQ(main.paymentNoteText->text, "100 coins, price 100\nWaiting for payment\u2026");
    EXPECT_TRUE(Shown(&main.stopWaitingButton->gameObject()));
    ASSERT_EQ(engine::UrlOpener::Opened().size(), 1u);
    const std::string page = engine::UrlOpener::Opened()[0];
    EXPECT_EQ(page, server.url() + "/pay/" + main.pay->pendingOrderId());

    const std::string dom = ChromiumDom(page);
    EXPECT_NE(dom.find("test payment: no money is charged"), std::string::npos) << dom;
    EXPECT_NE(dom.find(main.pay->merchant_order_id()), std::string::npos) << dom;
    EXPECT_NE(dom.find("value=\"pay\""), std::string::npos) << dom;

    TempFolder folder;
    const std::string paid = ChromiumDom(PressPayPage(page, dom, folder.path()));
    EXPECT_NE(paid.find("Payment received."), std::string::npos) << paid;

    const int pulses = main.wallet->pulsesPlayed();
    EXPECT_EQ(main.balanceText->text, "200");
    StepFor(5.5f);
    EXPECT_EQ(main.wallet->coins(), 300);
    EXPECT_EQ(main.balanceText->text, "300");
    EXPECT_EQ(main.wallet->pulsesPlayed(), pulses + 1);
    EXPECT_FALSE(Shown(main.shopPopup));  // the status round hides the shop
    EXPECT_EQ(main.paymentNoteText->text, "Payment received: 100 coins.");
    EXPECT_FALSE(Shown(&main.stopWaitingButton->gameObject()));
    EXPECT_EQ(main.pay->pendingOrderId(), "");
    const int queries = server.Count("GET /v1/payment/check/payin");
    StepFor(11);
    EXPECT_EQ(server.Count("GET /v1/payment/check/payin"), queries) << "polled after the credit";
}

// Coins bought as a guest would end with the session: SHOP, from the lobby or from the alert of
// a refused start, asks a guest to sign in first.
TEST_F(ShopSceneTest, AGuestWhoOpensTheShopIsAskedToSignInFirst) {
    Tap(*main.guestButton);
    Tap(*main.shopButton);
    EXPECT_FALSE(Shown(main.shopPopup));
    ASSERT_TRUE(Shown(&main.hint->gameObject()));
    EXPECT_EQ(main.hint->alterText->text,
              "Sign in to buy coins: a guest's coins end with the session.");
    main.hint->gameObject().SetActive(false);

    main.wallet->SetCoins(40);
    Step(2);
    Tap(*main.playButton);
    ASSERT_TRUE(Shown(main.alertBox));
    Tap(*main.alertShopButton);
    EXPECT_FALSE(Shown(main.alertBox));
    EXPECT_FALSE(Shown(main.shopPopup));
    EXPECT_TRUE(Shown(&main.hint->gameObject()));
}

// A shop request that fails says so in the window, whatever the failure.
TEST_F(ShopSceneTest, AShopRequestThatFailsSaysSoInTheWindow) {
    Tap(*main.guestButton);
    main.shopPopup->SetActive(true);
    Step();
    BackendHost::SetMainDomain("");
    main.http->mainDomain = "http://127.0.0.1:1";  // nothing listens there
    Tap(*main.shopAmountButtons.at(0));
    Step(5);
    EXPECT_TRUE(Shown(main.paymentNote));
    EXPECT_EQ(main.paymentNoteText->text.rfind("The shop could not create your order: ", 0), 0u)
        << main.paymentNoteText->text;
    EXPECT_EQ(main.pay->pendingOrderId(), "");
}

TEST_F(ShopSceneTest, TheWithdrawalFormLowersTheBalanceAndSendsNothing) {
    Tap(*main.guestButton);
    Tap(*main.withdrawButton);
    ASSERT_TRUE(Shown(main.withdrawPanel));
    Tap(*main.withdrawSubmitButton);
    EXPECT_EQ(main.hint->alterText->text, "amount Null!");
    EXPECT_TRUE(Shown(main.withdrawPanel));
    const std::array<const char*, 4> texts = {"50", "A Player", "BANK0001", "12345678"};
    for (size_t i = 0; i < texts.size(); ++i) main.withdrawFields[i]->SetText(texts[i]);
    const int requests = server.Count("");
    Tap(*main.withdrawSubmitButton);
    EXPECT_FALSE(Shown(main.withdrawPanel));
    Step();
    EXPECT_EQ(main.balanceText->text, "150");
    EXPECT_EQ(main.hint->alterText->text,
              "Withdrawal of 50 coins accepted. Your balance is now 150 coins.");
    EXPECT_EQ(server.Count(""), requests);
}
