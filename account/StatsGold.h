#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace engine {
class Scene;
class Text;
}

// The coin wallet on screen: the balance in whole coins. For a signed-in player it shows what
// the backend's ledger last answered (CoinAccount writes it); for a guest it is the balance
// itself, for the session. A change raises ifUPdateAmountTxt, and the display catches up once
// in the next frame, with one pulse however many changes came before.
class StatsGold : public engine::Cloneable<StatsGold> {
public:
    // The scene's wallet: registered by its creation step, none before it and after it went.
    static StatsGold* InScene(const engine::Scene& scene);

    // Where the balance is shown: the first text on this object or below it, taken on creation
    // when the scene set none.
    engine::Text* tmpTextamount = nullptr;
    bool ifUPdateAmountTxt = false;
    // One pulse is four blinks of scaleDuration seconds each.
    float scaleDuration = 1.0f;

    int64_t coins() const { return coins_; }
    // The balance as decimal text.
    std::string AmountTxt() const { return std::to_string(coins_); }
    // Sets the balance and raises the flag.
    void SetCoins(int64_t coins);
    // Adds `change` (negative subtracts) and raises the flag; false, with a log line and the
    // balance unchanged, when the sum would leave the 64-bit range.
    bool AddCoins(int64_t change);
    // Sets the balance and shows it at once: no flag, no pulse.
    void SetCoinsQuietly(int64_t coins);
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

    int64_t coins_ = 0;
    int pulsesPlayed_ = 0;
};
