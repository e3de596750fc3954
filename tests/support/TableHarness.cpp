/*
 * Drives a card table without a display: gestures and waits all come down to a loop that advances
 * one scene by whole frames. Callbacks hooked up while the table is built append controller moves
 * and settled rounds to vectors, which tests and the waiting methods then read. Time is the
 * scene's clock, so time limits count game seconds and not real ones. The methods that give or
 * swap cards first change the scene's transforms, then copy that layout into the controller's
 * match, and only then ask the hand for its melds. The round-end pointers stay null unless that
 * option was chosen.
 */
#include "tests/support/TableHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <sstream>

#include "account/Cloud_DataBase.h"
#include "account/CoinAccount.h"
#include "app/RoundJournal.h"
#include "account/StatsGold.h"
#include "app/sim/MeldProbe.h"
#include "app/sim/SmartTouchHuman.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/input/EventSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "match/Deck.h"
#include "match/DiscardPile.h"
#include "match/GameData.h"
#include "match/GameManager.h"
#include "players/Player.h"
#include "scoring/RoundEndScreen.h"
#include "shell/FullscreenTextMessage.h"
#include "table/BotHand.h"
#include "table/Card.h"
#include "table/CardCode.h"
#include "table/CardsExtensions.h"
#include "table/Hand.h"

namespace {

// Splits on any run of whitespace, so extra spaces yield no empty codes and blank text yields an
// empty list.
std::vector<std::string> SplitCodes(const std::string& codes) {
    std::istringstream in(codes);
    std::vector<std::string> out;
    for (std::string code; in >> code;) out.push_back(code);
    return out;
}

// On top of `container`'s children (the scene's root when null) at its origin, unturned, with
// whatever was moving it stopped.
void Place(Card& card, engine::Transform* container) {
    // Stopped before the pose is written, since a tween still running would overwrite it in a
    // later frame.
    engine::Tweens::Kill(card.gameObject());
    card.transform().SetParent(container, false);
    card.transform().SetAsLastSibling();
    card.transform().SetLocalPosition({0, 0, 0});
    card.transform().SetLocalEulerAngles({0, 0, 0});
    card.transform().SetLocalScale({1, 1, 1});
    // With no container there is no object to record, so the card keeps the previous parent it
    // had.
    if (container != nullptr) card.SetPreviousParent(&container->gameObject());
}

}  // namespace

// Everything is read before anything is written, because the first SetParent already shifts the
// sibling indices. It also works within one parent: for cards at 2 and 5, a goes to 5, which
// slides b to 4, then b goes to 2 and a ends at 5 again. Rotation, scale and running tweens are
// not touched.
void TableHarness::Exchange(Card& a, Card& b) {
    engine::Transform& ta = a.transform();
    engine::Transform& tb = b.transform();
    engine::Transform* parentA = ta.parent();
    engine::Transform* parentB = tb.parent();
    const int indexA = ta.GetSiblingIndex();
    const int indexB = tb.GetSiblingIndex();
    const engine::Vector3 posA = ta.localPosition();
    const engine::Vector3 posB = tb.localPosition();
    const bool reversedA = a.isReversed();
    const bool reversedB = b.isReversed();
    ta.SetParent(parentB, false);
    ta.SetSiblingIndex(indexB);
    ta.SetLocalPosition(posB);
    a.SetIsReversed(reversedB);
    tb.SetParent(parentA, false);
    tb.SetSiblingIndex(indexA);
    tb.SetLocalPosition(posA);
    b.SetIsReversed(reversedA);
}

TableHarness::TableHarness() : TableHarness(Options{}) {}

// Members are initialised in the order the header declares them, so the scene exists before the
// table is built in it and before the touch helper gets it. Keep that order when adding members.
TableHarness::TableHarness(Options options)
    : table(TableSceneBuilder::Build(scene)), touch(scene), frameTime(options.frameTime) {
    // The callback holds `this`, so the harness must stay at one address; the deleted copy
    // operations keep to that. The cast assigns the MoveRecord part of the timed move, and the
    // time is added beside it.
    table.gameManager->OnMoveCB.Add([this](const MoveRecord& move) {
        TimedMove timed;
        static_cast<MoveRecord&>(timed) = move;
        timed.time = now();
        moves.push_back(std::move(timed));
    });
    // Built before the first frame runs, so that the round-end objects take part in that frame
    // like the rest of the table.
    if (options.roundEnd) BuildRoundEnd(options.balance);
    // The table comes up as the game's scene does before a game starts: its first frame runs.
    Step();
}

