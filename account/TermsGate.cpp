/*
 * Shows or hides the three panels by the stored acceptance, read on waking and whenever
 * ShowUntilAccepted is called. Accept stores it and relabels the buttons, but leaves the panels
 * open.
 */
#include "account/TermsGate.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

void SetVisible(engine::GameObject* object, bool visible) {
    if (object) object->SetActive(visible);
}

template <typename T>
T* EntryOrNull(const std::vector<T*>& entries, size_t index) {
    return index < entries.size() ? entries[index] : nullptr;
}

}  // namespace

void TermsGate::Awake() {
    SetVisible(roundEndScreen, false);
    ShowUntilAccepted();
}

void TermsGate::ShowUntilAccepted() {
    // A setting never stored reads as 0, so anything but 1 counts as not accepted.
    if (engine::Settings::Instance().GetInt(kAcceptKey, 0) != 1) {
        SetVisible(termsPanel, true);
        SetVisible(privacyPanel, true);
        SetVisible(disclaimerPanel, true);
        return;
    }
    engine::Log::Info("Loading Default");
    SetVisible(termsPanel, false);
    SetVisible(privacyPanel, false);
    SetVisible(disclaimerPanel, false);
    TurnButtonsToClose(true);
}

void TermsGate::Accept() {
    engine::Settings::Instance().SetInt(kAcceptKey, 1);
    // Passing false leaves each button's interactable state as it is.
    TurnButtonsToClose(false);
}

void TermsGate::TurnButtonsToClose(bool makeInteractable) {
    for (size_t i = 0; i < buttonLabels.size(); ++i) {
        // The toggle goes even where the label is null; the loop runs by the number of label
        // entries.
        SetVisible(EntryOrNull(toggles, i), false);
        if (buttonLabels[i]) buttonLabels[i]->text = "Close";
        if (makeInteractable)
            if (engine::Button* button = EntryOrNull(buttons, i)) button->interactable = true;
    }
}
