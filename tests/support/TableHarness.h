#pragma once

// The headless table of the table tests: the main scene's table as the app builds it, stepped
// frame by frame with a fixed frame time, touched the way a finger touches it (screen points
// through the camera, delivered by the event system at the start of the next frame), with the
// debug log and the match controller's moves captured.
//
// Tests either play a real game through the controller, or bind seats of their own to the
// hands, give them chosen cards and set the phase by hand. With `Options::roundEnd` the round
// end screen stands beside the table, with a wallet and a player record for its settlement.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "account/Cloud_DataBase.h"
#include "account/CoinAccount.h"
#include "account/StatsGold.h"
#include "app/RoundEndScreenBuilder.h"
#include "app/TableSceneBuilder.h"
#include "app/sim/TableTouch.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/ui/Text.h"
#include "match/Deck.h"
#include "match/DiscardPile.h"
#include "match/GameData.h"
#include "match/GameManager.h"
#include "match/MoveRecord.h"
#include "rules/Bid.h"
#include "rules/Enumerations.h"
#include "scoring/DeadwoodArea.h"
#include "scoring/MeldArea.h"
#include "scoring/RoundEndScreen.h"
#include "scoring/RoundResult.h"
#include "shell/DecisionPopup.h"
#include "shell/FullscreenTextMessage.h"
#include "table/BotHand.h"
#include "table/Hand.h"

class Card;
class HumanDriver;
class MeldProbe;
class Player;

// How a round is declared through the match controller.
enum class Declare { Knock, Gin, BigGin };

class TableHarness {
public:
    static constexpr float kFrame = 1.0f / 60;

    struct Options {
        float frameTime = kFrame;
        // The round end screen built beside the table, with a wallet of `balance` coins, a
        // guest's coin account, the game's journal and a player record.
        bool roundEnd = false;
        int64_t balance = 200;
    };

    // A move of the match controller and the game time it was reported at.
    struct TimedMove : MoveRecord {
        double time = 0;
    };

    TableHarness();
    explicit TableHarness(Options options);
    ~TableHarness();
    TableHarness(const TableHarness&) = delete;
    TableHarness& operator=(const TableHarness&) = delete;

    // Declared first: it captures the lines of the build too.
    engine::LogCapture log;
    engine::Scene scene;
    TableScene table;
    TableTouch touch;
    float frameTime;
    // Every move the controller reported, in order.
    std::vector<TimedMove> moves;

    // --- The game --------------------------------------------------------------------------

    // A quick game against the bot "Robo" dealt from `seed`.
    static GameData Data(int32_t seed, bool playerStarts = true);
    // StartNewGame(Quick, `stake`, Data(seed, playerStarts)) through the match controller.
    void StartGame(int32_t seed, bool playerStarts = true, const Bid& stake = Bid());
    // StartGame, then the frames until the upcard is offered (the deal has ended).
    void StartAndDeal(int32_t seed, bool playerStarts = true);
    // A deal of seed 3 with the human first, played by touch until the human is to draw from
    // either pile (the human passes, the bot takes the upcard and discards).
    void ReachHumansFreeDraw();
    // Then the human draws from the stock, and the piles' cool-down is waited out.
    void ReachHumansDiscardAfterStockDraw();
    GamePhase phase() const;
    // Seats act only while a game runs; for seats of the test's own the phase stands in for one.
    void SetPhase(GamePhase phase);
    Player* human() const;
    Player* bot() const;
    Player* current() const;
    bool HumanOnTurn() const;
    std::vector<MoveRecord::Action> Actions() const;

    // From now on the human's seat is played by the sim's smart player (touches only), asked
    // before every frame.
    void PlayHumanSmartly();

    // --- Time ------------------------------------------------------------------------------

    double now() const;
    void Step(int frames = 1);
    // Seconds go through StepFor: a float here would silently count as a number of frames.
    void Step(double seconds) = delete;
    void StepFor(double seconds);
    // Steps until `done` holds (checked before each frame); false when `maxSeconds` of game
    // time passed first.
    bool StepUntil(const std::function<bool()>& done, double maxSeconds);
    // Steps until the table is still: no card in the air, the hands' fans laid out (at least
    // one frame, so that the finish callbacks of a landing have run).
    bool Settle(double maxSeconds = 5);

    // --- Touch (each gesture is followed by the frames that deliver it) --------------------

