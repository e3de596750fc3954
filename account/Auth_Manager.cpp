/*
 * Runs the sign-in flows as coroutines that send a request to the service, wait for it and then
 * act on the answer. Check_Dependency comes first, and until it reaches InitializeAuth the
 * controls refuse to work. A flow draws a number from attempt_, compares it again once its answer
 * is there, and then reports an error, asks for e-mail verification or ends in EnterAsSignedIn.
 * That method hands the account to CoinAccount and Cloud_DataBase, whose load result returns
 * through RecordLoadEnded and releases the welcome. AuthStateChanged works beside the flows and
 * keeps user in step with the service.
 */
#include "account/Auth_Manager.h"

#include <optional>
#include <utility>

#include "account/Cloud_DataBase.h"
#include "account/CoinAccount.h"
#include "account/PlayerManager.h"
#include "account/SignedInUser.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/LogQuote.h"
#include "engine/RoutineScheduler.h"
#include "engine/Scene.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "services/IAuthService.h"
#include "services/ServiceContext.h"

namespace {

const char* const kDependencyErrorMessage =
    "Sign-in is not available right now. You can still play as a guest.";

std::string TextOf(const engine::InputField* field) {
    return field ? field->text() : std::string();
}

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// Cloud_DataBase fills gaps with value_or, which replaces a missing value but keeps an empty one.
// An empty displayName must become none here, or a new record would get a blank name instead of
// the default one.
std::optional<std::string> GivenOrNone(const std::string& value) {
    if (value.empty()) return std::nullopt;
    return value;
}

// The record's view of an account: a value the service leaves empty is one it does not give.
SignedInUser RecordUserOf(const AuthUser& user) {
    return {user.userId, GivenOrNone(user.displayName), GivenOrNone(user.email),
            GivenOrNone(user.phoneNumber)};
}

// For the log: the code and the service's reason, never what the player typed.
std::string Describe(const AuthError& error) {
    std::string line = error.isAuthError
                           ? "sign-in service error " + std::to_string(static_cast<int>(error.code))
                           : std::string("sign-in request failed");
    if (!error.message.empty()) line += ": " + engine::LogQuote(error.message);
    return line;
}

}  // namespace

Auth_Manager* Auth_Manager::InScene(const engine::Scene& scene) {
    return scene.Registered<Auth_Manager>();
}

void Auth_Manager::Awake() {
    scene().Register(*this);
}

void Auth_Manager::Start() {
    StartCoroutine(Check_Dependency());
}

void Auth_Manager::Update() {
    if (service_) service_->Poll(scene().clock().unscaledTime());
}

void Auth_Manager::OnDestroy() {
    // The key must equal the one given to Add in InitializeAuth, or the handler would stay
    // registered for a component that is gone. Authentication is null if initialisation was not
    // reached, and then nothing was added.
    if (Authentication) Authentication->StateChanged.Remove({this, "AuthStateChanged"});
    // Phone callbacks that the service still holds see that nobody is listening any more.
    lifetime_.End();
    scene().Unregister(*this);
}

engine::Routine Auth_Manager::Check_Dependency() {
    service_ = ServiceContext::SignInOf(scene());
    std::shared_ptr<AuthRequest> request = service_->CheckAndFixDependencies();
    co_await *request;
    Dependency_Status = request->succeeded() ? request->dependencyStatus()
                                             : AuthDependencyStatus::UnavailableOther;
    if (Dependency_Status != AuthDependencyStatus::Available) {
        state_ = State::Unusable;
        engine::Log::Error("Could not resolve all sign-in dependencies: " +
                           ToString(Dependency_Status));
        ShowMessage(kDependencyErrorMessage);
        co_return;
    }
    InitializeAuth();
    if (Auto_Login) {
        co_await engine::NextFrame{};
        // Nobody remembered: nothing to attempt, so a login started meanwhile stays the newest.
        if (user) co_await AutologinAsync(NewAttempt());
    }
}

void Auth_Manager::InitializeAuth() {
    Authentication = service_.get();
    Phone_Provider = &Authentication->PhoneProvider();
    Authentication->StateChanged.Add([this] { AuthStateChanged(); }, {this, "AuthStateChanged"});
    state_ = State::SignedOut;
    // The direct call picks up a user the service already remembers, without waiting for a change
    // to be reported.
    AuthStateChanged();
}

