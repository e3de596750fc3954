/*
 * Shows one message at a time in a window and queues those that arrive while it is open. Show
 * either fills the texts and opens the window or appends to the queue; CloseWindow runs the
 * dismissed message's action and then brings up the next one. OnEnable restarts the queue after
 * the popup was switched off from outside.
 */
#include "shell/PopupMessage.h"

#include "engine/ActionsManager.h"
#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

engine::Text* TextAt(const engine::Transform& root, const char* path) {
    engine::Transform* found = root.Find(path);
    return found ? found->gameObject().GetComponent<engine::Text>() : nullptr;
}

}  // namespace

// The queue and the pending action are left out, so a copy starts without messages. The copied
// pointers still refer to the original's objects until RemapReferences runs.
PopupMessage::PopupMessage(const PopupMessage& other)
    : Cloneable(other), _txt(other._txt), _btnText(other._btnText), _btn(other._btn) {}

PopupMessage::~PopupMessage() {
    scene().Unregister(*this);
}

PopupMessage* PopupMessage::InScene(const engine::Scene& scene) {
    return scene.Registered<PopupMessage>();
}

void PopupMessage::Awake() {
    scene().Register(*this);
    SetUpPopup();
}

// Fills only the references that are still null, so those set beforehand or remapped for a copy
// stay.
void PopupMessage::SetUpPopup() {
    if (!_txt) _txt = TextAt(transform(), "Panel/Text");
    if (!_btnText) _btnText = TextAt(transform(), "Panel/Close/Text");
    if (!_btn) _btn = gameObject().GetComponentInChildren<engine::Button>(true);
    WindowBehaviour::Awake();
}

void PopupMessage::OnEnable() {
    // A popup switched off from outside keeps its waiting messages; they come up when it is
    // back. (Showing a message switches it on too, but then it is already open.)
    if (!isOpen) ShowNextWaitingMessage();
}

void PopupMessage::Show(const std::string& message, const std::string& buttonTxt,
                        std::function<void()> closePopupAction) {
    // The action travels with its message into the queue, so the one belonging to the message on
    // show is not overwritten.
    if (isOpen) {
        _messages.emplace_back(std::move(closePopupAction), message, buttonTxt);
        return;
    }
    _closePopupAction = std::move(closePopupAction);
    if (_txt) _txt->text = message;
    if (_btnText) _btnText->text = buttonTxt;
    ShowWindow();
}

void PopupMessage::Show(const Message& msg) {
    Show(msg.message, msg.btnTxt, msg.closePopupAction);
}

void PopupMessage::CloseWindow() {
    // When the window does not close, the action and the queue stay untouched for a later attempt.
    if (!CloseThisWindow()) return;
    // Cleared before it runs, so an action that shows a new message keeps that message's own.
    std::function<void()> action = std::move(_closePopupAction);
    // A moved-from std::function has an unspecified content, so it is emptied explicitly.
    _closePopupAction = nullptr;
    engine::ActionsManager::RunAction(action);
    // The action may have opened a message of its own, and the queue then waits for that one to
    // close. If it switched the popup off, OnEnable takes up the queue later.
    if (gameObject().activeInHierarchy() && !isOpen) ShowNextWaitingMessage();
}

void PopupMessage::ShowNextWaitingMessage() {
    if (_messages.empty()) return;
    // Copied, since erasing the front entry would invalidate a reference to it.
    const Message next = _messages.front();
    _messages.erase(_messages.begin());
    Show(next);
}

engine::GameObject* PopupMessage::GetConfirmButtonPosition() const {
    return _btn ? &_btn->gameObject() : nullptr;
}

void PopupMessage::RemapReferences(const engine::CloneMap& map) {
    WindowBehaviour::RemapReferences(map);
    _txt = map.Get(_txt);
    _btnText = map.Get(_btnText);
    _btn = map.Get(_btn);
}
