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

    // Makes the 52 card objects under `parent` (the scene root when none), in canonical order.
    // Each is named after its template and carries a Card with its rank and suit, a 190 x
    // 271.25 rectangle, its picture (Image), its touch group, its drop shadow (CardShadow on an
    // engine Shadow) and the child "ColorBar" whose Image is the meld bar. This is the one
    // place that shapes a card object.
    static std::vector<Card*> CreateCardObjects(engine::Scene& scene, engine::Transform* parent);
    // One card object made the same way.
    static Card* CreateCardObject(engine::Scene& scene, engine::Transform* parent, CardValue value,
                                  CardColor color);
    // Puts the card's front and the back of set 0 into the asset registry unless they are there.
    static void RegisterCardSprites(CardValue value, CardColor color);
};
