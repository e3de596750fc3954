/*
 * Separates changing the balance text from showing it. setAmount and addAmount store new text and
 * raise a flag; Update finds the flag, lowers it, copies the text to the display and starts the
 * blinking. SetAmountTxtInt leaves the flag alone, so its value waits for another write to raise
 * it. Parsing, adding and formatting are left to CoinText.
 */
#include "account/StatsGold.h"

#include "account/CoinText.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/LogQuote.h"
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

std::optional<int32_t> StatsGold::AmountTxtInt() const {
    return CoinText::ParseInt(amountTxt);
}

void StatsGold::SetAmountTxtInt(int32_t value) {
    amountTxt = CoinText::FormatInt(value);
}

void StatsGold::setAmount(std::string value) {
    amountTxt = std::move(value);
    ifUPdateAmountTxt = true;
}

bool StatsGold::addAmount(std::string_view value) {
    // This can be another object than the one called, so everything below goes through the
    // pointer, not through the own members.
    StatsGold* wallet = InScene(scene());
    if (!wallet) {
        engine::Log::Error("addAmount: there is no wallet in the scene");
        return false;
    }
    // The sum is worked out before anything is written, so a refusal leaves text and flag
    // untouched.
    const auto sum = CoinText::AddFloat(wallet->amountTxt, value);
    if (!sum) {
        engine::Log::Error("addAmount: cannot add " + engine::LogQuote(value) + " to the balance " +
                           engine::LogQuote(wallet->amountTxt) +
                           ": not a number; the balance is unchanged");
        return false;
    }
    wallet->amountTxt = *sum;
    wallet->ifUPdateAmountTxt = true;
    return true;
}

void StatsGold::ShowAmount(const std::string& text) {
    if (tmpTextamount) tmpTextamount->text = text;
}

void StatsGold::Update() {
    if (!ifUPdateAmountTxt) return;
    ifUPdateAmountTxt = false;
    ShowAmount(amountTxt);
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
