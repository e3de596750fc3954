/*
 * Drives sign-in the way a player does: text goes into the input fields, the component's own
 * method is called, some frames are stepped, and the popup or status text is read back. The
 * service goes into the shared services before the component exists. Start must run before the
 * form helpers and readers, which all go through auth, null until then.
 */
#pragma once

// The account scene with the sign-in component wired as the main scene wires it: the sign-in
// root with the login, registration, verification and phone panels and their fields, the
// message popup and the phone status line, over the given sign-in service (AuthScene: the
// in-memory fake).

#include <memory>
#include <string>

#include "account/Auth_Manager.h"
#include "tests/account/AccountScene.h"
#include "tests/account/FakeAuthService.h"

class SignInScene : public AccountScene {
public:
    Auth_Manager* auth = nullptr;
    engine::GameObject* signInRoot = nullptr;

    SignInScene(std::shared_ptr<IAuthService> service,
                std::shared_ptr<ICloudJsonDatabase> database)
        : AccountScene(std::move(database)) {
        // Set in the body because services belongs to the base, which has to be built first.
        services.signIn = std::move(service);
    }

    // Builds the component and runs the frames of its start-up.
    void Start(bool autoLogin = true, int frames = 10) {
        engine::GameObject* object = scene.CreateGameObject("AuthManager");
        // Inactive while it is wired, so that the component does not start up with null panels and
        // fields; the switch back on comes after the last assignment.
        object->SetActive(false);
        auth = object->AddComponent<Auth_Manager>();
        auth->Auto_Login = autoLogin;
        signInRoot = scene.CreateGameObject("LoginManager");
        engine::Transform* root = &signInRoot->transform();
        auth->Login_Manager = signInRoot;
        auth->Login_Panel = scene.CreateGameObject("LoginPanel", root);
        auth->Register_Panel = scene.CreateGameObject("RegisterPanel", root);
        auth->Email_Verification_Panel = scene.CreateGameObject("VerificationPanel", root);
        auth->Mobile_Login_Panel = scene.CreateGameObject("MobilePanel", root);
        auth->Register_Panel->SetActive(false);
        auth->Email_Verification_Panel->SetActive(false);
        auth->Name_Input_Field = Input("Name", auth->Register_Panel);
        auth->Email_Input_Field = Input("Email", auth->Register_Panel);
        auth->Password_Input_Field = Input("Password", auth->Register_Panel);
        auth->Confirm_Password_Input_Field = Input("Confirm", auth->Register_Panel);
        auth->Email_Login_Input_Field = Input("LoginEmail", auth->Login_Panel);
        auth->Login_Password_Input_Field = Input("LoginPassword", auth->Login_Panel);
        auth->Mobile_No_Input_Field = Input("Mobile", auth->Mobile_Login_Panel);
        auth->OTP_Input_Field = Input("Otp", auth->Mobile_Login_Panel);
        auth->statusText = Text("Status", &auth->Mobile_Login_Panel->transform());
        auth->Popup_Message = scene.CreateGameObject("Popup");
        auth->Popup_Message->SetActive(false);
        auth->Popup_Message_Text = Text("PopupText", &auth->Popup_Message->transform());
        object->SetActive(true);
        // Set before the first frame is stepped, so each start-up begins as a guest.
        players->isGuest = true;
        Frames(frames);
    }

    void Login(const std::string& email, const std::string& password, int frames = 4) {
        auth->Email_Login_Input_Field->SetText(email);
        auth->Login_Password_Input_Field->SetText(password);
        auth->Login();
        // Results may arrive frames after the call; a test that wants to look at the state in
        // between passes a smaller count.
        Frames(frames);
    }

    void Register(const std::string& name, const std::string& email, const std::string& password,
                  const std::string& confirm, int frames = 6) {
        auth->Name_Input_Field->SetText(name);
        auth->Email_Input_Field->SetText(email);
        auth->Password_Input_Field->SetText(password);
        auth->Confirm_Password_Input_Field->SetText(confirm);
        auth->Register();
        Frames(frames);
    }

    // The text is held apart from the popup's visibility, so a check that a message is on screen
    // needs popupShown() too.
    const std::string& popup() const { return auth->Popup_Message_Text->text; }
    bool popupShown() const { return auth->Popup_Message->activeSelf(); }
    const std::string& status() const { return auth->statusText->text; }

private:
    engine::InputField* Input(const std::string& name, engine::GameObject* panel) {
        engine::GameObject* object = scene.CreateGameObject(name, &panel->transform());
        auto* field = object->AddComponent<engine::InputField>();
        // The label is a child of the field's object and named after it: "Email" gets
        // "Email/Text".
        field->textComponent = Text(name + "/Text", &object->transform());
        return field;
    }
};

class AuthScene : public SignInScene {
public:
    std::shared_ptr<FakeAuthService> service;

    // The pointer is copied into the base, not moved, since service is initialised from it
    // afterwards and must share the same fake. Without an argument each scene gets a new fake;
    // passing one lets a test prepare it beforehand.
    explicit AuthScene(std::shared_ptr<FakeAuthService> fake = std::make_shared<FakeAuthService>())
        : SignInScene(fake, std::make_shared<InMemoryCloudJsonDatabase>()), service(fake) {}
};
