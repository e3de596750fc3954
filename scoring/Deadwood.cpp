#include "scoring/Deadwood.h"

#include <string>

#include "engine/Assets.h"
#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "scoring/ScoreAnimation.h"
#include "scoring/WinGameButton.h"
#include "table/Card.h"
#include "table/Constants.h"
#include "table/Hand.h"
#include "table/MatchReferee.h"
#include "table/ResettableRegistry.h"

namespace {

constexpr const char* kKnockButtonName = "KnockBtn";
constexpr const char* kScoreTemplateName = "Score";

}  // namespace

// The callback lists, labels and routine are left out because they are tied to the original by its
// address. The copied pointers still name the original's objects until RemapReferences runs.
Deadwood::Deadwood(const Deadwood& other)
    : Cloneable(other),
      deadwoodStatusTxt(other.deadwoodStatusTxt),
      hand(other.hand),
      winGameBtn(other.winGameBtn),
      scoreTemplate(other.scoreTemplate) {}

Deadwood::~Deadwood() {
    // Repeated from OnDestroy, so the registry keeps no pointer to a counter that is destroyed
    // without that call.
    ResettableRegistry::Unregister(this);
}

void Deadwood::Awake() {
    // Called for its side effect: it stores the button in winGameBtn if the scene already has it.
    KnockButton();
    scoreTemplate = kScoreTemplateName;
    BindHand();
    RegisterResetable();
}

void Deadwood::BindHand() {
    if (!hand) hand = gameObject().GetComponent<Hand>();
    const engine::CallbackKey key{this, "RefreshDeadwoodPoints"};
    // Awake and Start both come here; the key check keeps the hand from calling back twice per
    // re-layout.
    if (hand && !hand->OnCardsPositionRefreshCB.Contains(key))
        hand->OnCardsPositionRefreshCB.Add([this] { RefreshDeadwoodPoints(); }, key);
}

void Deadwood::Start() {
    // A counter added to its object before the hand finds it here.
    BindHand();
    if (WinGameButton* button = KnockButton()) button->ShowKnockBtn(false);
}

void Deadwood::OnDestroy() {
    if (hand) hand->OnCardsPositionRefreshCB.Remove({this, "RefreshDeadwoodPoints"});
    // The hand and its seat reach the counter through this; they outlive it.
    if (hand && hand->deadwood == this) hand->deadwood = nullptr;
    // The labels may outlive this counter; they must not call back into it.
    for (ScoreAnimation* label : scoreAnimations)
        label->OnScoreAnimationDestroyedCB.Remove({this, "ForgetScoreAnimation"});
    scoreAnimations.clear();
    ResettableRegistry::Unregister(this);
}

rules::EndOffer Deadwood::CurrentOffer() const {
    // Without a hand the rules are asked about zero cards, so callers need no case of their own.
    if (!hand) return rules::OfferForDeadwood(0, {});
    const std::vector<Card*> cards = hand->GetCardsFromZone();
    std::vector<CardFace> unmatched;
    for (const Card* card : cards)
        if (!card->inSequence()) unmatched.push_back(card->face());
    // The total goes along with the unmatched cards, so the rules can tell an empty hand from one
    // whose cards are all in melds.
    return rules::OfferForDeadwood(cards.size(), unmatched);
}

void Deadwood::RefreshDeadwoodPoints() {
    deadwoodPoints = CurrentOffer().deadwood;
    RefreshDeadwoodText();
    // Must come before ShowKnockBtn: it gives the button its win type and score, so the button
    // does not appear with the other hand's.
    const bool offerKnock = CheckIfKnockIsAvailable();
    if (WinGameButton* button = KnockButton()) button->ShowKnockBtn(offerKnock);
}

void Deadwood::RefreshDeadwoodText() {
    if (!deadwoodStatusTxt) return;
    deadwoodStatusTxt->text = "  DEADWOOD " + std::to_string(deadwoodPoints) + "/" +
                              std::to_string(Constants::POINTS_REQUIRED_TO_KNOCK);
}

WinType Deadwood::GetWinType() const {
    return CurrentOffer().winType;
}

bool Deadwood::CheckIfKnockIsAvailable() {
    Player* player = hand ? hand->playerOfThisHand() : nullptr;
    if (!player) return false;

    const rules::EndOffer offer = CurrentOffer();
    lastWinType_ = offer.winType;
    // Either hand's refresh writes the shared button; PlayerCanWinNow declares this hand's own
    // type whatever the button shows since.
    if (WinGameButton* button = KnockButton()) button->SetWinType(offer.winType, offer.knockScore);
    canWin = offer.canDeclare;
    // Offered to the human only, on its own hand, while its turn time lasts and from the moment
    // its draw has finished (the controller offers again then).
    MatchReferee* match = Referee();
    return canWin && match && match->HumanMayEndTheRound(player);
}

