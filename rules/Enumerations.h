#pragma once

#include <cstdint>
#include <string>

// The vocabulary of the game. The stored values are part of the contract (seeds, records and
// logs carry them), so every enumerator has its number written out.

enum class CardColor : int32_t { clubs = 0, diamonds = 1, hearts = 2, spades = 3 };

enum class CardValue : int32_t {
    Ace = 1,
    Two = 2,
    Three = 3,
    Four = 4,
    Five = 5,
    Six = 6,
    Seven = 7,
    Eight = 8,
    Nine = 9,
    Ten = 10,
    Jack = 11,
    Queen = 12,
    King = 13
};

enum class PlayerType : int32_t { Player = 0, Bot = 1 };

enum class CurrencyType : int32_t { Chips = 0, Gold = 1 };

enum class GamePhase : int32_t {
    PassTakeDiscard = 0,
    TakeStockPile = 1,
    TakeCard = 2,
    Discard = 3,
    RoundEnded = 4,
    GameEnded = 5,
    CardsDealing = 6
};

enum class GameAction : int32_t {
    None = 0,
    Pass = 1,
    TakeDiscard = 2,
    TakeStockPile = 3,
    Discard = 4,
    FinishRound = 5,
    ReportRoundWinner = 6,
    FinishGame = 7,
    ShowEmoticon = 8,
    ZoomCard = 9,
    RedrawConfirm = 10
};

enum class TypeOfSequence : int32_t { Set = 0, Run = 1 };

enum class WinType : int32_t { Knock = 0, Gin = 1, BigGin = 2, Undercut = 3 };

enum class SortingMethod : int32_t { None = 0, Values = 1, Colors = 2 };

// Quick: one round. Classic: rounds until a seat reaches the points to win, with the game,
// box and shutout bonuses at the end (rules/GameScore).
enum class GameType : int32_t { Quick = 0, Classic = 1 };

enum class MultipassEventType : int32_t { Win2 = 0, Win3 = 1, WinGold = 2 };

enum class SequenceHorizontalPosition : int32_t { Left = 0, Right = 1 };

enum class SequenceVerticalPosition : int32_t { Up = 0, Down = 1 };

// The enumerator's own name, letter for letter: image paths ("Cards/0/hearts/hearts_Queen")
// and the round end banner are built from these names. A value outside the enumeration (only
// possible through a cast) gives "" rather than a made-up name.
std::string ToString(CardColor value);
std::string ToString(CardValue value);
std::string ToString(PlayerType value);
std::string ToString(CurrencyType value);
std::string ToString(GamePhase value);
std::string ToString(GameAction value);
std::string ToString(TypeOfSequence value);
std::string ToString(WinType value);
std::string ToString(SortingMethod value);
std::string ToString(GameType value);
std::string ToString(MultipassEventType value);
std::string ToString(SequenceHorizontalPosition value);
std::string ToString(SequenceVerticalPosition value);