// Compares pointers, not contents: if the same user object merely gets a new name, this returns
// early. EnterAsSignedIn therefore hands the attributes to the record keeper again.
void Auth_Manager::AuthStateChanged() {
    std::shared_ptr<AuthUser> current = Authentication->CurrentUser();
    if (current == user) return;
    // Taken now because current is empty after the move below. The sign-out line must likewise be
    // logged while user still holds the old account.
    const bool signedIn = current != nullptr;
    if (!signedIn && user) engine::Log::Info("Signed out " + engine::LogQuote(user->userId));
    user = std::move(current);
    if (signedIn) engine::Log::Info("Signed in " + engine::LogQuote(user->userId));

    // The record keeper follows the service's user, so a load or a save for an account that
    // is no longer signed in is dropped there.
    if (Cloud_DataBase* cloud = Cloud_DataBase::InScene(scene())) {
        if (user)
            cloud->SetSignedInUser(RecordUserOf(*user));
        else
            cloud->ClearSignedInUser();
    }
    if (!user)
        if (CoinAccount* coins = CoinAccount::InScene(scene())) coins->SignOut();
    // SignedIn is not set here, because a user the service reports may still have an unverified
    // e-mail; that state is left to EnterAsSignedIn.
    if (!user) state_ = State::SignedOut;
}

bool Auth_Manager::Usable(const char* what) const {
    if (Authentication && state_ != State::Unusable && state_ != State::NotInitialised)
        return true;
    engine::Log::Error(std::string(what) + ": sign-in is not available");
    return false;
}

// Example: a login draws number 4, then a sign-out draws 5. When the login's answer arrives, 4
// differs from 5 and the caller has to stop. Ask after the wait and before touching panels or
// state.
bool Auth_Manager::IsCurrent(uint64_t attempt, const char* what) const {
    if (attempt == attempt_) return true;
    engine::Log::Info(std::string(what) +
                      ": a newer sign-in or a sign-out came first; this answer is not used");
    return false;
}

// Takes the caller's number instead of drawing a new one, so a phone sign-in and the reload after
// it count as one attempt. Drawing one here would void the caller's.
engine::Routine Auth_Manager::AutologinAsync(uint64_t attempt) {
    if (!user) co_return;
    std::shared_ptr<AuthRequest> reload = Authentication->ReloadUser(user);
    co_await *reload;
    if (!IsCurrent(attempt, "Auto-login")) co_return;
    Autologin();
}

void Auth_Manager::Autologin() {
    if (!user) {
        ShowPanel(Login_Panel);
        return;
    }
    // An account with a phone number enters at once; one without it has to be verified by e-mail
    // first. An empty phoneNumber with isEmailVerified false leads to the verification panel, with
    // true to the welcome.
    if (user->phoneNumber.empty()) {
        if (!user->isEmailVerified) {
            Email_Verification();
            return;
        }
        EnterAsSignedIn(*user, "Auto-login Successful\nWelcome: " + user->displayName);
        SetActive(Login_Manager, false);
        return;
    }
    EnterAsSignedIn(*user, "Auto-login Successful\nWelcome: " + user->phoneNumber);
    SetActive(Login_Manager, false);
    SetActive(Mobile_Login_Panel, false);
}

// Leaves at most one of the three e-mail panels visible. Mobile_Login_Panel is not among them, so
// a caller that needs it gone hides it separately.
void Auth_Manager::ShowPanel(engine::GameObject* panel) {
    SetActive(Login_Panel, false);
    SetActive(Register_Panel, false);
    SetActive(Email_Verification_Panel, false);
    SetActive(panel, true);
}

void Auth_Manager::Login() {
    if (!Usable("Login")) return;
    StartCoroutine(LoginAsync(TextOf(Email_Login_Input_Field), TextOf(Login_Password_Input_Field)));
}

