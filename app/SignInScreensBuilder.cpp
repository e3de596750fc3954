/*
 * Builds the sign-in panels, the message popup and the sign-out button, and connects them to one
 * Auth_Manager. Build creates that component first, because the panel builders store their input
 * fields in it and capture it in click handlers. Buttons travel through MainScene, panels through
 * Auth_Manager, and the two Wire functions copy those pointers into callbacks, so they have to run
 * after everything is built. When no sign-in service is configured, Build only hides or greys the
 * start screen's button and returns.
 */
#include "app/SignInScreensBuilder.h"

#include "account/Auth_Manager.h"
#include "account/AvatarSelectionManager.h"
#include "account/PlayerManager.h"
#include "app/MainScene.h"
#include "app/UiFactory.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "services/ServiceContext.h"
#include "shell/GameArea.h"
#include "shell/StartScreen.h"
#include "shell/UIManager.h"

namespace {

using engine::GameObject;
using engine::InputField;
using engine::Transform;
using engine::Vector2;
using Align = engine::Text::Alignment;
using Content = InputField::ContentType;
using Palette = UiFactory::Palette;
using Style = UiFactory::ButtonStyle;

constexpr Vector2 kFieldSize{760, 84};
constexpr Vector2 kWideButton{420, 100};
constexpr Vector2 kSmallButton{400, 84};

// Places a field on the window's vertical axis, so callers choose only its height. Type and limit
// are set afterwards because ui.Field does not take them.
InputField* Field(const UiFactory& ui, Transform* window, const std::string& name, float y,
                  const std::string& placeholder, Content content, int limit) {
    InputField* field = ui.Field(name, window, {0, y}, kFieldSize, placeholder);
    field->contentType = content;
    field->characterLimit = limit;
    return field;
}

// Stores the input fields in main.auth, which must therefore exist already. Only the SIGN IN
// action is attached here; the other three buttons switch panels or close the overlay, and
// WirePanels connects them once all four panels exist.
GameObject* BuildLoginPanel(const UiFactory& ui, Transform* overlay, MainScene& main) {
    GameObject* panel = ui.Window("LoginPanel", overlay, {0, 0}, {1000, 780}, "SIGN IN");
    Transform* window = &panel->transform();
    Auth_Manager* auth = main.auth;
    auth->Email_Login_Input_Field =
        Field(ui, window, "EmailInputField", 190, "E-mail", Content::EmailAddress, 254);
    auth->Login_Password_Input_Field =
        Field(ui, window, "PasswordInputField", 80, "Password", Content::Password, 128);
    main.loginButton =
        ui.Button("LoginButton", window, {0, -50}, kWideButton, "SIGN IN", Style::Primary, 44);
    main.loginButton->onClick.Add([auth] { auth->Login(); });
    // The two small buttons are 430 apart and 400 wide, which leaves a gap of 30. A longer caption
    // needs a smaller font, not a wider button.
    main.toRegisterButton = ui.Button("RegisterButton", window, {-215, -180}, kSmallButton,
                                      "CREATE ACCOUNT", Style::Secondary, 30);
    main.toPhoneButton = ui.Button("PhoneButton", window, {215, -180}, kSmallButton,
                                   "USE PHONE", Style::Secondary, 30);
    main.signInCloseButton = ui.Button("CloseButton", window, {0, -300}, {260, 80}, "CLOSE",
                                       Style::Secondary, 32);
    return panel;
}

// Uses its own e-mail and password fields, separate from the login panel's, so text typed in one
// panel does not appear in the other. Some object names, such as EmailInputField and
// RegisterButton, occur in both panels, so a lookup by name alone would be ambiguous.
GameObject* BuildRegisterPanel(const UiFactory& ui, Transform* overlay, MainScene& main) {
    GameObject* panel = ui.Window("RegisterPanel", overlay, {0, 0}, {1000, 880}, "CREATE ACCOUNT");
    Transform* window = &panel->transform();
    Auth_Manager* auth = main.auth;
    auth->Name_Input_Field = Field(ui, window, "NameInputField", 250, "Name", Content::Name, 32);
    auth->Email_Input_Field =
        Field(ui, window, "EmailInputField", 140, "E-mail", Content::EmailAddress, 254);
    auth->Password_Input_Field =
        Field(ui, window, "PasswordInputField", 30, "Password", Content::Password, 128);
    // The limit has to equal that of the password field above: with a shorter one, a password of
    // full length could not be repeated here.
    auth->Confirm_Password_Input_Field = Field(ui, window, "ConfirmPasswordInputField", -80,
                                               "Password again", Content::Password, 128);
    main.registerButton = ui.Button("RegisterButton", window, {-215, -230}, kSmallButton,
                                    "REGISTER", Style::Primary, 36);
    main.registerButton->onClick.Add([auth] { auth->Register(); });
    main.registerBackButton = ui.Button("BackButton", window, {215, -230}, kSmallButton, "BACK",
                                        Style::Secondary, 32);
    return panel;
}

GameObject* BuildVerificationPanel(const UiFactory& ui, Transform* overlay, MainScene& main) {
    GameObject* panel =
        ui.Window("EmailVerificationPanel", overlay, {0, 0}, {1300, 760}, "VERIFY YOUR E-MAIL");
    Transform* window = &panel->transform();
    Auth_Manager* auth = main.auth;
    ui.Label("Text", window, {0, 190}, {1200, 100},
             "We sent you a link. Open it to verify your address, then sign in.", 34);
    // Read once, while the panel is built. The static must be set before Build runs, and a later
    // change does not reach the label or the button.
    const std::string folder = SignInScreensBuilder::mailFolder;
    if (!folder.empty()) {
        ui.Label("MailFolderText", window, {0, 80}, {1200, 110},
                 "This game sends no real mail: the mail is a file in the folder\n" + folder, 28,
                 Palette::kMutedText);
        // Assigned only in this branch, so code that uses openMailFolderButton has to allow for a
        // game without a mail folder.
        main.openMailFolderButton = ui.Button("OpenMailFolderButton", window, {-240, -60},
                                              kWideButton, "OPEN MAIL FOLDER", Style::Secondary, 32);
        // The path is captured by value because the local string is gone by the time the button is
        // clicked.
        main.openMailFolderButton->onClick.Add(
            [folder] { engine::UrlOpener::OpenFolder(folder); });
    }
    // Takes the centre when it is alone in the row, or x = 240 beside the folder button at -240.
    // With a width of 420 each, that leaves 60 between them.
    main.resendMailButton = ui.Button("ResendButton", window, {folder.empty() ? 0.f : 240.f, -60},
                                      kWideButton, "SEND AGAIN", Style::Secondary, 32);
    main.resendMailButton->onClick.Add([auth] { auth->Email_Verification(); });
    main.verifiedButton = ui.Button("VerifiedButton", window, {0, -220}, {560, 100},
                                    "VERIFIED: SIGN IN", Style::Primary, 36);
    return panel;
}

GameObject* BuildPhonePanel(const UiFactory& ui, Transform* overlay, MainScene& main) {
    GameObject* panel =
        ui.Window("MobileLoginPanel", overlay, {0, 0}, {1000, 860}, "SIGN IN WITH PHONE");
    Transform* window = &panel->transform();
    Auth_Manager* auth = main.auth;
    ui.Label("Prefix", window, {-310, 230}, {140, 84}, Auth_Manager::kCountryPrefix, 38,
             Palette::kText, Align::MiddleRight, true);
    // Calls ui.Field directly because the helper above fixes x at 0 and the width at 760, while
    // this field shares its row with the prefix label.
    auth->Mobile_No_Input_Field =
        ui.Field("MobileNoInputField", window, {90, 230}, {600, 84}, "Mobile number");
    auth->Mobile_No_Input_Field->contentType = Content::IntegerNumber;
    // Counts only the characters typed here; the country prefix is a separate label and takes none
    // of the 15.
    auth->Mobile_No_Input_Field->characterLimit = 15;
    main.sendCodeButton =
        ui.Button("SendOtpButton", window, {0, 120}, kWideButton, "SEND CODE", Style::Primary, 36);
    main.sendCodeButton->onClick.Add([auth] { auth->Phone_Sent_OTP(); });
    auth->OTP_Input_Field =
        Field(ui, window, "OtpInputField", -10, "Code from the message", Content::IntegerNumber, 6);
    main.verifyCodeButton = ui.Button("VerifyOtpButton", window, {0, -130}, kWideButton, "VERIFY",
                                      Style::Primary, 36);
    main.verifyCodeButton->onClick.Add([auth] { auth->Phone_OTP_Verify(); });
    auth->statusText =
        ui.Label("StatusText", window, {0, -235}, {900, 60}, "", 30, Palette::kGold);
    main.phoneBackButton =
        ui.Button("BackButton", window, {0, -330}, {260, 80}, "BACK", Style::Secondary, 32);
    return panel;
}

// The popup hangs under the screens root, not under the sign-in overlay, so a message can stay
// visible after the overlay is switched off. Auth_Manager receives both the popup and its text
// label; the OK button merely deactivates the popup and leaves the old text in place.
void BuildPopup(const UiFactory& ui, Transform* screens, MainScene& main) {
    GameObject* popup = ui.Screen("SignInMessage", screens);
    ui.Dimmer(popup);
    GameObject* window = ui.Window("Window", &popup->transform(), {0, 0}, {1100, 420}, "");
    main.auth->Popup_Message = popup;
    main.auth->Popup_Message_Text =
        ui.Label("Text", &window->transform(), {0, 50}, {1000, 200}, "", 38);
    main.popupCloseButton = ui.Button("CloseButton", &window->transform(), {0, -130}, {260, 90},
                                      "OK", Style::Primary, 38);
    main.popupCloseButton->onClick.Add([popup] { popup->SetActive(false); });
}

// Panel to panel: the three e-mail panels show one at a time, the phone panel on its own.
void WirePanels(MainScene& main) {
    // The pointers are copied here and captured by value below, so all panels and buttons must
    // exist by now; assigning a different panel to Auth_Manager later would not change these
    // handlers.
    Auth_Manager* auth = main.auth;
    GameObject* overlay = main.signInOverlay;
    GameObject* login = auth->Login_Panel;
    GameObject* signUp = auth->Register_Panel;
    GameObject* verification = auth->Email_Verification_Panel;
    GameObject* phone = auth->Mobile_Login_Panel;
    // Comparing each panel with the chosen one switches the others off in the same pass, so
    // exactly one of the four ends up active. Passing an object outside the list would turn all
    // four off.
    const auto show = [login, signUp, verification, phone](GameObject* panel) {
        for (GameObject* each : {login, signUp, verification, phone}) each->SetActive(each == panel);
    };
    // Reopening keeps the panel that was last active: if verification is still switched on, the
    // player returns to it. Login is chosen only when all four are off. The panels' own flags are
    // tested, as the overlay above them may be inactive at this point.
    main.signInButton->onClick.Add([overlay, show, login, signUp, verification, phone] {
        if (!login->activeSelf() && !signUp->activeSelf() && !verification->activeSelf() &&
            !phone->activeSelf())
            show(login);
        overlay->SetActive(true);
    });
    // Leaves the panel flags alone, which lets the SIGN IN handler find the previous panel again.
    main.signInCloseButton->onClick.Add([overlay] { overlay->SetActive(false); });
    main.toRegisterButton->onClick.Add([show, signUp] { show(signUp); });
    main.toPhoneButton->onClick.Add([show, phone] { show(phone); });
    main.registerBackButton->onClick.Add([show, login] { show(login); });
    // Only leads back to the login panel; nothing is asked of the server at this click.
    main.verifiedButton->onClick.Add([show, login] { show(login); });
    main.phoneBackButton->onClick.Add([show, login] { show(login); });
}

void WireSignInAndOut(MainScene& main) {
    Auth_Manager* auth = main.auth;
    StartScreen* start = main.startScreen;
    GameArea* table = main.gameArea;
    // The screen change hangs on the manager's callback and not on the login button, so it is the
    // same whichever panel the sign-in came from.
    auth->OnSignedInCB.Add([start, table] {
        // The table took its first frame beneath the start screen; it is off until a game.
        table->TurnOffScreen();
        start->GoToGameAreaMainScreenAndLogout();
    });
    GameObject* profileScreen = main.profileScreen;
    UIManager* screens = main.uiManager;
    const engine::Scene* scene = &auth->scene();
    // Uses the UIManager known at build time, or searches the scene at sign-out if there was none.
    // If the search finds nothing, the profile screen still closes but no page change follows.
    auth->OnSignedOutCB.Add([profileScreen, screens, scene] {
        profileScreen->SetActive(false);
        if (UIManager* manager = screens ? screens : UIManager::InScene(*scene))
            manager->gotoHomePage();
    });
    // The click changes no screen itself; that happens in the callback above, when the manager
    // reports the sign-out.
    main.signOutButton->onClick.Add([auth] { auth->SignOut(); });
    engine::GameObject* signOut = &main.signOutButton->gameObject();
    PlayerManager* players = main.playerManager;
    // Visibility is worked out anew at each click on the profile button: the player must not be a
    // guest and the manager must hold a user. A change while the profile is already open shows at
    // the next click. The player manager pointer is copied here, so it must be set before wiring.
    main.profileButton->onClick.Add(
        [signOut, players, auth] { signOut->SetActive(!players->isGuest && auth->user); });
}

// Without a sign-in service SIGN IN goes; when the game knows why, it stays, greyed, and says so.
void ShowSignInUnavailable(const UiFactory& ui, MainScene& main) {
    engine::Button* button = main.signInButton;
    // Like mailFolder, this is read at build time and must be filled in before Build.
    const std::string& reason = SignInScreensBuilder::unavailableReason;
    if (reason.empty()) {
        button->gameObject().SetActive(false);
        return;
    }
    // Two separate effects: this flag stops the button from responding, while the group's alpha
    // merely fades it.
    button->interactable = false;
    button->gameObject().AddComponent<engine::CanvasGroup>()->alpha = 0.45f;
    // The label is attached to the button's parent, so the faded group does not dim it. It sits
    // 100 units higher: for a button at y = -200 the reason appears at y = -100.
    const engine::Vector3 at = button->transform().localPosition();
    ui.Label("SignInUnavailable", button->transform().parent(), {at.x, at.y + 100}, {600, 70},
             reason, 24, UiFactory::Palette::kMutedText, engine::Text::Alignment::MiddleCenter,
             false);
}

}  // namespace

