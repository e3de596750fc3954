#pragma once

// The headless table of the play tests: the main scene's table as the app builds it, stepped
// frame by frame with a fixed frame time, touched the way a finger touches it (screen points
// through the camera, delivered by the event system at the start of the next frame), with the
// debug log captured.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/TableSceneBuilder.h"
#include "app/sim/TableTouch.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "rules/Enumerations.h"

class Card;
class HumanDriver;
class MeldProbe;
class Player;

class TableHarness {
public:
    static constexpr float kFrame = 1.0f / 60;

    explicit TableHarness(float frameTime = kFrame);
    ~TableHarness();
    TableHarness(const TableHarness&) = delete;
    TableHarness& operator=(const TableHarness&) = delete;

    // Declared first: it captures the lines of the build too.
    engine::LogCapture log;
    engine::Scene scene;
    TableScene table;
    TableTouch touch;
    float frameTime;

    // --- The game --------------------------------------------------------------------------

    // StartNewGame(Quick, no stake, a GameData with this seed) through the match controller.
    void StartGame(int32_t seed, bool playerStarts = true);
    // StartGame, then the frames until the upcard is offered (the deal has ended).
    void StartAndDeal(int32_t seed, bool playerStarts = true);
    GamePhase phase() const;
    Player* human() const;
    Player* bot() const;
    Player* current() const;
    bool HumanOnTurn() const;

    // From now on the human's seat is played by the sim's smart player (touches only), asked
    // before every frame.
    void PlayHumanSmartly();

    // --- Time ------------------------------------------------------------------------------

    double now() const;
    void Step(int frames = 1);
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
    // The player's unmatched card of highest rank that the discard rule allows.
    Card* HighestAllowedDiscard() const;

private:
    engine::Vector2 lastPointer_{};
    std::unique_ptr<MeldProbe> probe_;
    std::unique_ptr<HumanDriver> driver_;
};
