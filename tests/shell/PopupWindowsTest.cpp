/*
 * Runs the message popup, the yes/no popup and the fullscreen banner in a small scene and checks
 * what they show, which actions run and whether they take touches. A message given while a popup
 * is open waits in a queue, and closing the window runs the current action and brings up the next
 * message. State such as isOpen and the text changes at once, while alpha and the active flag
 * follow a fade in game time. That is why the tests call Run before looking at those two.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/DecisionPopup.h"
#include "shell/FullscreenTextMessage.h"
#include "shell/PopupMessage.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.05f;
// The card, the banner and the tap all use this point, so the tap lands where the two overlap.
const Vector2 kCentre{960, 540};

// Counts the presses that reach it (a card on the table under the banner).
class PressCounter : public Cloneable<PressCounter>, public IPointerDownHandler {
public:
    int presses = 0;
    void OnPointerDown(const PointerEventData&) override { ++presses; }
};

class PopupWindowsTest : public ::testing::Test {
protected:
    Scene scene;

    // The rectangle gives the object an area to be hit in; a null parent puts it at the top of the
    // scene.
    GameObject* Child(const std::string& name, Transform* parent) {
        GameObject* object = scene.CreateGameObject(name, parent);
        object->AddComponent<RectTransform>(Vector2{400, 200});
        return object;
    }
    Text* AddText(const std::string& name, Transform* parent) {
        return Child(name, parent)->AddComponent<Text>();
    }

    // The scene layout of a message popup: "Panel/Text" and the button "Panel/Close" with its
    // label "Panel/Close/Text". The component comes last, as its creation step looks them up.
    template <typename Popup>
    Popup* MakePopup(const std::string& name) {
        GameObject* root = Child(name, nullptr);
        root->AddComponent<CanvasGroup>();
        GameObject* panel = Child("Panel", &root->transform());
        panel->AddComponent<Image>();
        AddText("Text", &panel->transform());
        GameObject* close = Child("Close", &panel->transform());
        close->AddComponent<Image>();
        close->AddComponent<Button>();
        AddText("Text", &close->transform());
        auto* popup = root->AddComponent<Popup>();
        // The scene wires the button to its target, as the table's builder does (the yes/no
        // popup's answers are called directly below).
        close->GetComponent<Button>()->onClick.Add([popup] { popup->CloseWindow(); });
        return popup;
    }

    // Unlike the popups, the banner has no panel or button, and nothing here closes it: it goes
    // away when its time is up.
    FullscreenTextMessage* MakeBanner() {
        GameObject* root = Child("FullscreenText", nullptr);
        root->transform().SetPosition({kCentre.x, kCentre.y, 0});
        root->AddComponent<CanvasGroup>();
        Text* text = AddText("Text", &root->transform());
        text->raycastTarget = true;  // even a text that takes touches must let them through
        return root->AddComponent<FullscreenTextMessage>();
    }

    // Time moves in whole frames, so this can run up to about one frame longer than asked.
    void Run(float seconds) {
        const double until = scene.clock().time() + seconds;
        while (!scene.clock().IsDue(until)) scene.Step(kFrame);
    }
    static std::string Shown(const PopupMessage& popup) { return popup._txt->text; }
    static std::string Label(const PopupMessage& popup) { return popup._btnText->text; }
};

TEST_F(PopupWindowsTest, StartsClosedInvisibleAndUntouchable) {
    PopupMessage* popup = MakePopup<PopupMessage>("Popup");
    EXPECT_EQ(PopupMessage::InScene(scene), popup);
    // No step has run yet, so these are the values set while the component was being created.
    EXPECT_FALSE(popup->isOpen);
    EXPECT_EQ(popup->cg->alpha, 0.0f);
    EXPECT_FALSE(popup->cg->blocksRaycasts);
    EXPECT_FALSE(popup->cg->interactable);
    ASSERT_NE(popup->_btn, nullptr);
    EXPECT_EQ(popup->GetConfirmButtonPosition()->name(), "Close");
}

TEST_F(PopupWindowsTest, MessagesGivenWhileOpenComeOneByOneWithTheirOwnLabelAndAction) {
    PopupMessage* popup = MakePopup<PopupMessage>("Popup");
    std::vector<std::string> closed;
    // The name is copied into the action because the parameter is gone once note returns; the list
    // is shared by reference and must outlive the popup's use of the action.
    auto note = [&closed](std::string what) { return [&closed, what] { closed.push_back(what); }; };

    popup->Show("first", "OK", note("first"));
    popup->Show("second", "Fine", note("second"));
    // This message has no action, so closing it must work and leave no entry in the list.
    popup->Show(PopupMessage::Message(nullptr, "third", "Close"));
    popup->Show("fourth", "Done", note("fourth"));
    Run(1);
    EXPECT_EQ(Shown(*popup), "first");
    EXPECT_EQ(Label(*popup), "OK");
    // The message on show has already left the queue, so three of the four are still waiting.
    EXPECT_EQ(popup->_messages.size(), 3u);
    EXPECT_FLOAT_EQ(popup->cg->alpha, 1.0f);

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"second", "Fine"}, {"third", "Close"}, {"fourth", "Done"}};
    for (const auto& [text, label] : expected) {
        // Press reaches CloseWindow through the onClick handler added in MakePopup. The next text
        // and label must be there straight away, before any frame runs.
        ASSERT_TRUE(popup->_btn->Press());
        EXPECT_TRUE(popup->isOpen) << text;
        EXPECT_EQ(Shown(*popup), text);
        EXPECT_EQ(Label(*popup), label);
        // A full second gives any fade-out started by the press time to end; it must not switch
        // the object off under the next message.
        Run(1);
        EXPECT_TRUE(popup->gameObject().activeSelf()) << text;
    }
    // Three messages have been closed by now, but "third" had no action and "fourth" is still
    // open.
    EXPECT_EQ(closed, (std::vector<std::string>{"first", "second"}));

    popup->_btn->Press();
    EXPECT_EQ(closed, (std::vector<std::string>{"first", "second", "fourth"}));
    // The window counts as closed at once, while the object stays active until the fade is over,
    // which is why the next checks come after a run.
    EXPECT_FALSE(popup->isOpen);
    Run(1);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(popup->cg->alpha, 0.0f);
}

TEST_F(PopupWindowsTest, ClosingAClosedWindowRunsNothing) {
    PopupMessage* popup = MakePopup<PopupMessage>("Popup");
    int runs = 0;
    popup->Show("hello", "OK", [&runs] { ++runs; });
    // The three calls meet the window open, then fading out, then fully off; the action may run
    // for the first of them alone.
    popup->CloseWindow();
    popup->CloseWindow();
    Run(1);
    popup->CloseWindow();
    EXPECT_EQ(runs, 1);
}

TEST_F(PopupWindowsTest, ShowingDuringTheFadeOutBringsItBackAndKeepsItOn) {
    PopupMessage* popup = MakePopup<PopupMessage>("Popup");
    popup->Show("a", "OK", nullptr);
    Run(1);
    popup->CloseWindow();
    // Long enough for the fade-out to show in alpha, but short enough that the next message
    // arrives in the middle of it.
    Run(0.15f);
    EXPECT_LT(popup->cg->alpha, 1.0f);
    popup->Show("b", "OK", nullptr);
    // If the old fade-out were still running, it would have switched the object off within this
    // second.
    Run(1);
    EXPECT_TRUE(popup->isOpen);
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(popup->cg->alpha, 1.0f);
    EXPECT_TRUE(popup->cg->blocksRaycasts);
    EXPECT_EQ(Shown(*popup), "b");
}

TEST_F(PopupWindowsTest, SwitchedOffFromOutsideItClosesAndKeepsTheWaitingMessages) {
    PopupMessage* popup = MakePopup<PopupMessage>("Popup");
    std::vector<std::string> closed;
    popup->Show("open", "OK", [&closed] { closed.push_back("open"); });
    popup->Show("waiting", "OK", [&closed] { closed.push_back("waiting"); });

    // Switching the object off goes around CloseWindow, yet the open message must still run its
    // action, and the waiting one must neither run nor get lost.
    popup->gameObject().SetActive(false);
    EXPECT_FALSE(popup->isOpen);
    EXPECT_EQ(closed, std::vector<std::string>{"open"});
    EXPECT_FALSE(popup->gameObject().activeSelf());

    // Coming back on is enough to show the waiting message; no new call to Show is needed.
    popup->gameObject().SetActive(true);
    EXPECT_TRUE(popup->isOpen);
    EXPECT_EQ(Shown(*popup), "waiting");
}

TEST_F(PopupWindowsTest, DecisionPopupAnswersRunTheirActionAndClose) {
    DecisionPopup* popup = MakePopup<DecisionPopup>("Decision");
    EXPECT_EQ(DecisionPopup::InScene(scene), popup);
    // The capture has to exist before the answer is given so that the line logged by OnYes is
    // caught.
    LogCapture log;
    int yes = 0;
    int no = 0;
    popup->Show(
        "Leave the current game? This will count as a loss.", [&yes] { ++yes; }, [&no] { ++no; });
    // The call to Show passes no button label, so this one comes from the popup itself.
    EXPECT_EQ(Label(*popup), "Okay");
    popup->OnYes();
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
    EXPECT_FALSE(popup->isOpen);
    EXPECT_TRUE(log.Contains("Quitting Game"));

    popup->Show(
        "again?", [&yes] { ++yes; }, [&no] { ++no; });
    popup->OnNo();
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 1);
    EXPECT_FALSE(popup->isOpen);
    // The count is still 1 after the second question because OnNo does not log this line.
    EXPECT_EQ(log.Count("Quitting Game"), 1);
}

TEST_F(PopupWindowsTest, DecisionPopupKeepsTheAnswersOfTheLatestQuestion) {
    DecisionPopup* popup = MakePopup<DecisionPopup>("Decision");
    std::vector<std::string> answers;
    popup->Show(
        "first?", [&answers] { answers.push_back("first"); }, nullptr);
    popup->Show(
        "second?", [&answers] { answers.push_back("second"); }, nullptr);
    // The texts queue up but the answers do not: the second Show has already replaced the answers
    // while "first?" is still on screen, so a yes now runs the second action.
    EXPECT_EQ(Shown(*popup), "first?");
    popup->OnYes();
    EXPECT_EQ(answers, std::vector<std::string>{"second"});
    EXPECT_EQ(Shown(*popup), "second?");
    EXPECT_TRUE(popup->isOpen);
}

TEST_F(PopupWindowsTest, BannerGivenTwiceStaysUpForTheFullTimeAfterTheSecondCall) {
    FullscreenTextMessage* banner = MakeBanner();
    EXPECT_EQ(FullscreenTextMessage::InScene(scene), banner);
    banner->ShowText("NEXT", 2);
    Run(1.5f);
    // The second call comes at about 1.5 s and moves the end from 2 to 3.5 s. The banner must
    // therefore be open at about 3.4 s and closed at about 3.55 s, and after another half second
    // of fading its object is off.
    banner->ShowText("OPPONENT PASSED", 2);
    EXPECT_EQ(banner->myText->text, "OPPONENT PASSED");
    Run(1.9f);
    EXPECT_TRUE(banner->isOpen);
    Run(0.15f);
    EXPECT_FALSE(banner->isOpen);
    Run(0.5f);
    EXPECT_FALSE(banner->gameObject().activeSelf());

    // The object is inactive here, so ShowText itself has to switch it on again, before any frame
    // runs.
    banner->ShowText("GIN", 2);
    EXPECT_TRUE(banner->gameObject().activeSelf());
    Run(0.5f);
    EXPECT_FLOAT_EQ(banner->cg->alpha, 1.0f);
}

TEST_F(PopupWindowsTest, BannerNeverTakesATouchMeantForTheCards) {
    GameObject* card = Child("Card", nullptr);
    card->transform().SetPosition({kCentre.x, kCentre.y, 0});
    card->AddComponent<Image>();
    auto* counter = card->AddComponent<PressCounter>();
    FullscreenTextMessage* banner = MakeBanner();  // created later, so drawn above the card

    banner->ShowText("NEXT", 2);
    // Even an explicit request to switch the group on must not make the banner take touches.
    banner->SwitchCanvasGroup(true);
    Run(0.5f);
    EXPECT_FALSE(banner->cg->blocksRaycasts);
    EXPECT_FALSE(banner->cg->interactable);
    scene.events().Tap(kCentre);
    scene.Step(kFrame);
    // Exactly one press shows that the tap went through the banner above and reached the card
    // once.
    EXPECT_EQ(counter->presses, 1);
}

}  // namespace
