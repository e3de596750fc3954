/*
 * Drives a scene's touch and back-key input as a game would and checks which objects are called,
 * in what order and with what data. The tests build boxes, queue touches on the scene's event
 * system, run a frame with Scene::Step and compare the journal shared by the recorders on those
 * boxes. Queued touches are handled in the frame, so a check of the journal has to step first, and
 * Take empties it for the next check. Where just the topmost object matters, the tests ask the
 * raycast directly and need neither a frame nor a recorder.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// Notes every touch event as "object:Event" and keeps the data of the last one. `react` lets a
// test act in the middle of a gesture, as a game component would.
class Recorder : public Cloneable<Recorder>,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler {
public:
    // The journal is borrowed, not owned. Recorders on different objects write to the same one,
    // which is what makes the order of calls between objects visible.
    explicit Recorder(Journal* journal) : journal_(journal) {}

    // May stay empty; Note then records the event and does nothing more.
    std::function<void(const std::string& event, const PointerEventData&)> react;
    PointerEventData last;

    void OnPointerDown(const PointerEventData& e) override { Note("Down", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("Up", e); }
    void OnPointerClick(const PointerEventData& e) override { Note("Click", e); }
    void OnBeginDrag(const PointerEventData& e) override { Note("BeginDrag", e); }
    void OnDrag(const PointerEventData& e) override { Note("Drag", e); }
    void OnEndDrag(const PointerEventData& e) override { Note("EndDrag", e); }
    void OnDrop(const PointerEventData& e) override { Note("Drop", e); }

private:
    // The line is written and the data copied before `react` runs, so whatever a reaction sets off
    // is noted after the event that caused it, and `last` already holds that event.
    void Note(const std::string& event, const PointerEventData& e) {
        journal_->push_back(gameObject().name() + ":" + event);
        last = e;
        if (react) react(event, e);
    }
    Journal* journal_;
};

// A card-like drag: follows the finger and lets touches through while it is carried.
void FollowFingerPassingTouchesThrough(Recorder* card, CanvasGroup* group) {
    // The group has to open at BeginDrag, because the touch test for the drop runs at the release
    // and would otherwise find the carried card itself. EndDrag comes after Drop, so closing the
    // group there cannot disturb the drop.
    card->react = [card, group](const std::string& event, const PointerEventData& e) {
        if (event == "BeginDrag") group->blocksRaycasts = false;
        if (event == "Drag") card->transform().SetPosition({e.worldPosition.x, e.worldPosition.y});
        if (event == "EndDrag") group->blocksRaycasts = true;
    };
}

// Members are destroyed in reverse order of declaration: the scene and its recorders go first,
// while the journal they point to still exists. Swapping the two would leave recorders with a
// dangling pointer during teardown.
class EventSystemTest : public ::testing::Test {
protected:
    Journal journal;  // outlives the scene
    Scene scene;

    // An object that takes touches on a rectangle centred on `center` (world units).
    GameObject* Box(const std::string& name, Vector2 center, Transform* parent = nullptr,
                    Vector2 size = {100, 100}) {
        // The rectangle gives the area and the Image makes it a touch target; a box needs both to
        // be hit. The position is set in world units after parenting, so a child box lies on
        // `center` wherever its parent is.
        GameObject* object = scene.CreateGameObject(name, parent);
        object->AddComponent<RectTransform>(size);
        object->AddComponent<Image>();
        object->transform().SetPosition({center.x, center.y, 0});
        return object;
    }
    Recorder* Listen(GameObject* object) { return object->AddComponent<Recorder>(&journal); }
    EventSystem& events() { return scene.events(); }
    void Frame() { scene.Step(1.0f / 60); }
    void TapAt(Vector2 p) {
        events().Tap(p);
        Frame();
    }
    // Leaves the journal empty, so the next check sees just the events that came after this one.
    Journal Take() { return std::exchange(journal, {}); }
    // Answers at once from the current state of the scene, without queueing a touch or running a
    // frame.
    std::string HitAt(Vector2 p) {
        GameObject* hit = events().RaycastScreen(p);
        return hit ? hit->name() : "nothing";
    }
};

// With the default size of 100, a box centred here covers 450 to 550 on both axes. The scenes
// without a camera use the same numbers for screen and world points.
const Vector2 kPoint{500, 500};

TEST_F(EventSystemTest, PressUnderGroupWithTouchFlagOffReachesWhatLiesBeneath) {
    Listen(Box("back", kPoint));
    GameObject* front = Box("front", kPoint);  // a later root: drawn over "back"
    Listen(front);
    // The child has no group of its own, so it shows that the parent's flag reaches down the tree:
    // with the flag off, front and frontChild both let the tap through to "back".
    Listen(Box("frontChild", kPoint, &front->transform()));
    auto* group = front->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;

    TapAt(kPoint);
    EXPECT_EQ(Take(), (Journal{"back:Down", "back:Up", "back:Click"}));

    group->blocksRaycasts = true;
    TapAt(kPoint);
    EXPECT_EQ(Take(), (Journal{"frontChild:Down", "frontChild:Up", "frontChild:Click"}));

    // A disabled group has no say.
    group->blocksRaycasts = false;
    // The flag is still false here; switching the component off is what makes the child take
    // touches again.
    group->SetEnabled(false);
    TapAt(kPoint);
    EXPECT_EQ(Take(), (Journal{"frontChild:Down", "frontChild:Up", "frontChild:Click"}));
}

TEST_F(EventSystemTest, GroupThatIgnoresParentGroupsTakesTouchesUnderATransparentGroup) {
    Listen(Box("back", kPoint));
    GameObject* screen = Box("screen", kPoint);
    screen->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    GameObject* shielded = Box("shielded", kPoint, &screen->transform());
    // This group keeps its own blocksRaycasts and cuts off the false flag coming from "screen", so
    // "shielded" and what lies under it can be hit again.
    shielded->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    Listen(shielded);
    GameObject* inner = Box("inner", kPoint, &shielded->transform());

    EXPECT_EQ(HitAt(kPoint), "inner");
    // A flag on the inner group affects that object alone here: the touch falls through to its
    // parent, which still blocks.
    inner->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(HitAt(kPoint), "shielded");
    // Now the false flag of "screen" reaches "shielded" and "inner" alike, and the whole subtree
    // lets the point through to the earlier root.
    shielded->GetComponent<CanvasGroup>()->ignoreParentGroups = false;
    EXPECT_EQ(HitAt(kPoint), "back");
}

// The objects are taken out of play one after another from the top, by three different means: an
// inactive object, a graphic that is no raycast target and a disabled graphic. After each step the
// next one in reverse drawing order must be hit.
TEST_F(EventSystemTest, TopmostIsTheLastInDrawingOrder) {
    GameObject* table = Box("table", kPoint, nullptr, {1000, 1000});
    GameObject* hand = Box("hand", kPoint, &table->transform());
    GameObject* card = Box("card", kPoint, &hand->transform());
    GameObject* pile = Box("pile", kPoint, &table->transform());
    GameObject* holder = scene.CreateGameObject("holder", &table->transform());
    GameObject* flying = Box("flying", kPoint, &holder->transform());
    // Depth does not decide: the card holder's card is drawn last although it lies farther away.
    flying->transform().SetLocalPosition({0, 0, 50});

    EXPECT_EQ(HitAt(kPoint), "flying");  // the card holder is the table's last child
    flying->SetActive(false);
    EXPECT_EQ(HitAt(kPoint), "pile");  // a later sibling covers an earlier one's whole subtree
    pile->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(HitAt(kPoint), "card");  // a child covers its parent
    card->GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(HitAt(kPoint), "hand");
    Box("popup", kPoint);
    EXPECT_EQ(HitAt(kPoint), "popup");  // a later root covers everything before it
    EXPECT_EQ(HitAt({5000, 5000}), "nothing");
}

// One row of the table below. `name` becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct DrawnLastCase {
    std::string name;
    bool holderDrawnLast;
    bool tableLetsTouchesThrough;
    std::string hit;
};

class DrawnLastTouchTest : public EventSystemTest,
                           public ::testing::WithParamInterface<DrawnLastCase> {};

// The holder is the table's first child and a later root lies over it in the hierarchy: only
// the mark puts its card on top, for touches as for drawing, and the touch groups above the
// holder still have their say.
TEST_P(DrawnLastTouchTest, MarkedSubtreeIsTouchedOverEverythingElse) {
    const DrawnLastCase& c = GetParam();
    GameObject* table = Box("table", kPoint, nullptr, {1000, 1000});
    GameObject* holder = scene.CreateGameObject("holder", &table->transform());
    Box("flying", kPoint, &holder->transform());
    Box("pile", kPoint, &table->transform());
    holder->SetDrawnLast(c.holderDrawnLast);
    // The group sits above the holder. In the third case its false flag covers table, pile and
    // flying together, so even the marked card lets the touch through and the later root "popup"
    // gets it.
    table->AddComponent<CanvasGroup>()->blocksRaycasts = !c.tableLetsTouchesThrough;
    Box("popup", kPoint);

    EXPECT_EQ(HitAt(kPoint), c.hit);
}

INSTANTIATE_TEST_SUITE_P(
    EventSystem, DrawnLastTouchTest,
    ::testing::Values(DrawnLastCase{"DrawnLastLiesOverALaterRoot", true, false, "flying"},
                      DrawnLastCase{"UnmarkedFollowsTheHierarchy", false, false, "popup"},
                      DrawnLastCase{"GroupAboveTheHolderLetsTouchesThrough", true, true, "popup"}),
    [](const ::testing::TestParamInfo<DrawnLastCase>& info) { return info.param.name; });

// Both marks matter: "dragged" is the earlier sibling, so without its own mark "flying" would
// cover it, and without the holder's mark "popup" would cover them both. Switching the holder off
// takes its whole subtree out, marked or not.
TEST_F(EventSystemTest, DrawnLastInsideDrawnLastIsTopmostOfAll) {
    GameObject* holder = scene.CreateGameObject("holder");
    holder->SetDrawnLast(true);
    GameObject* dragged = Box("dragged", kPoint, &holder->transform());
    dragged->SetDrawnLast(true);
    Box("flying", kPoint, &holder->transform());
    Box("popup", kPoint);

    EXPECT_EQ(HitAt(kPoint), "dragged");
    dragged->SetDrawnLast(false);
    EXPECT_EQ(HitAt(kPoint), "flying");
    holder->SetActive(false);
    EXPECT_EQ(HitAt(kPoint), "popup");
}

TEST_F(EventSystemTest, EventsBubbleToTheFirstAncestorThatHandlesThem) {
    GameObject* parent = Box("parent", kPoint);
    Recorder* parentRecorder = Listen(parent);
    GameObject* mid = Box("mid", kPoint, &parent->transform());
    Recorder* midRecorder = Listen(mid);
    // A disabled handler is passed over in the search upwards. The leaf has no recorder, so its
    // touch goes past "mid" and ends at "parent".
    midRecorder->SetEnabled(false);
    GameObject* leaf = Box("leaf", kPoint, &mid->transform());

    TapAt(kPoint);
    EXPECT_EQ(Take(), (Journal{"parent:Down", "parent:Up", "parent:Click"}));
    // The two fields differ after bubbling: rawPointerPress is the object that was hit,
    // pointerPress the one whose handler took the press.
    EXPECT_EQ(parentRecorder->last.rawPointerPress, leaf);
    EXPECT_EQ(parentRecorder->last.pointerPress, parent);

    midRecorder->SetEnabled(true);
    TapAt(kPoint);
    EXPECT_EQ(Take(), (Journal{"mid:Down", "mid:Up", "mid:Click"}));
}

TEST_F(EventSystemTest, TouchesWaitForTheNextFrameAndKeepTheirOrder) {
    Listen(Box("a", {200, 200}));
    Listen(Box("b", {800, 200}));
    // Two complete taps are queued before a single frame. All of the first must be handled before
    // the second begins, and the empty frame afterwards shows that nothing is handled twice.
    events().Tap({200, 200});
    events().Tap({800, 200});
    EXPECT_TRUE(journal.empty());
    Frame();
    EXPECT_EQ(Take(), (Journal{"a:Down", "a:Up", "a:Click", "b:Down", "b:Up", "b:Click"}));
    Frame();
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventSystemTest, ShortMoveIsATapLongMoveADragThatDropsUnderTheFinger) {
    struct Case {
        float move;
        Vector2 release;
        Journal expected;
    };
    // A move of 5 stays a tap, one of 30 starts a drag. The second Drag in the longer journals
    // belongs to the release, which lies away from the last move: the card is carried from 530 to
    // the release point before Up and the drop are sent.
    const Case cases[] = {
        {5, {505, 500}, {"card:Down", "card:Up", "card:Click"}},
        {30,
         {800, 500},
         {"card:Down", "card:BeginDrag", "card:Drag", "card:Drag", "card:Up", "zone:Drop",
          "card:EndDrag"}},
        // Back over where it started: still a drag, so no tap; nothing there takes the drop.
        {30,
         {500, 500},
         {"card:Down", "card:BeginDrag", "card:Drag", "card:Drag", "card:Up", "card:EndDrag"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        Scene fresh;  // each case on its own table
        Journal lines;
        auto box = [&](const std::string& name, Vector2 at, Vector2 size) {
            GameObject* object = fresh.CreateGameObject(name);
            object->AddComponent<RectTransform>(size);
            object->AddComponent<Image>();
            object->transform().SetPosition({at.x, at.y});
            return object;
        };
        GameObject* zone = box("zone", {800, 500}, {200, 200});
        zone->AddComponent<Recorder>(&lines);
        GameObject* card = box("card", kPoint, {100, 100});
        auto* cardRecorder = card->AddComponent<Recorder>(&lines);
        FollowFingerPassingTouchesThrough(cardRecorder, card->AddComponent<CanvasGroup>());

        // Down, move and up are queued together and handled in one step, so a whole drag has to
        // work within a single frame.
        fresh.events().PointerDown(kPoint);
        fresh.events().PointerMove({kPoint.x + c.move, kPoint.y});
        fresh.events().PointerUp(c.release);
        fresh.Step(1.0f / 60);
        EXPECT_EQ(lines, c.expected);
        // The size check guards the index: the tap has 3 lines. The drop case has "zone:Drop" at
        // index 5, while the drag back to the start has "card:EndDrag" there and so counts as not
        // dropped.
        const bool dropped = c.expected.size() > 5 && c.expected[5] == "zone:Drop";
        // A zone that was never called still has its default data, whose pointerDrag is null.
        EXPECT_EQ(zone->GetComponent<Recorder>()->last.pointerDrag, dropped ? card : nullptr);
    }
}

TEST_F(EventSystemTest, DropGoesToWhatLiesUnderTheFingerThroughGroupsThatLetTouchesPass) {
    // The rule: the drop's touch test does not skip the dragged object, so a dragged object that
    // blocks touches catches its own drop; zones and what lies beneath are reached only once its
    // touch group lets touches through. A locked zone passes the drop on to what is under it.
    struct Case {
        bool cardLetsTouchesThrough;
        bool zoneLocked;
        std::string dropReceiver;
    };
    const Case cases[] = {{false, false, "card"}, {true, false, "zone"}, {true, true, "table"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dropReceiver);
        // Loops over a copy of the root list, so destroying objects cannot disturb the iteration.
        // The flush then clears them out before the next case builds its own table.
        for (Transform* root : std::vector<Transform*>(scene.roots()))
            scene.Destroy(&root->gameObject());
        scene.FlushDestroyed();
        // Wide enough to reach the release point: centred on x 500 with width 1900 it runs from
        // -450 to 1450, so it lies beneath the zone at 800.
        Listen(Box("table", kPoint, nullptr, {1900, 1000}));
        GameObject* zone = Box("zone", {800, 500}, nullptr, {200, 200});
        Listen(zone);
        zone->AddComponent<CanvasGroup>()->blocksRaycasts = !c.zoneLocked;
        GameObject* card = Box("card", kPoint);
        Recorder* cardRecorder = Listen(card);
        auto* cardGroup = card->AddComponent<CanvasGroup>();
        FollowFingerPassingTouchesThrough(cardRecorder, cardGroup);
        if (!c.cardLetsTouchesThrough) {
            // Replaces the reaction set just above with one that moves the card but leaves its
            // group blocking. The card has followed the finger to 800 and is a later root than the
            // zone, so it lies on top when the drop is tested.
            cardRecorder->react = [card](const std::string& event, const PointerEventData& e) {
                if (event == "Drag")
                    card->transform().SetPosition({e.worldPosition.x, e.worldPosition.y});
            };
        }

        events().PointerDown(kPoint);
        events().PointerMove({600, 500});
        events().PointerUp({800, 500});
        Frame();
        Journal drops;
        for (const std::string& line : Take())
            if (line.ends_with(":Drop")) drops.push_back(line);
        // Comparing the whole list also checks that exactly one object got the drop.
        EXPECT_EQ(drops, Journal{c.dropReceiver + ":Drop"});
    }
}

// Covers a press that is merely held as well as a running drag, each lost in three ways. Once the
// object is gone the gesture must stay dead until the release, with no Up, Click, EndDrag or Drop.
TEST_F(EventSystemTest, ObjectLostMidGestureGetsNoFurtherCalls) {
    enum class Loss { Deactivated, DeactivatedAndBack, Destroyed };
    struct Case {
        Loss loss;
        bool dragged;
    };
    const Case cases[] = {{Loss::Deactivated, true},         {Loss::DeactivatedAndBack, true},
                          {Loss::Destroyed, true},           {Loss::Deactivated, false},
                          {Loss::DeactivatedAndBack, false}, {Loss::Destroyed, false}};
    for (const Case& c : cases) {
        // Gives each case its own number: a destroyed object that was dragged is 2 * 2 + 1 = 5.
        SCOPED_TRACE(static_cast<int>(c.loss) * 2 + c.dragged);
        for (Transform* root : std::vector<Transform*>(scene.roots()))
            scene.Destroy(&root->gameObject());
        scene.FlushDestroyed();
        Listen(Box("zone", {800, 500}, nullptr, {200, 200}));
        GameObject* card = Box("card", kPoint);
        Listen(card);

        events().PointerDown(kPoint);
        if (c.dragged) events().PointerMove({600, 500});
        Frame();
        // Throws away the events from before the loss, so that the final check can expect an empty
        // journal.
        Take();
        if (c.loss == Loss::Destroyed) {
            scene.Destroy(card);
            Frame();
        } else {
            card->SetActive(false);
        }
        events().PointerMove({700, 500});
        Frame();
        // The object returns after a frame has handled a move without it but before the release.
        // Being active again must not revive the old gesture.
        if (c.loss == Loss::DeactivatedAndBack) card->SetActive(true);
        events().PointerUp({800, 500});
        Frame();
        EXPECT_EQ(Take(), Journal{});  // neither the lost card nor a drop on the zone
        EXPECT_EQ(events().pointer().pointerDrag, nullptr);
    }
}

TEST_F(EventSystemTest, RotatedAndFlippedRectanglesAreHitAsDrawn) {
    struct Case {
        Vector3 euler;
        Vector3 scale;
        Vector2 point;
        bool hit;
    };
    // The box reaches 50 from its centre. Turned by 45 degrees, its tips lie about 70.7 away along
    // the axes: 60 along x is inside, while 45 on both axes sums to 90 and is outside. Turned by
    // 60 degrees about y, the half width is 50 * 0.5 = 25, so 20 hits and 30 misses. Mirroring and
    // turning face down reverse the order of the corners, which must not matter.
    const Case cases[] = {
        {{0, 0, 45}, {1, 1, 1}, {545, 545}, false},  // the unrotated corner
        {{0, 0, 45}, {1, 1, 1}, {560, 500}, true},   // the diamond's tip
        {{0, 0, 0}, {-1, 1, 1}, {540, 500}, true},   // mirrored
        {{0, 0, 0}, {-1, 1, 1}, {560, 500}, false},
        {{0, 60, 0}, {1, 1, 1}, {520, 500}, true},  // half turned: half as wide
        {{0, 60, 0}, {1, 1, 1}, {530, 500}, false},
        {{0, 90, 0}, {1, 1, 1}, {500, 500}, false},  // turned to its edge
        {{180, 0, 0}, {1, 1, 1}, {500, 540}, true},  // face down about x
    };
    GameObject* box = Box("box", kPoint);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.euler.x << "," << c.euler.y << "," << c.euler.z << " scale " << c.scale.x
                     << " at " << c.point.x << "," << c.point.y);
        // Rotation and scale are both set anew each time, so nothing carries over from the case
        // before in the shared box.
        box->transform().SetLocalEulerAngles(c.euler);
        box->transform().SetLocalScale(c.scale);
        EXPECT_EQ(events().RaycastWorld(c.point), c.hit ? box : nullptr);
    }
}

TEST_F(EventSystemTest, ScreenPointsGoThroughTheMainCamera) {
    GameObject* eye = scene.CreateGameObject("camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
    eye->transform().SetPosition({1060, 540, -100});  // looking 100 units right of the canvas
    // The box covers x from 1050 to 1070. A tap at screen 960 would miss it if the screen point
    // were taken as a world point.
    Recorder* target = Listen(Box("target", {1060, 540}, nullptr, {20, 20}));

    TapAt({960, 540});
    EXPECT_EQ(Take(), (Journal{"target:Down", "target:Up", "target:Click"}));
    EXPECT_EQ(target->last.position, (Vector2{960, 540}));
    EXPECT_EQ(target->last.worldPosition, (Vector2{1060, 540}));
}

TEST_F(EventSystemTest, DragDataCarriesPressPointDeltaAndDraggedObject) {
    GameObject* card = Box("card", kPoint);
    Recorder* recorder = Listen(card);
    events().PointerDown(kPoint);
    events().PointerMove({520, 500});
    events().PointerMove({540, 510});
    Frame();
    EXPECT_EQ(Take(), (Journal{"card:Down", "card:BeginDrag", "card:Drag", "card:Drag"}));
    // The data of the second Drag. Its delta is counted from the previous move, 540 - 520 = 20 and
    // 510 - 500 = 10, not from the press point, which would give 40 and 10.
    const PointerEventData& e = recorder->last;
    EXPECT_EQ(e.pressPosition, kPoint);
    EXPECT_EQ(e.position, (Vector2{540, 510}));
    EXPECT_EQ(e.delta, (Vector2{20, 10}));
    EXPECT_EQ(e.pointerDrag, card);
    EXPECT_TRUE(e.dragging);
    EXPECT_FALSE(e.eligibleForClick);
}

// Counts back-key releases and whether the per-frame step saw the back key.
class BackListener : public Cloneable<BackListener>, public IBackKeyHandler {
public:
    int calls = 0;
    std::vector<bool> seenInUpdate;
    void OnBackKey() override { ++calls; }

protected:
    // Adds one entry per frame, so the vector shows in which frames the key was reported as
    // released.
    void Update() override { seenInUpdate.push_back(scene().events().backKeyReleasedThisFrame()); }
};

TEST_F(EventSystemTest, BackKeyReachesActiveHandlersInTheNextFrame) {
    auto* active = scene.CreateGameObject("active")->AddComponent<BackListener>();
    GameObject* off = scene.CreateGameObject("off");
    auto* inactive = off->AddComponent<BackListener>();
    off->SetActive(false);

    events().BackKey();
    EXPECT_EQ(active->calls, 0);
    // The second frame shows that one key press gives one call and that the released flag lasts a
    // single frame.
    Frame();
    Frame();
    EXPECT_EQ(active->calls, 1);
    EXPECT_EQ(inactive->calls, 0);
    EXPECT_EQ(active->seenInUpdate, (std::vector<bool>{true, false}));
}

}  // namespace
