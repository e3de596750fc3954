// The round end's timings after a knock with layoffs, frame by frame on the real table: every
// step happens on the first frame at or after its time, counted from the moment the screen
// opened, also when the frame time does not divide the waits (0.035 s here), so nothing drifts
// over the round end's dozens of waits.

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "match/GameManager.h"
#include "players/Player.h"
#include "scoring/PointsMeetTransformPoint.h"
#include "scoring/ScoreBall.h"
#include "shell/FullscreenTextMessage.h"
#include "table/Card.h"
#include "table/CardCode.h"
#include "table/Hand.h"
#include "table/TablePace.h"
#include "tests/support/TableHarness.h"

namespace {

constexpr float kOddFrame = 0.035f;

// What was seen first on which frame, and the time of every frame, to find the first frame at
// or after a given time afterwards.
class Timeline {
public:
    void Frame(double time) { frames_.push_back(time); }
    void Note(const std::string& event, bool happened, double time) {
        if (happened && seen_.count(event) == 0) seen_[event] = time;
    }
    bool Saw(const std::string& event) const { return seen_.count(event) != 0; }
    double At(const std::string& event) const { return seen_.at(event); }
    double FirstFrameAtOrAfter(double time) const {
        for (double frame : frames_)
            if (frame + engine::Clock::kDueEpsilon >= time) return frame;
        return -1;
    }

private:
    std::vector<double> frames_;
    std::map<std::string, double> seen_;
};

}  // namespace

