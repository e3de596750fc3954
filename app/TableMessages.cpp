/*
 * Connects the match controller's message callbacks to the banner and the popup through lambdas
 * that hold plain pointers, so both must outlive the callbacks.
 */
#include "app/TableMessages.h"

#include <string>
#include <utility>

#include "match/GameManager.h"
#include "shell/DecisionPopup.h"
#include "shell/FullscreenTextMessage.h"

void TableMessages::Wire(GameManager& manager, FullscreenTextMessage* banner,
                         DecisionPopup* popup) {
    // Cleared first, so that wiring again with a null banner or popup drops the earlier lambdas.
    manager.showBanner = nullptr;
    manager.closeBanner = nullptr;
    manager.askYesNo = nullptr;
    if (banner != nullptr) {
        manager.showBanner = [banner](const std::string& text, float seconds) {
            banner->ShowText(text, seconds);
        };
        manager.closeBanner = [banner] { banner->CloseWindow(); };
    }
    if (popup != nullptr) {
        manager.askYesNo = [popup](const std::string& question, std::function<void()> onYes) {
            popup->Show(question, std::move(onYes), nullptr);
        };
    }
}
