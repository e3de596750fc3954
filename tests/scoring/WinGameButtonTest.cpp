/*
 * Builds the finish button in a small scene and checks its label, the win type it keeps, and what
 * a press does. The fixture makes a new object tree for each test, and each test calls SetWinType
 * before anything else, because that call sets both the label and the finish operation that a
 * press runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scoring/WinGameButton.h"

using namespace engine;

namespace {

class WinGameButtonTest : public ::testing::Test {
protected:
    Scene scene;
    WinGameButton* button = nullptr;

    void SetUp() override {
        GameObject* root = scene.CreateGameObject("KnockBtn");
        root->AddComponent<RectTransform>();
        root->AddComponent<Image>();
        root->AddComponent<Button>();
        GameObject* label = scene.CreateGameObject("Text", &root->transform());
        label->AddComponent<RectTransform>();
        label->AddComponent<Text>();
        // Added last, so that the image, the button and the child label already exist when this
        // component looks for them.
        button = root->AddComponent<WinGameButton>();
    }
    std::string Label() const { return button->gameBtnTxt->text; }
};

TEST_F(WinGameButtonTest, LabelsFollowTheWinTypeAndUndercutChangesNothing) {
    struct Case {
        WinType type;
        int score;
        std::string label;
        WinType kept;
    };
    // The rows run in order on one button, so an Undercut row checks what the row above it left:
    // Undercut with 3 after Gin still reads "Gin", and Undercut with 25 after BigGin still reads
    // "Big Gin".
    const Case cases[] = {
        {WinType::Knock, 10, "Knock for 10", WinType::Knock},
        {WinType::Knock, 0, "Knock for 0", WinType::Knock},
        {WinType::Gin, 7, "Gin", WinType::Gin},
        {WinType::Undercut, 3, "Gin", WinType::Gin},
        {WinType::BigGin, 0, "Big Gin", WinType::BigGin},
        {WinType::Undercut, 25, "Big Gin", WinType::BigGin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        button->SetWinType(c.type, c.score);
        EXPECT_EQ(Label(), c.label);
        EXPECT_EQ(button->winType, c.kept);
        EXPECT_TRUE(button->finishMethod);
    }
}

TEST_F(WinGameButtonTest, ATapRunsTheFinishOperationOnceAndHidesTheButton) {
    button->SetWinType(WinType::Knock, 4);
    int finished = 0;
    // Must follow SetWinType, which installs an operation of its own; the counter replaces it.
    button->finishMethod = [&finished] { ++finished; };
    button->ShowKnockBtn(true);
    ASSERT_TRUE(button->gameBtn->Press());
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(button->gameObject().activeSelf());
    // The first press hid the object, so this one is refused and the count stays at 1.
    EXPECT_FALSE(button->gameBtn->Press());
    EXPECT_EQ(finished, 1);
}

TEST_F(WinGameButtonTest, WithoutAMatchControllerAPressIsLoggedAndHidesTheButton) {
    button->SetWinType(WinType::BigGin, 0);
    LogCapture log;
    button->Click();
    EXPECT_TRUE(log.Contains("WinGameButton: no match controller in the scene"));
    EXPECT_FALSE(button->gameObject().activeSelf());
}

}  // namespace
