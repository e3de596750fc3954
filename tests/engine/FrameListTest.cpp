// The frame's calls: hierarchy order through every change of the tree, resting components
// passed by, and a component woken during the frame called exactly as if it had never rested.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene.h"

using namespace engine;

namespace {

// Notes its Update, can go to rest, and can wake another component from its own Update.
class Stepper : public Cloneable<Stepper> {
public:
    explicit Stepper(std::vector<std::string>* journal = nullptr) : journal_(journal) {}
    std::vector<std::string>* journal_;
    Stepper* wakes = nullptr;
    bool resting = false;
    GameObject* switchesOn = nullptr;

    void Rest() {
        resting = true;
        SetUpdateWanted(false);
    }
    void Wake() {
        resting = false;
        SetUpdateWanted(true);
    }

protected:
    void Update() override {
        if (resting) return;  // a resting step does nothing, as the contract asks
        if (journal_) journal_->push_back(gameObject().name());
        if (switchesOn) switchesOn->SetActive(true);
        if (wakes) wakes->Wake();
    }
};

// A component without a frame step of its own.
class Still : public Cloneable<Still> {};

struct Frame {
    Scene scene;
    std::vector<std::string> journal;

    Stepper* Make(const std::string& name, GameObject* parent = nullptr) {
        GameObject* object = scene.CreateGameObject(name, parent ? &parent->transform() : nullptr);
        return object->AddComponent<Stepper>(&journal);
    }
    std::vector<std::string> Step() {
        journal.clear();
        scene.Step(0.1f);
        return journal;
    }
};

using Names = std::vector<std::string>;

}  // namespace

TEST(FrameList, CallsFollowTheHierarchyThroughReparentingAndReordering) {
    Frame f;
    Stepper* a = f.Make("a");
    Stepper* b = f.Make("b");
    Stepper* c = f.Make("c", &a->gameObject());
    Stepper* d = f.Make("d", &a->gameObject());
    EXPECT_EQ(f.Step(), (Names{"a", "c", "d", "b"}));

    d->transform().SetAsFirstSibling();
    EXPECT_EQ(f.Step(), (Names{"a", "d", "c", "b"}));
    b->transform().SetAsFirstSibling();
    EXPECT_EQ(f.Step(), (Names{"b", "a", "d", "c"}));
    c->transform().SetParent(&b->transform());
    EXPECT_EQ(f.Step(), (Names{"b", "c", "a", "d"}));
    // A second component on an object comes after the first, before the children.
    b->gameObject().AddComponent<Stepper>(&f.journal);
    EXPECT_EQ(f.Step(), (Names{"b", "b", "c", "a", "d"}));
    a->gameObject().SetActive(false);
    EXPECT_EQ(f.Step(), (Names{"b", "b", "c"}));
    a->gameObject().SetActive(true);
    f.scene.Destroy(&b->gameObject());
    EXPECT_EQ(f.Step(), (Names{"b", "b", "c", "a", "d"}));
    EXPECT_EQ(f.Step(), (Names{"a", "d"}));
}

TEST(FrameList, RestingAndStillComponentsAreNotLookedAt) {
    Frame f;
    std::vector<Stepper*> resting;
    for (int i = 0; i < 50; ++i) {
        GameObject* card = f.scene.CreateGameObject("card" + std::to_string(i));
        card->AddComponent<Still>();
        resting.push_back(card->AddComponent<Stepper>(&f.journal));
        resting.back()->Rest();
    }
    Stepper* timer = f.Make("timer");
    EXPECT_EQ(f.Step(), (Names{"timer"}));  // every Start ran; only the timer steps
    // Those without a step of their own found out in their first frame and are gone by the
    // next.
    EXPECT_EQ(f.Step(), (Names{"timer"}));
    EXPECT_EQ(f.scene.frameList().memberCount(), 1u);

    resting[7]->Wake();
    EXPECT_EQ(f.Step(), (Names{"card7", "timer"}));
    EXPECT_EQ(f.scene.frameList().memberCount(), 2u);
    resting[7]->Rest();
    timer->gameObject().SetActive(false);
    EXPECT_EQ(f.Step(), Names{});
    EXPECT_EQ(f.scene.frameList().memberCount(), 0u);
}

// Who wakes whom within one frame, and what the frame calls.
struct WakeCase {
    const char* name;
    bool wakerFirst;         // the waker comes before the sleeper in the hierarchy
    bool sleeperSwitchedOn;  // the sleeper's object is only switched on in that frame
    Names frame;             // the frame in which the wake happens
    Names next;              // the frame after it
};

class FrameListWake : public ::testing::TestWithParam<WakeCase> {};

TEST_P(FrameListWake, AWokenComponentRunsWhereItWouldHaveRunAllAlong) {
    const WakeCase& c = GetParam();
    Frame f;
    Stepper* first = f.Make(c.wakerFirst ? "waker" : "sleeper");
    Stepper* second = f.Make(c.wakerFirst ? "sleeper" : "waker");
    Stepper* waker = c.wakerFirst ? first : second;
    Stepper* sleeper = c.wakerFirst ? second : first;
    f.Step();
    sleeper->Rest();
    if (c.sleeperSwitchedOn) sleeper->gameObject().SetActive(false);
    EXPECT_EQ(f.Step(), (Names{"waker"}));

    waker->wakes = sleeper;
    if (c.sleeperSwitchedOn) waker->switchesOn = &sleeper->gameObject();
    EXPECT_EQ(f.Step(), c.frame);
    waker->wakes = nullptr;
    waker->switchesOn = nullptr;
    EXPECT_EQ(f.Step(), c.next);
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameListWake,
                         ::testing::Values(WakeCase{"ByAnEarlierComponentInTheSameFrame",
                                                    true,
                                                    false,
                                                    {"waker", "sleeper"},
                                                    {"waker", "sleeper"}},
                                           WakeCase{"ByALaterComponentFromTheNextFrame",
                                                    false,
                                                    false,
                                                    {"waker"},
                                                    {"sleeper", "waker"}},
                                           WakeCase{"SwitchedOnDuringTheFrameFromTheNextFrame",
                                                    true,
                                                    true,
                                                    {"waker"},
                                                    {"waker", "sleeper"}}),
                         [](const ::testing::TestParamInfo<WakeCase>& info) {
                             return std::string(info.param.name);
                         });
