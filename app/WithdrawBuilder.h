#pragma once

struct MainScene;
class UiFactory;

namespace engine {
class Transform;
}

// The withdrawal form: amount, account holder's name, bank branch code and account number, a
// withdraw control and a close control, over a dimmed lobby. It opens from the lobby.
class WithdrawBuilder {
public:
    // Under `screens`, switched off. Needs the lobby built.
    static void Build(const UiFactory& ui, engine::Transform* screens, MainScene& main);
};
