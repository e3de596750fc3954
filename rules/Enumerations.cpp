/*
 * Turns the game's enum values into text, with one ToString overload per enum, picked by the
 * argument's type. Each returns the enumerator's own spelling as a new string the caller owns, so
 * renaming an enumerator does not change its text until the literal is changed too. The switches
 * have no default case, which lets a compiler with switch warnings on point out an enumerator that
 * was added without a text.
 */
#include "rules/Enumerations.h"

// Suits are lower case while ranks are capitalised, the same spelling the card template names use:
// 13_diamonds_Ace holds "diamonds" and "Ace".
std::string ToString(CardColor value) {
    switch (value) {
        case CardColor::clubs:
            return "clubs";
        case CardColor::diamonds:
            return "diamonds";
        case CardColor::hearts:
            return "hearts";
        case CardColor::spades:
            return "spades";
    }
    // Reached only by a value that matches no case, such as a number cast to the enum. Without
    // this return, control would run off the end of a function that must return a string, which is
    // undefined behaviour. The other overloads end the same way.
    return "";
}

// The rank as a word, not the one-letter form of the card codes: a ten gives "Ten" here and "T" in
// "TH".
std::string ToString(CardValue value) {
    switch (value) {
        case CardValue::Ace:
            return "Ace";
        case CardValue::Two:
            return "Two";
        case CardValue::Three:
            return "Three";
        case CardValue::Four:
            return "Four";
        case CardValue::Five:
            return "Five";
        case CardValue::Six:
            return "Six";
        case CardValue::Seven:
            return "Seven";
        case CardValue::Eight:
            return "Eight";
        case CardValue::Nine:
            return "Nine";
        case CardValue::Ten:
            return "Ten";
        case CardValue::Jack:
            return "Jack";
        case CardValue::Queen:
            return "Queen";
        case CardValue::King:
            return "King";
    }
    return "";
}

std::string ToString(PlayerType value) {
    switch (value) {
        case PlayerType::Player:
            return "Player";
        case PlayerType::Bot:
            return "Bot";
    }
    return "";
}

// A default-made Bid holds Chips and Quick, so its currency and game type read "Chips" and
// "Quick".
std::string ToString(CurrencyType value) {
    switch (value) {
        case CurrencyType::Chips:
            return "Chips";
        case CurrencyType::Gold:
            return "Gold";
    }
    return "";
}

// The bot policies have cases of their own for PassTakeDiscard, TakeCard and Discard; the other
// phases fall to their default.
std::string ToString(GamePhase value) {
    switch (value) {
        case GamePhase::PassTakeDiscard:
            return "PassTakeDiscard";
        case GamePhase::TakeStockPile:
            return "TakeStockPile";
        case GamePhase::TakeCard:
            return "TakeCard";
        case GamePhase::Discard:
            return "Discard";
        case GamePhase::RoundEnded:
            return "RoundEnded";
        case GamePhase::GameEnded:
            return "GameEnded";
        case GamePhase::CardsDealing:
            return "CardsDealing";
    }
    return "";
}

// "TakeStockPile" and "Discard" are also texts of GamePhase, so the text alone does not tell a
// phase from an action.
std::string ToString(GameAction value) {
    switch (value) {
        case GameAction::None:
            return "None";
        case GameAction::Pass:
            return "Pass";
        case GameAction::TakeDiscard:
            return "TakeDiscard";
        case GameAction::TakeStockPile:
            return "TakeStockPile";
        case GameAction::Discard:
            return "Discard";
        case GameAction::FinishRound:
            return "FinishRound";
        case GameAction::ReportRoundWinner:
            return "ReportRoundWinner";
        case GameAction::FinishGame:
            return "FinishGame";
        case GameAction::ShowEmoticon:
            return "ShowEmoticon";
        case GameAction::ZoomCard:
            return "ZoomCard";
        case GameAction::RedrawConfirm:
            return "RedrawConfirm";
    }
    return "";
}

std::string ToString(TypeOfSequence value) {
    switch (value) {
        case TypeOfSequence::Set:
            return "Set";
        case TypeOfSequence::Run:
            return "Run";
    }
    return "";
}

// Knock, Gin and BigGin are the types a hand's EndOffer names: a hand with one unmatched card is a
// "Gin", one with none a "BigGin", written as one word.
std::string ToString(WinType value) {
    switch (value) {
        case WinType::Knock:
            return "Knock";
        case WinType::Gin:
            return "Gin";
        case WinType::BigGin:
            return "BigGin";
        case WinType::Undercut:
            return "Undercut";
    }
    return "";
}

// None is a real enumerator here and gives "None", unlike an unmatched value, which gives the
// empty text.
std::string ToString(SortingMethod value) {
    switch (value) {
        case SortingMethod::None:
            return "None";
        case SortingMethod::Values:
            return "Values";
        case SortingMethod::Colors:
            return "Colors";
    }
    return "";
}

std::string ToString(GameType value) {
    switch (value) {
        case GameType::Quick:
            return "Quick";
        case GameType::Classic:
            return "Classic";
    }
    return "";
}

std::string ToString(MultipassEventType value) {
    switch (value) {
        case MultipassEventType::Win2:
            return "Win2";
        case MultipassEventType::Win3:
            return "Win3";
        case MultipassEventType::WinGold:
            return "WinGold";
    }
    return "";
}

std::string ToString(SequenceHorizontalPosition value) {
    switch (value) {
        case SequenceHorizontalPosition::Left:
            return "Left";
        case SequenceHorizontalPosition::Right:
            return "Right";
    }
    return "";
}

std::string ToString(SequenceVerticalPosition value) {
    switch (value) {
        case SequenceVerticalPosition::Up:
            return "Up";
        case SequenceVerticalPosition::Down:
            return "Down";
    }
    return "";
}
