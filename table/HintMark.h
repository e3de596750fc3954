#pragma once

class Card;

// The hint's mark on a card: a gold tab just above the card's top edge, so that it never hides
// the face, drawn with the card wherever it lies or flies. It lives on the card's object as a
// child made the first time the card is marked; touches go through it to the card.
class HintMark {
public:
    static void Show(Card& card, bool shown);
    static bool IsShown(const Card& card);

    // The child object's name.
    static constexpr const char* kName = "HintMark";
};
