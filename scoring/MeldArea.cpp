/*
 * Holds a player's melds and moves the defender's fitting deadwood cards into them. A layoff
 * starts by collecting the row's melds and having the rules plan which card goes to which end; the
 * plan is turned back into pairs of cards and kept in lastLayoff_. Each card then leaves its row,
 * flies to the staging row and on to an empty placeholder that already holds its slot, and finally
 * replaces that placeholder. Both rows close up once all cards have been sent, which depends on
 * the cards having left and the placeholders being in place by then.
 */
#include "scoring/MeldArea.h"

#include <algorithm>

#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/tween/Tweens.h"
#include "rules/Layoffs.h"
#include "scoring/DeadwoodArea.h"
#include "scoring/Layoff.h"
#include "scoring/RoundEndTimeline.h"
#include "table/Card.h"
#include "table/CardsSequence.h"
#include "table/Constants.h"

namespace {
constexpr float kToStagingTime = 1.0f;
constexpr float kIntoMeldTime = 1.0f;
constexpr float kSettleDepthTime = 0.5f;
constexpr const char* kPlaceholderName = "LayoffPlaceholder";
}  // namespace

void MeldArea::Awake() {
    if (layoffArea == nullptr) layoffArea = scene().FindObjectOfType<Layoff>(true);
}

engine::Routine MeldArea::AnimateCardToArea(std::vector<Card*> cardsToAnimate,
                                            engine::GameObject* startAnimPoint,
                                            RoundEndTimeline& timeline) {
    // Must come before the deal, which counts its slots from 0 and adds gaps of its own. Cards
    // already in the row stay.
    ClearOldGaps();
    co_await CardsArea::AnimateCardToArea(std::move(cardsToAnimate), startAnimPoint, timeline);
}

void MeldArea::ClearOldGaps() {
    // A copy, because taking a child out below changes the row's own list.
    const std::vector<engine::Transform*> children = transform().children();
    for (engine::Transform* child : children) {
        if (child->gameObject().GetComponent<Card>() != nullptr) continue;
        // Out of the row now: destruction waits for the end of the frame, and the new cards
        // must not count it as theirs meanwhile.
        child->SetParent(nullptr, true);
        scene().Destroy(&child->gameObject());
    }
}

std::vector<const CardsSequence*> MeldArea::GetSequences() const {
    return SequencesOf(GetMyCards());
}

std::vector<const CardsSequence*> MeldArea::SequencesOf(const std::vector<Card*>& cards) {
    std::vector<const CardsSequence*> melds;
    for (const Card* card : cards) {
        const CardsSequence* meld = card->inSequence();
        // Each meld is listed once, in order of its first card: cards of melds A, A, B, A give A,
        // B. Cards outside melds are passed over.
        if (meld != nullptr && std::find(melds.begin(), melds.end(), meld) == melds.end())
            melds.push_back(meld);
    }
    return melds;
}

engine::Routine MeldArea::CalculateLayoff(DeadwoodArea* deadwood) {
    RoundEndTimeline timeline(scene().clock());
    co_await CalculateLayoff(deadwood, timeline);
}

engine::Routine MeldArea::CalculateLayoff(DeadwoodArea* deadwood, RoundEndTimeline& timeline) {
    if (deadwood == nullptr) {
        // Cleared so that an earlier round's plan does not pass for the result of this call.
        lastLayoff_.clear();
        co_return;
    }
    co_await LayOff(PlanLayoffs(GetSequences(), deadwood->GetMyCards()), deadwood, timeline);
}

engine::Routine MeldArea::LayOff(LayoffPlan plan, DeadwoodArea* deadwood,
                                 RoundEndTimeline& timeline) {
    lastLayoff_ = std::move(plan);
    // The plan is kept even when there is no row to take the cards from; nothing moves then.
    if (deadwood == nullptr) co_return;
    OnDeadwoodAnimationStarted.Set([deadwood] { deadwood->ReorderChildren(); },
                                   {deadwood, "ReorderChildren"});
    if (lastLayoff_.empty()) co_return;
    // The routine takes its own copy of the plan, so a later change to lastLayoff_ does not
    // disturb its loop across the waits.
    co_await AnimateLayoffCards(lastLayoff_, timeline);
}

MeldArea::LayoffPlan MeldArea::PlanLayoffs(const std::vector<const CardsSequence*>& melds,
                                           const std::vector<Card*>& candidates) {
    // A meld without cards takes no card.
    std::vector<const CardsSequence*> used;
    // Entry i of ends describes used[i], and entry i of the deadwood faces below describes
    // candidates[i]. The rules answer with these indices, so the lists must be filled in step;
    // skipping an empty meld in only one would shift the rest.
    std::vector<rules::MeldEnds> ends;
    for (const CardsSequence* meld : melds) {
        const std::vector<Card*>& cards = meld->cardsInSequence();
        if (cards.empty()) continue;
        used.push_back(meld);
        ends.push_back({meld->sequenceType(), cards.front()->face(), cards.back()->face()});
    }
    std::vector<CardFace> deadwood;
    for (const Card* card : candidates) deadwood.push_back(card->face());
    rules::LayoffPlan planned;
    if (!rules::PlanLayoffs(ends, deadwood, planned)) {
        engine::Log::Error("Layoffs: too many cards to plan (" + std::to_string(deadwood.size()) +
                           " deadwood cards, " + std::to_string(ends.size()) + " melds)");
        // An empty plan means no card is laid off, and the round end goes on.
        return {};
    }
    LayoffPlan plan;
    for (const rules::Layoff& layoff : planned.Layoffs()) {
        const std::vector<Card*>& cards = used[layoff.meld]->cardsInSequence();
        // On a run 5-6-7 a card for the first end is paired with the 5 and one for the last end
        // with the 7. The partner later decides the slot and the meld the card joins.
        Card* fitted = layoff.end == rules::MeldEnd::First ? cards.front() : cards.back();
        plan.emplace_back(candidates[layoff.card], fitted);
    }
    return plan;
}

