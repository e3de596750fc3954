#pragma once

#include "engine/Component.h"

namespace engine {
class CloneMap;
class Shadow;
}  // namespace engine

// The drop shadow of a card. While the card moves, the shadow follows the card's depth: the
// higher the card is lifted (the more negative its local z), the longer and fainter it gets.
class CardShadow : public engine::Cloneable<CardShadow> {
public:
    // The card graphic's shadow effect; the one on the object, or one made on creation.
    engine::Shadow* cardShadow = nullptr;
    float minShadowDistance = 7.0f;
    float maxShadowDistance = 30.0f;
    float minShadowAlpha = 0.15f;
    float maxShadowAlpha = 0.5f;
    // Local depth of a fully lifted card; the drag depth once created.
    float minZDistance = -80.0f;
    float maxZDistance = 0.0f;
    // While on, the shadow follows the depth each frame; a resting card's shadow costs no
    // frame step.
    void StartShadowAnimation() { SetOnMove(true); }
    void StopShadowAnimation() { SetOnMove(false); }
    bool cardOnMove() const { return cardOnMove_; }
    // Offset and opacity for the card's current depth.
    void RefreshShadow();

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void SetOnMove(bool onMove);

    bool cardOnMove_ = false;
};
