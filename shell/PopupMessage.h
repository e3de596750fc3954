#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "shell/WindowBehaviour.h"

namespace engine {
class Button;
class GameObject;
class Scene;
class Text;
}  // namespace engine

// A message with one button. Messages given while one is open wait and are shown one after
// another, oldest first, each after the previous one is dismissed.
class PopupMessage : public engine::Cloneable<PopupMessage, WindowBehaviour> {
public:
    struct Message {
        Message(std::function<void()> closePopupAction, std::string message, std::string btnTxt)
            : closePopupAction(std::move(closePopupAction)),
              message(std::move(message)),
              btnTxt(std::move(btnTxt)) {}

        std::function<void()> closePopupAction;
        std::string message;
        std::string btnTxt;
    };

    // The scene's message popup: registered by its creation step, none before it and after it went.
    static PopupMessage* InScene(const engine::Scene& scene);

    PopupMessage() = default;
    PopupMessage(const PopupMessage& other);
    ~PopupMessage() override;

    // The waiting messages, oldest first.
    std::vector<Message> _messages;
    // Run when the message on show is dismissed.
    std::function<void()> _closePopupAction;
    // "Panel/Text".
    engine::Text* _txt = nullptr;
    // "Panel/Close/Text"; may be absent.
    engine::Text* _btnText = nullptr;
    // The first button among the window's children.
    engine::Button* _btn = nullptr;

    void Show(const std::string& message, const std::string& buttonTxt,
              std::function<void()> closePopupAction);
    void Show(const Message& msg);
    // The button's target: closes, runs the message's action, then shows the next waiting one.
    void CloseWindow() override;
    // The button's object, for pointing at it.
    engine::GameObject* GetConfirmButtonPosition() const;

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void OnEnable() override;
    // The fields of this class and the window set-up, without registering in the scene.
    void SetUpPopup();

private:
    void ShowNextWaitingMessage();
};
