// The round end screen's two buttons once a game is over: a new game is dealt on the same table
// (the match controller and the rows start afresh, and the next round end works as the first),
// and the way back leads to the lobby. With a lobby in the scene a new game goes through its
// balance check.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "players/Player.h"
#include "scoring/RoundEndScreen.h"
#include "shell/GameAreaMainScreen.h"
#include "shell/UIManager.h"
#include "table/Card.h"
#include "tests/support/TableHarness.h"

namespace {

using Codes = std::vector<std::string>;

const Codes kHumanKnocks = {"2H", "3H", "4H", "7S", "8S", "9S", "QD", "QC", "QH", "8C", "KD"};
const Codes kBotDefends = {"4C", "5C", "6C", "7C", "JS", "JH", "JC", "9D", "8H", "3S"};

// A knock worth 12 to the human, played to the buttons.
void PlayToTheButtons(TableHarness& t) {
    t.Arrange(kHumanKnocks, kBotDefends);
    if (::testing::Test::HasFatalFailure()) return;
    t.DeclareAs(Declare::Knock);
    ASSERT_TRUE(t.PlayRoundEnd());
    ASSERT_TRUE(t.StepUntil([&] { return t.screen->playNextGame->activeInHierarchy(); }, 2));
    EXPECT_TRUE(t.screen->returnBackButton->activeInHierarchy());
}

size_t CardsInRows(const RoundEndScreen& screen) {
    size_t count = 0;
    for (const PlayerCardsArea& side : screen.playerCardsAreas)
        count += side.meldArea->GetMyCards().size() + side.deadwoodArea->GetMyCards().size();
    return count;
}

// The screen manager with the lobby under it, as the main scene has them.
class WithLobby {
public:
    explicit WithLobby(engine::Scene& scene) {
        engine::Application::Reset();
        engine::GameObject* root = scene.CreateGameObject("UIManager");
        root->SetActive(false);
        engine::GameObject* lobbyObject = scene.CreateGameObject("Lobby", &root->transform());
        lobbyObject->SetActive(false);
        lobby = lobbyObject->AddComponent<GameAreaMainScreen>();
        lobby->Alert_Box = scene.CreateGameObject("Alert", &lobbyObject->transform());
        lobby->Alert_Box->SetActive(false);
        lobby->Alert_Text = scene.CreateGameObject("Text", &lobby->Alert_Box->transform())
                                ->AddComponent<engine::Text>();
        root->AddComponent<UIManager>();
        root->SetActive(true);
    }
    ~WithLobby() { engine::Application::Reset(); }
    WithLobby(const WithLobby&) = delete;
    WithLobby& operator=(const WithLobby&) = delete;

    GameAreaMainScreen* lobby = nullptr;
};

}  // namespace

TEST(RoundEndButtonsTest, ANewGameIsDealtAndItsRoundEndWorksAgain) {
    TableHarness t({.roundEnd = true});
    PlayToTheButtons(t);
    if (::testing::Test::HasFatalFailure()) return;
    // One of the two scored the round; new seats start from nothing. (A seat's address says
    // nothing: a new one may be made where the old one was.)
    ASSERT_GT(t.human()->GetScore() + t.bot()->GetScore(), 0);

    ASSERT_TRUE(t.Tap(t.roundEnd.playNextGame->gameObject()));
    EXPECT_FALSE(t.screen->gameObject().activeInHierarchy());
    ASSERT_TRUE(t.StepUntil([&] { return t.phase() == GamePhase::PassTakeDiscard; }, 5));
    EXPECT_EQ(t.human()->GetScore(), 0) << "a new game seats new players";
    EXPECT_EQ(t.bot()->GetScore(), 0);
    EXPECT_EQ(t.PlayerCards().size(), 10u);
    EXPECT_EQ(t.BotCards().size(), 10u);
    EXPECT_EQ(CardsInRows(*t.screen), 0u);

    // The second game's round end starts from a clean screen and settles again.
    t.GiveAfterTheDeal(kHumanKnocks, kBotDefends);
    if (::testing::Test::HasFatalFailure()) return;
    t.DeclareAs(Declare::Knock);
    ASSERT_TRUE(t.PlayRoundEnd());
    ASSERT_EQ(t.results.size(), 2u);
    EXPECT_EQ(t.results[1].roundPoints, 12);
    EXPECT_EQ(TableHarness::ChildCodes(t.screen->playerCardsAreas[0].meldArea->transform()).size(),
              9u);
    EXPECT_EQ(t.screen->playerCardsAreas[0].playerScore->text, "12");
    EXPECT_EQ(t.gold->coins(), 224);
    EXPECT_EQ(t.log.Count("Current Coin Saved : "), 2);
}

