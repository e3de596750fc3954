// The table the app builds: the names, tags, child paths and references the game looks up,
// the layout on the design canvas, and the wiring of the popup's buttons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/TableSceneBuilder.h"
#include "engine/Assets.h"
#include "engine/Camera.h"
#include "engine/DrawOrder.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/Deck.h"
#include "match/DiscardPile.h"
#include "match/GameManager.h"
#include "scoring/Deadwood.h"
#include "scoring/PlayerUI.h"
#include "scoring/TurnTimer.h"
#include "scoring/WinGameButton.h"
#include "shell/DecisionPopup.h"
#include "shell/FullscreenTextMessage.h"
#include "table/BotHand.h"
#include "table/Card.h"
#include "table/Hand.h"
#include "tests/support/TableHarness.h"

// Compares the handles the builder returns with what lookups by name, tag, child path and
// component find, and expects the same object both ways. A renamed object or an unset reference
// therefore fails here instead of leaving a lookup empty during play.
TEST(TableSceneBuilderTest, BuildsTheSceneContract) {
    TableHarness harness;
    const TableScene& table = harness.table;
    engine::Scene& scene = harness.scene;
    harness.Step();

    // One step has run by now, so errors logged in the table's first frame count as well.
    EXPECT_TRUE(harness.log.Texts(engine::LogLevel::Error).empty());
    EXPECT_TRUE(harness.log.Texts(engine::LogLevel::Exception).empty());

    ASSERT_EQ(engine::Camera::main(), table.camera);
    EXPECT_EQ(table.camera->gameObject().tag(), "MainCamera");
    EXPECT_EQ(table.camera->transform().position(), (engine::Vector3{960, 540, -100}));

    EXPECT_EQ(GameManager::InScene(scene), table.gameManager);
    EXPECT_EQ(table.gameManager->thisPlayerHand, table.playerHand);
    EXPECT_EQ(table.gameManager->otherPlayerHand, table.opponentHand);
    EXPECT_EQ(table.gameManager->deck, table.deck);
    EXPECT_EQ(table.gameManager->discardPile, table.discardPile);
    // The exact count catches an object that drops out of the reset list or joins it twice; it has
    // to change whenever the list does.
    EXPECT_EQ(table.gameManager->resettables().size(), 56u);

    engine::GameObject* playerHand = scene.Find("PlayerHand");
    ASSERT_NE(playerHand, nullptr);
    EXPECT_EQ(playerHand->GetComponent<Hand>(), table.playerHand);
    // A Hand pointer could just as well point to a BotHand, so the cast is needed to rule that out
    // for the player's seat.
    EXPECT_EQ(dynamic_cast<BotHand*>(table.playerHand), nullptr);
    EXPECT_EQ(playerHand->GetComponent<Deadwood>(), table.playerDeadwood);
    EXPECT_EQ(table.playerDeadwood->deadwoodStatusTxt, table.playerDeadwoodText);
    EXPECT_FALSE(table.playerHand->isBot);
    EXPECT_TRUE(table.opponentHand->isBot);
    EXPECT_EQ(table.opponentHand->gameObject().GetComponent<Deadwood>(), table.opponentDeadwood);
    EXPECT_FLOAT_EQ(table.playerHand->handWidth, TableLayout::kPlayerHandWidth);
    EXPECT_FLOAT_EQ(table.opponentHand->handWidth, TableLayout::kOpponentHandWidth);

    // The 52 cards live in the stock, with their pictures registered.
    EXPECT_EQ(table.deck->cardsPool.size(), 52u);
    for (const Card* card : table.deck->cardsPool) {
        EXPECT_EQ(card->transform().parent(), &table.deck->transform());
        // This check is fatal because the next line reads element 0, which an empty list does not
        // have.
        ASSERT_FALSE(card->cardFrontSprite.empty());
        EXPECT_TRUE(engine::Assets::Instance().HasSprite(card->cardFrontSprite[0].path));
        EXPECT_TRUE(engine::Assets::Instance().HasSprite(card->cardBackSprite.path));
    }
    EXPECT_TRUE(engine::Assets::Instance().HasTemplate("Score"));
    // The count label: the first text among the children of the stock's parent.
    const engine::Transform* stockArea = table.deck->transform().parent();
    ASSERT_NE(stockArea, nullptr);
    // A text added ahead of the label under this parent would be found in its place.
    EXPECT_EQ(stockArea->gameObject().GetComponentInChildren<engine::Text>(true),
              table.stockCountText);
    EXPECT_EQ(table.deck->cardsOnDeckText, table.stockCountText);

    // Cards in flight are drawn over everything and touched first: the holder is the one
    // subtree drawn last, and the last child of the last root as well.
    ASSERT_EQ(scene.FindWithTag("CardHolder"), table.cardHolder);
    std::vector<const engine::Transform*> drawnLast;
    engine::DrawOrder::FindLaterPasses(scene, drawnLast);
    // Comparing with a one-element list rules out a second subtree in a later pass as well as a
    // missing holder.
    EXPECT_EQ(drawnLast, (std::vector<const engine::Transform*>{&table.cardHolder->transform()}));
    const engine::Transform* lastRoot = scene.roots().back();
    EXPECT_EQ(lastRoot->children().back(), &table.cardHolder->transform());

    for (const char* name : {"PlayerUI", "EnemyUI"}) {
        SCOPED_TRACE(name);
        engine::GameObject* object = scene.Find(name);
        ASSERT_NE(object, nullptr);
        PlayerUI* panel = object->GetComponent<PlayerUI>();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->timer, nullptr);
        // The path goes down two levels, to a child called Fill Area and then to Fill beneath it,
        // so renaming either one breaks the lookup.
        const engine::Transform* fill = panel->timer->transform().Find("Fill Area/Fill");
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(panel->timer->sliderFill, fill->gameObject().GetComponent<engine::Image>());
        EXPECT_NE(panel->pointsSlider, nullptr);
        EXPECT_NE(panel->scoreText, nullptr);
    }
    // The loop shows that both panels have a timer; these two lines show that the timers are not
    // swapped.
    EXPECT_EQ(scene.Find("PlayerUI")->GetComponent<PlayerUI>()->timer, table.playerTimer);
    EXPECT_EQ(scene.Find("EnemyUI")->GetComponent<PlayerUI>()->timer, table.enemyTimer);

    // Both buttons exist and stay hidden until the game offers them.
    EXPECT_EQ(table.gameManager->passBtn, table.passButton);
    EXPECT_EQ(table.passButton->name(), "PassBtn");
    EXPECT_FALSE(table.passButton->activeSelf());
    EXPECT_EQ(table.knockButton->gameObject().name(), "KnockBtn");
    EXPECT_FALSE(table.knockButton->gameObject().activeSelf());
    EXPECT_NE(table.knockButton->gameBtnTxt, nullptr);

    EXPECT_EQ(FullscreenTextMessage::InScene(scene), table.banner);
    EXPECT_NE(table.banner->myText, nullptr);
    EXPECT_EQ(DecisionPopup::InScene(scene), table.decisionPopup);
    EXPECT_NE(table.decisionPopup->_txt, nullptr);
    EXPECT_FALSE(table.banner->gameObject().activeSelf());
    EXPECT_FALSE(table.decisionPopup->gameObject().activeSelf());
}

