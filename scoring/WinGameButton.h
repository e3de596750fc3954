#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "rules/Enumerations.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class MatchReferee;

// The knock button (scene object "KnockBtn"), shared by both hands. It carries the way the
// round would end (knock for N, gin, big gin); a tap, or a bot pressing it through its hand's
// counter, hands that decision to the match controller.
class WinGameButton : public engine::Cloneable<WinGameButton> {
public:
    using FinishMethod = std::function<void()>;

    // The label in the button's children.
    engine::Text* gameBtnTxt = nullptr;
    engine::Button* gameBtn = nullptr;
    WinType winType = WinType::Knock;
    // The match controller operation a press runs; none until a win type has been set.
    FinishMethod finishMethod;

    // Shows or hides the button (its object's active flag).
    void ShowKnockBtn(bool btnState);
    void SetDesc(const std::string& desc);
    // Label and finish operation for the type; Undercut is a scoring outcome, never a
    // declaration, and changes neither.
    void SetWinType(WinType winType, int32_t knockScore);
    // Runs the finish operation, then hides the button.
    void Click();

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;

private:
    void FinishGameByKnock();
    void FinishGameByGin();
    void FinishGameByBigGin();
    MatchReferee* Referee();
};
