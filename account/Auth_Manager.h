#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/CallbackList.h"
#include "engine/Component.h"
#include "engine/Lifetime.h"
#include "engine/Routine.h"
#include "services/AuthDependencyStatus.h"
#include "services/AuthError.h"
#include "services/AuthUser.h"

namespace engine {
class GameObject;
class InputField;
class Scene;
class Text;
}  // namespace engine

class IAuthService;
class PhoneAuthProvider;
struct PhoneAuthCredential;

// Ties the game to the sign-in service: tests that the service can be used, follows its
// signed-in user, signs a remembered user in at start, and offers e-mail login, registration
// with e-mail verification, phone sign-in with a one-time code, and sign-out. Every successful
// sign-in clears the guest flag, hides the sign-in interface and loads the player's record.
// E-mail flows report in the message popup, the phone flow in its status line.
//
// Each sign-in attempt (login, registration, phone code, automatic phone verification,
// auto-login) takes a number, and so does a sign-out; a routine whose attempt is no longer the
// newest when its answer arrives drops the answer, so a slow reply for an earlier attempt or
// user never changes the panels, the guest flag or the record loaded for a later one.
//
// The service is polled from this component's per-frame step.
class Auth_Manager : public engine::Cloneable<Auth_Manager> {
public:
    enum class State {
        NotInitialised,
        Unusable,
        SignedOut,
        WaitingForEmailVerification,
        WaitingForPhoneCode,
        SignedIn,
    };

    // The scene's sign-in component: registered by its creation step, none
    // before it and after it went.
    static Auth_Manager* InScene(const engine::Scene& scene);

    AuthDependencyStatus Dependency_Status = AuthDependencyStatus::UnavailableOther;
    // The service's default instance, from initialisation on.
    IAuthService* Authentication = nullptr;
    // The signed-in user as the service last reported it.
    std::shared_ptr<AuthUser> user;

    engine::InputField* Name_Input_Field = nullptr;
    engine::InputField* Email_Input_Field = nullptr;
    engine::InputField* Password_Input_Field = nullptr;
    engine::InputField* Confirm_Password_Input_Field = nullptr;
    engine::InputField* Email_Login_Input_Field = nullptr;
    engine::InputField* Login_Password_Input_Field = nullptr;
    engine::GameObject* Login_Panel = nullptr;
    engine::GameObject* Register_Panel = nullptr;
    engine::GameObject* Email_Verification_Panel = nullptr;
    engine::GameObject* Popup_Message = nullptr;
    engine::Text* Popup_Message_Text = nullptr;
    bool Auto_Login = true;
    // Root of the whole sign-in interface.
    engine::GameObject* Login_Manager = nullptr;
    engine::InputField* Mobile_No_Input_Field = nullptr;
    engine::InputField* OTP_Input_Field = nullptr;
    engine::Text* statusText = nullptr;
    engine::GameObject* Mobile_Login_Panel = nullptr;

    // Each successful sign-in, after the record's load has started; and each sign-out. The
    // scene leads to the lobby and back to its start with these.
    engine::CallbackList<> OnSignedInCB;
    engine::CallbackList<> OnSignedOutCB;

    static constexpr const char* kCountryPrefix = "+91";
    static constexpr int kPhoneTimeoutMilliseconds = 60000;
    static constexpr float kPopupSeconds = 2;
    static constexpr const char* kRecordNotLoadedMessage =
        "Your player record could not be loaded.\nTrying again...";

    // Controls of the interface.
    void Login();
    void Register();
    void Email_Verification();
    void SignOut();
    void Phone_Sent_OTP();
    void Phone_OTP_Verify();

    State state() const { return state_; }
    const std::string& verificationId() const { return Verification_ID; }
    // The message for a failed e-mail request.
    static std::string MessageFor(const AuthError& error);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine Check_Dependency();
    void InitializeAuth();
    void AuthStateChanged();
    engine::Routine AutologinAsync(uint64_t attempt);
    void Autologin();
    engine::Routine LoginAsync(std::string email, std::string password);
    engine::Routine RegisterAsync(std::string name, std::string email, std::string password,
                                  std::string confirmPassword);
    engine::Routine Email_VerificationAsync(uint64_t attempt);
    engine::Routine PhoneCredentialSignIn(PhoneAuthCredential credential, uint64_t attempt);
    engine::Routine PhoneCodeSignIn(PhoneAuthCredential credential, uint64_t attempt);
    void HandleAuthErrors(const AuthError& error);
    void ShowPanel(engine::GameObject* panel);
    engine::Routine Pop_Message(std::string message);

    void ShowMessage(std::string message);
    void SetStatus(const std::string& status);
    // Clears the guest flag and starts the load of the signed-in user's record.
    // `welcome` shows once the record has loaded.
    void EnterAsSignedIn(const AuthUser& signedIn, std::string welcome);
    void RecordLoadEnded(bool loaded);
    uint64_t NewAttempt() { return ++attempt_; }
    // The attempt is still the newest; otherwise its answer is dropped with a log line.
    bool IsCurrent(uint64_t attempt, const char* what) const;
    bool Usable(const char* what) const;

    PhoneAuthProvider* Phone_Provider = nullptr;
    std::string Verification_ID;
    std::shared_ptr<IAuthService> service_;
    State state_ = State::NotInitialised;
    uint64_t attempt_ = 0;
    uint64_t phoneAttempt_ = 0;
    // The welcome of the newest sign-in, until its record has loaded.
    std::string welcome_;
    engine::Subscription recordLoad_;
    // Guards the phone callbacks, which the service may keep after this goes.
    engine::Lifetime lifetime_;
};
