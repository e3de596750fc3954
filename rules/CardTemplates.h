#pragma once

#include <string>
#include <vector>

#include "rules/Enumerations.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine

class Card;

// The 52 card templates. A template is named NN_suit_Rank with NN = suit x 13 + rank - 1
// (clubs 0, diamonds 1, hearts 2, spades 3): 00_clubs_Ace ... 12_clubs_King, 13_diamonds_Ace ...
// 51_spades_King. The number is the card's cardID, so name order is the canonical deck order.
class CardTemplates {
public:
    static constexpr int kCount = 52;

    struct Template {
        std::string name;
        CardValue value;
        CardColor color;
    };

    static std::string TemplateName(CardValue value, CardColor color);
    // All 52, in canonical order.
    static const std::vector<Template>& All();

    // Makes the 52 card objects under `parent` (the scene root when none), in canonical order:
    // each named after its template, with a "ColorBar" child for its meld marker and a Card
    // that carries its rank and suit.
    static std::vector<Card*> CreateCardObjects(engine::Scene& scene, engine::Transform* parent);
    // One card object made the same way.
    static Card* CreateCardObject(engine::Scene& scene, engine::Transform* parent, CardValue value,
                                  CardColor color);
};
