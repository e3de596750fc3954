// The game as a person plays it: the real gin-rummy binary in a virtual X display, driven by
// the mouse through xdotool, checked on pictures of its window. It takes the first-launch
// terms, the guest way into the lobby, starts a game, takes the upcard and discards a card by
// dragging it onto the pile, then leaves the game for the lobby. The pictures are sampled at
// points of the 1920 x 1080 design canvas through the window's letterbox, and saved in
// <build>/e2e for a look afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/GameWindow.h"

namespace {

using Rgb = WindowPicture::Rgb;
using Point = DesignPoint;

// --- What the colours are ------------------------------------------------------------------

// Also when the pile is greyed while it may not be drawn from.
bool CardBack(Rgb p) {
    return p.b >= p.r + 25 && p.b >= p.g + 15;
}
bool CardFace(Rgb p) {
    return p.r > 200 && p.g > 190 && p.b > 160;
}
bool Felt(Rgb p) {
    return p.g > p.r + 30 && p.g > p.b + 20 && p.g > 80;
}
bool DarkPanel(Rgb p) {
    return p.r < 50 && p.g < 90 && p.b < 70 && p.g > p.r;
}
bool Gold(Rgb p) {
    return p.r > 190 && p.g > 140 && p.r > p.b + 60;
}
bool TimerGreen(Rgb p) {
    return p.g > 150 && p.r < 130 && p.b < 130;
}
bool SecondaryBlue(Rgb p) {
    return p.b > p.r + 50 && p.b > 110;
}

class GameWindowTest : public GameWindow {
protected:
    void SetUp() override {
        Launch launch;
        launch.height = 800;  // not 16:9: the canvas is letterboxed with bars above and below
        launch.arguments = {"--stats"};
        launch.arguments.insert(launch.arguments.end(), extraArgs_.begin(), extraArgs_.end());
        Start(launch);
    }

    // More options of the game, set by a test's fixture before the start.
    std::vector<std::string> extraArgs_;
};

// Where things are on the design canvas (origin bottom-left). Buttons are sampled on their
// lower half, away from the caption.
constexpr Point kGuestButtonBody{1070, 185};
constexpr Point kTitle{960, 870};
constexpr Point kPlayButton{960, 280};
constexpr Point kPlayButtonBody{790, 250};
constexpr Point kLobbyCoin{700, 1005};
constexpr Point kLobbyBar{1100, 1060};
constexpr Point kStatsButton{1340, 1005};
constexpr Point kStock{730, 650};
constexpr Point kDiscardPile{1130, 560};
constexpr Point kUpcardFace{1070, 660};
constexpr Point kPassButtonBody{1360, 540};
constexpr Point kPlayerPanel{330, 150};
constexpr Point kEnemyPanel{330, 900};
constexpr Point kPlayerTimer{100, 72};
constexpr Point kLeaveButton{1800, 1030};
constexpr Point kHandMiddle{960, 160};
constexpr Point kYesButton{790, 390};
constexpr Point kYesButtonBody{730, 365};
constexpr Point kNoButtonBody{1070, 365};
// Lines across the fans: the opponent's at the top, the player's at the bottom.
constexpr float kOpponentFanY = 960;
constexpr float kPlayerFanY = 185;

TEST_F(GameWindowTest, AGuestAcceptsTheTermsPlaysAMoveAndLeavesTheGame) {
    WaitFor("01-terms", [](const WindowPicture& p) {
        for (float x : kGateX)
            if (!DarkPanel(At(p, {x, 650}))) return false;
        return GreyedOrange(At(p, kGateAcceptBody));
    });
    for (float x : kGateX) Click({x, kGateToggleY});
    WaitFor("02-terms-ticked",
            [](const WindowPicture& p) { return Orange(At(p, kGateAcceptBody)); });
    Click(kGateAccept);  // accepted: the gate is gone
    WaitFor("03-start-screen", [](const WindowPicture& p) {
        return Orange(At(p, kGuestButtonBody)) && Gold(At(p, kTitle)) && Felt(At(p, {150, 600}));
    });
    EXPECT_TRUE(std::filesystem::exists(out_ / "data" / "gin-rummy" / "settings.txt"))
        << "the accepted terms are not remembered in the player's data folder";

    Click(kGuestButton);
    WaitFor("04-lobby", [](const WindowPicture& p) {
        return Orange(At(p, kPlayButtonBody)) && Gold(At(p, kLobbyCoin)) &&
               DarkPanel(At(p, kLobbyBar)) && SecondaryBlue(At(p, kStatsButton));
    });
    ASSERT_TRUE(WaitForLog("guest Login"));

    Click(kPlayButton);
    ASSERT_TRUE(WaitForLog("Następna tura: PassTakeDiscard"));
    const WindowPicture table = WaitFor("05-table-dealt", [](const WindowPicture& p) {
        return ShareAlong(p, kOpponentFanY, 600, 1350, CardBack) > 0.6 &&
               ShareAlong(p, kPlayerFanY, 500, 1450, CardFace) > 0.4 && CardBack(At(p, kStock)) &&
               CardFace(At(p, kUpcardFace)) && Orange(At(p, kPassButtonBody)) &&
               DarkPanel(At(p, kPlayerPanel)) && DarkPanel(At(p, kEnemyPanel)) &&
               TimerGreen(At(p, kPlayerTimer)) && SecondaryBlue(At(p, kLeaveButton));
    });
    EXPECT_GT(ShareAlong(table, kPlayerFanY, 500, 1450, CardFace), 0.4)
        << Describe(At(table, {960, kPlayerFanY}));

    Click(kDiscardPile);  // take the upcard
    ASSERT_TRUE(WaitForLog("Następna tura: Discard"));
    // The hand stays locked for half a second of game time after a pile is pressed, and the
    // card flies in meanwhile.
    ASSERT_TRUE(WaitForGame(2, 1.0));
    WaitFor("06-upcard-taken", [](const WindowPicture& p) {
        return !Orange(At(p, kPassButtonBody)) &&
               ShareAlong(p, kPlayerFanY, 500, 1450, CardFace) > 0.4;
    });
    const int turnsBefore = Occurrences(Log(), "Następna tura: TakeCard");
    Drag(kHandMiddle, kDiscardPile);
    ASSERT_TRUE(WaitForLog("Następna tura: TakeCard", turnsBefore + 1))
        << "the discard was not taken: the opponent's turn did not start";
    WaitFor("07-discarded", [](const WindowPicture& p) {
        return CardFace(At(p, kUpcardFace)) &&
               ShareAlong(p, kOpponentFanY, 600, 1350, CardBack) > 0.6;
    });

    Click(kLeaveButton);
    WaitFor("08-leave-question", [](const WindowPicture& p) {
        return Orange(At(p, kYesButtonBody)) && SecondaryBlue(At(p, kNoButtonBody));
    });
    Click(kYesButton);
    WaitFor("09-back-in-lobby", [](const WindowPicture& p) {
        return Orange(At(p, kPlayButtonBody)) && Gold(At(p, kLobbyCoin));
    });
    EXPECT_TRUE(WaitForLog("GoToGameAreaMainScreen"));
}

}  // namespace

