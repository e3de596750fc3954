#include "app/sim/TableInvariants.h"

#include <array>
#include <map>
#include <vector>

#include "app/TableSceneBuilder.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "match/Deck.h"
#include "match/DiscardPile.h"
#include "match/GameManager.h"
#include "rules/Card.h"
#include "rules/CardCode.h"
#include "rules/CardTemplates.h"
#include "rules/CardsSequence.h"
#include "rules/Hand.h"
#include "table/BotHand.h"

namespace {

bool DealIsOver(GamePhase phase) {
    return phase != GamePhase::CardsDealing && phase != GamePhase::GameEnded;
}

std::optional<std::string> CheckContainers(const TableScene& table, bool& anyInFlight) {
    const std::array<const engine::GameObject*, 5> containers = {
        &table.deck->gameObject(), &table.discardPile->gameObject(),
        &table.playerHand->gameObject(), &table.opponentHand->gameObject(), table.cardHolder};
    const std::vector<Card*> cards = table.scene->FindObjectsOfType<Card>(true);
    if (cards.size() != static_cast<size_t>(CardTemplates::kCount))
        return std::to_string(cards.size()) + " cards on the table instead of 52";
    std::array<bool, CardTemplates::kCount> seen{};
    anyInFlight = false;
    for (const Card* card : cards) {
        const auto id = static_cast<size_t>(card->cardID());
        if (id >= seen.size() || seen[id])
            return "card " + CardCode::Format(*card) + " is on the table twice";
        seen[id] = true;
        const engine::Transform* parent = card->transform().parent();
        const engine::GameObject* container = parent ? &parent->gameObject() : nullptr;
        bool known = false;
        for (const engine::GameObject* candidate : containers)
            known = known || candidate == container;
        if (!known)
            return "card " + CardCode::Format(*card) + " lies in " +
                   (container ? "\"" + container->name() + "\"" : std::string("no container"));
        anyInFlight = anyInFlight || container == table.cardHolder;
    }
    return std::nullopt;
}

std::optional<std::string> CheckMelds(const TableScene& table) {
    std::map<const Card*, int> meldsOfCard;
    for (const Hand* hand : {static_cast<const Hand*>(table.playerHand),
                             static_cast<const Hand*>(table.opponentHand)}) {
        for (const auto& sequence : hand->sequencesList) {
            for (const Card* card : sequence->cardsInSequence()) {
                if (++meldsOfCard[card] > 1)
                    return "card " + CardCode::Format(*card) + " is in two melds";
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> CheckHandSizes(const TableScene& table) {
    for (const Hand* hand : {static_cast<const Hand*>(table.playerHand),
                             static_cast<const Hand*>(table.opponentHand)}) {
        const size_t size = hand->GetCardsFromZone().size();
        if (size != 10 && size != 11)
            return "\"" + hand->gameObject().name() + "\" holds " + std::to_string(size) +
                   " cards with none in flight";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> FindTableViolation(const TableScene& table) {
    bool anyInFlight = false;
    if (auto violation = CheckContainers(table, anyInFlight)) return violation;
    if (auto violation = CheckMelds(table)) return violation;
    if (!anyInFlight && DealIsOver(table.gameManager->gamePhase())) return CheckHandSizes(table);
    return std::nullopt;
}