void SignInScreensBuilder::Build(const UiFactory& ui, Transform* screens, GameObject* managers,
                                 MainScene& main) {
    // On this path main.auth, the overlay and the sign-in widgets are not assigned, so other code
    // has to check them before use.
    if (!ServiceContext::SignInConfigured(managers->scene())) {
        ShowSignInUnavailable(ui, main);
        return;
    }
    main.auth = managers->AddComponent<Auth_Manager>();
    main.auth->Auto_Login = true;

    GameObject* overlay = ui.Screen("SignIn", screens);
    ui.Dimmer(overlay);
    Transform* root = &overlay->transform();
    main.signInOverlay = overlay;
    main.auth->Login_Manager = overlay;
    main.auth->Login_Panel = BuildLoginPanel(ui, root, main);
    main.auth->Register_Panel = BuildRegisterPanel(ui, root, main);
    main.auth->Email_Verification_Panel = BuildVerificationPanel(ui, root, main);
    main.auth->Mobile_Login_Panel = BuildPhonePanel(ui, root, main);
    // The login panel is not in this list, so the overlay first opens on it.
    for (GameObject* hidden : {main.auth->Register_Panel, main.auth->Email_Verification_Panel,
                               main.auth->Mobile_Login_Panel})
        hidden->SetActive(false);
    BuildPopup(ui, screens, main);

    // The parent is the profile window, which must have been built before this call.
    main.signOutButton = ui.Button("SignOutButton", main.profileWindow, {0, -315}, {280, 96},
                                   "SIGN OUT", Style::Secondary, 36);
    // Stays hidden until the profile button's handler decides whether there is a session to leave.
    main.signOutButton->gameObject().SetActive(false);
    WirePanels(main);
    WireSignInAndOut(main);
}