TEST(RoundEndTimingTest, EveryStepOfAKnockWithLayoffsFallsOnItsFrame) {
    TableHarness t({.frameTime = kOddFrame, .roundEnd = true});
    const Bid stake(1, GameType::Quick, CurrencyType::Chips, 0, 0, 10, 100);
    t.Arrange({"5S", "6S", "7S", "2H", "3H", "4H", "QD", "QC", "QH", "AC", "KD"},
              {"3C", "4C", "5C", "6C", "JD", "JH", "JC", "4S", "8S", "9S"}, stake);
    if (::testing::Test::HasFatalFailure()) return;

    // The deal order: each hand's melds in the order they lie, then its free cards highest
    // first; the human's hand first. Taken when the round has ended and the hands are locked.
    std::vector<Card*> dealOrder;
    t.table.gameManager->OnGameFinishedCB.Add(
        [&] {
            for (Hand* hand : {static_cast<Hand*>(t.table.playerHand),
                               static_cast<Hand*>(t.table.opponentHand)}) {
                for (Card* card : hand->GetSequencedCards()) dealOrder.push_back(card);
                for (Card* card : hand->GetNotSequencedCards()) dealOrder.push_back(card);
            }
        },
        {&dealOrder, "DealOrder"});
    Timeline seen;
    t.table.gameManager->OnShowEndRoundScreenCB.Add([&] { seen.Note("open", true, t.now()); });

    t.DeclareAs(Declare::Knock);
    const PlayerCardsArea& human = t.screen->playerCardsAreas[0];
    const PlayerCardsArea& bot = t.screen->playerCardsAreas[1];
    Card* fourOfSpades = t.CardOf("4S");
    Card* eightOfSpades = t.CardOf("8S");
    ScoreBall* meetingBall = t.roundEnd.meetingPoint->scoreBall;
    size_t balls = 3;  // two master balls and the meeting point's
    int smallBalls = 0;
    const auto look = [&] {
        const double now = t.now();
        seen.Frame(now);
        for (Card* card : dealOrder) {
            const engine::Transform* parent = card->transform().parent();
            const std::string code = CardCode::Format(*card);
            for (const PlayerCardsArea* side : {&human, &bot}) {
                seen.Note("deal " + code, parent == &side->startAnimPoint->transform(), now);
                seen.Note("land " + code,
                          parent == &side->meldArea->transform() ||
                              parent == &side->deadwoodArea->transform(),
                          now);
            }
        }
        for (Card* card : {fourOfSpades, eightOfSpades}) {
            const std::string code = CardCode::Format(*card);
            seen.Note("send " + code,
                      card->transform().parent() == t.table.gameArea->transform().parent(), now);
            seen.Note("join " + code, card->transform().parent() == &human.meldArea->transform(),
                      now);
        }
        const size_t ballsNow = t.scene.FindObjectsOfType<ScoreBall>(true).size();
        if (ballsNow > balls) seen.Note("small ball " + std::to_string(++smallBalls), true, now);
        balls = ballsNow;
        seen.Note("points", t.screen->totalScore != 0, now);
        seen.Note("meeting", meetingBall->gameObject().activeSelf(), now);
        seen.Note("delivered", seen.Saw("meeting") && !meetingBall->gameObject().activeSelf(), now);
        const FullscreenTextMessage* banner = t.table.banner;
        seen.Note("bonus",
                  banner->gameObject().activeInHierarchy() &&
                      banner->myText->text == "ROUND BONUS  +10 score",
                  now);
        seen.Note("closed", t.phase() == GamePhase::GameEnded, now);
        seen.Note("buttons",
                  t.screen->returnBackButton->activeInHierarchy() &&
                      t.screen->playNextGame->activeInHierarchy(),
                  now);
    };
    ASSERT_TRUE(t.StepUntil(
        [&] {
            look();
            return seen.Saw("buttons");
        },
        40));
    t.table.gameManager->OnGameFinishedCB.Remove({&dealOrder, "DealOrder"});

    ASSERT_EQ(dealOrder.size(), 20u);
    ASSERT_TRUE(seen.Saw("open"));
    const double t0 = seen.At("open");
    const auto expectAt = [&](const std::string& event, double time) {
        ASSERT_TRUE(seen.Saw(event)) << event;
        EXPECT_DOUBLE_EQ(seen.At(event), seen.FirstFrameAtOrAfter(time)) << event;
    };

    // 0.1 s between cards, each flight 0.3 s; the routine of the last row ends 0.1 s after its
    // last card was sent.
    for (size_t k = 0; k < dealOrder.size(); ++k) {
        const std::string code = CardCode::Format(*dealOrder[k]);
        expectAt("deal " + code, t0 + 0.1 * static_cast<double>(k));
        expectAt("land " + code, seen.At("deal " + code) + 0.3);
    }
    const double cardsDealt = t0 + 2.0;
    // 0.5 s pause, then the layoffs 0.1 s apart: 1 s to the staging row, and the card joins
    // the meld 0.5 s after it set off from there; 1.5 s after the last one was sent.
    const double layoffs = cardsDealt + 0.5;
    expectAt("send 4S", layoffs);
    expectAt("send 8S", layoffs + 0.1);
    for (const char* code : {"4S", "8S"}) {
        const std::string card(code);
        const double atStaging = seen.FirstFrameAtOrAfter(seen.At("send " + card) + 1.0);
        expectAt("join " + card, atStaging + 0.5);
    }
    // One deadwood card each side: the knocker's ball, then 0.5 s later the defender's.
    const double deadwood = layoffs + 0.1 + 1.5;
    expectAt("small ball 1", deadwood);
    expectAt("small ball 2", deadwood + 0.5);
    // 1.5 s after the last row's jumps, the points; both master balls meet 2 s later and the
    // meeting point's ball reaches the winner's label 1 s after that.
    const double points = deadwood + 0.5 + 0.5 + 1.5;
    expectAt("points", points);
    expectAt("meeting", seen.At("points") + 2.0);
    expectAt("delivered", seen.At("meeting") + 1.0);
    // 3 s later the round bonus, 3 s after it the end of the game, and the buttons 0.5 s on.
    expectAt("bonus", points + 3.0);
    expectAt("closed", points + 6.0);
    expectAt("buttons", points + 6.5);

    EXPECT_EQ(t.results.size(), 1u);
    EXPECT_EQ(t.screen->playerCardsAreas[0].playerScore->text, "18");
}

