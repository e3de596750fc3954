#pragma once

#include "table/Hand.h"

// The computer opponent's hand: its cards lie face down in a plain fan. Melded cards are not
// told apart (every factor 1, no offset), arriving cards are appended, and the hand never
// accepts touches, not even when the deal has ended.
class BotHand : public engine::Cloneable<BotHand, Hand> {
public:
    float GetScaleFactor(bool isSequencedCard) const override;
    float GetPositionFactor(bool isSequencedCard) const override;
    float GetVerticalOffset(bool isSequencedCard) const override;
    int GetLastAvailableBeforeSequencesPosition() override;
    // Locks instead.
    void UnlockZone() override;
};
