/*
 * Drives Auth_Manager through a scene with a scripted sign-in service and checks what the player
 * would see and what gets stored. A test first prepares accounts and switches on the service, then
 * calls Start, acts through the form helpers or the input fields, and runs frames so that answers
 * can arrive. It then reads the popup or status text, the panels, the state and the guest flag.
 * The player's stored record tells a completed sign-in from one that stopped before loading.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "tests/account/AuthScene.h"

namespace {

const char* const kPassword = "s3cret-Pass";

// Loading a user with no record stores a default one, so a value under the user's key shows that
// the load ran. It reads the database itself, not the copy held by the cloud component.
bool Loaded(AuthScene& s, const std::string& userId) {
    return s.memory().Stored("Rummy_Data/" + userId).has_value();
}

}  // namespace

TEST(Auth_Manager, StartsSignedOutWithTheSceneAsItIsWhenNobodyIsRemembered) {
    AuthScene s;
    s.Start();
    EXPECT_EQ(s.auth->state(), Auth_Manager::State::SignedOut);
    EXPECT_EQ(s.auth->Dependency_Status, AuthDependencyStatus::Available);
    EXPECT_EQ(Auth_Manager::InScene(s.scene), s.auth);
    EXPECT_TRUE(s.signInRoot->activeSelf());
    EXPECT_TRUE(s.auth->Login_Panel->activeSelf());
    EXPECT_FALSE(s.popupShown());
    EXPECT_EQ(s.auth->user, nullptr);
}

TEST(Auth_Manager, AnUnavailableServiceLeavesSignInUnusableForTheRun) {
    AuthScene s;
    // Set before Start, because the Unusable state is expected as soon as Start returns.
    s.service->dependencyStatus = AuthDependencyStatus::UnavailableInvalidSettings;
    s.service->AddEmailAccount("ann@mail.test", kPassword, "Ann", true);
    engine::LogCapture log;
    s.Start();
    EXPECT_EQ(s.auth->state(), Auth_Manager::State::Unusable);
    EXPECT_TRUE(log.Contains("UnavailableInvalidSettings"));
    EXPECT_TRUE(s.popupShown());
    EXPECT_FALSE(s.popup().empty());
    // The account is verified and the password is right, so the count of zero requests comes from
    // the unusable state and not from bad input.
    s.Login("ann@mail.test", kPassword);
    EXPECT_EQ(s.service->requestsMade, 0);
    EXPECT_EQ(s.auth->state(), Auth_Manager::State::Unusable);
}

TEST(Auth_Manager, LoginOfAVerifiedAccountSignsInAndLoadsTheRecord) {
    AuthScene s;
    const auto& account = s.service->AddEmailAccount("ann@mail.test", kPassword, "Ann", true);
    s.Start();
    engine::LogCapture log;
    s.Login("ann@mail.test", kPassword);
    EXPECT_EQ(s.auth->state(), Auth_Manager::State::SignedIn);
    EXPECT_EQ(s.popup(), "Ann : You Are Successfully Logged In");
    EXPECT_FALSE(s.players->isGuest);
    EXPECT_FALSE(s.signInRoot->activeSelf());
    EXPECT_FALSE(s.auth->Login_Panel->activeSelf());
    // The log names the user by the service's id, not by the mail address.
    EXPECT_TRUE(log.Contains("Signed in \"" + account.userId + "\""));
    EXPECT_TRUE(log.Contains("No Data Available Calling Default Data"));
    ASSERT_TRUE(Loaded(s, account.userId));
    EXPECT_EQ(s.cloud->Current_Player_Name, "Ann");
    EXPECT_EQ(s.cloud->Current_Email_ID, "ann@mail.test");
    // The capture began before the login, so each line logged on the way is searched for the
    // password.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(kPassword), std::string::npos);
}

TEST(Auth_Manager, LoginOfAnUnverifiedAccountOpensVerificationAndLoadsNothing) {
    AuthScene s;
    const auto& account = s.service->AddEmailAccount("bo@mail.test", kPassword, "Bo", false);
    s.Start();
    s.Login("bo@mail.test", kPassword);
    EXPECT_EQ(s.auth->state(), Auth_Manager::State::WaitingForEmailVerification);
    EXPECT_TRUE(s.auth->Email_Verification_Panel->activeSelf());
    EXPECT_FALSE(s.auth->Login_Panel->activeSelf());
    // The login itself triggers the mail; the player asks for nothing more.
    EXPECT_EQ(s.service->verificationMailsSent, 1);
    EXPECT_EQ(s.popup(), "Verification email sent to bo@mail.test");
    // The service accepted the password, but the game goes on treating the player as a guest until
    // the address is verified.
    EXPECT_TRUE(s.players->isGuest);
    EXPECT_FALSE(Loaded(s, account.userId));
    // The service keeps the user signed in meanwhile.
    EXPECT_NE(s.auth->user, nullptr);
}

TEST(Auth_Manager, AFailedLoginShowsTheMessageOfItsCodeAndKeepsTheForm) {
    AuthScene s;
    s.service->AddEmailAccount("ann@mail.test", kPassword, "Ann", true);
    s.Start();
    engine::LogCapture log;
    s.Login("ann@mail.test", "wrong");
    EXPECT_EQ(s.popup(), "Wrong password");
    EXPECT_EQ(s.auth->Email_Login_Input_Field->text(), "ann@mail.test");
    EXPECT_TRUE(s.signInRoot->activeSelf());
    // Counted before the next two logins, so the single error line belongs to the wrong password.
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
    s.Login("", kPassword);
    EXPECT_EQ(s.popup(), "Email is missing");
    // An address without an account ends in the general text, unlike a wrong password, which has a
    // message of its own.
    s.Login("nobody@mail.test", kPassword);
    EXPECT_EQ(s.popup(), "Authentication failed, Try Again Later");
    EXPECT_EQ(s.auth->state(), Auth_Manager::State::SignedOut);
}

// One error and the text expected for it. The name becomes the suffix of the generated test's
// name, so it must be unique and hold just letters, digits or underscores.
struct CodeCase {
    const char* name;
    AuthError error;
    const char* message;
};

class AuthErrorMessages : public testing::TestWithParam<CodeCase> {};

// MessageFor is called on the class, so the mapping is checked without a scene or a service.
TEST_P(AuthErrorMessages, EachCodeHasItsMessage) {
    EXPECT_EQ(Auth_Manager::MessageFor(GetParam().error), GetParam().message);
}

// The first seven rows have a text of their own. The last three fall to the general one: a code
// with no text, an error from elsewhere, and a listed code whose flag is false, which shows that
// the flag is tested as well as the code.
INSTANTIATE_TEST_SUITE_P(
    Codes, AuthErrorMessages,
    testing::Values(
        CodeCase{"EmailInUse", AuthError::Auth(AuthErrorCode::EmailAlreadyInUse, ""),
                 "Mail ID is already registered"},
        CodeCase{"InvalidEmail", AuthError::Auth(AuthErrorCode::InvalidEmail, ""),
                 "Email is invalid"},
        CodeCase{"WrongPassword", AuthError::Auth(AuthErrorCode::WrongPassword, ""),
                 "Wrong password"},
        CodeCase{"MissingEmail", AuthError::Auth(AuthErrorCode::MissingEmail, ""),
                 "Email is missing"},
        CodeCase{"MissingPassword", AuthError::Auth(AuthErrorCode::MissingPassword, ""),
                 "Password is missing"},
        CodeCase{"Unverified", AuthError::Auth(AuthErrorCode::UnverifiedEmail, ""),
                 "Registration link already sent, kindly verify your account"},
        CodeCase{"EmailChange", AuthError::Auth(AuthErrorCode::EmailChangeNeedsVerification, ""),
                 "Email Change Need Verification"},
        CodeCase{"OtherCode", AuthError::Auth(AuthErrorCode::TooManyRequests, ""),
                 "Authentication failed, Try Again Later"},
        CodeCase{"NotAnAuthError", AuthError::Other("connection refused"),
                 "Authentication failed, Try Again Later"},
        // A listed number on an error that is not the service's own does not count.
        CodeCase{"ListedCodeOutsideTheService",
                 AuthError{false, AuthErrorCode::WrongPassword, "x"},
                 "Authentication failed, Try Again Later"}),
    [](const auto& info) { return std::string(info.param.name); });

// One filled-in registration form, its fields in the order Register takes them, after the name
// used as the test's suffix.
struct LocalCheckCase {
    const char* name;
    const char* userName;
    const char* email;
    const char* password;
    const char* confirm;
};

class RegistrationLocalCheck : public testing::TestWithParam<LocalCheckCase> {};

// The request count proves that the refusal came before any call. An empty account list alone
// could also mean that the service had refused.
TEST_P(RegistrationLocalCheck, IsRefusedWithoutAskingTheService) {
    AuthScene s;
    s.Start();
    const LocalCheckCase& c = GetParam();
    s.Register(c.userName, c.email, c.password, c.confirm);
    EXPECT_EQ(s.popup(), "Registration fields are incorrect");
    EXPECT_EQ(s.service->requestsMade, 0);
    EXPECT_TRUE(s.service->accounts.empty());
}

// Each row spoils one thing in an otherwise good form. "Pass1" against "pass1" shows that the two
// passwords are compared with letter case.
INSTANTIATE_TEST_SUITE_P(
    Fields, RegistrationLocalCheck,
    testing::Values(LocalCheckCase{"NoName", "", "ann@mail.test", "pass1", "pass1"},
                    LocalCheckCase{"NoEmail", "Ann", "", "pass1", "pass1"},
                    LocalCheckCase{"LetterCaseDiffers", "Ann", "ann@mail.test", "Pass1", "pass1"},
                    LocalCheckCase{"ConfirmationMissing", "Ann", "ann@mail.test", "pass1", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Auth_Manager, AnEmptyPasswordMatchingAnEmptyConfirmationIsLeftToTheService) {
    AuthScene s;
    s.Start();
    // The local check asks that the two passwords be equal, and two empty ones are. The form
    // therefore passes, and the message is the service's answer to the one request made.
    s.Register("Ann", "ann@mail.test", "", "");
    EXPECT_EQ(s.service->requestsMade, 1);
    EXPECT_EQ(s.popup(), "Password is missing");
}

TEST(Auth_Manager, RegistrationNamesTheAccountAndSendsTheVerificationMail) {
    AuthScene s;
    s.Start();
    s.Register("Ann", "ann@mail.test", kPassword, kPassword);
    // Stops the test here if the account is absent, since at() below would throw.
    ASSERT_EQ(s.service->accounts.count("ann@mail.test"), 1u);
    const auto& account = s.service->accounts.at("ann@mail.test");
    // The name is set by a profile update that follows the account's creation, a second step that
    // can fail on its own.
    EXPECT_EQ(account.displayName, "Ann");
    EXPECT_EQ(s.service->verificationMailsSent, 1);
    EXPECT_EQ(s.popup(), "Verification email sent to ann@mail.test");
    EXPECT_TRUE(s.auth->Email_Verification_Panel->activeSelf());
    EXPECT_EQ(s.auth->state(), Auth_Manager::State::WaitingForEmailVerification);
    EXPECT_TRUE(s.players->isGuest);
    EXPECT_FALSE(Loaded(s, account.userId));

    // The same address again is refused by the service.
    s.Register("Ann", "ann@mail.test", kPassword, kPassword);
    EXPECT_EQ(s.popup(), "Mail ID is already registered");
}

// Registration creates the account and then names it. When naming fails the new account must be
// deleted and its session dropped, or the address would stay taken by an account without a name.
TEST(Auth_Manager, AFailedProfileUpdateRemovesTheHalfMadeAccount) {
    AuthScene s;
    s.Start();
    s.service->failProfileUpdate = true;
    s.Register("Ann", "ann@mail.test", kPassword, kPassword);
    EXPECT_EQ(s.popup(), "Authentication failed, Try Again Later");
    EXPECT_TRUE(s.service->accounts.empty());
    EXPECT_EQ(s.service->current(), nullptr);
    EXPECT_EQ(s.service->verificationMailsSent, 0);

    s.service->failProfileUpdate = false;
    // The same address works again because the first attempt left nothing behind; a leftover
    // account would bring "Mail ID is already registered".
    s.Register("Ann", "ann@mail.test", kPassword, kPassword);
    EXPECT_EQ(s.popup(), "Verification email sent to ann@mail.test");
}

TEST(Auth_Manager, AutoLoginGreetsAnEmailAccountByNameAndLoadsItsRecord) {
    AuthScene s;
    const auto& account = s.service->AddEmailAccount("ann@mail.test", kPassword, "Ann", true);
    // Must come before Start, which is where the remembered user is picked up; no form is filled
    // in here.
    s.service->Remember("ann@mail.test");
    s.Start();
    EXPECT_EQ(s.popup(), "Auto-login Successful\nWelcome: Ann");
    EXPECT_EQ(s.auth->state(), Auth_Manager::State::SignedIn);
    EXPECT_FALSE(s.players->isGuest);
    EXPECT_FALSE(s.signInRoot->activeSelf());
    EXPECT_TRUE(Loaded(s, account.userId));
}

TEST(Auth_Manager, AutoLoginGreetsAPhoneAccountByNumber) {
    AuthScene s;
    // Phone accounts are keyed by their number, where mail accounts are keyed by their address.
    // The subscript creates the entry that the next line fills.
    auto& account = s.service->accounts["+915550001"];
    account = {"uid-p", "", "", "", "+915550001", false};
    s.service->Remember("+915550001");
    s.Start();
    // With no name or address to show, the greeting falls to the number, and the account is not
    // sent to mail verification.
    EXPECT_EQ(s.popup(), "Auto-login Successful\nWelcome: +915550001");
    EXPECT_FALSE(s.auth->Mobile_Login_Panel->activeSelf());
    EXPECT_FALSE(s.signInRoot->activeSelf());
    EXPECT_TRUE(Loaded(s, "uid-p"));
    EXPECT_EQ(s.cloud->Current_Number, "+915550001");
}

TEST(Auth_Manager, AutoLoginSeesAVerificationMadeSinceTheLastRun) {
    AuthScene s;
    // Held by a non-const reference so that the flag can change after Remember. Auto-login has to
    // go by the account as it is at Start, not as it was when remembered.
    auto& account = s.service->AddEmailAccount("ann@mail.test", kPassword, "Ann", false);
    s.service->Remember("ann@mail.test");
    account.verified = true;  // the link was followed while the game was closed
    s.Start();
    EXPECT_EQ(s.auth->state(), Auth_Manager::State::SignedIn);
}

// Being remembered does not bypass verification: the outcome is the same as for a typed login,
// with one mail sent and no record loaded.
TEST(Auth_Manager, AutoLoginOfAnUnverifiedAccountOpensVerification) {
    AuthScene s;
    const auto& account = s.service->AddEmailAccount("bo@mail.test", kPassword, "Bo", false);
    s.service->Remember("bo@mail.test");
    s.Start();
    EXPECT_TRUE(s.auth->Email_Verification_Panel->activeSelf());
    EXPECT_EQ(s.service->verificationMailsSent, 1);
    EXPECT_FALSE(Loaded(s, account.userId));
}

TEST(Auth_Manager, AutoLoginOfAnAccountGoneSinceShowsTheLoginPanel) {
    AuthScene s;
    s.service->AddEmailAccount("ann@mail.test", kPassword, "Ann", true);
    s.service->Remember("ann@mail.test");
    // Cleared after Remember, which leaves a remembered user whose account no longer exists.
    s.service->accounts.clear();
    s.auth = nullptr;
    s.Start();
    EXPECT_EQ(s.auth->user, nullptr);
    EXPECT_TRUE(s.auth->Login_Panel->activeSelf());
    EXPECT_TRUE(s.signInRoot->activeSelf());
    EXPECT_TRUE(s.players->isGuest);
}

TEST(Auth_Manager, WithoutAutoLoginARememberedUserWaitsForTheControls) {
    AuthScene s;
    s.service->AddEmailAccount("ann@mail.test", kPassword, "Ann", true);
    s.service->Remember("ann@mail.test");
    // False turns auto-login off. The user is still known to the manager, but nobody is greeted
    // and the guest flag stays set.
    s.Start(false);
    EXPECT_NE(s.auth->user, nullptr);
    EXPECT_FALSE(s.popupShown());
    EXPECT_TRUE(s.players->isGuest);
}

TEST(Auth_Manager, SignOutKeepsTheGuestFlagClearsTheRecordAndWritesNoMore) {
    AuthScene s;
    const auto& account = s.service->AddEmailAccount("ann@mail.test", kPassword, "Ann", true);
    s.Start();
    s.Login("ann@mail.test", kPassword);
    // Started after the login, so the lines found below come from signing out.
    engine::LogCapture log;
    s.auth->SignOut();
    s.Frames(2);
    EXPECT_TRUE(log.Contains("Signed out \"" + account.userId + "\""));
    EXPECT_TRUE(log.Contains("User signed out successfully."));
    EXPECT_EQ(s.popup(), "You have signed out successfully");
    EXPECT_TRUE(s.signInRoot->activeSelf());
    EXPECT_EQ(s.auth->user, nullptr);
    EXPECT_EQ(s.auth->state(), Auth_Manager::State::SignedOut);
    // The login cleared the flag and signing out does not set it again, so isGuest alone cannot
    // tell whether somebody is signed in.
    EXPECT_FALSE(s.players->isGuest);
    // Nothing of the account stays for the next guest.
    EXPECT_EQ(s.cloud->Current_Player_Name, "Guest");
    EXPECT_EQ(s.cloud->Current_Email_ID, "");
    // Compared with a default-built value, so a field left over from the account would fail the
    // test.
    EXPECT_EQ(s.cloud->User_Server_Data, Data_To_Save{});
    EXPECT_EQ(s.service->sessionsEnded, 1);

    // Taken after the sign-out as the baseline. The name is then changed and saved, and the stored
    // text must stay identical, because a save with nobody signed in must not reach the former
    // user's record.
    const std::string stored = *s.memory().Stored("Rummy_Data/" + account.userId);
    s.cloud->Current_Player_Name = "Someone else";
    s.cloud->Save_Data();
    s.Frames(3);
    EXPECT_EQ(*s.memory().Stored("Rummy_Data/" + account.userId), stored);
}

TEST(Auth_Manager, ASecondMessageWithinTwoSecondsReplacesTheTextAndThePopupStays) {
    AuthScene s;
    s.Start();
    s.Login("", kPassword, 2);
    EXPECT_EQ(s.popup(), "Email is missing");
    s.Login("ann@mail.test", "", 2);
    EXPECT_EQ(s.popup(), "Password is missing");
    // At 60 frames a second this is 4 seconds, well past two seconds from either message, and the
    // popup must still be open.
    s.Frames(240);
    EXPECT_TRUE(s.popupShown());
    EXPECT_EQ(s.popup(), "Password is missing");
}

TEST(Auth_Manager, AnEarlierLoginAnsweringLastDoesNotReplaceTheNewerOne) {
    AuthScene s;
    const auto& ann = s.service->AddEmailAccount("ann@mail.test", kPassword, "Ann", true);
    const auto& bo = s.service->AddEmailAccount("bo@mail.test", kPassword, "Bo", true);
    s.Start();
    // Holds the answers back so that the test chooses their order. Release takes the position in
    // the order of asking: 0 is Ann, 1 is Bo.
    s.service->holdSignIns = true;
    s.Login("ann@mail.test", kPassword, 1);
    s.Login("bo@mail.test", kPassword, 1);
    s.service->Release(1);  // Bo's answer first
    s.Frames(4);
    s.service->Release(0);
    s.Frames(4);
    ASSERT_NE(s.auth->user, nullptr);
    EXPECT_EQ(s.auth->user->userId, bo.userId);
    // The manager and the service must agree. Ignoring Ann's answer in the manager alone could
    // leave the service with her as its current user.
    EXPECT_EQ(s.service->current()->userId, bo.userId);
    EXPECT_EQ(s.popup(), "Bo : You Are Successfully Logged In");
    EXPECT_EQ(s.cloud->Current_Player_Name, "Bo");
    EXPECT_TRUE(Loaded(s, bo.userId));
    EXPECT_FALSE(Loaded(s, ann.userId));
    EXPECT_EQ(s.service->sessionsEnded, 1);  // Ann's late session is ended at the service
}

TEST(Auth_Manager, ALoginAnsweringAfterASignOutStaysSignedOut) {
    AuthScene s;
    const auto& ann = s.service->AddEmailAccount("ann@mail.test", kPassword, "Ann", true);
    s.Start();
    s.service->holdSignIns = true;
    s.Login("ann@mail.test", kPassword, 1);
    // Nobody is signed in yet; the call has to outdate the login still waiting for its answer.
    s.auth->SignOut();
    s.service->Release(0);
    s.Frames(4);
    EXPECT_EQ(s.auth->user, nullptr);
    EXPECT_EQ(s.service->current(), nullptr);
    // Still a guest, because the login never completed. After a completed one the flag would have
    // stayed false.
    EXPECT_TRUE(s.players->isGuest);
    EXPECT_FALSE(Loaded(s, ann.userId));
    // The sign-out text is still there, so the late answer showed no greeting.
    EXPECT_EQ(s.popup(), "You have signed out successfully");
}

TEST(Auth_Manager, PhoneNumbersAreSentWithThePrefixInFrontAndNothingElseChanged) {
    AuthScene s;
    s.Start();
    // The number field is still empty, and it is refused before anything is sent.
    s.auth->Phone_Sent_OTP();
    EXPECT_EQ(s.status(), "Enter a valid mobile number.");
    EXPECT_TRUE(s.service->phoneNumbersSent.empty());

    // The spaces are kept on purpose: "+91" followed by " 098 76" gives "+91 098 76", with no
    // trimming and no dropped zero.
    s.auth->Mobile_No_Input_Field->SetText(" 098 76");
    s.auth->Phone_Sent_OTP();
    // Read before any frame runs, so this text is set by the call itself; the service's report
    // replaces it later.
    EXPECT_EQ(s.status(), "Sending OTP...");
    s.Frames(2);
    EXPECT_EQ(s.status(), "OTP sent successfully!");
    EXPECT_EQ(s.service->phoneNumbersSent, std::vector<std::string>{"+91 098 76"});
    EXPECT_EQ(s.auth->state(), Auth_Manager::State::WaitingForPhoneCode);
}

TEST(Auth_Manager, VerifyBeforeAnyCodeWasSentAsksForAValidCode) {
    AuthScene s;
    s.Start();
    // The code is one that other tests sign in with, so the refusal comes from there being no
    // verification to match it to.
    s.auth->OTP_Input_Field->SetText("123456");
    s.auth->Phone_OTP_Verify();
    EXPECT_EQ(s.status(), "Please enter a valid OTP.");
    EXPECT_EQ(s.service->requestsMade, 0);
}

TEST(Auth_Manager, ATypedCodeSignsThePhoneAccountInAndLoadsItsRecord) {
    AuthScene s;
    s.Start();
    s.auth->Mobile_No_Input_Field->SetText("5550001");
    s.auth->Phone_Sent_OTP();
    s.Frames(2);
    // A code has been sent by now, so the empty field is the reason for this refusal.
    s.auth->OTP_Input_Field->SetText("");
    s.auth->Phone_OTP_Verify();
    EXPECT_EQ(s.status(), "Please enter a valid OTP.");

    // A wrong code does reach the service and fails there, but it does not use up the
    // verification: the right code below works without a new one being sent.
    s.auth->OTP_Input_Field->SetText("000000");
    s.auth->Phone_OTP_Verify();
    s.Frames(3);
    EXPECT_EQ(s.status(), "Verification failed.");
    EXPECT_TRUE(s.players->isGuest);

    engine::LogCapture log;
    s.auth->OTP_Input_Field->SetText("123456");
    s.auth->Phone_OTP_Verify();
    s.Frames(6);
    EXPECT_EQ(s.status(), "Verification successful!");
    EXPECT_EQ(s.popup(), "Auto-login Successful\nWelcome: +915550001");
    EXPECT_FALSE(s.players->isGuest);
    EXPECT_FALSE(s.auth->Mobile_Login_Panel->activeSelf());
    EXPECT_FALSE(s.signInRoot->activeSelf());
    EXPECT_EQ(s.auth->state(), Auth_Manager::State::SignedIn);
    EXPECT_EQ(s.cloud->Current_Number, "+915550001");
    // rfind with position 0 tests for a prefix. The phone account brings no name, so the record
    // gets a made-up one that starts this way.
    EXPECT_EQ(s.cloud->Current_Player_Name.rfind("RummyPlayer", 0), 0u);
    EXPECT_FALSE(log.Contains("123456"));
}

TEST(Auth_Manager, TheAutomaticVerificationWaitEndsAfterSixtySecondsOfGameTime) {
    AuthScene s;
    s.Start();
    s.auth->Mobile_No_Input_Field->SetText("5550001");
    s.auth->Phone_Sent_OTP();
    // 59 * 60 frames are 59 seconds, just short of the limit. The 120 frames that follow reach 61
    // seconds, so the test brackets the limit without depending on an exact frame.
    s.Frames(59 * 60);
    EXPECT_EQ(s.status(), "OTP sent successfully!");
    s.Frames(2 * 60);
    EXPECT_EQ(s.status(), "Auto-retrieval timed out.");
    // A typed code still works afterwards.
    s.auth->OTP_Input_Field->SetText("123456");
    // The timeout ends the wait for the device alone; the verification id stays usable.
    s.auth->Phone_OTP_Verify();
    s.Frames(6);
    EXPECT_EQ(s.auth->state(), Auth_Manager::State::SignedIn);
}

TEST(Auth_Manager, TheDeviceVerifyingByItselfSignsIn) {
    AuthScene s;
    s.Start();
    s.auth->Mobile_No_Input_Field->SetText("5550001");
    s.auth->Phone_Sent_OTP();
    s.Frames(2);
    // No code is typed in this test. A failed automatic attempt shows its status and must leave
    // the way open for a later one.
    s.service->AutoVerifyLatest("000000");
    s.Frames(4);
    EXPECT_EQ(s.status(), "Auto verification failed.");
    s.service->AutoVerifyLatest("123456");
    s.Frames(6);
    EXPECT_EQ(s.popup(), "Auto-login Successful\nWelcome: +915550001");
    EXPECT_FALSE(s.players->isGuest);
    EXPECT_EQ(s.auth->state(), Auth_Manager::State::SignedIn);
}

TEST(Auth_Manager, APhoneErrorIsShownWithTheServicesOwnText) {
    AuthScene s;
    s.Start();
    // Not empty, so it passes the local check and reaches the service, whose own text is then
    // shown after a fixed beginning instead of a message from MessageFor.
    s.auth->Mobile_No_Input_Field->SetText("1");
    s.auth->Phone_Sent_OTP();
    s.Frames(2);
    s.service->FailLatestPhoneVerification("number too short");
    s.Frames(2);
    EXPECT_EQ(s.status(), "Verification failed: number too short");
}

TEST(Auth_Manager, ALateReportOfAnEarlierCodeDoesNotReplaceTheNewerId) {
    AuthScene s;
    s.Start();
    s.auth->Mobile_No_Input_Field->SetText("5550001");
    s.auth->Phone_Sent_OTP();
    s.Frames(2);
    s.auth->Mobile_No_Input_Field->SetText("5550002");
    s.auth->Phone_Sent_OTP();
    s.Frames(2);
    const std::string newest = s.auth->verificationId();
    // Repeats the report of the first request, which would bring back the older id if it were
    // taken.
    s.service->ResendCodeSentReport(0);
    s.Frames(2);
    EXPECT_EQ(s.auth->verificationId(), newest);
    s.auth->OTP_Input_Field->SetText("123456");
    s.auth->Phone_OTP_Verify();
    s.Frames(6);
    // The number shows which verification the code was matched to: the older id would have signed
    // in the number ending in 1.
    EXPECT_EQ(s.cloud->Current_Number, "+915550002");
}
