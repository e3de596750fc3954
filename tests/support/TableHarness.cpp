#include "tests/support/TableHarness.h"

#include <gtest/gtest.h>

#include <optional>

#include "app/sim/MeldProbe.h"
#include "app/sim/SmartTouchHuman.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/input/EventSystem.h"
#include "match/Deck.h"
#include "match/DiscardPile.h"
#include "match/GameData.h"
#include "match/GameManager.h"
#include "players/Player.h"
#include "rules/Bid.h"
#include "table/BotHand.h"
#include "table/Card.h"
#include "table/CardCode.h"
#include "table/CardsExtensions.h"
#include "table/Hand.h"

TableHarness::TableHarness(float frame)
    : table(TableSceneBuilder::Build(scene)), touch(scene), frameTime(frame) {}

TableHarness::~TableHarness() = default;

void TableHarness::PlayHumanSmartly() {
    probe_ = std::make_unique<MeldProbe>();
    scene.MakeCurrent();
    driver_ = std::make_unique<SmartTouchHuman>(table, touch, *probe_);
}

void TableHarness::StartGame(int32_t seed, bool playerStarts) {
    scene.MakeCurrent();
    table.gameManager->StartNewGame(GameType::Quick, Bid(),
                                    GameData(seed, "bot", std::nullopt, 0, 0, playerStarts, true));
}

void TableHarness::StartAndDeal(int32_t seed, bool playerStarts) {
    StartGame(seed, playerStarts);
    ASSERT_TRUE(StepUntil([this] { return phase() == GamePhase::PassTakeDiscard; }, 5))
        << "the deal did not end";
}

GamePhase TableHarness::phase() const {
    return table.gameManager->gamePhase();
}

Player* TableHarness::human() const {
    return table.playerHand->playerOfThisHand();
}

Player* TableHarness::bot() const {
    return table.opponentHand->playerOfThisHand();
}

Player* TableHarness::current() const {
    return table.gameManager->currentPlayer();
}

bool TableHarness::HumanOnTurn() const {
    return current() != nullptr && current() == human();
}

double TableHarness::now() const {
    return scene.clock().time();
}

void TableHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        if (driver_) driver_->BeforeFrame();
        touch.Feed();
        scene.Step(frameTime);
    }
}

void TableHarness::StepFor(double seconds) {
    const double end = now() + seconds;
    while (!scene.clock().IsDue(end)) Step();
}

bool TableHarness::StepUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = now() + maxSeconds;
    while (!done()) {
        if (scene.clock().IsDue(end)) return false;
        Step();
    }
    return true;
}

bool TableHarness::Settle(double maxSeconds) {
    // Still: nothing in the air and no card of a hand moved, grew or turned in the last frame
    // (a landing's finish callbacks run a frame later, and the fan then lays itself out).
    const auto pose = [this] {
        std::vector<float> values;
        for (const Card* card : table.playerHand->GetCardsFromZone()) {
            const engine::Transform& t = card->transform();
            for (const engine::Vector3 v :
                 {t.localPosition(), t.localEulerAngles(), t.localScale()})
                values.insert(values.end(), {v.x, v.y, v.z});
        }
        for (const Card* card : table.opponentHand->GetCardsFromZone())
            for (const engine::Vector3 v : {card->transform().localPosition()})
                values.insert(values.end(), {v.x, v.y, v.z});
        return values;
    };
    // A few frames in a row, as an animation may hold its start value for its first frame.
    constexpr int kStillFrames = 3;
    const double end = now() + maxSeconds;
    std::vector<float> before = pose();
    int still = 0;
    while (!scene.clock().IsDue(end)) {
        Step();
        std::vector<float> after = pose();
        still = CardsInFlight() == 0 && after == before ? still + 1 : 0;
        if (still == kStillFrames) return true;
        before = std::move(after);
    }
    return false;
}

bool TableHarness::Tap(const engine::GameObject& object) {
    const std::optional<engine::Vector2> point = touch.TouchPointOf(object);
    if (!point) return false;
    TapScreen(*point);
    return true;
}

bool TableHarness::Tap(const Card& card) {
    return Tap(card.gameObject());
}

void TableHarness::TapScreen(engine::Vector2 screen) {
    touch.Inject(TableTouch::Kind::Tap, screen);
    Step();
}

bool TableHarness::DragAndHold(const Card& card, engine::Vector3 toWorld, int moves) {
    const std::optional<engine::Vector2> from = touch.TouchPointOf(card.gameObject());
    if (!from) return false;
    const engine::Vector2 to = ScreenOf(toWorld);
    touch.Inject(TableTouch::Kind::Down, *from);
    Step();
    // A finger starts with a small move, just past the drag threshold, then travels.
    const engine::Vector2 way = to - *from;
    const float length = way.Length();
    const float start = scene.events().dragThreshold() + 2;
    if (length > start) {
        touch.Inject(TableTouch::Kind::Move, *from + way * (start / length));
        Step();
    }
    for (int i = 1; i <= moves; ++i) {
        touch.Inject(TableTouch::Kind::Move,
                     engine::Vector2::Lerp(*from, to, static_cast<float>(i) / moves));
        Step();
    }
    lastPointer_ = to;
    return true;
}

void TableHarness::Release() {
    touch.Inject(TableTouch::Kind::Up, lastPointer_);
    Step();
}

bool TableHarness::Drag(const Card& card, engine::Vector3 toWorld, int moves) {
    if (!DragAndHold(card, toWorld, moves)) return false;
    Release();
    return true;
}

bool TableHarness::DragCardTo(const Card& card, engine::Vector3 centreWorld, int moves) {
    const std::optional<engine::Vector2> from = touch.TouchPointOf(card.gameObject());
    if (!from) return false;
    const engine::Vector2 grip = touch.ToWorld(*from) - card.transform().position().xy();
    return Drag(card, centreWorld + engine::Vector3(grip), moves);
}

std::vector<Card*> TableHarness::PlayerCards() const {
    return table.playerHand->GetCardsFromZone();
}

std::vector<Card*> TableHarness::BotCards() const {
    return table.opponentHand->GetCardsFromZone();
}

std::vector<Card*> TableHarness::DiscardCards() const {
    return table.discardPile->GetCardsFromZone();
}

std::vector<Card*> TableHarness::StockCards() const {
    return table.deck->GetCardsFromDeck();
}

Card* TableHarness::TopOfDiscard() const {
    return CardsExtensions::GetFirstAvailableCard(table.discardPile->transform());
}

int TableHarness::CardsInFlight() const {
    int count = 0;
    for (const engine::Transform* child : table.cardHolder->transform().children())
        if (child->gameObject().GetComponent<Card>() != nullptr) ++count;
    return count;
}

Card* TableHarness::PlayerCard(const std::string& code) const {
    for (Card* card : PlayerCards())
        if (CardCode::Format(*card) == code) return card;
    return nullptr;
}

std::string TableHarness::Codes(const std::vector<Card*>& cards) {
    return CardCode::Format(cards);
}

Card* TableHarness::HighestAllowedDiscard() const {
    for (Card* card : table.playerHand->GetNotSequencedCards())
        if (human()->IsValidCardToDiscard(card)) return card;
    return nullptr;
}
