#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "players/Player.h"
#include "scoring/Deadwood.h"
#include "scoring/ScoreAnimation.h"
#include "scoring/WinGameButton.h"
#include "table/Card.h"
#include "table/CardCode.h"
#include "table/CardTemplates.h"
#include "table/Hand.h"
#include "table/ResettableRegistry.h"

using namespace engine;

namespace {

// Hands with their counters and the shared knock button, without a match controller: the
// counting, the win type and the knock score work on their own; offering the button needs
// the human on turn (see the table tests).
class DeadwoodTest : public ::testing::Test {
protected:
    Scene scene;
    WinGameButton* knockBtn = nullptr;
    std::vector<std::unique_ptr<Player>> seats;

    void SetUp() override {
        RegisterScoreTemplate();
        GameObject* button = scene.CreateGameObject("KnockBtn");
        button->AddComponent<RectTransform>();
        button->AddComponent<Image>();
        button->AddComponent<Button>();
        GameObject* label = scene.CreateGameObject("Text", &button->transform());
        label->AddComponent<Text>();
        knockBtn = button->AddComponent<WinGameButton>();
    }

    // A started hand holding `codes` with its counter, owned by a new seat; melds found.
    Deadwood* MakeHand(const std::string& name, const std::string& codes, bool withLabel = true) {
        GameObject* object = scene.CreateGameObject(name);
        object->SetActive(false);  // both components see each other on creation
        Hand* hand = object->AddComponent<Hand>();
        auto* deadwood = object->AddComponent<Deadwood>();
        if (withLabel) {
            GameObject* label = scene.CreateGameObject("Deadwood", &object->transform());
            deadwood->deadwoodStatusTxt = label->AddComponent<Text>();
        }
        for (const std::string& code : Split(codes)) {
            const auto face = CardCode::Parse(code);
            EXPECT_TRUE(face.has_value()) << code;
            if (face)
                CardTemplates::CreateCardObject(scene, &object->transform(), face->value,
                                                face->color);
        }
        object->SetActive(true);
        scene.Step(0);  // the hand's first-enabled step empties it of melds until a deal ends
        seats.push_back(std::make_unique<Player>(nullptr));
        seats.back()->SitAt(hand);
        hand->gameIsStarted = true;
        Refind(*deadwood);
        return deadwood;
    }
    static void Refind(Deadwood& deadwood) {
        deadwood.hand->AutomaticFindSequences();
        deadwood.RefreshDeadwoodPoints();
    }
    static std::vector<std::string> Split(const std::string& codes) {
        std::vector<std::string> out;
        std::string code;
        for (char c : codes + " ") {
            if (c != ' ') {
                code += c;
            } else if (!code.empty()) {
                out.push_back(code);
                code.clear();
            }
        }
        return out;
    }
    std::string ButtonLabel() const { return knockBtn->gameBtnTxt->text; }
    void Run(float seconds) {
        const double until = scene.clock().time() + seconds;
        while (!scene.clock().IsDue(until)) scene.Step(0.05f);
    }
};

TEST_F(DeadwoodTest, CountsTheCardsOutsideMeldsOnItsLabel) {
    Deadwood* deadwood = MakeHand("Hand", "2H 3H 4H KS 7C AD");
    EXPECT_EQ(deadwood->deadwoodPoints, 18);
    EXPECT_EQ(deadwood->deadwoodStatusTxt->text, "  DEADWOOD 18/10");
    EXPECT_EQ(deadwood->GetDeadwoodScore(), 18);

    Deadwood* unlabelled = MakeHand("Other", "QS JD", false);
    EXPECT_EQ(unlabelled->GetDeadwoodScore(), 20);
}

TEST_F(DeadwoodTest, WorksOutWinTypeKnockScoreAndWhetherTheHandMayEndTheRound) {
    struct Case {
        const char* hand;
        bool canWin;
        WinType type;
        std::string label;
    };
    const Case cases[] = {
        // Deadwood 20, the King goes: 10 left.
        {"2H 3H 4H 5S 5C 5D 7D 8D 9D KC QS", true, WinType::Knock, "Knock for 10"},
        // Deadwood 20 with a Nine as the highest unmatched card: 11 left.
        {"2H 3H 4H 5H 6S 6C 6D 9S 8C 2C AS", false, WinType::Knock, "Knock for 11"},
        // One unmatched card, a King: gin.
        {"2H 3H 4H 5H 6S 6C 6D 9D TD JD KS", true, WinType::Gin, "Gin"},
        // Everything melded.
        {"2H 3H 4H 5H 6S 6C 6D 9D TD JD QD", true, WinType::BigGin, "Big Gin"},
        // Ten cards, however good, never.
        {"2H 3H 4H 5H 6S 6C 6D 9D TD JD", false, WinType::BigGin, "Big Gin"},
        {"2H 3H 4H 5H 6S 6C 6D 9D AC 2S", false, WinType::Knock, "Knock for 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hand);
        Deadwood* deadwood = MakeHand(c.hand, c.hand);
        EXPECT_EQ(deadwood->canWin, c.canWin);
        EXPECT_EQ(deadwood->GetWinType(), c.type);
        EXPECT_EQ(ButtonLabel(), c.label);
        // No match controller, so nobody is on turn: never offered.
        EXPECT_FALSE(deadwood->CheckIfKnockIsAvailable());
        EXPECT_FALSE(knockBtn->gameObject().activeSelf());
    }
}

// A bot's declaration goes to the match controller (KnockOnTheTableTest plays it on the table
// with its own hand's type); without a controller nothing is declared and the button stays.
TEST_F(DeadwoodTest, ABotCannotEndTheRoundWithoutAMatchController) {
    Deadwood* bot = MakeHand("BotHand", "2H 3H 4H 5H 6S 6C 6D 9D TD JD KS");
    Deadwood* human = MakeHand("PlayerHand", "2C 3C 4C 7S 8S 9S JH QH KH AD 5D");
    EXPECT_EQ(ButtonLabel(), "Knock for 1");
    ASSERT_TRUE(bot->canWin);

    LogCapture log;
    EXPECT_FALSE(bot->PlayerCanWinNow());
    EXPECT_TRUE(log.Contains("Deadwood: no match controller to end the round with"));
    EXPECT_EQ(ButtonLabel(), "Knock for 1");

    human->canWin = false;
    EXPECT_FALSE(human->PlayerCanWinNow());
}

TEST_F(DeadwoodTest, PointsAnimationCountsUpCardByCardAndSkipsMeldsWithoutWaiting) {
    Deadwood* deadwood = MakeHand("Hand", "2H 3H 4H KS 7C AD");
    int finished = 0;
    deadwood->OnDeadwoodAnimationFinishedCB.Add([&finished] { ++finished; });

    deadwood->RunDeadwoodPointsAnimation();
    // The first unmatched card at once, each further one 0.5 s later.
    EXPECT_EQ(deadwood->scoreAnimations.size(), 1u);
    EXPECT_EQ(deadwood->deadwoodPoints, 10);
    EXPECT_EQ(deadwood->deadwoodStatusTxt->text, "  DEADWOOD 10/10");
    Run(0.5f);
    EXPECT_EQ(deadwood->scoreAnimations.size(), 2u);
    EXPECT_EQ(deadwood->deadwoodPoints, 17);
    Run(0.5f);
    EXPECT_EQ(deadwood->scoreAnimations.size(), 3u);
    EXPECT_EQ(deadwood->deadwoodPoints, 18);
    EXPECT_EQ(finished, 0);
    Run(0.5f);
    EXPECT_EQ(finished, 1);

    std::vector<std::string> labels;
    for (ScoreAnimation* label : deadwood->scoreAnimations) labels.push_back(label->scoreTxt->text);
    EXPECT_EQ(labels, (std::vector<std::string>{"+10", "+7", "+1"}));

    // The labels go by themselves 4 s after their creation and leave the list.
    Run(4);
    EXPECT_TRUE(deadwood->scoreAnimations.empty());
    EXPECT_EQ(finished, 1);
}

TEST_F(DeadwoodTest, StoppingTheAnimationRemovesItsLabelsAndTheRestOfTheCount) {
    Deadwood* deadwood = MakeHand("Hand", "2H 3H 4H KS 7C AD");
    int finished = 0;
    deadwood->OnDeadwoodAnimationFinishedCB.Add([&finished] { ++finished; });
    deadwood->RunDeadwoodPointsAnimation();
    Run(0.5f);
    deadwood->StopDeadwoodScoreAnimation();
    scene.Step(0.05f);
    EXPECT_TRUE(deadwood->scoreAnimations.empty());
    EXPECT_EQ(scene.FindObjectOfType<ScoreAnimation>(true), nullptr);
    Run(2);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(deadwood->deadwoodPoints, 17);
}

TEST_F(DeadwoodTest, RegistersAsResettableAndResetsToAFreshCount) {
    Deadwood* deadwood = MakeHand("Hand", "KS QS");
    const auto registered = ResettableRegistry::Registered(scene);
    EXPECT_EQ(std::count(registered.begin(), registered.end(), deadwood), 1);

    deadwood->hand->FindSequencesByColorFirst({});  // drop the melds as a new round would
    for (Card* card : deadwood->hand->GetCardsFromZone()) card->transform().SetParent(nullptr);
    deadwood->ResetState();
    EXPECT_EQ(deadwood->deadwoodPoints, 0);
    EXPECT_EQ(deadwood->deadwoodStatusTxt->text, "  DEADWOOD 0/10");
}

}  // namespace