bool Deadwood::PlayerCanWinNow() {
    // Relies on the last availability test, so the hand must have been refreshed since its cards
    // last changed.
    if (!canWin) return false;
    MatchReferee* match = Referee();
    if (!match) {
        engine::Log::Error("Deadwood: no match controller to end the round with");
        return false;
    }
    if (WinGameButton* button = KnockButton()) button->ShowKnockBtn(false);
    match->Declare(lastWinType_);
    return true;
}

int32_t Deadwood::GetDeadwoodScore() {
    // More than a getter: this also rewrites the label and the shared knock button.
    RefreshDeadwoodPoints();
    return deadwoodPoints;
}

void Deadwood::RunDeadwoodPointsAnimation() {
    // One count at a time: a second start would double the labels and the points.
    StopCoroutine(pointsAnimation);
    pointsAnimation = StartCoroutine(ShowDeadwoodPointsAnimation());
}

void Deadwood::StopDeadwoodScoreAnimation() {
    StopCoroutine(pointsAnimation);
    // A label that goes is erased from scoreAnimations by ForgetScoreAnimation, so the loop walks
    // a copy. The stopped routine does not reach its end, and OnDeadwoodAnimationFinishedCB is not
    // run for it.
    const std::vector<ScoreAnimation*> labels = scoreAnimations;
    for (ScoreAnimation* label : labels) scene().Destroy(&label->gameObject());
}

engine::Routine Deadwood::ShowDeadwoodPointsAnimation() {
    // Labels left from an earlier count are let go, not destroyed; without their callback they can
    // no longer alter the new list.
    for (ScoreAnimation* label : scoreAnimations)
        label->OnScoreAnimationDestroyedCB.Remove({this, "ForgetScoreAnimation"});
    scoreAnimations.clear();
    const std::vector<Card*> cards = hand ? hand->GetCardsFromZone() : std::vector<Card*>{};
    deadwoodPoints = 0;
    for (Card* card : cards) {
        if (card->inSequence()) continue;
        // A running total: cards worth 10, 5 and 2 make the label read 10, 15 and 17, one wait
        // apart.
        deadwoodPoints += card->GetCardPointsValue();
        SpawnScoreLabel(*card);
        RefreshDeadwoodText();
        co_await engine::WaitForSeconds{Constants::delayBetweenDeadwoodCardAnim};
    }
    // Also reached at once when there is no hand or no card outside a meld, so listeners are not
    // left waiting.
    OnDeadwoodAnimationFinishedCB.Invoke();
}

void Deadwood::SpawnScoreLabel(Card& card) {
    engine::GameObject* copy =
        engine::Assets::Instance().Instantiate(scoreTemplate, scene(), &card.transform());
    if (!copy) return;  // the registry has logged it; the count goes on without the label
    copy->transform().SetPosition(card.transform().position());
    copy->transform().SetRotation(card.transform().rotation());
    auto* label = copy->GetComponent<ScoreAnimation>();
    if (!label) {
        engine::Log::Error("Deadwood: the \"Score\" template carries no ScoreAnimation");
        return;
    }
    label->SetScore(card.GetCardPointsValue());
    label->OnScoreAnimationDestroyedCB.Add(
        [this](ScoreAnimation* gone) { ForgetScoreAnimation(gone); },
        {this, "ForgetScoreAnimation"});
    scoreAnimations.push_back(label);
}

void Deadwood::ForgetScoreAnimation(ScoreAnimation* label) {
    // Only the pointer value is compared, so the label's contents are not touched while it is
    // going away.
    std::erase(scoreAnimations, label);
}

void Deadwood::ResetState() {
    deadwoodPoints = 0;
    RefreshDeadwoodPoints();
}

void Deadwood::RegisterResetable() {
    ResettableRegistry::Register(scene(), this);
}

WinGameButton* Deadwood::KnockButton() {
    // Only a successful search is remembered. While the button is missing, each call searches the
    // scene again and returns null, which callers must check.
    if (winGameBtn) return winGameBtn;
    // The button is hidden most of the time, so inactive objects are searched too.
    for (WinGameButton* button : scene().FindObjectsOfType<WinGameButton>(true)) {
        if (button->gameObject().name() == kKnockButtonName) {
            winGameBtn = button;
            break;
        }
    }
    return winGameBtn;
}

MatchReferee* Deadwood::Referee() {
    // Read afresh: the controller may be created after this counter and go before it.
    return MatchReferee::InScene(scene());
}

void Deadwood::RemapReferences(const engine::CloneMap& map) {
    deadwoodStatusTxt = map.Get(deadwoodStatusTxt);
    hand = map.Get(hand);
    winGameBtn = map.Get(winGameBtn);
}
