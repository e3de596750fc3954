/*
 * Tests the statistics, the profile panels and the profile edits of a signed-in player or a guest,
 * each in a fresh AccountScene. The players, profile and cloud objects of a scene work on one
 * shared record, cloud->User_Server_Data, so a test acts through one of them and looks at the
 * shown texts, the record or the stored JSON. Closing a game changes the record in memory only,
 * while profile edits of a signed-in player are also written. Writing takes frames, so the tests
 * run a few before they look at the store.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/Log.h"
#include "match/GameManager.h"
#include "players/Player.h"
#include "rules/Enumerations.h"
#include "tests/account/AccountScene.h"

namespace {

// Holds the five texts as shown, so one comparison covers the figures and their two-decimal form
// together.
struct Shown {
    std::string games, totalDeadwood, bestDeadwood, totalPoints, bestPoints;
    bool operator==(const Shown&) const = default;
};

Shown Display(const PlayerManager& p) {
    return {p.totalGamesPlayedText->text, p.totalDeadwoodText->text, p.bestDeadwoodText->text,
            p.totalPointsText->text, p.bestPointsText->text};
}

// GoogleTest finds this through the namespace of Shown, so the two must stay in the same one;
// otherwise a failed comparison prints raw bytes.
void PrintTo(const Shown& s, std::ostream* os) {
    *os << s.games << " " << s.totalDeadwood << " " << s.bestDeadwood << " " << s.totalPoints << " "
        << s.bestPoints;
}

}  // namespace

// Totals are sums, bests are the largest single game. Deadwood goes 7.5, 12.5, 21.75, and its best
// moves from 7.50 to 9.25 only with the third game. Points go 40, 70, 58: the -12 lowers the total
// and leaves the best at 40.
TEST(PlayerManager, ClosedGamesAddUpAndKeepTheLargerAverageAsBest) {
    AccountScene s;
    s.players->SaveGameStatsData(7.5f, 40);
    EXPECT_EQ(Display(*s.players), (Shown{"1", "7.50", "7.50", "40.00", "40.00"}));
    s.players->SaveGameStatsData(5.0f, 30);
    EXPECT_EQ(Display(*s.players), (Shown{"2", "12.50", "7.50", "70.00", "40.00"}));
    s.players->SaveGameStatsData(9.25f, -12);
    EXPECT_EQ(Display(*s.players), (Shown{"3", "21.75", "9.25", "58.00", "40.00"}));
    const Data_To_Save& record = s.cloud->User_Server_Data;
    EXPECT_EQ(record.Total_Game_Played, 3);
    EXPECT_FLOAT_EQ(record.Best_Deadwood, 9.25f);
    EXPECT_FLOAT_EQ(record.Best_Points, 40.0f);
    EXPECT_EQ(s.players->GetTotalPoints(), 58.0f);
    // Nothing is saved by the statistics themselves.
    EXPECT_EQ(s.memory().writesStored(), 0);
}

TEST(PlayerManager, BestsCompareWithThisRunNotWithTheStoredRecord) {
    AccountScene s;
    // The stored bests of 40 and 12 are higher than the game that follows, yet 30 and 3 replace
    // them, because no earlier game of this run has set a mark.
    s.cloud->User_Server_Data.Best_Points = 40;
    s.cloud->User_Server_Data.Best_Deadwood = 12;
    s.players->SaveGameStatsData(3.0f, 30);
    EXPECT_EQ(s.cloud->User_Server_Data.Best_Points, 30.0f);
    EXPECT_EQ(s.cloud->User_Server_Data.Best_Deadwood, 3.0f);
}

TEST(PlayerManager, AClosedGameOfTheMatchControllerReachesTheStatistics) {
    AccountScene s;
    auto* controller = s.scene.CreateGameObject("GameManager")->AddComponent<GameManager>();
    s.Frames(1);  // the player manager finds the controller when it starts
    // Without this link the closed game would have no way to the statistics, and the check at the
    // end would fail for a less obvious reason.
    ASSERT_EQ(s.players->gameManager, controller);
    controller->SetGamePhase(GamePhase::TakeCard);
    controller->CloseThisGame();
    EXPECT_EQ(s.players->totalGamesPlayedText->text, "1");
}

TEST(PlayerManager, ProfileScreenFollowsTheGuestFlag) {
    AccountScene s;
    s.players->OpenPlayerManager();
    EXPECT_TRUE(s.players->PlayerProfilePanel->activeSelf());
    EXPECT_FALSE(s.players->GuestProfilePanel->activeSelf());
    // Hidden by hand, so that the last check shows the second opening did not bring the player's
    // panel back.
    s.players->PlayerProfilePanel->SetActive(false);
    s.players->EnableGuestBool();
    s.players->OpenPlayerManager();
    EXPECT_TRUE(s.players->GuestProfilePanel->activeSelf());
    EXPECT_FALSE(s.players->PlayerProfilePanel->activeSelf());
}

// 0.125f is exact in binary and a true half, so it goes to 0.13 and its negative to -0.13;
// rounding halves to even would give 0.12. 1.005f and 2.675f only look like halves: as floats they
// lie just below, at about 1.004999995 and 2.67499995, and so round down.
TEST(PlayerManager, TwoDecimalsRoundHalvesAwayFromZero) {
    const std::pair<float, const char*> cases[] = {
        {12.5f, "12.50"},          {0.0f, "0.00"},     {7.0f, "7.00"},   {0.125f, "0.13"},
        {-2.5f, "-2.50"},          {-0.125f, "-0.13"}, {1.005f, "1.00"}, {2.675f, "2.67"},
        {1e10f, "10000000000.00"}, {0.004f, "0.00"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(PlayerManager::FormatF2(value), text) << value;
}

TEST(AvatarSelectionManager, EditsShowAtOnceAndAreSavedAtOnce) {
    AccountScene s;
    s.SignIn("u1", "Ann", "ann@mail.test", "+91-1");
    s.Load();
    // Loading may write by itself, so the edit is measured against the count after the load.
    const int writesAfterLoad = s.memory().writesStored();
    EXPECT_FALSE(s.profile->phoneInputField->gameObject().activeSelf());

    s.profile->EditPhone();
    ASSERT_TRUE(s.profile->phoneInputField->gameObject().activeSelf());
    EXPECT_EQ(s.profile->phoneInputField->text(), "+91-1");
    s.profile->phoneInputField->SetText("call me maybe");
    // Takes the text of the open editor and closes it. No format is asked of the phone number: the
    // words typed here are shown and stored as they are.
    s.profile->SaveChanges();
    EXPECT_EQ(s.profile->Player_Number_Text->text, "call me maybe");
    EXPECT_EQ(s.cloud->Current_Number, "call me maybe");
    EXPECT_FALSE(s.profile->phoneInputField->gameObject().activeSelf());
    EXPECT_EQ(s.profile->Player_Name_Text->text, "Ann");  // the closed editors are not taken
    s.Frames(3);
    // Saved at once, not only with the next avatar choice or match result.
    EXPECT_EQ(s.memory().writesStored(), writesAfterLoad + 1);

    // Choosing an avatar needs no SaveChanges; the store has the new index after a few frames,
    // next to the phone text saved before.
    s.profile->SelectAvatar(1);
    s.Frames(3);
    EXPECT_EQ(s.profile->displayAvatar->sprite.path, "Avatars/1");
    const std::string stored = s.memory().Stored("Rummy_Data/u1").value_or("");
    EXPECT_NE(stored.find(R"("Phone_Number":"call me maybe")"), std::string::npos) << stored;
    EXPECT_NE(stored.find(R"("Player_DP":1)"), std::string::npos) << stored;
}

TEST(AvatarSelectionManager, AGuestSeesTheAvatarAndNothingIsWritten) {
    AccountScene s;
    s.players->EnableGuestBool();
    s.profile->Guest_Start();
    EXPECT_EQ(s.profile->selectedAvatar.path, "Avatars/0");
    s.profile->SelectAvatar(2);
    s.Frames(3);
    EXPECT_EQ(s.profile->displayAvatar->sprite.path, "Avatars/2");
    // The choice still lands in the record in memory; what a guest lacks is the write to the
    // store.
    EXPECT_EQ(s.cloud->User_Server_Data.Player_DP, 2);
    EXPECT_EQ(s.memory().writesStored(), 0);
}

TEST(AvatarSelectionManager, IndexesOutsideTheListAreRefusedOrShownAsTheFirst) {
    AccountScene s;
    // The scene's list has the avatars 0 to 2, so 3 is the first index past its end. Both refused
    // calls leave the index at 0 and the display without a picture.
    s.profile->SelectAvatar(3);
    s.profile->SelectAvatar(-1);
    EXPECT_EQ(s.cloud->Current_Player_DP, 0);
    EXPECT_TRUE(s.profile->displayAvatar->sprite.empty());
    // A stored index the list does not have: the first avatar is shown, the index is kept.
    s.memory().Store("Rummy_Data/u1", R"({"Player_Coins":"10","Player_DP":7})");
    s.SignIn("u1");
    s.Load();
    EXPECT_EQ(s.profile->displayAvatar->sprite.path, "Avatars/0");
    // The 7 survives, so the stored choice is not overwritten by the picture shown in its place.
    EXPECT_EQ(s.cloud->Current_Player_DP, 7);
}

TEST(PlayerManager, StatisticsStopAtTheirLargestValueInsteadOfOverflowing) {
    AccountScene s;
    Data_To_Save& record = s.cloud->User_Server_Data;
    record.Total_Game_Played = std::numeric_limits<int32_t>::max();
    record.Total_Points = std::numeric_limits<float>::max();
    // Capturing has to begin before the call, as the message is logged while the game is being
    // added.
    engine::LogCapture log;
    s.players->SaveGameStatsData(7.5f, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(record.Total_Game_Played, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(record.Total_Points, std::numeric_limits<float>::max());
    EXPECT_TRUE(log.Contains("the count of games played is at its largest value"));
    // What is saved reads back as the same statistics.
    const Data_To_Save::Reading back = Data_To_Save::FromJson(record.ToJson());
    // JSON has no infinity, so a total that had run past the largest float could not come back as
    // the same number.
    ASSERT_TRUE(back.record.has_value());
    EXPECT_TRUE(back.dropped.empty());
    EXPECT_EQ(back.record->Total_Game_Played, record.Total_Game_Played);
    EXPECT_EQ(back.record->Total_Points, record.Total_Points);
}
