#pragma once

#include <memory>
#include <vector>

namespace engine {
class Scene;
}
class Card;
class Hand;

// Asks the game's own meld finder how many points a set of cards holds in melds, without
// touching the table: the cards are stood in for by copies in a private scene, so no hand on
// the table is re-laid out, recounted or offered a knock by the question.
class MeldProbe {
public:
    MeldProbe();
    ~MeldProbe();
    MeldProbe(const MeldProbe&) = delete;
    MeldProbe& operator=(const MeldProbe&) = delete;

    // The larger of the two meld searches (runs first, sets first) over these cards.
    int MeldedPoints(const std::vector<Card*>& cards);
    // MeldedPoints of `hand` plus `extra`.
    int MeldedPointsWith(const std::vector<Card*>& hand, Card* extra);

private:
    std::unique_ptr<engine::Scene> scene_;
    Hand* hand_ = nullptr;
    // Stand-ins by card id.
    std::vector<Card*> cards_;
    std::vector<Card*> query_;
};
