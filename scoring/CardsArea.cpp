/*
 * Lays out and deals a row of cards, turning slot numbers and accumulated extra widths into scene
 * points. The dealing routine walks the list, puts a gap where the meld changes, sends each card
 * on its flight and records cards and gaps in properChildrenOrder. The last card's action then
 * sorts the row's children by that list. ReorderChildren works from the sibling order instead, so
 * it depends on that sorting.
 */
#include "scoring/CardsArea.h"

#include <algorithm>
#include <string>

#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/tween/Tweens.h"
#include "scoring/RoundEndTimeline.h"
#include "table/Card.h"
#include "table/CardDestination.h"
#include "table/CardsExtensions.h"
#include "table/Constants.h"

namespace {
constexpr const char* kGapTemplate = "Score";
}

// The point is the object's centre. With a width of 100 and a CARD_SPACE_GAP of 60, say, slots 0,
// 1 and 2 lie at 50, 90 and 130 before the scale, plus totalOffset.
engine::Vector3 CardsArea::CalculateCardPos(int childNo, float cardSize, float totalOffset) const {
    const float x =
        (cardSize * 0.5f + (cardSize - Constants::CARD_SPACE_GAP) * static_cast<float>(childNo) +
         totalOffset) *
        transform().localScale().x;
    return transform().TransformPoint({x, 0.0f, 0.0f});
}

engine::Routine CardsArea::AnimateCardToArea(std::vector<Card*> cardsToAnimate,
                                             engine::GameObject* startAnimPoint) {
    // Lives in this routine's frame, so the reference stays valid until the awaited overload ends.
    RoundEndTimeline timeline(scene().clock());
    co_await AnimateCardToArea(std::move(cardsToAnimate), startAnimPoint, timeline);
}

engine::Routine CardsArea::AnimateCardToArea(std::vector<Card*> cardsToAnimate,
                                             engine::GameObject* startAnimPoint,
                                             RoundEndTimeline& timeline) {
    int cardIndex = 0;
    float totalOffset = 0.0f;
    properChildrenOrder.clear();
    for (size_t i = 0; i < cardsToAnimate.size(); ++i) {
        Card* card = cardsToAnimate[i];
        // A null entry uses up neither a slot nor a wait.
        if (card == nullptr) continue;
        card->NormalColorCard();
        // A new meld starts: a gap keeps it apart from the one before.
        if (cardsToAnimate.size() > 1 && i > 0 && cardsToAnimate[i - 1] != nullptr &&
            card->inSequence() != cardsToAnimate[i - 1]->inSequence()) {
            // Only neighbours are compared, so a meld's cards must be adjacent in the list. Melds
            // of three and two cards take slots 0 to 2 and 4 to 5, with the gap in 3.
            if (engine::GameObject* gap = SpawnGap(cardIndex, totalOffset))
                properChildrenOrder.push_back(gap);
            // Counted even when no gap could be made, so the melds still stand a slot apart.
            ++cardIndex;
        }
        DealCardToSlot(card, cardIndex, totalOffset, startAnimPoint);
        properChildrenOrder.push_back(&card->gameObject());
        ++cardIndex;
        if (i + 1 == cardsToAnimate.size()) {
            // The key lets the action remove itself when it runs, so one deal sorts the row once.
            const engine::CallbackKey key{this, "SetChildrenCorrectOrder"};
            card->RegisterAction(
                [this, card, key] {
                    card->UnregisterAction(key);
                    SetChildrenCorrectOrder();
                },
                key);
        }
        co_await timeline.Wait(Constants::delayBetweenRoundEndCardAnims);
    }
}

void CardsArea::DealCardToSlot(Card* card, int cardIndex, float totalOffset,
                               engine::GameObject* startAnimPoint) {
    const engine::Vector3 slot =
        CalculateCardPos(cardIndex, WidthOf(card->gameObject()), totalOffset);
    CardsExtensions::DealCard(card, CardDestination(&gameObject(), slot, 0.0f), startAnimPoint);
    // The flight reads its start when it first runs: from exactly the start point, at the row's
    // size.
    card->transform().SetLocalScale(transform().localScale());
    // Local zero is relative to the card's parent, so this has to come after DealCard.
    card->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
}

void CardsArea::SetChildrenCorrectOrder() {
    // A reference, so each search sees the order the previous move left. Children X, B, A with the
    // list A, B become X, A, B: unlisted ones end up in front.
    const std::vector<engine::Transform*>& children = transform().children();
    for (engine::GameObject* object : properChildrenOrder) {
        // Compared before it is touched: a gap removes itself after a while.
        const auto it = std::find_if(children.begin(), children.end(), [object](auto* child) {
            return &child->gameObject() == object;
        });
        if (it != children.end()) (*it)->SetAsLastSibling();
    }
}

engine::GameObject* CardsArea::SpawnGap(int childID, float& totalOffset) {
    engine::GameObject* gap =
        engine::Assets::Instance().Instantiate(kGapTemplate, scene(), &transform());
    if (gap == nullptr) {
        engine::Log::Error("CardsArea: no \"Score\" template for the gap between melds");
        return nullptr;
    }
    const float width = WidthOf(*gap);
    gap->transform().SetPosition(CalculateCardPos(childID, width, totalOffset));
    // Added after the gap is placed, so only later slots shift: a gap 150 wide among cards of 100
    // moves them by 50.
    totalOffset += width - Constants::cardSize.x;
    return gap;
}

void CardsArea::ReorderChildren() {
    float offset = 0.0f;
    const std::vector<engine::Transform*> children = transform().children();
    for (size_t i = 0; i < children.size(); ++i) {
        const float width = WidthOf(children[i]->gameObject());
        engine::Tweens::Move(*children[i], CalculateCardPos(static_cast<int>(i), width, offset),
                             Constants::QUICK_ANIM_TIME);
        offset += width - Constants::cardSize.x;
    }
}

void CardsArea::CardAnimationFinished(Card*) {}

std::vector<Card*> CardsArea::GetMyCards() const {
    return gameObject().GetComponentsInChildren<Card>(true);
}

float CardsArea::WidthOf(const engine::GameObject& object) {
    const auto* rect = object.GetComponent<engine::RectTransform>();
    // The fallback equals the card width subtracted from each offset, so an object without a
    // rectangle shifts nothing.
    return rect != nullptr ? rect->size().x : Constants::cardSize.x;
}