// The strings come by value because a coroutine keeps its parameters in its frame. References to
// the temporaries made in Login would dangle once the routine is suspended.
engine::Routine Auth_Manager::LoginAsync(std::string email, std::string password) {
    const uint64_t attempt = NewAttempt();
    std::shared_ptr<AuthRequest> request =
        Authentication->SignInWithEmailAndPassword(std::move(email), std::move(password));
    co_await *request;
    if (!IsCurrent(attempt, "Login")) co_return;
    if (!request->succeeded()) {
        engine::Log::Error("Login failed: " + Describe(request->error()));
        HandleAuthErrors(request->error());
        co_return;
    }
    const AuthUser& signedIn = *request->user();
    // The service has accepted this user, but the game does not enter: no record load starts here
    // and OnSignedInCB is not invoked.
    if (!signedIn.isEmailVerified) {
        Email_Verification();
        co_return;
    }
    EnterAsSignedIn(signedIn, signedIn.displayName + " : You Are Successfully Logged In");
    SetActive(Login_Manager, false);
    SetActive(Login_Panel, false);
    SetActive(Register_Panel, false);
}

void Auth_Manager::Register() {
    if (!Usable("Register")) return;
    StartCoroutine(RegisterAsync(TextOf(Name_Input_Field), TextOf(Email_Input_Field),
                                 TextOf(Password_Input_Field),
                                 TextOf(Confirm_Password_Input_Field)));
}

engine::Routine Auth_Manager::RegisterAsync(std::string name, std::string email,
                                            std::string password, std::string confirmPassword) {
    // An empty password equal to an empty confirmation passes; the service refuses it.
    if (name.empty() || email.empty() || password != confirmPassword) {
        ShowMessage("Registration fields are incorrect");
        co_return;
    }
    const uint64_t attempt = NewAttempt();
    std::shared_ptr<AuthRequest> create =
        Authentication->CreateUserWithEmailAndPassword(std::move(email), std::move(password));
    co_await *create;
    if (!IsCurrent(attempt, "Register")) co_return;
    if (!create->succeeded()) {
        engine::Log::Error("Registration failed: " + Describe(create->error()));
        HandleAuthErrors(create->error());
        co_return;
    }
    const std::shared_ptr<AuthUser> created = create->user();
    std::shared_ptr<AuthRequest> update = Authentication->UpdateUserProfile(created, name);
    co_await *update;
    // Unlike in the other flows, success is tested before the attempt number. The removal below
    // has to happen even when a newer attempt has made this one stale; just the message to the
    // player depends on the number.
    if (!update->succeeded()) {
        // Without its name the account is half made: it goes, so the e-mail can register again.
        engine::Log::Error("Setting the new account's name failed: " + Describe(update->error()) +
                           "; the account is removed");
        Authentication->DeleteUser(created);
        if (IsCurrent(attempt, "Register")) HandleAuthErrors(update->error());
        co_return;
    }
    if (!IsCurrent(attempt, "Register")) co_return;
    Email_Verification();
}

// Draws no number of its own but runs under the current one. If a registration drew 7, the mail
// belongs to 7, and a sign-out drawing 8 keeps its result from the player.
void Auth_Manager::Email_Verification() {
    if (!Usable("Email_Verification")) return;
    ShowPanel(Email_Verification_Panel);
    state_ = State::WaitingForEmailVerification;
    StartCoroutine(Email_VerificationAsync(attempt_));
}

engine::Routine Auth_Manager::Email_VerificationAsync(uint64_t attempt) {
    std::shared_ptr<AuthRequest> request = Authentication->SendEmailVerification(user);
    co_await *request;
    if (!IsCurrent(attempt, "Email verification")) co_return;
    if (!request->succeeded()) {
        engine::Log::Error("Sending the verification e-mail failed: " +
                           Describe(request->error()));
        HandleAuthErrors(request->error());
        co_return;
    }
    ShowMessage("Verification email sent to " + request->user()->email);
}

