/*
 * Drives the main scene with simulated touches and checks what the sign-in panels, the popup, the
 * lobby and the profile show afterwards. The fixture registers in-memory services before the scene
 * is built, so a test first seeds accounts and records, then calls Launch, and only then uses the
 * pointers in main. Input goes through Tap and Type, and results appear while the scene is
 * stepped, so a slower action is followed by extra frames before its checks. Settings, the mail
 * folder path and the list of opened URLs are shared by the whole process, so they are reset
 * around their use. One test at the end builds the scene by itself, with no sign-in service.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "account/Auth_Manager.h"
#include "account/CoinAccount.h"
#include "account/TermsGate.h"
#include "account/PlayerManager.h"
#include "app/MainSceneBuilder.h"
#include "app/SignInScreensBuilder.h"
#include "app/sim/TableTouch.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "services/InMemoryCloudJsonDatabase.h"
#include "services/InMemoryCoinLedger.h"
#include "services/ServiceContext.h"
#include "account/AvatarSelectionManager.h"
#include "account/Cloud_DataBase.h"
#include "shell/GameAreaMainScreen.h"
#include "shell/StartScreen.h"
#include "tests/account/FakeAuthService.h"
#include "tests/services/TempFolder.h"

namespace {

using engine::GameObject;

// Seconds per simulated frame; Step(12) therefore advances the scene by 12/60 = 0.2 s.
constexpr float kFrame = 1.0f / 60;
const char* const kPassword = "tiger-Lily-42";

// The main scene with a sign-in service (the in-memory fake), touched where a finger would.
class SignInScreensTest : public ::testing::Test {
protected:
    SignInScreensTest() {
        engine::Settings::Instance().SetInt(TermsGate::kAcceptKey, 1);
        // A guest's name and picture are kept between sessions; each test starts without.
        engine::Settings::Instance().DeleteKey(Cloud_DataBase::kGuestNameKey);
        engine::Settings::Instance().DeleteKey(Cloud_DataBase::kGuestPictureKey);
        // The fixture keeps its own handles to both objects, so a test can still add accounts and
        // records between construction and Launch.
        services.cloud = database;
        services.signIn = service;
        // Has to come before Launch: Build decides from the registered services whether there is
        // any sign-in at all, and leaves main.auth null without one.
        scene.Register(services);
        SignInScreensBuilder::mailFolder = mailFolder.path().string();
    }
    // The path is static and would outlive mailFolder, a member that is destroyed right after this
    // body.
    ~SignInScreensTest() override { SignInScreensBuilder::mailFolder.clear(); }

    // The ledger can be set only once Build has made main.coins, and is set before the first frame
    // runs. The 12 frames also give a remembered account time to sign in, which the sign-out test
    // relies on.
    void Launch() {
        main = MainSceneBuilder::Build(scene);
        main.coins->ledger = ledger;
        Step(12);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene.Step(kFrame);
    }
    // An object without a touchable point fails the test, but the fatal assertion only returns
    // from this helper, so the calling test goes on to its next line. Two frames follow the touch,
    // enough for simple changes such as switching panels.
    void Tap(const GameObject& object) {
        const std::optional<engine::Vector2> point = touch.TouchPointOf(object);
        ASSERT_TRUE(point.has_value()) << "nothing of '" << object.name() << "' can be touched";
        touch.Inject(TableTouch::Kind::Tap, *point);
        Step(2);
    }
    void Tap(const engine::Button* button) { Tap(button->gameObject()); }
    // The tap shows that a finger can reach the field; the text itself is then handed to the field
    // directly, not through touches.
    void Type(engine::InputField* field, const std::string& text) {
        Tap(field->gameObject());
        field->TypeText(text);
    }
    // Looks at the whole parent chain, so a panel that is switched on under a hidden overlay
    // counts as not visible.
    bool Visible(const GameObject* object) const { return object->activeInHierarchy(); }
    // Returns the popup's text whether or not the popup is showing, so tests that care about that
    // check Popup_Message as well.
    const std::string& Popup() const { return main.auth->Popup_Message_Text->text; }
    bool LobbyShown() const {
        const GameAreaMainScreen* lobby = GameAreaMainScreen::InScene(scene);
        return lobby && lobby->gameObject().activeInHierarchy();
    }

    std::shared_ptr<FakeAuthService> service = std::make_shared<FakeAuthService>();
    std::shared_ptr<InMemoryCloudJsonDatabase> database =
        std::make_shared<InMemoryCloudJsonDatabase>();
    // The starting balance, equal to the coins in Ann's stored record, so her lobby reads 730 from
    // either source.
    std::shared_ptr<InMemoryCoinLedger> ledger = std::make_shared<InMemoryCoinLedger>(730);
    TempFolder mailFolder;
    ServiceContext services;
    engine::Scene scene;
    MainScene main;
    // Built from scene, so it must stay declared after it: members are initialised in declaration
    // order.
    TableTouch touch{scene};
};

}  // namespace

TEST_F(SignInScreensTest, LoginFromTheStartScreenLeadsToTheLobbyWithThePlayersRecord) {
    service->AddEmailAccount("ann@mail.test", kPassword, "Ann", true);
    database->Store("Rummy_Data/uid-1", R"({"Player_Coins":"730","Player_Name":"Ann"})");
    Launch();
    EXPECT_FALSE(Visible(main.signInOverlay));
    Tap(main.signInButton);
    ASSERT_TRUE(Visible(main.auth->Login_Panel));
    Type(main.auth->Email_Login_Input_Field, "ann@mail.test");
    Type(main.auth->Login_Password_Input_Field, kPassword);
    // The field shows one star per typed character, here 13, in place of the password.
    EXPECT_EQ(main.auth->Login_Password_Input_Field->displayText(),
              std::string(std::string(kPassword).size(), '*'));
    Tap(main.loginButton);
    // With the two frames inside Tap this makes ten, the time allowed for the sign-in and what
    // follows it.
    Step(8);
    EXPECT_EQ(Popup(), "Ann : You Are Successfully Logged In");
    Tap(main.popupCloseButton);
    EXPECT_FALSE(Visible(main.auth->Popup_Message));
    EXPECT_FALSE(Visible(main.signInOverlay));
    EXPECT_TRUE(LobbyShown());
    EXPECT_FALSE(main.playerManager->isGuest);
    EXPECT_EQ(main.balanceText->text, "730");
    EXPECT_EQ(main.lobbyName->text, "Ann");
}

TEST_F(SignInScreensTest, RegistrationOpensTheVerificationPanelWithTheMailFolder) {
    Launch();
    Tap(main.signInButton);
    Tap(main.toRegisterButton);
    ASSERT_TRUE(Visible(main.auth->Register_Panel));
    EXPECT_FALSE(Visible(main.auth->Login_Panel));
    Type(main.auth->Name_Input_Field, "Bo");
    Type(main.auth->Email_Input_Field, "bo@mail.test");
    Type(main.auth->Password_Input_Field, kPassword);
    Type(main.auth->Confirm_Password_Input_Field, kPassword);
    Tap(main.registerButton);
    Step(8);
    EXPECT_EQ(Popup(), "Verification email sent to bo@mail.test");
    Tap(main.popupCloseButton);
    ASSERT_TRUE(Visible(main.auth->Email_Verification_Panel));
    // Empties the shared list so that the count of 1 below belongs to this tap alone.
    engine::UrlOpener::ClearOpened();
    Tap(main.openMailFolderButton);
    ASSERT_EQ(engine::UrlOpener::Opened().size(), 1u);
    EXPECT_EQ(engine::UrlOpener::Opened()[0], "file://" + mailFolder.path().string());
    // Registering does not sign the player in: the button leads back to the login panel and the
    // lobby stays closed.
    Tap(main.verifiedButton);
    EXPECT_TRUE(Visible(main.auth->Login_Panel));
    EXPECT_FALSE(LobbyShown());
}

TEST_F(SignInScreensTest, ThePhonePanelSendsTheNumberAndSignsInWithTheCode) {
    Launch();
    Tap(main.signInButton);
    Tap(main.toPhoneButton);
    ASSERT_TRUE(Visible(main.auth->Mobile_Login_Panel));
    // No code has been sent or typed yet, so the panel must answer with a message and stay usable
    // for the steps below.
    Tap(main.verifyCodeButton);
    EXPECT_EQ(main.auth->statusText->text, "Please enter a valid OTP.");
    Type(main.auth->Mobile_No_Input_Field, "5550001");
    Tap(main.sendCodeButton);
    Step(2);
    EXPECT_EQ(main.auth->statusText->text, "OTP sent successfully!");
    Type(main.auth->OTP_Input_Field, "123456");
    Tap(main.verifyCodeButton);
    Step(8);
    // A phone account is greeted by its number, with +91 put before the typed digits: 5550001
    // becomes +915550001.
    EXPECT_EQ(Popup(), "Auto-login Successful\nWelcome: +915550001");
    EXPECT_TRUE(LobbyShown());
}

TEST_F(SignInScreensTest, SignOutInTheProfileGoesBackToTheStartScreen) {
    service->AddEmailAccount("ann@mail.test", kPassword, "Ann", true);
    // Remembered before Launch, so the sign-in happens during the launch frames without any panel
    // being touched.
    service->Remember("ann@mail.test");
    Launch();
    EXPECT_EQ(Popup(), "Auto-login Successful\nWelcome: Ann");
    Tap(main.popupCloseButton);
    ASSERT_TRUE(LobbyShown());
    Tap(main.profileButton);
    ASSERT_TRUE(Visible(&main.signOutButton->gameObject()));
    Tap(main.signOutButton);
    EXPECT_EQ(Popup(), "You have signed out successfully");
    EXPECT_EQ(main.auth->user, nullptr);
    EXPECT_FALSE(LobbyShown());
    // The start screen is active again while the sign-in overlay and the popup are both showing.
    EXPECT_TRUE(StartScreen::InScene(scene)->gameObject().activeInHierarchy());
    EXPECT_TRUE(Visible(main.signInOverlay));
    EXPECT_TRUE(Visible(main.auth->Popup_Message));
}

// A phone sign-in leaves every panel of the sign-in overlay hidden; a sign-out must still end on
// a start screen that answers, and the guest who comes next sees nothing of the account.
TEST_F(SignInScreensTest, SignOutAfterAPhoneSignInLeavesAWorkingStartScreenAndACleanGuest) {
    Launch();
    Tap(main.signInButton);
    Tap(main.toPhoneButton);
    Type(main.auth->Mobile_No_Input_Field, "5550001");
    Tap(main.sendCodeButton);
    Step(2);
    Type(main.auth->OTP_Input_Field, "123456");
    Tap(main.verifyCodeButton);
    Step(8);
    Tap(main.popupCloseButton);
    ASSERT_TRUE(LobbyShown());
    // Picks a picture other than the first, so that the guest's default picture further down
    // proves the account's choice is gone.
    main.profile->SelectAvatar(3);
    Step(3);
    // Makes sure the number really was in the record; otherwise the empty fields checked for the
    // guest would prove nothing.
    ASSERT_EQ(main.record->Current_Number, "+915550001");

    Tap(main.profileButton);
    Tap(main.signOutButton);
    EXPECT_EQ(Popup(), "You have signed out successfully");
    Tap(main.popupCloseButton);
    // The sign-in panel is there to use or to close.
    ASSERT_TRUE(Visible(main.auth->Login_Panel));
    Tap(main.signInCloseButton);
    EXPECT_FALSE(Visible(main.signInOverlay));
    ASSERT_TRUE(StartScreen::InScene(scene)->gameObject().activeInHierarchy());

    Tap(main.guestButton);
    ASSERT_TRUE(LobbyShown());
    EXPECT_TRUE(main.playerManager->isGuest);
    EXPECT_EQ(main.lobbyName->text, MainSceneBuilder::kGuestName);
    EXPECT_EQ(main.balanceText->text, std::to_string(MainSceneBuilder::kGuestCoins));
    Tap(main.profileButton);
    EXPECT_EQ(main.profile->Player_Number_Text->text, "");
    EXPECT_EQ(main.profile->Player_Email_Text->text, "");
    EXPECT_EQ(main.profile->displayAvatar->sprite.path, main.profile->avatars.front().path);
    // The number must be absent, which is stricter than an empty string.
    EXPECT_EQ(main.record->User_Server_Data.Phone_Number, std::nullopt);
}

// Uses no fixture, because the fixture always fills in signIn. The cloud database is still
// supplied, so the missing sign-in service is the difference under test.
TEST(SignInScreensWithoutService, TheStartScreenOffersTheGuestWayInOnly) {
    engine::Settings::Instance().SetInt(TermsGate::kAcceptKey, 1);
    ServiceContext services;
    services.cloud = std::make_shared<InMemoryCloudJsonDatabase>();
    engine::Scene scene;
    scene.Register(services);
    MainScene main = MainSceneBuilder::Build(scene);
    scene.Step(kFrame);
    EXPECT_EQ(main.auth, nullptr);
    // Checks the button's own flag, so a hidden parent cannot make this pass; the guest button
    // must be active along with all its parents.
    EXPECT_FALSE(main.signInButton->gameObject().activeSelf());
    EXPECT_TRUE(main.guestButton->gameObject().activeInHierarchy());
}