namespace {

// The first deal of this seed gives the player a gin as soon as the upcard is taken.
class GinDealTest : public GameWindowTest {
protected:
    GinDealTest() { extraArgs_ = {"--seed", "277"}; }
};

constexpr Point kKnockButton{1720, 330};
constexpr Point kRoundEndBackground{300, 540};
constexpr Point kResultLobbyBody{650, 365};
constexpr Point kResultNewGameBody{1010, 365};
constexpr Point kResultBalanceCoin{940, 492};

TEST_F(GinDealTest, AGinEndsTheGameWithTheResultPanel) {
    AcceptTheTerms();
    WaitFor("r2-start-screen",
            [](const WindowPicture& p) { return Orange(At(p, kGuestButtonBody)); });
    Click(kGuestButton);
    WaitFor("r3-lobby", [](const WindowPicture& p) { return Orange(At(p, kPlayButtonBody)); });
    Click(kPlayButton);
    ASSERT_TRUE(WaitForLog("Następna tura: PassTakeDiscard"));
    ASSERT_TRUE(WaitForGame(2, 0.5));
    Click(kDiscardPile);  // the upcard completes the gin
    ASSERT_TRUE(WaitForLog("Następna tura: Discard"));
    // The card flies in and the hand finds its melds; then the button offers the gin.
    ASSERT_TRUE(WaitForGame(2, 1.0));
    Click(kKnockButton);
    ASSERT_TRUE(WaitForLog("Round ended: opening the round end screen"));
    ASSERT_TRUE(WaitForGame(2, 0.3));
    Click(kRoundEndBackground);  // hurries the round end to its result
    ASSERT_TRUE(WaitForLog("Round end: skipped to its end"));
    ASSERT_TRUE(WaitForLog("Coins settled: 200 -> 290"));
    WaitFor("r4-result-panel", [](const WindowPicture& p) {
        return Orange(At(p, kResultNewGameBody)) && SecondaryBlue(At(p, kResultLobbyBody)) &&
               Gold(At(p, kResultBalanceCoin)) && ShareAlong(p, 696, 660, 1000, Gold) > 0.05;
    });
}

}  // namespace
