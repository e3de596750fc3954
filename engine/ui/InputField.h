#pragma once

#include <string>
#include <string_view>

#include "engine/CallbackList.h"
#include "engine/input/EventHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class Text;

// A one-line text entry. A press on it (while interactable) selects it and starts editing; a
// press elsewhere or Submit() ends the edit (onEndEdit); switching it off stops it silently. Typed
// characters come from the keyboard backend, or from tests and tools, through TypeText and
// Backspace; they are appended at the end, filtered by contentType and cut at characterLimit. Text
// is UTF-8 and the limit counts characters, not bytes.
class InputField : public Cloneable<InputField, Selectable>,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    // While it is edited, a caret after the text is shown and hidden by turns this long.
    static constexpr float kCaretBlinkTime = 0.5f;

    enum class ContentType {
        Standard,
        Autocorrected,
        IntegerNumber,  // digits, a leading minus
        DecimalNumber,  // digits, a leading minus, one point
        Alphanumeric,   // ASCII letters and digits
        Name,
        EmailAddress,  // ASCII letters, digits, the address punctuation, one @
        Password,      // shown masked
        Pin,           // digits, shown masked
    };

    Text* textComponent = nullptr;   // shows displayText()
    Graphic* placeholder = nullptr;  // enabled while the text is empty
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // 0: no limit
    // Each change of the text: every typed character, a backspace, SetText.
    CallbackList<const std::string&> onValueChanged;
    // The edit ended by a press elsewhere or Submit(), with the final text.
    CallbackList<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Set by code: cut at the limit but not filtered.
    void SetText(std::string value) { Set(std::move(value), true); }
    void SetTextWithoutNotify(std::string value) { Set(std::move(value), false); }
    // The text as shown: masked with '*' for passwords and pins.
    std::string displayText() const;
    bool isFocused() const { return focused_; }

    // Keyboard. Typing into a field that is not being edited starts editing it first (as a tap
    // would); nothing happens while it is not interactable.
    void ActivateInputField();
    void DeactivateInputField();
    void TypeText(std::string_view typed);
    void Backspace();
    void Submit() { DeactivateInputField(); }

    void OnSelect() override;
    void OnDeselect() override;
    void RemapReferences(const CloneMap& map) override;

protected:
    void OnEnable() override { UpdateLabel(); }
    void OnDisable() override;
    void Update() override;

private:
    void Set(std::string value, bool notify);
    bool Accepts(std::string_view character) const;
    void EndEdit(bool notify);
    void ReleaseSelection();
    void UpdateLabel();
    // Shown at once (editing started, a key typed), then blinking.
    void RestartCaret();

    std::string text_;
    bool focused_ = false;
    float caretTime_ = 0;
};

}  // namespace engine