namespace {

// When the screen opened, the points showed, the bonus came, the game closed and the buttons
// appeared, in game time since the declaration, at the normal or the fast pace.
std::map<std::string, double> RoundEndMoments(Declare how, const std::vector<std::string>& human,
                                              const std::vector<std::string>& bot, bool fast) {
    TableHarness t({.roundEnd = true});
    t.table.gameArea->AddComponent<TablePace>()->SetFast(fast);
    const Bid stake(1, GameType::Quick, CurrencyType::Chips, 0, 0, 10, 100);
    t.Arrange(human, bot, stake);
    std::map<std::string, double> at;
    if (::testing::Test::HasFatalFailure()) return at;
    const double declared = t.now();
    t.table.gameManager->OnShowEndRoundScreenCB.Add([&] { at["open"] = t.now() - declared; });
    t.DeclareAs(how);
    const auto note = [&](const std::string& moment, bool happened) {
        if (happened && at.count(moment) == 0) at[moment] = t.now() - declared;
    };
    EXPECT_TRUE(t.StepUntil(
        [&] {
            const FullscreenTextMessage* banner = t.table.banner;
            note("points", t.screen->totalScore != 0);
            note("bonus", banner->gameObject().activeInHierarchy() &&
                              banner->myText->text.rfind("ROUND BONUS", 0) == 0);
            note("closed", t.phase() == GamePhase::GameEnded);
            note("buttons", t.screen->returnBackButton->activeInHierarchy());
            return at.count("buttons") != 0;
        },
        40));
    return at;
}

}  // namespace

TEST(RoundEndTimingTest, TheFastPaceShortensTheRoundEndsWaitsToAThird) {
    struct Case {
        const char* what;
        Declare how;
        std::vector<std::string> human;
        std::vector<std::string> bot;
    };
    const Case cases[] = {
        {"a knock with layoffs",
         Declare::Knock,
         {"5S", "6S", "7S", "2H", "3H", "4H", "QD", "QC", "QH", "AC", "KD"},
         {"3C", "4C", "5C", "6C", "JD", "JH", "JC", "4S", "8S", "9S"}},
        // A gin's banner holds the screen back 3 s first.
        {"a gin",
         Declare::Gin,
         {"5S", "6S", "7S", "8S", "2H", "3H", "4H", "QD", "QC", "QH", "KD"},
         {"3C", "4C", "5C", "6C", "JD", "JH", "JC", "4S", "9S", "9D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::map<std::string, double> normal = RoundEndMoments(c.how, c.human, c.bot, false);
        const std::map<std::string, double> fast = RoundEndMoments(c.how, c.human, c.bot, true);
        for (const char* moment : {"open", "points", "bonus", "closed", "buttons"}) {
            ASSERT_EQ(normal.count(moment), 1u) << moment;
            ASSERT_EQ(fast.count(moment), 1u) << moment;
        }
        const auto gap = [](const std::map<std::string, double>& at, const char* from,
                            const char* to) { return at.at(to) - at.at(from); };
        // The pauses between the steps, to within a frame.
        for (const auto& [from, to, seconds] :
             {std::tuple{"points", "bonus", 3.0}, std::tuple{"bonus", "closed", 3.0},
              std::tuple{"closed", "buttons", 0.5}}) {
            EXPECT_NEAR(gap(normal, from, to), seconds, TableHarness::kFrame) << to;
            EXPECT_NEAR(gap(fast, from, to), seconds / 3, TableHarness::kFrame) << to;
        }
        // The screen opens when the declaration's discard has landed (a flight, the same at
        // both paces), after a gin 3 s (a wait) later still.
        const double opensLater = c.how == Declare::Gin ? 3.0 : 0.0;
        EXPECT_NEAR(normal.at("open") - fast.at("open"), opensLater * 2 / 3, TableHarness::kFrame);
        EXPECT_LT(gap(fast, "open", "buttons"), gap(normal, "open", "buttons") * 0.75);
    }
}
