#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace engine {
class Scene;
class Text;
}

// The coin wallet. The balance lives only here, as the text amountTxt; every feature that
// moves money rewrites it and raises ifUPdateAmountTxt, and the display catches up once in the
// next frame, with one pulse of the balance text however many writes came before.
class StatsGold : public engine::Cloneable<StatsGold> {
public:
    // The scene's wallet: registered by its creation step, none before it and after it went.
    static StatsGold* InScene(const engine::Scene& scene);

    // Where the balance is shown: the first text on this object or below it, taken on creation
    // when the scene set none.
    engine::Text* tmpTextamount = nullptr;
    std::string amountTxt = "0";
    bool ifUPdateAmountTxt = false;
    // One pulse is four blinks of scaleDuration seconds each.
    float scaleDuration = 1.0f;

    const std::string& AmountTxt() const { return amountTxt; }
    // Does not raise the flag.
    void SetAmountTxt(std::string value) { amountTxt = std::move(value); }
    // The balance as whole coins; none when the text is not a whole number (250.5).
    std::optional<int32_t> AmountTxtInt() const;
    // Does not raise the flag.
    void SetAmountTxtInt(int32_t value);

    void setAmount(std::string value);
    // Adds `value` (negative subtracts) to the wallet of the scene, whichever wallet it is
    // called on, as float text. False, with a log line and the balance unchanged, when the
    // balance or the value is not a number.
    bool addAmount(std::string_view value);
    // Shows a text on the balance display at once: no flag, no pulse.
    void ShowAmount(const std::string& text);

    // Pulses played since creation.
    int pulsesPlayed() const { return pulsesPlayed_; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PlayPulse();

    int pulsesPlayed_ = 0;
};
