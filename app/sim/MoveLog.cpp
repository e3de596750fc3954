#include "app/sim/MoveLog.h"

#include "app/TableSceneBuilder.h"
#include "app/sim/GameRecord.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "match/Deck.h"
#include "match/DiscardPile.h"
#include "match/GameManager.h"
#include "match/MoveRecord.h"
#include "table/BotHand.h"
#include "table/Card.h"
#include "table/CardCode.h"
#include "table/CardsExtensions.h"
#include "table/Hand.h"

namespace {

std::vector<std::string> CodesOf(const std::vector<Card*>& cards) {
    std::vector<std::string> codes;
    codes.reserve(cards.size());
    for (const Card* card : cards) codes.push_back(CardCode::Format(*card));
    return codes;
}

// The cards of `order` that now lie in `hand`, in the order of `order`.
std::vector<std::string> DealtTo(const Hand& hand, const std::vector<Card*>& order) {
    std::vector<Card*> dealt;
    for (Card* card : order)
        if (card->transform().parent() == &hand.transform()) dealt.push_back(card);
    return CodesOf(dealt);
}

}  // namespace

MoveLog::MoveLog(const TableScene& table) : table_(table) {
    table_.gameManager->OnMoveCB.Add([this](const MoveRecord& move) { OnMove(move); },
                                     {this, "OnMove"});
    table_.deck->OnCardDealtCB.Add([this] { OnDealEnded(); }, {this, "OnDealEnded"});
}

MoveLog::~MoveLog() {
    table_.gameManager->OnMoveCB.Remove({this, "OnMove"});
    table_.deck->OnCardDealtCB.Remove({this, "OnDealEnded"});
}

std::string MoveLog::SeatName(const MoveRecord& move) const {
    return move.seat != nullptr && move.seat == table_.playerHand->playerOfThisHand() ? "human"
                                                                                      : "bot";
}

void MoveLog::OnMove(const MoveRecord& move) {
    switch (move.action) {
        case MoveRecord::Action::Deal:
            dealOrder_ = move.order;
            return;
        case MoveRecord::Action::Refill:
            // Raised when the stock's last card leaves it, before that draw lands: written after
            // the draw, so that the moves replay in order on a model of the table.
            pendingRefill_ =
                "{\"event\":\"refill\",\"order\":" + JsonStrings(CodesOf(move.order)) + "}";
            return;
        case MoveRecord::Action::TakeDiscard:
        case MoveRecord::Action::TakeStock:
            ++draws_;
            break;
        default:
            break;
    }
    std::string entry = "{\"seat\":" + JsonString(SeatName(move)) +
                        ",\"action\":" + JsonString(MoveRecord::ActionName(move.action));
    if (move.card != nullptr) entry += ",\"card\":" + JsonString(CardCode::Format(*move.card));
    moves_.push_back(entry + "}");
    if (!pendingRefill_.empty()) {
        moves_.push_back(pendingRefill_);
        pendingRefill_.clear();
    }
}

void MoveLog::OnDealEnded() {
    humanDealt_ = DealtTo(*table_.playerHand, dealOrder_);
    botDealt_ = DealtTo(*table_.opponentHand, dealOrder_);
    upcard_.clear();
    // The deal ends in the frame the upcard lands, before its flight has finished: it is on the
    // pile, or still in the air towards it.
    if (const Card* top = CardsExtensions::GetFirstAvailableCard(table_.discardPile->transform()))
        upcard_ = CardCode::Format(*top);
    for (const engine::Transform* child : table_.cardHolder->transform().children()) {
        const Card* card = child->gameObject().GetComponent<Card>();
        if (card != nullptr &&
            card->cardDestination.parentToReturnTo == &table_.discardPile->gameObject())
            upcard_ = CardCode::Format(*card);
    }
}
