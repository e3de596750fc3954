/*
 * Builds the withdrawal form, switched off, and the lobby button that opens it. Four table rows
 * become label and field pairs, and the fields go by index to a manager component on the form,
 * which handles the submit press. The lobby and the hint in `main` must be set beforehand, because
 * both are read once during the build.
 */
#include "app/WithdrawBuilder.h"

#include <array>
#include <string>

#include "app/MainScene.h"
#include "app/UiFactory.h"
#include "backend/WithdrawPellManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "shell/GameAreaMainScreen.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using Align = engine::Text::Alignment;
using Palette = UiFactory::Palette;
using Style = UiFactory::ButtonStyle;

constexpr float kRowHeight = 96;
// Rows step down by kRowHeight from here: 150, 54, -42 and -138, which leaves room for the note at
// -225.
constexpr float kFirstRowY = 150;

// `name` is the stem of two object names: "Amount" gives "AmountLabel" and "AmountInput".
struct Input {
    const char* name;
    const char* label;
    const char* placeholder;
};

// Build assigns the fields by position, so reordering these rows would put the wrong text into the
// manager's fields.
constexpr std::array<Input, 4> kInputs = {{
    {"Amount", "Amount", "coins to withdraw"},
    {"UserName", "Account holder", "name on the account"},
    {"Ifsc", "Branch code", "IFSC of the bank branch"},
    {"BankCode", "Account number", "bank account number"},
}};

engine::InputField* BuildRow(const UiFactory& ui, Transform* window, int row, const Input& input) {
    const float y = kFirstRowY - row * kRowHeight;
    // The label ends at -330 + 150 = -180 and the field starts at 160 - 310 = -150, a gap of 30.
    ui.Label(std::string(input.name) + "Label", window, {-330, y}, {300, 70}, input.label, 32,
             Palette::kText, Align::MiddleRight);
    return ui.Field(std::string(input.name) + "Input", window, {160, y}, {620, 76},
                    input.placeholder);
}

}  // namespace

void WithdrawBuilder::Build(const UiFactory& ui, Transform* screens, MainScene& main) {
    GameObject* form = ui.Screen("WithdrawPanel", screens);
    ui.Dimmer(form);
    GameObject* window = ui.Window("Window", &form->transform(), {0, 0}, {1100, 760}, "WITHDRAW");
    Transform* frame = &window->transform();
    std::array<engine::InputField*, 4> fields{};
    for (int row = 0; row < 4; ++row) fields[row] = BuildRow(ui, frame, row, kInputs[row]);
    ui.Label("Note", frame, {0, -225}, {1000, 50},
             "Takes whole coins from your balance; the bank details are never kept or sent.", 26,
             Palette::kMutedText);

    // The form is still off here, so the manager wakes when the form is first opened, after the
    // references below are set.
    auto* manager = form->AddComponent<WithdrawPellManager>();
    manager->amount = fields[0];
    manager->userName = fields[1];
    manager->ifsc = fields[2];
    manager->bankCode = fields[3];
    manager->hint = main.hint;
    main.withdraw = manager;
    main.withdrawFields = fields;

    main.withdrawSubmitButton = ui.Button("WithdrawButton", frame, {170, -300}, {300, 90},
                                          "WITHDRAW", Style::Primary, 36);
    main.withdrawSubmitButton->onClick.Add([manager] { manager->clickWithdraw(); });
    main.withdrawCloseButton = ui.Button("CloseButton", frame, {-170, -300}, {260, 90}, "CLOSE",
                                         Style::Secondary, 34);
    // Closing just hides the form; this handler does not clear what was typed.
    main.withdrawCloseButton->onClick.Add([form] { form->SetActive(false); });
    main.withdrawPanel = form;

    Transform* lobby = &main.lobby->gameObject().transform();
    // Placed under the lobby and not the form, since a button inside the switched-off form could
    // not be pressed to open it.
    main.withdrawButton = ui.Button("WithdrawOpenButton", lobby, {790, -40}, {250, 96},
                                    "WITHDRAW", Style::Secondary, 34);
    main.withdrawButton->onClick.Add([form] { form->SetActive(true); });
}