// Defined here because the header only forward-declares the types behind the two unique_ptrs, and
// deleting them needs the full types. The driver is declared after the probe and so goes first,
// while the probe it was given still exists.
TableHarness::~TableHarness() = default;

void TableHarness::BuildRoundEnd(int64_t balance) {
    scene.MakeCurrent();
    engine::GameObject* wallet = scene.CreateGameObject("Gold");
    scene.CreateGameObject("Amount", &wallet->transform())->AddComponent<engine::Text>();
    gold = wallet->AddComponent<StatsGold>();
    gold->SetCoinsQuietly(balance);
    coins = wallet->AddComponent<CoinAccount>();
    wallet->AddComponent<RoundJournal>()->gameManager = table.gameManager;
    cloud = scene.CreateGameObject("CloudDataBase")->AddComponent<Cloud_DataBase>();
    roundEnd = RoundEndScreenBuilder::Build(scene, table.gameArea->transform().parent());
    screen = roundEnd.screen;
    // PlayRoundEnd waits for this vector to grow; without this hook it would run to its time
    // limit.
    screen->OnRoundScoredCB.Add([this](const RoundResult& r) { results.push_back(r); });
}

// The probe comes first because the driver is constructed with a reference to it. From then on
// Step finds a driver and asks it before each frame.
void TableHarness::PlayHumanSmartly() {
    probe_ = std::make_unique<MeldProbe>();
    scene.MakeCurrent();
    driver_ = std::make_unique<SmartTouchHuman>(table, touch, *probe_);
}

GameData TableHarness::Data(int32_t seed, bool playerStarts) {
    return GameData(seed, "bot", std::string("Robo"), 0, 0, playerStarts, true);
}

void TableHarness::StartGame(int32_t seed, bool playerStarts, const Bid& stake) {
    scene.MakeCurrent();
    table.gameManager->StartNewGame(GameType::Quick, stake, Data(seed, playerStarts));
}

// A failed ASSERT leaves only this function, not the test that called it. A caller that must not
// go on can check HasFatalFailure().
void TableHarness::StartAndDeal(int32_t seed, bool playerStarts) {
    StartGame(seed, playerStarts);
    ASSERT_TRUE(StepUntil([this] { return phase() == GamePhase::PassTakeDiscard; }, 5))
        << "the deal did not end";
}

void TableHarness::ReachHumansFreeDraw() {
    StartAndDeal(3, true);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Tap(*table.passButton));
    // Both conditions are needed: the human can also be on turn while the upcard is offered, and
    // the draw phase alone does not say whose turn it is.
    ASSERT_TRUE(StepUntil([&] { return HumanOnTurn() && phase() == GamePhase::TakeCard; }, 15));
    ASSERT_TRUE(Settle());
}

void TableHarness::ReachHumansDiscardAfterStockDraw() {
    ReachHumansFreeDraw();
    ASSERT_TRUE(Tap(table.deck->gameObject()));
    ASSERT_TRUE(Settle());
    // At the default frame time this is about 30 frames.
    StepFor(0.5);
    ASSERT_EQ(phase(), GamePhase::Discard);
}

GamePhase TableHarness::phase() const {
    return table.gameManager->gamePhase();
}

void TableHarness::SetPhase(GamePhase phase) {
    table.gameManager->SetGamePhase(phase);
}

// The seat is read from the hand and not from the controller, so it also finds a player that a
// test bound to the hand itself.
Player* TableHarness::human() const {
    return table.playerHand->playerOfThisHand();
}

Player* TableHarness::bot() const {
    return table.opponentHand->playerOfThisHand();
}

Player* TableHarness::current() const {
    return table.gameManager->currentPlayer();
}

// Without the null check, an idle table with no seat bound would compare null with null and report
// the human on turn.
bool TableHarness::HumanOnTurn() const {
    return current() != nullptr && current() == human();
}

std::vector<MoveRecord::Action> TableHarness::Actions() const {
    std::vector<MoveRecord::Action> out;
    for (const TimedMove& move : moves) out.push_back(move.action);
    return out;
}

double TableHarness::now() const {
    return scene.clock().time();
}

// The order within a frame matters: the driver may inject touches, Feed passes on what was
// injected, and then the scene runs. Feeding before asking the driver would delay its touches by a
// frame.
void TableHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        if (driver_) driver_->BeforeFrame();
        touch.Feed();
        scene.Step(frameTime);
    }
}

