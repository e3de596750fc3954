#pragma once

#include "engine/Component.h"

namespace engine {
class Text;
}

// Draws the eye to a text that changed (the coin balance): four blinks, each fading the text
// in from nothing over half a period and out again over the other half, then steady. Only the
// alpha moves; the size values are kept for a size pulse but not applied.
class FontSizeEffect : public engine::Cloneable<FontSizeEffect> {
public:
    static constexpr int kBlinks = 4;

    // Length of one blink, seconds.
    float scaleDuration = 1.0f;
    float maxScale = 2.0f;
    // The text on the same object and its size, taken when first enabled.
    engine::Text* textComponent = nullptr;
    float originalFontSize = 0.0f;

    // Starts the blinks over; one still running is replaced.
    void PlayFontSizeEffect();

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;
};
