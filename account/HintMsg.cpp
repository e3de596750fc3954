/*
 * Puts a message into the hint popup and activates its object, even when no text is set.
 */
#include "account/HintMsg.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"

void HintMsg::showHintText(const std::string& value) {
    if (alterText) {
        alterText->text = value;
    } else {
        engine::Log::Error("HintMsg: no text to show the hint in: " + value);
    }
    gameObject().SetActive(true);
}