// The end time is fixed once at the start, so frame rounding does not add up; the last frame may
// run past it by less than one frame.
void TableHarness::StepFor(double seconds) {
    const double end = now() + seconds;
    while (!scene.clock().IsDue(end)) Step();
}

// The condition is tested before the time limit. One that already holds returns true without a
// frame, and one met by the very last frame still counts.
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
        // The values are compared exactly, float by float. A card joining or leaving a hand
        // changes the length of the list, which also counts as movement. For the other hand only
        // positions are compared.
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
        // One moving frame, or one card in flight, sets the count back to zero. The shortest
        // successful wait is therefore three frames, 0.05 seconds at the default frame time.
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

// Leaves the finger down, so a Release must follow to end the gesture. The target's screen point
// is worked out once, before the press.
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
    // A path no longer than the threshold step skips the small move, which also avoids dividing by
    // a zero length. With a threshold of 10 and a path of 100, the step is 12 and the finger first
    // goes 12 hundredths of the way.
    if (length > start) {
        touch.Inject(TableTouch::Kind::Move, *from + way * (start / length));
        Step();
    }
    for (int i = 1; i <= moves; ++i) {
        // Points are measured from the press point, not from the small move: 8 moves give 0.125,
        // 0.25 and so on up to exactly 1. The cast prevents integer division, which would give 0
        // until the last move.
        touch.Inject(TableTouch::Kind::Move,
                     engine::Vector2::Lerp(*from, to, static_cast<float>(i) / moves));
        Step();
    }
    lastPointer_ = to;
    return true;
}

// Lifts the finger where the last DragAndHold ended, so it belongs after one that returned true.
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
    if (!DragCardAndHold(card, centreWorld, moves)) return false;
    Release();
    return true;
}