// Codes without a case and failures that are not service errors share the general text at the end;
// for the latter the code is not read.
std::string Auth_Manager::MessageFor(const AuthError& error) {
    if (error.isAuthError) {
        switch (error.code) {
        case AuthErrorCode::EmailAlreadyInUse: return "Mail ID is already registered";
        case AuthErrorCode::InvalidEmail: return "Email is invalid";
        case AuthErrorCode::WrongPassword: return "Wrong password";
        case AuthErrorCode::MissingEmail: return "Email is missing";
        case AuthErrorCode::MissingPassword: return "Password is missing";
        case AuthErrorCode::UnverifiedEmail:
            return "Registration link already sent, kindly verify your account";
        case AuthErrorCode::EmailChangeNeedsVerification: return "Email Change Need Verification";
        default: break;
        }
    }
    return "Authentication failed, Try Again Later";
}

void Auth_Manager::HandleAuthErrors(const AuthError& error) {
    ShowMessage(MessageFor(error));
}

void Auth_Manager::SignOut() {
    if (!Usable("SignOut")) return;
    // Comes first, so that a login or reload still under way finds its number outdated and does
    // not enter the game after the sign-out.
    NewAttempt();
    Authentication->SignOut();
    // With user already null, a sign-out that the service reports later makes no difference in
    // AuthStateChanged, which returns early. The clean-up below therefore does not depend on that
    // report.
    user = nullptr;
    welcome_.clear();
    if (Cloud_DataBase* cloud = Cloud_DataBase::InScene(scene())) cloud->ClearSignedInUser();
    if (CoinAccount* coins = CoinAccount::InScene(scene())) coins->SignOut();
    state_ = State::SignedOut;
    engine::Log::Info("User signed out successfully.");
    // The scene goes back to its start first, so what follows shows above it.
    OnSignedOutCB.Invoke();
    ShowMessage("You have signed out successfully");
    // The sign-in interface comes back with its first panel: a phone sign-in left every panel
    // hidden, and the overlay alone would dim the start screen with nothing to press.
    SetActive(Mobile_Login_Panel, false);
    ShowPanel(Login_Panel);
    SetActive(Login_Manager, true);
}

void Auth_Manager::Phone_Sent_OTP() {
    if (!Usable("Phone_Sent_OTP")) return;
    const std::string typed = TextOf(Mobile_No_Input_Field);
    if (typed.empty()) {
        SetStatus("Enter a valid mobile number.");
        return;
    }
    const std::string phoneNumber = kCountryPrefix + typed;
    SetStatus("Sending OTP...");

    // Only the newest request's callbacks speak: an earlier code's id must not replace the id
    // of the code the player is waiting for.
    const uint64_t sending = ++phoneAttempt_;
    // Each callback carries the number of its own request. After a first request with 1 and a
    // resend with 2, codeSent for 1 gets null here and leaves Verification_ID alone. The lifetime
    // guard has to wrap the callbacks, since this comparison itself reads the component.
    const auto listening = [this, sending]() -> Auth_Manager* {
        return phoneAttempt_ == sending ? this : nullptr;
    };
    PhoneAuthCallbacks callbacks;
    callbacks.verificationCompleted =
        lifetime_.Guard([listening](const PhoneAuthCredential& credential) {
            // The sign-in number is drawn when the credential arrives, not when the code is
            // requested, so asking for a code does not void a login in progress.
            if (Auth_Manager* self = listening())
                self->StartCoroutine(self->PhoneCredentialSignIn(credential, self->NewAttempt()));
        });
    callbacks.verificationFailed = lifetime_.Guard([listening](const std::string& error) {
        if (Auth_Manager* self = listening()) self->SetStatus("Verification failed: " + error);
    });
    callbacks.codeSent =
        lifetime_.Guard([listening](const std::string& verificationId, const std::string&) {
            Auth_Manager* self = listening();
            if (!self) return;
            self->Verification_ID = verificationId;
            if (self->state_ != State::SignedIn) self->state_ = State::WaitingForPhoneCode;
            self->SetStatus("OTP sent successfully!");
        });
    callbacks.codeAutoRetrievalTimeOut = lifetime_.Guard([listening](const std::string&) {
        if (Auth_Manager* self = listening()) self->SetStatus("Auto-retrieval timed out.");
    });
    Phone_Provider->VerifyPhoneNumber(phoneNumber, kPhoneTimeoutMilliseconds,
                                      std::move(callbacks));
}

