#include "shell/DecisionPopup.h"

#include "engine/Log.h"
#include "shell/ActionsManager.h"

DecisionPopup::~DecisionPopup() {
    if (instance == this) instance = nullptr;
}

void DecisionPopup::Awake() {
    instance = this;
    SetUpPopup();
}

void DecisionPopup::Show(const std::string& message, std::function<void()> onYes,
                         std::function<void()> onNo) {
    PopupMessage::Show(message, "Okay", nullptr);
    onYesAction = std::move(onYes);
    onNoAction = std::move(onNo);
}

void DecisionPopup::OnYes() {
    ActionsManager::RunAction(onYesAction);
    CloseWindow();
    engine::Log::Info("Quitting Game");
}

void DecisionPopup::OnNo() {
    ActionsManager::RunAction(onNoAction);
    CloseWindow();
}