bool TableHarness::DragCardAndHold(const Card& card, engine::Vector3 centreWorld, int moves) {
    const std::optional<engine::Vector2> from = touch.TouchPointOf(card.gameObject());
    if (!from) return false;
    // The grip is the touched point minus the card's centre. A card at (1, 2) touched at (1.3,
    // 1.5) gives (0.3, -0.5), so to bring its centre to (5, 0) the finger goes to (5.3, -0.5). No
    // frame runs before DragAndHold looks up the touch point again, so the card has not moved in
    // between.
    const engine::Vector2 grip = touch.ToWorld(*from) - card.transform().position().xy();
    return DragAndHold(card, centreWorld + engine::Vector3(grip), moves);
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

// A flying card is a direct child of the card holder until it lands, so counting those children is
// enough. Settle relies on this.
int TableHarness::CardsInFlight() const {
    int count = 0;
    for (const engine::Transform* child : table.cardHolder->transform().children())
        if (child->gameObject().GetComponent<Card>() != nullptr) ++count;
    return count;
}

// Looks in the player's hand alone and takes a missing card as a normal answer, whereas CardOf
// searches the scene and fails the test.
Card* TableHarness::PlayerCard(const std::string& code) const {
    for (Card* card : PlayerCards())
        if (CardCode::Format(*card) == code) return card;
    return nullptr;
}

std::string TableHarness::Codes(const std::vector<Card*>& cards) {
    return CardCode::Format(cards);
}

// Returns the first card that passes the rule, so the result depends on the order in which the
// hand lists its unmatched cards. A player must be bound to the hand.
Card* TableHarness::HighestAllowedDiscard() const {
    for (Card* card : table.playerHand->GetNotSequencedCards())
        if (human()->IsValidCardToDiscard(card)) return card;
    return nullptr;
}

bool TableHarness::Holds(const Hand& hand, const Card* card) {
    for (const Card* held : hand.GetCardsFromZone())
        if (held == card) return true;
    return false;
}

// Order and duplicates are lost, which suits comparing what a hand holds but not how it is laid
// out.
std::set<std::string> TableHarness::CodeSet(const std::vector<Card*>& cards) {
    std::set<std::string> codes;
    for (const Card* card : cards) codes.insert(CardCode::Format(*card));
    return codes;
}

std::vector<std::string> TableHarness::ChildCodes(const engine::Transform& parent) {
    std::vector<std::string> codes;
    for (const engine::Transform* child : parent.children())
        if (const Card* card = child->gameObject().GetComponent<Card>())
            codes.push_back(CardCode::Format(*card));
    return codes;
}

Card* TableHarness::CardOf(const std::string& code) const {
    for (Card* card : scene.FindObjectsOfType<Card>(true))
        if (CardCode::Format(*card) == code) return card;
    // The failure is not fatal and the code runs on, so callers have to handle the null.
    ADD_FAILURE() << "no card " << code;
    return nullptr;
}

void TableHarness::Give(Hand& hand, const std::string& codes) {
    Give(hand, SplitCodes(codes));
}

// Cards already held keep their places, and only missing ones are appended. A hand of 2C 5D 9H
// given "KS 9H 5D" becomes 5D 9H KS, with 2C on the stock. Cards may come out of the other hand,
// which is then short until it is given its own.
void TableHarness::Give(Hand& hand, const std::vector<std::string>& codes) {
    const std::set<std::string> wanted(codes.begin(), codes.end());
    for (Card* card : hand.GetCardsFromZone()) {
        if (wanted.count(CardCode::Format(*card)) != 0) continue;
        Place(*card, &table.deck->transform());
        card->SetIsReversed(true);
    }
    for (const std::string& code : codes) {
        Card* card = CardOf(code);
        // A code listed twice is skipped the second time, as its card is in the hand by then.
        if (card == nullptr || card->transform().parent() == &hand.transform()) continue;
        Place(*card, &hand.transform());
        hand.ShowCard(card);
    }
    hand.gameIsStarted = true;
    // The match first: finding the melds refreshes the knock button, which asks the match.
    LayTheMatchAsTheTable();
    hand.AutomaticFindSequences();
}

void TableHarness::SwapInto(Hand& hand, const std::string& codes) {
    const std::vector<std::string> list = SplitCodes(codes);
    const std::set<std::string> wanted(list.begin(), list.end());
    // Repeated codes collapse in the set and fail here. Equal sizes also mean that the hand gives
    // up exactly as many cards as it lacks, so the pairing below comes out even.
    ASSERT_EQ(wanted.size(), hand.GetCardsFromZone().size()) << codes;
    std::vector<Card*> outside;
    for (const std::string& code : wanted) {
        Card* card = CardOf(code);
        ASSERT_NE(card, nullptr) << code;
        if (card->transform().parent() != &hand.transform()) outside.push_back(card);
    }
    for (Card* card : hand.GetCardsFromZone()) {
        if (wanted.count(CardCode::Format(*card)) != 0) continue;
        ASSERT_FALSE(outside.empty());
        // Partners are taken from the back of a list in alphabetical order of code. A hand of 2C
        // 3C 4C asked for 3C KD QD trades 2C for QD and 4C for KD, ending as QD 3C KD.
        Exchange(*card, *outside.back());
        outside.pop_back();
    }
    LayTheMatchAsTheTable();
    hand.AutomaticFindSequences();
}

Hand& TableHarness::Hold(Hand& hand, const std::string& codes) {
    Give(hand, codes);
    for (Card* card : hand.GetCardsFromZone()) card->UnlockCard(!hand.isBot);
    hand.UnlockZone();
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value. The
    // hand is returned even when it did not settle.
    EXPECT_TRUE(Settle()) << "the hand of " << codes << " did not come to rest";
    return hand;
}

// Unknown codes are left out, so the result can be shorter than the list. The match is not updated
// here; during a game, call LayTheMatchAsTheTable afterwards.
std::vector<Card*> TableHarness::TakeCards(const std::string& codes, engine::Transform* parent) {
    std::vector<Card*> cards;
    for (const std::string& code : SplitCodes(codes)) {
        Card* card = CardOf(code);
        if (card == nullptr) continue;
        Place(*card, parent);
        card->SetIsReversed(true);
        cards.push_back(card);
    }
    return cards;
}

std::string TableHarness::Order(const Hand& hand) {
    return CardCode::Format(hand.GetCardsFromZone());
}

float TableHarness::Signed(float degrees) {
    // fmod keeps the sign of its input, hence a correction on each side: 350 becomes -10, -190
    // becomes 170 and 540 becomes 180. Both 180 and -180 stay as they are.
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a < -180.0f) a += 360.0f;
    return a;
}

void TableHarness::PutOnPile(const std::string& code) {
    Card* card = CardOf(code);
    if (card == nullptr) return;
    Place(*card, &table.discardPile->transform());
    card->SetIsReversed(false);
    LayTheMatchAsTheTable();
}

void TableHarness::PutOnStock(const std::string& code) {
    Card* card = CardOf(code);
    if (card == nullptr) return;
    Place(*card, &table.deck->transform());
    card->SetIsReversed(true);
    LayTheMatchAsTheTable();
}