engine::Routine Auth_Manager::PhoneCredentialSignIn(PhoneAuthCredential credential,
                                                    uint64_t attempt) {
    std::shared_ptr<AuthRequest> request = Authentication->SignInWithCredential(credential);
    co_await *request;
    if (!IsCurrent(attempt, "Automatic phone verification")) co_return;
    if (!request->succeeded()) {
        SetStatus("Auto verification failed.");
        co_return;
    }
    SetStatus("Auto verification successful!");
    co_await AutologinAsync(attempt);
}

void Auth_Manager::Phone_OTP_Verify() {
    if (!Usable("Phone_OTP_Verify")) return;
    const std::string code = TextOf(OTP_Input_Field);
    // Verification_ID is empty until a first codeSent has come, so a code typed before that is
    // turned away without a request.
    if (code.empty() || Verification_ID.empty()) {
        SetStatus("Please enter a valid OTP.");
        return;
    }
    StartCoroutine(
        PhoneCodeSignIn(PhoneAuthProvider::GetCredential(Verification_ID, code), NewAttempt()));
}

engine::Routine Auth_Manager::PhoneCodeSignIn(PhoneAuthCredential credential, uint64_t attempt) {
    std::shared_ptr<AuthRequest> request = Authentication->SignInWithCredential(credential);
    co_await *request;
    if (!IsCurrent(attempt, "Phone verification")) co_return;
    if (!request->succeeded()) {
        SetStatus("Verification failed.");
        co_return;
    }
    SetStatus("Verification successful!");
    if (PlayerManager* players = PlayerManager::InScene(scene())) players->isGuest = false;
    SetActive(Mobile_Login_Panel, false);
    SetActive(Login_Manager, false);
    co_await AutologinAsync(attempt);
}

void Auth_Manager::EnterAsSignedIn(const AuthUser& signedIn, std::string welcome) {
    state_ = State::SignedIn;
    // Must precede Load_Data. An account without a record gets a default one saved as part of the
    // load, and with the guest flag still set that save would go to the local settings instead of
    // the cloud.
    if (PlayerManager* players = PlayerManager::InScene(scene())) players->isGuest = false;
    if (CoinAccount* coins = CoinAccount::InScene(scene())) coins->SignIn(signedIn.userId);
    Cloud_DataBase* cloud = Cloud_DataBase::InScene(scene());
    if (!cloud) {
        engine::Log::Error("Signed in, but there is no player record keeper to load the record");
        ShowMessage(std::move(welcome));
        OnSignedInCB.Invoke();
        return;
    }
    // The welcome waits for the record: it is never shown over a record that did not load.
    welcome_ = std::move(welcome);
    if (!recordLoad_.active())
        recordLoad_ = cloud->OnRecordLoadCB.Subscribe([this](bool loaded) { RecordLoadEnded(loaded); });
    // Fresh attributes: the name may have been set after the account was made.
    cloud->SetSignedInUser(RecordUserOf(signedIn));
    // The user has to be set before this: the load copies the record keeper's user when it starts
    // and gives up if there is none.
    cloud->Load_Data();
    OnSignedInCB.Invoke();
}

// Hears retried loads as well. A failure leaves welcome_ in place, so the greeting still appears
// once a retry succeeds. An empty welcome_ means there is nobody left to greet.
void Auth_Manager::RecordLoadEnded(bool loaded) {
    if (!loaded) {
        ShowMessage(kRecordNotLoadedMessage);
        return;
    }
    if (welcome_.empty()) return;
    ShowMessage(std::move(welcome_));
    // A moved-from string has no promised content, so it is emptied explicitly; otherwise a later
    // load could show leftover text.
    welcome_.clear();
}

void Auth_Manager::ShowMessage(std::string message) {
    StartCoroutine(Pop_Message(std::move(message)));
}

engine::Routine Auth_Manager::Pop_Message(std::string message) {
    SetActive(Popup_Message, true);
    if (Popup_Message_Text) Popup_Message_Text->text = std::move(message);
    co_await engine::WaitForSeconds{kPopupSeconds};
}

void Auth_Manager::SetStatus(const std::string& status) {
    if (statusText) statusText->text = status;
}
