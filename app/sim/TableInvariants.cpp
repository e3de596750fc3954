/*
 * Checks a table at one moment and reports the first broken rule as text. Both FindTableViolation
 * overloads run the same Check and differ only in which objects may hold cards. Check goes from
 * the cards' places to the melds, the two buttons and last the hand sizes, which count only when
 * the first step found no card in the air. MoveTurnWatch works apart from this: it listens to the
 * match and compares each move's seat with the seat on turn.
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
#include "match/MoveRecord.h"
#include "players/Player.h"
#include "scoring/WinGameButton.h"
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
    return phase != GamePhase::CardsDealing && phase != GamePhase::RoundEnded &&
           phase != GamePhase::GameEnded;
}

bool RoundIsOver(GamePhase phase) {
    return phase == GamePhase::RoundEnded || phase == GamePhase::GameEnded;
}

// The card holder is in the list because a flying card is its child; CheckContainers also uses it
// to tell that a card is in the air.
std::vector<const engine::GameObject*> TableContainers(const TableScene& table) {
    return {&table.deck->gameObject(), &table.discardPile->gameObject(),
            &table.playerHand->gameObject(), &table.opponentHand->gameObject(), table.cardHolder};
}

// Extends the table's own list, so cards still on the table stay valid while others move to the
// round end rows. Screen parts that are null are skipped.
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
    // The root counts only after the round: a card hanging there during play is a violation.
    if (sim.root != nullptr && RoundIsOver(sim.table.gameManager->gamePhase()))
        containers.push_back(&sim.root->gameObject());
    return containers;
}

// anyInFlight covers the whole deck only when no violation is returned, since the loop stops at
// the first bad card.
std::optional<std::string> CheckContainers(const TableScene& table,
                                           const std::vector<const engine::GameObject*>& containers,
                                           bool& anyInFlight) {
    const std::vector<Card*> cards = table.scene->FindObjectsOfType<Card>(true);
    if (cards.size() != static_cast<size_t>(CardTemplates::kCount))
        return std::to_string(cards.size()) + " cards on the table instead of 52";
    // With the count already right, ids in range and no repeats prove that each card of the deck
    // is there exactly once.
    std::array<bool, CardTemplates::kCount> seen{};
    anyInFlight = false;
    for (const Card* card : cards) {
        // A negative id turns into a huge unsigned number here, so the single range test below
        // rejects it before it can index the array.
        const auto id = static_cast<size_t>(card->cardID());
        if (id >= seen.size() || seen[id])
            return "card " + CardCode::Format(*card) + " is on the table twice";
        seen[id] = true;
        const engine::Transform* parent = card->transform().parent();
        const engine::GameObject* container = parent ? &parent->gameObject() : nullptr;
        // Only the direct parent counts: a card nested deeper inside a container is reported. A
        // card with no parent gives a null container.
        if (std::find(containers.begin(), containers.end(), container) == containers.end())
            return "card " + CardCode::Format(*card) + " lies in " +
                   (container ? "\"" + container->name() + "\"" : std::string("no container"));
        anyInFlight = anyInFlight || container == table.cardHolder;
    }
    return std::nullopt;
}

std::optional<std::string> CheckMelds(const TableScene& table) {
    // One map serves both hands, so a card melded once in each hand is caught as well as one in
    // two melds of the same hand.
    std::map<const Card*, int> meldsOfCard;
    for (const Hand* hand : {static_cast<const Hand*>(table.playerHand),
                             static_cast<const Hand*>(table.opponentHand)}) {
        for (const auto& sequence : hand->sequencesList) {
            for (const Card* card : sequence->cardsInSequence()) {
                // A new entry starts at 0, so the first meld makes it 1 and passes; a second makes
                // it 2 and is reported.
                if (++meldsOfCard[card] > 1)
                    return "card " + CardCode::Format(*card) + " is in two melds";
            }
        }
    }
    return std::nullopt;
}

// Compares with the owner of the player's hand; whatever differs is named as the bot.
std::string SeatName(const TableScene& table, const Player* seat) {
    return seat != nullptr && seat == table.playerHand->playerOfThisHand() ? "the player"
                                                                           : "the bot";
}

// With no card in the air: the seat not on turn holds 10 cards; the seat on turn holds 10 while
// it is to draw and 11 while it is to discard, either while a move of its own is still
// finishing (a landed card's finish runs a frame later; a bot shows its discard raised first).
std::optional<std::string> CheckHandSizes(const TableScene& table) {
    const GameManager& manager = *table.gameManager;
    for (const Hand* hand : {static_cast<const Hand*>(table.playerHand),
                             static_cast<const Hand*>(table.opponentHand)}) {
        const size_t size = hand->GetCardsFromZone().size();
        const Player* owner = hand->playerOfThisHand();
        const bool onTurn = owner != nullptr && owner == manager.currentPlayer();
        // The phase belongs to the seat on turn: in Discard that hand is due 11 and the other
        // still 10, and in the drawing phases both are due 10.
        const size_t due = onTurn && manager.gamePhase() == GamePhase::Discard ? 11 : 10;
        // Allows one card of difference either way, and only for the seat on turn: 10 cards in
        // Discard pass while its move is finishing, but 9 or 12 never do.
        const bool finishing = onTurn && owner->inAction && (size == 10 || size == 11);
        if (size != due && !finishing)
            return "\"" + hand->gameObject().name() + "\" holds " + std::to_string(size) +
                   " cards with none in flight, " + (onTurn ? "on turn" : "not on turn") +
                   " in phase " + ToString(manager.gamePhase());
    }
    return std::nullopt;
}

// PASS shows only while the upcard is offered to the player, with time left and nothing taken.
std::optional<std::string> CheckPassButton(const TableScene& table) {
    // The rule runs one way: a hidden button is never a violation, even when a pass would be
    // allowed.
    if (!table.passButton->activeInHierarchy()) return std::nullopt;
    const GameManager& manager = *table.gameManager;
    const Player* seat = manager.currentPlayer();
    if (manager.IsPassOrTakePhase() && !seat->inAction) return std::nullopt;
    return "PASS shows in phase " + ToString(manager.gamePhase()) + " with " +
           SeatName(table, seat) + " on turn" + (seat && seat->inAction ? ", in a move" : "");
}

// The knock button shows only while the player may end the round: its draw has finished and
// no discard has begun.
std::optional<std::string> CheckKnockButton(const TableScene& table) {
    if (!table.knockButton->gameObject().activeInHierarchy()) return std::nullopt;
    const GameManager& manager = *table.gameManager;
    const Player* seat = manager.currentPlayer();
    if (manager.IsValidTimeToDiscard() && !seat->inAction) return std::nullopt;
    return "the knock button shows in phase " + ToString(manager.gamePhase()) + " with " +
           SeatName(table, seat) + " on turn" + (seat && seat->inAction ? ", in a move" : "");
}

// CheckContainers has to run first, as it sets anyInFlight for the hand size test at the end.
std::optional<std::string> Check(const TableScene& table,
                                 const std::vector<const engine::GameObject*>& containers) {
    bool anyInFlight = false;
    if (auto violation = CheckContainers(table, containers, anyInFlight)) return violation;
    if (auto violation = CheckMelds(table)) return violation;
    if (auto violation = CheckPassButton(table)) return violation;
    if (auto violation = CheckKnockButton(table)) return violation;
    // A card under the holder lies in neither hand, so the sizes can't be judged until it lands.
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

// The callback captures this, which is why the class can't be copied. The subscription is the last
// member and so is destroyed first, while the text it may write still exists.
MoveTurnWatch::MoveTurnWatch(const TableScene& table) : table_(table) {
    moves_ =
        table.gameManager->OnMoveCB.Subscribe([this](const MoveRecord& move) { OnMove(move); });
}

void MoveTurnWatch::OnMove(const MoveRecord& move) {
    // Keeps the first violation and ignores later ones, which may only follow from it. A deal is
    // exempt, being no seat's turn.
    if (violation_ || move.action == MoveRecord::Action::Deal) return;
    // Read while the callback runs, so the check depends on the match announcing a move before it
    // passes the turn on.
    const Player* onTurn = table_.gameManager->currentPlayer();
    if (move.seat == onTurn) return;
    violation_ = MoveRecord::ActionName(move.action) + " of " + SeatName(table_, move.seat) +
                 " took effect with " + SeatName(table_, onTurn) + " on turn";
}