// Does nothing once the game has ended or while the match is still dealing, so the setters can
// also be used on a table without a game.
void TableHarness::LayTheMatchAsTheTable() {
    GameManager& manager = *table.gameManager;
    if (manager.gamePhase() == GamePhase::GameEnded ||
        manager.match().phase == GamePhase::CardsDealing)
        return;
    std::array<std::vector<CardFace>, 2> hands;
    std::vector<CardFace> stock;
    std::vector<CardFace> pile;
    // Null stands for any place that is not a hand, the stock or the discard pile; cards lying
    // there or heading there are left out of the match.
    const auto rowOf = [&](const engine::GameObject* place) -> std::vector<CardFace>* {
        if (place == &table.playerHand->gameObject())
            return &hands[static_cast<size_t>(rules::Seat::Human)];
        if (place == &table.opponentHand->gameObject())
            return &hands[static_cast<size_t>(rules::Seat::Opponent)];
        if (place == &table.deck->gameObject()) return &stock;
        if (place == &table.discardPile->gameObject()) return &pile;
        return nullptr;
    };
    const auto collect = [&](const engine::GameObject& place, bool inTheAir) {
        for (const engine::Transform* child : place.transform().children()) {
            const Card* card = child->gameObject().GetComponent<Card>();
            if (card == nullptr) continue;
            // A card in the air is filed under its destination, not under the holder it hangs
            // from. One flying from the stock to a hand already counts as that hand's card.
            std::vector<CardFace>* row =
                rowOf(inTheAir ? card->cardDestination.parentToReturnTo : &place);
            if (row != nullptr) row->push_back(card->face());
        }
    };
    // Bottom to top: what lies in a pile, then what flies onto it.
    for (const engine::GameObject* place :
         {&table.playerHand->gameObject(), &table.opponentHand->gameObject(),
          &table.deck->gameObject(), &table.discardPile->gameObject()})
        collect(*place, false);
    // Collected last so that flying cards end up on top of the rows they are heading for.
    collect(*table.cardHolder, true);
    manager.LayMatchCards(hands, stock, pile);
}

void TableHarness::Arrange(const std::vector<std::string>& human,
                           const std::vector<std::string>& bot, const Bid& stake) {
    // Starting only begins the deal; the frames that finish it run in GiveAfterTheDeal.
    StartGame(417, true, stake);
    GiveAfterTheDeal(human, bot);
}

// Relies on the human being the first to be offered the upcard. Taking it for real brings the
// controller to the discard turn with eleven cards before the hands are replaced.
void TableHarness::GiveAfterTheDeal(const std::vector<std::string>& human,
                                    const std::vector<std::string>& bot) {
    ASSERT_TRUE(StepUntil([&] { return HumanOnTurn(); }, 10)) << "no upcard offer";
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Tap(table.discardPile->gameObject()));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(phase(), GamePhase::Discard);
    Give(*table.playerHand, human);
    // Given second, so it also refills whatever the human's list took from this hand. If the two
    // lists share a card, it ends up here and the check of the human's cards below fails.
    Give(*table.opponentHand, bot);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(CodeSet(PlayerCards()), std::set<std::string>(human.begin(), human.end()));
    ASSERT_EQ(CodeSet(BotCards()), std::set<std::string>(bot.begin(), bot.end()));
}

// Calls the controller directly, without touching a button, so the caller must have brought the
// game to a point where the declaration makes sense.
void TableHarness::DeclareAs(Declare how) {
    GameManager& manager = *table.gameManager;
    if (how == Declare::Knock) manager.OnKnock();
    if (how == Declare::Gin) manager.OnGin();
    if (how == Declare::BigGin) manager.OnBigGin();
}

bool TableHarness::PlayRoundEnd(double maxSeconds) {
    // Remembering the count makes earlier rounds irrelevant, so this can be called once for each
    // round of a game.
    const size_t before = results.size();
    return StepUntil(
        [&] {
            // Noted inside the condition because StepUntil evaluates it before each frame and once
            // more after the last, so a text shown for a single frame is still caught.
            NoteBanner();
            return results.size() > before;
        },
        maxSeconds);
}

void TableHarness::NoteBanner() {
    const FullscreenTextMessage* banner = table.banner;
    if (!banner->gameObject().activeInHierarchy() || banner->myText == nullptr) return;
    const std::string& text = banner->myText->text;
    // A note in the caption line alone announces nothing.
    if (text.empty()) return;
    // Only a change from the last noted text is added: A, A, B, A over four frames gives A, B, A.
    // The list is not cleared between rounds, so a text that ends one round and opens the next
    // appears once.
    if (banners.empty() || banners.back() != text) banners.push_back(text);
}
