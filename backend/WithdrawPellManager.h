#pragma once

#include <string>

#include "engine/Singleton.h"

namespace engine {
class InputField;
}

// The withdrawal form: four inputs and a withdraw control. It checks that the inputs are
// filled and that the balance covers the amount, then lowers the balance shown and closes. It
// sends nothing anywhere and keeps no bank details.
class WithdrawPellManager
    : public engine::Cloneable<WithdrawPellManager, engine::Singleton<WithdrawPellManager>> {
public:
    engine::InputField* amount = nullptr;
    engine::InputField* userName = nullptr;
    engine::InputField* ifsc = nullptr;      // bank branch code
    engine::InputField* bankCode = nullptr;  // bank account code
    // When raised, the next frame returns to the lobby.
    bool ifSuccessLoginToMain = false;

    void clickWithdraw();

protected:
    void Update() override;

private:
    static std::string TextOf(const engine::InputField* field);
    static void Hint(const std::string& text);
};
