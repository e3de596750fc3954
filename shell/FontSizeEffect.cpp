#include "shell/FontSizeEffect.h"

#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace {

// A fade with a fixed start value: it begins exactly at `from` whatever the text shows when
// its delay ends, so steps due in the same frame cannot disturb each other.
engine::TweenHandle ScheduleFade(engine::Text& text, float from, float to, float duration,
                                 float delay) {
    return engine::Tweens::ToFloat([from] { return from; }, [&text](float a) { text.SetAlpha(a); },
                                   to, duration)
        .SetDelay(delay)
        .SetTarget(text);
}

}  // namespace

void FontSizeEffect::Start() {
    textComponent = gameObject().GetComponent<engine::Text>();
    if (textComponent) originalFontSize = static_cast<float>(textComponent->fontSize);
    PlayFontSizeEffect();
}

// Every step is its own timed animation, all scheduled now. The text comes back for good when
// the last fade-out completes, so nothing due in that same frame can leave it hidden.
void FontSizeEffect::PlayFontSizeEffect() {
    if (!textComponent) return;
    engine::Text& text = *textComponent;
    engine::Tweens::Kill(text);
    const float half = scaleDuration / 2;
    engine::TweenHandle lastFadeOut;
    for (int k = 0; k < kBlinks; ++k) {
        const float blinkStart = static_cast<float>(k) * scaleDuration;
        ScheduleFade(text, 0, 1, half, blinkStart);
        lastFadeOut = ScheduleFade(text, 1, 0, half, blinkStart + half);
    }
    lastFadeOut.OnComplete([&text] { text.SetAlpha(1); });
}

void FontSizeEffect::RemapReferences(const engine::CloneMap& map) {
    textComponent = map.Get(textComponent);
}
