#pragma once

#include <vector>

#include "engine/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

// The first-launch gate: the terms, privacy and disclaimer panels show until the player accepts;
// the acceptance is remembered in the stored setting "Accept".
class TermsGate : public engine::Cloneable<TermsGate> {
public:
    static constexpr const char* kAcceptKey = "Accept";

    // Hidden when the gate wakes, so that a launch opens on the gate or the start screen and
    // never on a round's end.
    engine::GameObject* roundEndScreen = nullptr;
    engine::GameObject* termsPanel = nullptr;
    engine::GameObject* privacyPanel = nullptr;
    engine::GameObject* disclaimerPanel = nullptr;
    // Parallel, one entry per panel: its button's label, its acceptance toggle, its button.
    // buttonLabels sets the count; a missing entry of the others is skipped.
    std::vector<engine::Text*> buttonLabels;
    std::vector<engine::GameObject*> toggles;
    std::vector<engine::Button*> buttons;

    // Shows the panels until accepted; once accepted hides them and turns their buttons into
    // "Close" buttons.
    void ShowUntilAccepted();
    // The accept action.
    void Accept();

protected:
    void Awake() override;

private:
    void TurnButtonsToClose(bool makeInteractable);
};
