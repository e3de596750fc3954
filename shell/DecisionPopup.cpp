/*
 * Asks a question through the base popup and keeps one callback for each answer. Showing replaces
 * both callbacks, and a button handler runs its own callback before closing the window. The popup
 * registers with its scene on Awake and unregisters in its destructor, which is how InScene finds
 * it.
 */
#include "shell/DecisionPopup.h"

#include "engine/ActionsManager.h"
#include "engine/Log.h"
#include "engine/Scene.h"

DecisionPopup::~DecisionPopup() {
    scene().Unregister(*this);
}

DecisionPopup* DecisionPopup::InScene(const engine::Scene& scene) {
    return scene.Registered<DecisionPopup>();
}

void DecisionPopup::Awake() {
    scene().Register(*this);
    SetUpPopup();
}

void DecisionPopup::Show(const std::string& message, std::function<void()> onYes,
                         std::function<void()> onNo) {
    PopupMessage::Show(message, "Okay", nullptr);
    onYesAction = std::move(onYes);
    onNoAction = std::move(onNo);
}

void DecisionPopup::OnYes() {
    engine::ActionsManager::RunAction(onYesAction);
    CloseWindow();
    engine::Log::Info("Quitting Game");
}

void DecisionPopup::OnNo() {
    engine::ActionsManager::RunAction(onNoAction);
    CloseWindow();
}
