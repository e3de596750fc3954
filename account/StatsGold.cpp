#include "account/StatsGold.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

StatsGold* StatsGold::InScene(const engine::Scene& scene) {
    return scene.Registered<StatsGold>();
}

void StatsGold::Awake() {
    scene().Register(*this);
    // May still be null afterwards; ShowAmount and PlayPulse both check for that.
    if (!tmpTextamount) tmpTextamount = gameObject().GetComponentInChildren<engine::Text>();
}

void StatsGold::OnDestroy() {
    scene().Unregister(*this);
}

void StatsGold::SetCoins(int64_t coins) {
    coins_ = coins;
    ifUPdateAmountTxt = true;
}

bool StatsGold::AddCoins(int64_t change) {
    int64_t sum = 0;
    if (__builtin_add_overflow(coins_, change, &sum)) {
        engine::Log::Error("The wallet cannot add " + std::to_string(change) + " to " +
                           std::to_string(coins_) + ": the sum is out of range; the balance is "
                           "unchanged");
        return false;
    }
    SetCoins(sum);
    return true;
}

void StatsGold::SetCoinsQuietly(int64_t coins) {
    coins_ = coins;
    ShowAmount(AmountTxt());
}

void StatsGold::ShowAmount(const std::string& text) {
    if (tmpTextamount) tmpTextamount->text = text;
}

void StatsGold::Update() {
    if (!ifUPdateAmountTxt) return;
    ifUPdateAmountTxt = false;
    ShowAmount(AmountTxt());
    PlayPulse();
}

// Four blinks, then steady: each blink fades the text in from nothing over half a period and out
// again over the other half; at the end the text is fully visible.
void StatsGold::PlayPulse() {
    // Counted before the check for a text, so the count also rises in a wallet without a display.
    ++pulsesPlayed_;
    if (!tmpTextamount) return;
    engine::Text& text = *tmpTextamount;
    // A pulse still running would fight over the alpha; the new one takes over.
    engine::Tweens::Kill(text);
    // With the default of 1 second, each fade takes 0.5 seconds and the whole pulse 4.
    const float half = scaleDuration / 2;
    engine::SequenceHandle pulse = engine::Tweens::NewSequence();
    for (int blink = 0; blink < 4; ++blink) {
        pulse.AppendCallback([&text] { text.SetAlpha(0); });
        pulse.Append(engine::Tweens::Fade(text, 1, half));
        pulse.Append(engine::Tweens::Fade(text, 0, half));
    }
    // The last fade ends at alpha 0; without this step the balance would stay invisible.
    pulse.AppendCallback([&text] { text.SetAlpha(1); });
    // Makes the text the sequence's target, which is what Kill goes by when the next pulse starts.
    pulse.SetTarget(text);
}