TEST(RoundEndButtonsTest, TheWayBackLeadsToTheLobby) {
    TableHarness t({.roundEnd = true});
    WithLobby shell(t.scene);
    PlayToTheButtons(t);
    if (::testing::Test::HasFatalFailure()) return;

    ASSERT_TRUE(t.Tap(t.roundEnd.returnBackButton->gameObject()));
    EXPECT_FALSE(t.screen->gameObject().activeInHierarchy());
    EXPECT_TRUE(shell.lobby->gameObject().activeInHierarchy());
    EXPECT_TRUE(t.log.Contains("GoToGameAreaMainScreen"));
    EXPECT_EQ(t.phase(), GamePhase::GameEnded);
}

TEST(RoundEndButtonsTest, ANewGameGoesThroughTheLobbysBalanceCheck) {
    for (const bool enough : {false, true}) {
        SCOPED_TRACE(enough ? "enough coins" : "too few coins");
        // The knock wins 12: 50 becomes 62, still too little; 200 becomes 212.
        TableHarness t({.roundEnd = true, .balance = enough ? 200 : 50});
        WithLobby shell(t.scene);
        PlayToTheButtons(t);
        if (::testing::Test::HasFatalFailure()) return;

        ASSERT_TRUE(t.Tap(t.roundEnd.playNextGame->gameObject()));
        EXPECT_FALSE(t.screen->gameObject().activeInHierarchy());
        EXPECT_EQ(shell.lobby->gameObject().activeInHierarchy(), !enough);
        EXPECT_EQ(shell.lobby->Alert_Box->activeInHierarchy(), !enough);
        EXPECT_EQ(t.phase() == GamePhase::GameEnded, !enough);
    }
}

TEST(RoundEndButtonsTest, TheButtonsReportWhatComesNextAndTheGameDoesItWithoutALobbyToo) {
    TableHarness t({.roundEnd = true});
    std::vector<RoundEndReport> reports;
    t.screen->OnReportCB.Add([&](RoundEndReport report) { reports.push_back(report); });
    PlayToTheButtons(t);
    if (::testing::Test::HasFatalFailure()) return;
    // The round end closed the game itself by its report.
    ASSERT_EQ(reports, std::vector<RoundEndReport>{RoundEndReport::Done});
    EXPECT_EQ(t.phase(), GamePhase::GameEnded);

    // No lobby beside this table: the way back says so, and a new game is dealt right here.
    t.screen->ReturnToLobby();
    EXPECT_EQ(reports.back(), RoundEndReport::Lobby);
    EXPECT_FALSE(t.screen->gameObject().activeInHierarchy());
    EXPECT_TRUE(t.log.Contains("RoundEndScreen: there is no lobby to return to"));
    t.screen->PlayNextGame();
    EXPECT_EQ(reports.back(), RoundEndReport::Next);
    EXPECT_TRUE(t.StepUntil([&] { return t.phase() == GamePhase::PassTakeDiscard; }, 5));
    // Leaving through the screen in the middle of a game counts that game as closed.
    t.screen->ReturnToLobby();
    EXPECT_EQ(t.phase(), GamePhase::GameEnded);
}
