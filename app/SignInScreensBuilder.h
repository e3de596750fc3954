#pragma once

#include <string>

struct MainScene;
class UiFactory;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The sign-in interface of the main scene, when the game has a sign-in service: the overlay
// with the login, registration, e-mail verification and phone panels, the message popup with
// its close button, the sign-in component on the managers, the start screen's sign-in button
// and the profile's sign-out. A successful sign-in leads to the lobby; a sign-out back to the
// start screen.
class SignInScreensBuilder {
public:
    // Where the mails of a server without SMTP land, for the verification panel to show and
    // open; empty when mail goes out for real.
    static inline std::string mailFolder;
    // Why there is no sign-in service in this run, shown beside a greyed SIGN IN; empty: the
    // button is simply not offered.
    static inline std::string unavailableReason;

    // Nothing is built without a sign-in service: the start screen then offers the guest way
    // in only.
    static void Build(const UiFactory& ui, engine::Transform* screens, engine::GameObject* managers,
                      MainScene& main);
};
