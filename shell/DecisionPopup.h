#pragma once

#include <functional>
#include <string>

#include "shell/PopupMessage.h"

namespace engine {
class Scene;
}

// A yes-or-no question. The stored pair of answers always belongs to the latest question,
// also when that question is still waiting behind another.
class DecisionPopup : public engine::Cloneable<DecisionPopup, PopupMessage> {
public:
    // The scene's yes/no question: registered by its creation step, none
    // before it and after it went.
    static DecisionPopup* InScene(const engine::Scene& scene);

    DecisionPopup() = default;
    // A copy asks nothing yet.
    DecisionPopup(const DecisionPopup& other) : Cloneable(other) {}
    ~DecisionPopup() override;

    std::function<void()> onYesAction;
    std::function<void()> onNoAction;

    virtual void Show(const std::string& message, std::function<void()> onYesAction,
                      std::function<void()> onNoAction);
    // Targets of the two buttons.
    virtual void OnYes();
    virtual void OnNo();

protected:
    void Awake() override;
};