engine::Routine MeldArea::AnimateLayoffCards(LayoffPlan cardsToLayoff, RoundEndTimeline& timeline) {
    int cardIndex = 0;
    for (const auto& [card, fittedCard] : cardsToLayoff) {
        if (cardIndex > 0) co_await timeline.Wait(Constants::delayBetweenRoundEndCardAnims);
        SendLayoffCard(card, fittedCard, cardIndex);
        ++cardIndex;
    }
    // Placeholders are children by now, so this slide opens the row for cards still in flight. It
    // takes 0.25 s, and the last card stays 1 s on its way to staging, so that card finds its
    // placeholder settled.
    ReorderChildren();
    // Runs the callback set in LayOff, which closes the holes in the defender's row.
    OnDeadwoodAnimationStarted.Invoke();
    co_await timeline.Wait(Constants::delayAfterLayoutCardAnim);
}

void MeldArea::SendLayoffCard(Card* card, Card* fittedCard, int cardIndex) {
    engine::Transform& cardTransform = card->transform();
    // Out of the defender's row at once: from here on it is no longer its deadwood.
    cardTransform.SetParent(transform().root(), true);
    // After a higher card (the top of a run), before a lower or equal one (the bottom of a
    // run, or a set's first card).
    const int target = fittedCard->transform().GetSiblingIndex() +
                       (fittedCard->cardValue < card->cardValue ? 1 : 0);
    engine::GameObject* placeholder = CreatePlaceholder(*card, target);
    const engine::Vector3 staging =
        layoffArea != nullptr
            ? layoffArea->CalculateCardPos(cardIndex, WidthOf(card->gameObject()), 0.0f)
            : cardTransform.position();
    // The callbacks hold plain pointers: this row, both cards and the placeholder must stay alive
    // until JoinMeld has run.
    engine::Tweens::Move(cardTransform, staging, kToStagingTime)
        .OnComplete([this, card, fittedCard, placeholder] {
            engine::Transform& t = card->transform();
            // The placeholder's position is read on arrival at staging, not on sending, because
            // the row has moved it meanwhile.
            engine::Tweens::Move(t, placeholder->transform().position(), kIntoMeldTime);
            // Starts together with the move but takes half as long, so JoinMeld runs 0.5 s into
            // the 1 s flight and the card finishes it as a child of the row.
            engine::Tweens::LocalMoveZ(t, 0.0f, kSettleDepthTime)
                .OnComplete([this, card, fittedCard, placeholder] {
                    JoinMeld(card, fittedCard, placeholder);
                });
        });
}

// Not a copy of the card: a 53rd card would count as a card of the table everywhere (the
// resettables, the touches, every search for cards). An empty slot of the card's size holds
// the place just as well.
engine::GameObject* MeldArea::CreatePlaceholder(const Card& card, int index) {
    engine::GameObject* placeholder = scene().CreateGameObject(kPlaceholderName, &transform());
    const auto* cardRect = card.gameObject().GetComponent<engine::RectTransform>();
    // WidthOf reads this rectangle, so the row spaces the placeholder like the card it stands for.
    placeholder->AddComponent<engine::RectTransform>(cardRect != nullptr ? cardRect->sizeDelta()
                                                                         : Constants::cardSize);
    engine::Transform& t = placeholder->transform();
    t.SetPosition(transform().position());
    t.SetEulerAngles({0.0f, 0.0f, 0.0f});
    t.SetLocalScale(transform().localScale());
    // childCount already includes the placeholder. After the last of 6 cards the target is 6 and
    // the count 7, so the limit is 6 and it stays last.
    t.SetSiblingIndex(std::min(index, transform().childCount() - 1));
    return placeholder;
}

// The card takes the placeholder's slot as it stands now: other layoffs may have moved it
// since the card was sent.
void MeldArea::JoinMeld(Card* card, Card* fittedCard, engine::GameObject* placeholder) {
    engine::Transform& slot = placeholder->transform();
    const bool held = slot.parent() == &transform();
    // A placeholder no longer in this row gives no slot, and the card goes to the end.
    const int index = held ? slot.GetSiblingIndex() : transform().childCount();
    // Taken out before the card comes in, since destruction waits for the end of the frame. From
    // index 3 in a row of 7, the row drops to 6, returns to 7 with the card, and index 3 still
    // fits.
    slot.SetParent(nullptr, true);
    scene().Destroy(placeholder);
    // From here the card belongs to the fitted card's meld, so GetSequences lists that meld once
    // for both.
    card->CopySequenceSchema(fittedCard->inSequence());
    card->transform().SetParent(&transform(), true);
    card->transform().SetSiblingIndex(std::min(index, transform().childCount() - 1));
}

void MeldArea::RemapReferences(const engine::CloneMap& map) {
    layoffArea = map.Get(layoffArea);
}