// Checks how the hands and piles lie relative to each other, not their exact coordinates, so the
// layout can shift as long as the order holds. The y axis grows upwards. The first half needs no
// cards dealt; the second needs both hands dealt and at rest.
TEST(TableSceneBuilderTest, LaysTheTableOutOnTheCanvas) {
    TableHarness harness;
    const TableScene& table = harness.table;
    const auto y = [](const engine::Component* c) { return c->transform().position().y; };
    // The opponent's fan at the top, the piles in the middle, the player's fan at the bottom.
    EXPECT_GT(y(table.opponentHand), y(table.deck));
    EXPECT_GT(y(table.deck), y(table.playerHand));
    EXPECT_FLOAT_EQ(y(table.deck), y(table.discardPile));
    EXPECT_LT(table.deck->transform().position().x, table.discardPile->transform().position().x);
    // Both dealt fans are centred on the canvas and lie inside it.
    harness.StartAndDeal(1);
    ASSERT_TRUE(harness.Settle());
    for (const std::vector<Card*>& fan : {harness.PlayerCards(), harness.BotCards()}) {
        ASSERT_EQ(fan.size(), 10u);
        // The midpoint of the first and last card stands for the fan's centre: cards at x 600 and
        // 1320 would give (600 + 1320) / 2 = 960. With the tolerance, a centre from 920 to 1000
        // passes.
        const float centre =
            (fan.front()->transform().position().x + fan.back()->transform().position().x) / 2;
        EXPECT_NEAR(centre, 960, 40) << "melded cards sit closer, so only about";
        for (const Card* card : fan) {
            // Across the canvas the card's full width must fit, hence the half width on either
            // side. Up and down only the card's position has to be inside, so part of a card may
            // reach over the top or bottom edge.
            const engine::Vector3 p = card->transform().position();
            EXPECT_GT(p.x - TableLayout::kCardSize.x / 2, 0);
            EXPECT_LT(p.x + TableLayout::kCardSize.x / 2, TableLayout::kCanvasSize.x);
            EXPECT_GT(p.y, 0);
            EXPECT_LT(p.y, TableLayout::kCanvasSize.y);
        }
    }
}

// Each answer gets a table of its own, because yes ends the game. The tap goes to the object found
// under the popup, so the button's wiring is tested along with the popup's reaction.
TEST(TableSceneBuilderTest, ThePopupsButtonsAnswerTheQuestion) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        TableHarness harness;
        harness.StartAndDeal(1);
        harness.table.gameManager->OnLeaveGame();
        // Gives the popup time to open before its state is read and a button is tapped.
        harness.StepFor(0.4);
        DecisionPopup& popup = *harness.table.decisionPopup;
        ASSERT_TRUE(popup.isOpen);
        EXPECT_EQ(popup._txt->text, "Leave the current game? This will count as a loss.");
        // The button that means yes is the object named Close.
        engine::Transform* answer = popup.transform().Find(yes ? "Panel/Close" : "Panel/No");
        ASSERT_NE(answer, nullptr);
        ASSERT_TRUE(harness.Tap(answer->gameObject()));
        EXPECT_FALSE(popup.isOpen);
        // Yes ends the game, while no only closes the popup and leaves the round in its opening
        // phase.
        EXPECT_EQ(harness.phase(), yes ? GamePhase::GameEnded : GamePhase::PassTakeDiscard);
    }
}
