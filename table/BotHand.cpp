/*
 * Gives neutral layout answers and turns an unlock into a lock.
 */
#include "table/BotHand.h"

#include "engine/Transform.h"

float BotHand::GetScaleFactor(bool) const {
    return 1.0f;
}

float BotHand::GetPositionFactor(bool) const {
    return 1.0f;
}

float BotHand::GetVerticalOffset(bool) const {
    return 0.0f;
}

int BotHand::GetLastAvailableBeforeSequencesPosition() {
    // With 5 children this is index 5, just past the last.
    return transform().childCount();
}

void BotHand::UnlockZone() {
    // The opponent's cards are never touched.
    LockZone();
}
