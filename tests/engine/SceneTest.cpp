/*
 * Checks scenes, objects and components over their life: the order of callbacks, deferred
 * destruction, parenting, copying, messages, searches and the per-scene register. The lifecycle
 * tests attach components that write to a journal or flag owned by the test, then compare what was
 * written with the exact sequence expected. That journal or flag has to be declared before the
 * scene, because the ending scene still calls its components, and they write through plain
 * pointers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CloneMap.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

// Writes every lifecycle call into a shared journal.
class Recorder : public Cloneable<Recorder> {
public:
    // Without a journal the recorder stays silent, which the search, message and register tests
    // use to have a plain component to look for.
    explicit Recorder(std::vector<std::string>* journal = nullptr) : journal_(journal) {}
    // Not owned. A copied component takes over the pointer, so the copy writes into the same
    // journal as its original.
    std::vector<std::string>* journal_;
    GameObject* buddy = nullptr;  // a reference that a copy must repoint

    // Runs on the copied component. For an object inside the copied tree the map gives its copy;
    // for one outside it has to give back the same pointer, as the copy test checks with
    // `outside`.
    void RemapReferences(const CloneMap& map) override { buddy = map.Get(buddy); }

protected:
    // Reads the object's name at each call, OnDestroy included, so the object must still be alive
    // when its components are told of their end.
    void Note(const std::string& step) {
        if (journal_) journal_->push_back(gameObject().name() + ":" + step);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// World values pass through float rotations and scales, so they are compared within a thousandth
// rather than exactly.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
    EXPECT_NEAR(a.z, b.z, 1e-3);
}

}  // namespace

TEST(SceneLifecycle, CreationEnableStartAndUpdateRunInOrder) {
    std::vector<std::string> journal;  // outlives the scene, which reports its own end
    Scene scene;
    GameObject* a = scene.CreateGameObject("a");
    a->AddComponent<Recorder>(&journal);
    // On an active object AddComponent runs Awake and OnEnable before it returns. Start waits for
    // the first Step, comes just before the first Update and is not repeated in the second Step.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    scene.Step(0.1f);
    scene.Step(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update",
                                                 "a:Update"}));
}

TEST(SceneLifecycle, InactiveObjectAwakesWhenFirstSwitchedOnAndOnlyOnce) {
    std::vector<std::string> journal;  // outlives the scene, which reports its own end
    Scene scene;
    GameObject* parent = scene.CreateGameObject("p");
    parent->SetActive(false);
    // The child's own flag is on, but it is created below a parent that is off, so it counts as
    // inactive and its component gets no call, not even in a Step.
    GameObject* child = scene.CreateGameObject("c", &parent->transform());
    child->AddComponent<Recorder>(&journal);
    scene.Step(0.1f);
    EXPECT_TRUE(journal.empty());

    // Each switch acts at once, without a Step. On, off, on gives a single Awake, then OnEnable,
    // OnDisable, OnEnable; Start is missing because no frame follows.
    parent->SetActive(true);
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:Awake", "c:OnEnable", "c:OnDisable",
                                                 "c:OnEnable"}));
}

TEST(SceneLifecycle, DestructionIsDeferredToTheEndOfTheFrameAndReachesChildren) {
    std::vector<std::string> journal;  // outlives the scene, which reports its own end
    Scene scene;
    GameObject* parent = scene.CreateGameObject("p");
    GameObject* child = scene.CreateGameObject("c", &parent->transform());
    child->AddComponent<Recorder>(&journal);
    scene.Destroy(parent);
    // Destroy only marks the parent; both objects are still counted until the frame ends.
    EXPECT_EQ(scene.objectCount(), 2u);
    // Drops the Awake and OnEnable written by AddComponent, so that the journal holds the last
    // frame alone.
    journal.clear();
    // The child of the marked parent still gets its Start and Update in this frame; OnDisable and
    // OnDestroy follow when the frame ends.
    scene.Step(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:Start", "c:Update", "c:OnDisable",
                                                 "c:OnDestroy"}));
    EXPECT_EQ(scene.objectCount(), 0u);
    EXPECT_TRUE(scene.roots().empty());
}

// Counts itself freed; the parent's teardown below asks whether its child still is in memory.
class FreedFlag : public Cloneable<FreedFlag> {
public:
    explicit FreedFlag(bool* freed) : freed_(freed) {}
    // The flag is set in the destructor and not in OnDestroy, so it marks the moment the memory
    // goes rather than the moment the component is told.
    ~FreedFlag() override { *freed_ = true; }

private:
    bool* freed_;
};

// Holds a plain pointer to a component of its child, as an input field holds its text.
class ReadsChildOnTeardown : public Cloneable<ReadsChildOnTeardown> {
public:
    ReadsChildOnTeardown(const bool* childFreed, bool* childFreedWhenTold)
        : childFreed_(childFreed), childFreedWhenTold_(childFreedWhenTold) {}

protected:
    // Samples the flag, not the child, so the question can be asked without touching memory that
    // may be gone.
    void OnDisable() override { *childFreedWhenTold_ = *childFreed_; }

private:
    const bool* childFreed_;
    bool* childFreedWhenTold_;
};

// Takes the same pair of objects through both ways to end: Destroy followed by a Step, and the
// scene going out of scope. In both, the callbacks for the whole tree have to come before the
// first object is freed.
TEST(SceneLifecycle, NoObjectIsFreedBeforeEverythingDestroyedWithItHasBeenTold) {
    for (const bool byDestroy : {true, false}) {
        SCOPED_TRACE(byDestroy ? "an object destroyed" : "the scene ending");
        bool childFreed = false;
        // Starts as true so that the last check also fails if the parent's OnDisable is not called
        // at all.
        bool childFreedWhenTold = true;
        {
            // The scene lives in this inner block so that it is gone before the flags are checked;
            // in the second round its end is what destroys the objects.
            Scene scene;
            GameObject* parent = scene.CreateGameObject("field");
            GameObject* child = scene.CreateGameObject("text", &parent->transform());
            child->AddComponent<FreedFlag>(&childFreed);
            parent->AddComponent<ReadsChildOnTeardown>(&childFreed, &childFreedWhenTold);
            if (byDestroy) {
                scene.Destroy(parent);
                scene.Step(0.1f);
                EXPECT_TRUE(childFreed);
                EXPECT_EQ(scene.objectCount(), 0u);
            }
        }
        EXPECT_TRUE(childFreed);
        EXPECT_FALSE(childFreedWhenTold) << "the parent was told after its child was freed";
    }
}

TEST(SceneHierarchy, ReparentingKeepsTheWorldPositionRotationAndScale) {
    Scene scene;
    GameObject* a = scene.CreateGameObject("a");
    a->transform().SetLocalPosition({100, 200, 5});
    a->transform().SetLocalEulerAngles({0, 0, 30});
    a->transform().SetLocalScale({2, 2, 1});
    GameObject* b = scene.CreateGameObject("b");
    b->transform().SetLocalPosition({-50, 40, 0});
    b->transform().SetLocalEulerAngles({0, 0, 45});
    // Both parents scale x and y by the same factor. With unequal factors a turned child would be
    // sheared, and position, rotation and scale could not express its old shape under the new
    // parent.
    b->transform().SetLocalScale({0.5f, 0.5f, 1});
    GameObject* card = scene.CreateGameObject("card", &a->transform());
    card->transform().SetLocalPosition({10, 20, -3});
    card->transform().SetLocalEulerAngles({0, 0, 10});

    const Vector3 worldBefore = card->transform().position();
    const Vector3 eulerBefore = card->transform().eulerAngles();
    const Vector3 scaleBefore = card->transform().lossyScale();
    // By default the local values are worked out anew so that the world values stay. Going from a
    // scale of 2 to one of 0.5, the card's local scale has to become 2 / 0.5 = 4 in x and y.
    card->transform().SetParent(&b->transform());

    EXPECT_EQ(card->transform().parent(), &b->transform());
    ExpectNear(card->transform().position(), worldBefore);
    ExpectNear(card->transform().eulerAngles(), eulerBefore);
    ExpectNear(card->transform().lossyScale(), scaleBefore);
    // The 30 degrees of a and the card's own 10 add up to 40 in the world; under b, turned by 45,
    // the same direction is a local turn of -5.
    ExpectNear(eulerBefore, {0, 0, 40});

    // Without keeping the world position the local values stay.
    card->transform().SetParent(&a->transform(), false);
    // The local position is still the one computed for b, namely the old world point as seen from
    // b. Below a it stands for a different world point.
    ExpectNear(card->transform().localPosition(),
               b->transform().InverseTransformPoint(worldBefore));
}

TEST(SceneHierarchy, SiblingOrderAndPathsAndSearches) {
    Scene scene;
    GameObject* root = scene.CreateGameObject("Root");
    GameObject* x = scene.CreateGameObject("X", &root->transform());
    GameObject* y = scene.CreateGameObject("Y", &root->transform());
    GameObject* z = scene.CreateGameObject("Z", &y->transform());
    z->SetTag("CardHolder");
    z->AddComponent<Recorder>();

    // Y goes to place 0 and pushes X to 1; SetAsFirstSibling then brings X back to the front.
    y->transform().SetSiblingIndex(0);
    EXPECT_EQ(root->transform().GetChild(0), &y->transform());
    EXPECT_EQ(x->transform().GetSiblingIndex(), 1);
    x->transform().SetAsFirstSibling();
    EXPECT_EQ(root->transform().GetChild(0), &x->transform());

    // A path starts below the transform it is asked of, so "Root" is not part of it; a step that
    // is not found gives null.
    EXPECT_EQ(root->transform().Find("Y/Z"), &z->transform());
    EXPECT_EQ(root->transform().Find("Y/Q"), nullptr);
    EXPECT_EQ(scene.Find("Z"), z);
    EXPECT_EQ(scene.FindWithTag("CardHolder"), z);
    EXPECT_EQ(scene.FindObjectOfType<Recorder>(), z->GetComponent<Recorder>());

    // Z's own flag stays on, yet it drops out of both searches because its parent is off. Passing
    // true to FindObjectOfType takes in inactive objects too.
    y->SetActive(false);
    EXPECT_EQ(scene.Find("Z"), nullptr);
    EXPECT_EQ(scene.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(scene.FindObjectOfType<Recorder>(true), nullptr);

    // A parent cannot move under its own child.
    root->transform().SetParent(&z->transform());
    // Z lies below Root by way of Y, so the move would close a loop; it is refused and Root stays
    // at the top.
    EXPECT_EQ(root->transform().parent(), nullptr);
}

TEST(SceneCopy, InstantiateCopiesTheTreeRepointsInnerReferencesAndAwakesTheCopy) {
    std::vector<std::string> journal;  // outlives the scene, which reports its own end
    Scene scene;
    GameObject* original = scene.CreateGameObject("07_clubs_Eight");
    original->SetTag("Card");
    original->transform().SetLocalPosition({5, 6, 7});
    GameObject* inner = scene.CreateGameObject("Marker", &original->transform());
    GameObject* outside = scene.CreateGameObject("Outside");
    auto* rec = original->AddComponent<Recorder>(&journal);
    // One buddy points inside the copied tree and the other outside it: the first must be
    // repointed in the copy, the second must stay as it is.
    rec->buddy = inner;
    auto* rec2 = inner->AddComponent<Recorder>(&journal);
    rec2->buddy = outside;
    // Drops the originals' own Awake and OnEnable, leaving the calls that Instantiate causes.
    journal.clear();

    GameObject* copy = scene.Instantiate(*original, &outside->transform());

    EXPECT_EQ(copy->name(), "07_clubs_Eight");
    EXPECT_EQ(copy->tag(), "Card");
    EXPECT_EQ(copy->transform().parent(), &outside->transform());
    ExpectNear(copy->transform().localPosition(), {5, 6, 7});
    ASSERT_EQ(copy->transform().childCount(), 1);
    GameObject* copiedInner = &copy->transform().GetChild(0)->gameObject();
    EXPECT_EQ(copy->GetComponent<Recorder>()->buddy, copiedInner);
    EXPECT_EQ(copiedInner->GetComponent<Recorder>()->buddy, outside);
    // The copies are awake before Instantiate returns, without a Step. The parent gets both its
    // calls before the child gets its first.
    EXPECT_EQ(journal, (std::vector<std::string>{"07_clubs_Eight:Awake", "07_clubs_Eight:OnEnable",
                                                 "Marker:Awake", "Marker:OnEnable"}));
}

TEST(SceneMessages, BroadcastReachesEveryReceiverBelowAndIgnoresOthers) {
    Scene scene;
    GameObject* holder = scene.CreateGameObject("CardHolder");
    int stops = 0;
    for (int i = 0; i < 3; ++i) {
        GameObject* card = scene.CreateGameObject("card", &holder->transform());
        auto* rec = card->AddComponent<Recorder>();
        // The middle card registers nothing, so the broadcast passes it by and two of the three
        // count.
        if (i != 1) rec->RegisterMessage("ForceStopDrag", [&stops] { ++stops; });
    }
    holder->BroadcastMessage("ForceStopDrag");
    EXPECT_EQ(stops, 2);
    // SendMessage asks the holder alone, not its children; with no receiver there it returns
    // false.
    EXPECT_FALSE(holder->SendMessage("ForceStopDrag"));
}

TEST(SceneHierarchy, ActiveFlagsAndComponentLookupsFollowEveryChange) {
    Scene scene;
    GameObject* off = scene.CreateGameObject("off");
    off->SetActive(false);
    GameObject* on = scene.CreateGameObject("on");
    GameObject* child = scene.CreateGameObject("child", &on->transform());
    GameObject* grandchild = scene.CreateGameObject("grandchild", &child->transform());
    EXPECT_TRUE(grandchild->activeInHierarchy());

    // The grandchild itself is not touched, so its active state has to follow a change made to its
    // parent's parent.
    child->transform().SetParent(&off->transform());
    EXPECT_FALSE(grandchild->activeInHierarchy());
    off->SetActive(true);
    EXPECT_TRUE(grandchild->activeInHierarchy());
    // The copy is taken while child is on and has flags of its own, so switching the original off
    // afterwards leaves the copied tree active.
    GameObject* copy = scene.Instantiate(*child, &on->transform());
    child->SetActive(false);
    EXPECT_FALSE(grandchild->activeInHierarchy());
    EXPECT_TRUE(copy->transform().GetChild(0)->gameObject().activeInHierarchy());

    // A remembered "none" gives way to a component added later, and a destroyed one goes.
    EXPECT_EQ(on->GetComponent<Recorder>(), nullptr);
    auto* rec = on->AddComponent<Recorder>();
    EXPECT_EQ(on->GetComponent<Recorder>(), rec);
    scene.Destroy(rec);
    // FlushDestroyed carries out the pending destruction directly, without running a frame; this
    // time a single component goes and its object stays.
    scene.FlushDestroyed();
    EXPECT_EQ(on->GetComponent<Recorder>(), nullptr);
}

TEST(SceneHierarchy, RememberedTagSearchesAndSiblingPlacesFollowEveryChange) {
    Scene scene;
    GameObject* table = scene.CreateGameObject("table");
    GameObject* first = scene.CreateGameObject("first", &table->transform());
    GameObject* second = scene.CreateGameObject("second", &table->transform());
    second->SetTag("Holder");
    // Both searches are made before the changes that follow, so an answer remembered too long
    // would show up, including the "none" for "Missing", which is asked again at the end.
    EXPECT_EQ(scene.FindWithTag("Holder"), second);
    EXPECT_EQ(scene.FindWithTag("Missing"), nullptr);

    first->SetTag("Holder");  // earlier in the hierarchy
    EXPECT_EQ(scene.FindWithTag("Holder"), first);
    // Of several objects with the tag, the first active one in hierarchy order is found, so
    // switching `first` off hands the answer to `second`, and moving it last does the same while
    // it is on.
    first->SetActive(false);
    EXPECT_EQ(scene.FindWithTag("Holder"), second);
    first->SetActive(true);
    first->transform().SetAsLastSibling();
    EXPECT_EQ(scene.FindWithTag("Holder"), second);
    EXPECT_EQ(second->transform().GetSiblingIndex(), 0);
    EXPECT_EQ(first->transform().GetSiblingIndex(), 1);

    GameObject* off = scene.CreateGameObject("off");
    off->SetActive(false);
    // Below an inactive parent `second` no longer counts, and its leaving the table moves `first`
    // from place 1 to 0.
    second->transform().SetParent(&off->transform());
    EXPECT_EQ(scene.FindWithTag("Holder"), first);
    EXPECT_EQ(first->transform().GetSiblingIndex(), 0);
    // Root objects have an order too: with `off` in front, what lies below it comes before the
    // table's children, so `second` wins once `off` is switched on.
    off->transform().SetAsFirstSibling();
    off->SetActive(true);
    EXPECT_EQ(scene.FindWithTag("Holder"), second);
    EXPECT_EQ(table->transform().GetSiblingIndex(), 1);

    // Destroying `off` takes `second` with it, which leaves `first` as the holder and moves the
    // table back to place 0 among the roots.
    scene.Destroy(off);
    scene.FlushDestroyed();
    EXPECT_EQ(scene.FindWithTag("Holder"), first);
    EXPECT_EQ(table->transform().GetSiblingIndex(), 0);
    GameObject* missing = scene.CreateGameObject("late");
    missing->SetTag("Missing");
    EXPECT_EQ(scene.FindWithTag("Missing"), missing);
    EXPECT_EQ(scene.objectCount(), 3u);  // table, first, late
}

TEST(SceneRegister, EachSceneFindsOnlyItsOwnAndOnlyTheHolderLeavesIt) {
    Scene first;
    Scene second;
    auto* a = first.CreateGameObject("A")->AddComponent<Recorder>();
    auto* b = second.CreateGameObject("B")->AddComponent<Recorder>();
    // Being in the scene is not enough: the recorder is found here only after Register.
    EXPECT_EQ(first.Registered<Recorder>(), nullptr);
    first.Register(*a);
    EXPECT_EQ(first.Registered<Recorder>(), a);
    EXPECT_EQ(second.Registered<Recorder>(), nullptr);
    EXPECT_EQ(first.Registered<Transform>(), nullptr);  // one entry per type

    second.Register(*b);
    auto* newer = second.CreateGameObject("Newer")->AddComponent<Recorder>();
    // The newest registration of a type takes the place of the one before, so from here on b is
    // not the holder.
    second.Register(*newer);
    second.Unregister(*b);  // no longer the holder: the newer one stays
    EXPECT_EQ(second.Registered<Recorder>(), newer);
    second.Unregister(*newer);
    EXPECT_EQ(second.Registered<Recorder>(), nullptr);
    EXPECT_EQ(first.Registered<Recorder>(), a);
}