    // A tap where `object` can be touched; false (and nothing injected) when it cannot.
    bool Tap(const engine::GameObject& object);
    bool Tap(const Card& card);
    void TapScreen(engine::Vector2 screen);
    // Press on the card, move in `moves` steps (one frame each) to the world point, release.
    bool Drag(const Card& card, engine::Vector3 toWorld, int moves = 8);
    // The same gesture without the release, for looking at the table mid-drag; Release ends it.
    bool DragAndHold(const Card& card, engine::Vector3 toWorld, int moves = 8);
    void Release();
    // A drag that puts the card's centre (not the finger) at the world point: the finger
    // keeps the offset at which it took the card.
    bool DragCardTo(const Card& card, engine::Vector3 centreWorld, int moves = 8);
    bool DragCardAndHold(const Card& card, engine::Vector3 centreWorld, int moves = 8);
    engine::Vector2 ScreenOf(engine::Vector3 world) const { return touch.ToScreen(world); }

    // --- Reading the table -----------------------------------------------------------------

    std::vector<Card*> PlayerCards() const;
    std::vector<Card*> BotCards() const;
    std::vector<Card*> DiscardCards() const;
    std::vector<Card*> StockCards() const;
    Card* TopOfDiscard() const;
    int CardsInFlight() const;
    // The card of the player's hand with this code ("7H"), or null.
    Card* PlayerCard(const std::string& code) const;
    static std::string Codes(const std::vector<Card*>& cards);
    static std::set<std::string> CodeSet(const std::vector<Card*>& cards);
    // The codes of the cards among `parent`'s children, in child order (other objects skipped).
    static std::vector<std::string> ChildCodes(const engine::Transform& parent);
    // The player's unmatched card of highest rank that the discard rule allows.
    Card* HighestAllowedDiscard() const;
    static bool Holds(const Hand& hand, const Card* card);

    // --- Arranging cards -------------------------------------------------------------------

    // The table's card with this code ("TH"), wherever it lies; null (a test failure) if none.
    Card* CardOf(const std::string& code) const;
    // `hand` holds exactly `codes` (space-separated), in play, with its melds found: its other
    // cards go onto the stock face down, the missing ones come from wherever they lie, in the
    // order given, face up in the human's hand and face down in the bot's.
    void Give(Hand& hand, const std::string& codes);
    void Give(Hand& hand, const std::vector<std::string>& codes);
    // `hand` holds exactly `codes`, as many as it holds now: each missing card trades places
    // (parent, sibling place, position, face) with a card the hand gives up, so every pile
    // keeps its count. Then the hand finds its melds.
    void SwapInto(Hand& hand, const std::string& codes);
    // The two cards trade places: parent, sibling place, position and face.
    static void Exchange(Card& a, Card& b);
    // `code` lies face up on top of the discard pile.
    void PutOnPile(const std::string& code);
    // `code` becomes the stock's top card, face down.
    void PutOnStock(const std::string& code);
    // While a game runs, each of the setters above lays the controller's match as the table
    // now lies (cards in the air count where they are heading), so that the rules it asks hold
    // the cards the test set; this does that for a test that moved cards itself.
    void LayTheMatchAsTheTable();

    // --- Cards and hands without a game (the card and hand tests) --------------------------

    // `hand` holds `codes` as a deal leaves them, laid out: in play, unlocked, its cards face up
    // and touchable in the human's hand, face down in the bot's.
    Hand& Hold(Hand& hand, const std::string& codes);
    // The cards of `codes`, taken from wherever they lie to the end of `parent`'s children
    // (the scene's root when null), face down as the stock holds them.
    std::vector<Card*> TakeCards(const std::string& codes, engine::Transform* parent);
    // The hand's cards in child order ("2C 5D").
    static std::string Order(const Hand& hand);
    // An angle in degrees as -180..180.
    static float Signed(float degrees);

    // --- The round end (Options::roundEnd) -------------------------------------------------

    StatsGold* gold = nullptr;
    Cloud_DataBase* cloud = nullptr;
    CoinAccount* coins = nullptr;
    RoundEndScreenObjects roundEnd;
    RoundEndScreen* screen = nullptr;
    // Every round the screen settled, in order.
    std::vector<RoundResult> results;
    // Every text the banner showed while PlayRoundEnd ran, in order.
    std::vector<std::string> banners;

    // A real deal of seed 417 with the human first; the human takes the upcard, so it is in its
    // discard turn with eleven cards. Then the hands hold exactly `human` (11) and `bot` (10).
    void Arrange(const std::vector<std::string>& human, const std::vector<std::string>& bot,
                 const Bid& stake = Bid());
    // The same in the game already started, once its deal has ended.
    void GiveAfterTheDeal(const std::vector<std::string>& human,
                          const std::vector<std::string>& bot);
    void DeclareAs(Declare how);
    // Frames until the round is settled, noting the banner's texts on the way.
    bool PlayRoundEnd(double maxSeconds = 30);

private:
    void BuildRoundEnd(int64_t balance);
    void NoteBanner();

    engine::Vector2 lastPointer_{};
    std::unique_ptr<MeldProbe> probe_;
    std::unique_ptr<HumanDriver> driver_;
};
