#pragma once

#include <vector>

#include "rules/CardFace.h"

class Card;

// Asks the rules how many points a set of cards holds in melds, without touching the table: the
// finder reads the cards' faces, so no hand on the table is re-laid out, recounted or offered a
// knock by the question.
class MeldProbe {
public:
    // The larger of the two meld searches (runs first, sets first) over these cards.
    int MeldedPoints(const std::vector<Card*>& cards);
    // MeldedPoints of `hand` plus `extra`.
    int MeldedPointsWith(const std::vector<Card*>& hand, Card* extra);

private:
    std::vector<CardFace> faces_;
};
