/*
 * Holds the text of an entry field and keeps its label, placeholder, caret and listeners in step
 * with it. Typed bytes are split into UTF-8 characters, checked against the limit and the content
 * type, and appended one at a time, while text set by code is only cut. Changes to the text go
 * through UpdateLabel before onValueChanged runs, so listeners find the label current. The flag
 * focused_ marks an edit in progress: typing, deleting and blinking depend on it, and EndEdit
 * clears it.
 */
#include "engine/ui/InputField.h"

#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Clock.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Bytes after the first of a UTF-8 sequence have the form 10xxxxxx, so skipping them counts
// characters.
bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Length of the UTF-8 sequence starting at `at`, or 0 when it is malformed.
size_t SequenceLength(std::string_view s, size_t at) {
    const auto lead = static_cast<unsigned char>(s[at]);
    size_t length = 0;
    if (lead < 0x80)
        length = 1;
    else if ((lead >> 5) == 0x6)
        length = 2;
    else if ((lead >> 4) == 0xE)
        length = 3;
    else if ((lead >> 3) == 0x1E)
        length = 4;
    // Covers a stray continuation byte as lead and a sequence cut off by the end of the input.
    if (length == 0 || at + length > s.size()) return 0;
    for (size_t i = 1; i < length; ++i)
        if (!IsContinuation(static_cast<unsigned char>(s[at + i]))) return 0;
    return length;
}

size_t CharacterCount(std::string_view s) {
    size_t count = 0;
    for (char c : s) count += IsContinuation(static_cast<unsigned char>(c)) ? 0 : 1;
    return count;
}

// The first `limit` characters of `s`.
std::string CutAt(std::string s, size_t limit) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(s[i]))) continue;
        // Cuts just before the character over the limit: "aéb" with limit 2 stops at byte 3 and
        // keeps "aé" whole.
        if (count == limit) return s.substr(0, i);
        ++count;
    }
    return s;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

void InputField::Set(std::string value, bool notify) {
    if (characterLimit > 0) value = CutAt(std::move(value), static_cast<size_t>(characterLimit));
    // Compared after the cut, so a value that differs only beyond the limit changes nothing and
    // notifies no one.
    if (value == text_) return;
    text_ = std::move(value);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

std::string InputField::displayText() const {
    if (contentType == ContentType::Password || contentType == ContentType::Pin)
        return std::string(CharacterCount(text_), '*');
    return text_;
}

// Expects one whole, non-empty character and judges it against the text so far: as a
// DecimalNumber, typing "1-2.5." leaves "12.5".
bool InputField::Accepts(std::string_view character) const {
    const char c = character.front();
    const bool ascii = character.size() == 1;
    if (ascii && (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)) return false;  // controls
    switch (contentType) {
        case ContentType::Standard:
        case ContentType::Autocorrected:
        case ContentType::Name:
        case ContentType::Password:
            return true;
        case ContentType::IntegerNumber:
            return ascii && (IsDigit(c) || (c == '-' && text_.empty()));
        case ContentType::DecimalNumber:
            return ascii && (IsDigit(c) || (c == '-' && text_.empty()) ||
                             (c == '.' && text_.find('.') == std::string::npos));
        case ContentType::Pin:
            return ascii && IsDigit(c);
        case ContentType::Alphanumeric:
            return ascii && (IsDigit(c) || IsAsciiLetter(c));
        case ContentType::EmailAddress:
            if (!ascii) return false;
            if (c == '@') return text_.find('@') == std::string::npos;
            return IsDigit(c) || IsAsciiLetter(c) ||
                   std::string_view("!#$%&'*+-/=?^_`{|}~.").find(c) != std::string_view::npos;
    }
    return false;
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // Focus is set below as well, so editing does not depend on an OnSelect call coming back from
    // the selection.
    scene().events().SetSelectedGameObject(&gameObject());
    focused_ = true;
    RestartCaret();
}

void InputField::DeactivateInputField() {
    // Ends the edit before giving up the selection, so an OnDeselect that follows finds focused_
    // false and onEndEdit runs once.
    EndEdit(true);
    ReleaseSelection();
}

void InputField::OnDisable() {
    // Switched off (a screen closing, the scene ending): the edit stops without telling the
    // listeners, which may be going away in the same moment.
    EndEdit(false);
    ReleaseSelection();
}

void InputField::ReleaseSelection() {
    EventSystem& events = scene().events();
    // Clears the selection only while it is still this object, leaving one that has moved
    // elsewhere alone.
    if (events.currentSelectedGameObject() == &gameObject()) events.SetSelectedGameObject(nullptr);
}

void InputField::OnSelect() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
    RestartCaret();
}

void InputField::OnDeselect() {
    EndEdit(true);
}

void InputField::EndEdit(bool notify) {
    if (!focused_) return;
    focused_ = false;
    if (textComponent) textComponent->showCaret = false;
    if (notify) onEndEdit.Invoke(text_);
}

void InputField::TypeText(std::string_view typed) {
    if (!focused_) ActivateInputField();
    // Activation can be refused, so focus is tested again before anything is stored.
    if (!focused_ || !IsInteractable()) return;
    const size_t limit = characterLimit > 0 ? static_cast<size_t>(characterLimit) : 0;
    size_t at = 0;
    while (at < typed.size()) {
        const size_t length = SequenceLength(typed, at);
        if (length == 0) {  // a malformed byte is dropped, not stored
            ++at;
            continue;
        }
        const std::string_view character = typed.substr(at, length);
        at += length;
        // Counted anew for each character because listeners may have changed text_ in the
        // meantime.
        if (limit > 0 && CharacterCount(text_) >= limit) break;
        if (!Accepts(character)) continue;
        text_.append(character);
        UpdateLabel();
        onValueChanged.Invoke(text_);
    }
}

void InputField::Backspace() {
    if (!focused_ || !IsInteractable() || text_.empty()) return;
    // Steps back over continuation bytes to the lead byte, so "é", two bytes long, goes as a
    // whole.
    size_t cut = text_.size() - 1;
    while (cut > 0 && IsContinuation(static_cast<unsigned char>(text_[cut]))) --cut;
    text_.erase(cut);
    UpdateLabel();
    onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
    if (textComponent) textComponent->text = displayText();
    if (placeholder) placeholder->SetEnabled(text_.empty());
    // Restarting the blink keeps the caret visible while text is being entered.
    if (focused_) RestartCaret();
}

void InputField::RestartCaret() {
    caretTime_ = 0;
    if (textComponent) textComponent->showCaret = focused_;
}

void InputField::Update() {
    if (!focused_ || !textComponent) return;
    // Blinks also while the game clock stands still (a question asked, the tutorial).
    caretTime_ += scene().clock().unscaledDeltaTime();
    // Even turns show the caret: 0.7 s is turn 1, hidden, and 1.2 s is turn 2, shown.
    const auto blinks = static_cast<long>(caretTime_ / kCaretBlinkTime);
    textComponent->showCaret = blinks % 2 == 0;
}

void InputField::RemapReferences(const CloneMap& map) {
    textComponent = map.Get(textComponent);
    placeholder = map.Get(placeholder);
}

}  // namespace engine
