#pragma once

#include <cstdint>

#include "rules/Enumerations.h"

// A stake: what a table costs and pays. Read-only once made.
class Bid {
public:
    // Every property zero: Chips, Quick, id 0 (the medium bot), no entry, prize or bonus.
    Bid() = default;
    // Note the argument order: gameType comes before currencyType.
    Bid(int32_t id, GameType gameType, CurrencyType currencyType, int32_t entry, int32_t win,
        int32_t bonusPoints, int32_t pointsToWin);

    int32_t id() const { return id_; }
    CurrencyType currencyType() const { return currencyType_; }
    GameType gameType() const { return gameType_; }
    int32_t entry() const { return entry_; }
    int32_t win() const { return win_; }
    int32_t bonusPoints() const { return bonusPoints_; }
    int32_t pointsToWin() const { return pointsToWin_; }

    // entry x 10, held at the int32 limits instead of overflowing.
    int32_t GetBalance() const;
    // pointsToWin x EXP_MULTIPLIER, held at the int32 limits instead of overflowing.
    int32_t GetAverageExpAmount() const;

private:
    int32_t id_ = 0;
    CurrencyType currencyType_ = CurrencyType::Chips;
    GameType gameType_ = GameType::Quick;
    int32_t entry_ = 0;
    int32_t win_ = 0;
    int32_t bonusPoints_ = 0;
    int32_t pointsToWin_ = 0;
};
