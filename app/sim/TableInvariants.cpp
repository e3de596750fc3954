/*
 * Searches the table for the first broken rule and words it as text. Both FindTableViolation
 * overloads run the same Check and differ only in the list of objects that may be a card's parent.
 * Check goes from cards to melds to hand sizes and stops at the first violation. CheckContainers
 * also reports whether a card is in flight, which decides whether the hand sizes are looked at.
 */
#include "app/sim/TableInvariants.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "app/TableSceneBuilder.h"
#include "app/sim/SimTable.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "match/Deck.h"
#include "match/DiscardPile.h"
#include "match/GameManager.h"
#include "scoring/DeadwoodArea.h"
#include "scoring/Layoff.h"
#include "scoring/MeldArea.h"
#include "scoring/RoundEndScreen.h"
#include "table/BotHand.h"
#include "table/Card.h"
#include "table/CardCode.h"
#include "table/CardTemplates.h"
#include "table/CardsSequence.h"
#include "table/Hand.h"

namespace {

// The hands are in play: dealt, and not yet handed to the round end.
bool HandsInPlay(GamePhase phase) {
    // Phases are excluded by name, so a new GamePhase value counts as in play, with hand sizes
    // checked, until it is listed here.
    return phase != GamePhase::CardsDealing && phase != GamePhase::RoundEnded &&
           phase != GamePhase::GameEnded;
}

bool RoundIsOver(GamePhase phase) {
    return phase == GamePhase::RoundEnded || phase == GamePhase::GameEnded;
}

std::vector<const engine::GameObject*> TableContainers(const TableScene& table) {
    return {&table.deck->gameObject(), &table.discardPile->gameObject(),
            &table.playerHand->gameObject(), &table.opponentHand->gameObject(), table.cardHolder};
}

// Extends the table's own containers with those of the round end screen. Parts that are null are
// skipped, so a partly built screen only shortens the list.
std::vector<const engine::GameObject*> RoundEndContainers(const SimTable& sim) {
    std::vector<const engine::GameObject*> containers = TableContainers(sim.table);
    const RoundEndScreenObjects& roundEnd = sim.roundEnd;
    if (roundEnd.layoffArea != nullptr) containers.push_back(&roundEnd.layoffArea->gameObject());
    if (roundEnd.screen != nullptr) {
        for (const PlayerCardsArea& area : roundEnd.screen->playerCardsAreas) {
            if (area.meldArea != nullptr) containers.push_back(&area.meldArea->gameObject());
            if (area.deadwoodArea != nullptr)
                containers.push_back(&area.deadwoodArea->gameObject());
            if (area.startAnimPoint != nullptr) containers.push_back(area.startAnimPoint);
        }
    }
    // The root is allowed only once the round is over; before that, a card hanging directly under
    // it is reported as misplaced.
    if (sim.root != nullptr && RoundIsOver(sim.table.gameManager->gamePhase()))
        containers.push_back(&sim.root->gameObject());
    return containers;
}

// Checks the number of cards, their ids and their parents in one pass. The value left in
// anyInFlight covers all cards only when no violation is returned, since an early return leaves
// the loop unfinished.
std::optional<std::string> CheckContainers(const TableScene& table,
                                           const std::vector<const engine::GameObject*>& containers,
                                           bool& anyInFlight) {
    const std::vector<Card*> cards = table.scene->FindObjectsOfType<Card>(true);
    if (cards.size() != static_cast<size_t>(CardTemplates::kCount))
        return std::to_string(cards.size()) + " cards on the table instead of 52";
    // With the count already right, distinct ids below kCount also prove that no card is missing,
    // so no second pass is needed.
    std::array<bool, CardTemplates::kCount> seen{};
    anyInFlight = false;
    for (const Card* card : cards) {
        // A negative id becomes a huge size_t here, so the range test below stops it before seen
        // is indexed.
        const auto id = static_cast<size_t>(card->cardID());
        if (id >= seen.size() || seen[id])
            return "card " + CardCode::Format(*card) + " is on the table twice";
        seen[id] = true;
        const engine::Transform* parent = card->transform().parent();
        const engine::GameObject* container = parent ? &parent->gameObject() : nullptr;
        // Only the direct parent is compared: a card nested one level deeper inside a hand fails,
        // and so does a card without a parent.
        if (std::find(containers.begin(), containers.end(), container) == containers.end())
            return "card " + CardCode::Format(*card) + " lies in " +
                   (container ? "\"" + container->name() + "\"" : std::string("no container"));
        anyInFlight = anyInFlight || container == table.cardHolder;
    }
    return std::nullopt;
}

std::optional<std::string> CheckMelds(const TableScene& table) {
    // One map serves both hands, so a card melded by the player and by the opponent is caught as
    // well as one in two melds of the same hand.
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
        // A hand has 10 cards between turns and 11 from the draw until the discard.
        if (size != 10 && size != 11)
            return "\"" + hand->gameObject().name() + "\" holds " + std::to_string(size) +
                   " cards with none in flight";
    }
    return std::nullopt;
}

std::optional<std::string> Check(const TableScene& table,
                                 const std::vector<const engine::GameObject*>& containers) {
    bool anyInFlight = false;
    if (auto violation = CheckContainers(table, containers, anyInFlight)) return violation;
    if (auto violation = CheckMelds(table)) return violation;
    // Sizes come last because they mean something only when the cards are at rest: a card moving
    // through the holder is on its way between two places.
    if (!anyInFlight && HandsInPlay(table.gameManager->gamePhase())) return CheckHandSizes(table);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> FindTableViolation(const TableScene& table) {
    return Check(table, TableContainers(table));
}

std::optional<std::string> FindTableViolation(const SimTable& table) {
    return Check(table.table, RoundEndContainers(table));
}
