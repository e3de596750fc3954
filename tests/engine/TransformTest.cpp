// World rotations are remembered between reads: every change above a transform must reach it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/RectTransform.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

// Expects unit quaternions, for which the size of the dot product is the cosine of half the angle
// between the two rotations. The tolerance of 1e-5 therefore lets through a difference of about
// half a degree.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation.
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-5f);
}

}  // namespace

TEST(TransformWorldRotation, FollowsEveryChangeAboveItAfterBeingRead) {
    Scene scene;
    Transform& table = scene.CreateGameObject("table")->transform();
    Transform& hand = scene.CreateGameObject("hand", &table)->transform();
    Transform& card = scene.CreateGameObject("card", &hand)->transform();
    Transform& other = scene.CreateGameObject("other")->transform();
    card.SetLocalEulerAngles({0, 0, 10});
    // This read also fills the remembered rotation. Without it the change to the table below would
    // find nothing out of date, and the next check would prove little.
    ExpectSameRotation(card.rotation(), Quaternion::Euler({0, 0, 10}));

    table.SetLocalEulerAngles({0, 0, 30});  // two levels up
    ExpectSameRotation(card.rotation(), Quaternion::Euler({0, 0, 40}));
    EXPECT_NEAR(card.eulerAngles().z, 40, 1e-3);
    hand.SetLocalRotation(Quaternion::Euler({0, 180, 0}));
    // The product runs from the root down, table, hand, card; the turn about y does not commute
    // with the turns about z, so the order matters.
    ExpectSameRotation(card.rotation(), Quaternion::Euler({0, 0, 30}) *
                                            Quaternion::Euler({0, 180, 0}) *
                                            Quaternion::Euler({0, 0, 10}));

    other.SetLocalEulerAngles({0, 0, 90});
    card.SetParent(&other, false);  // the local angles stay, the world follows the new parent
    ExpectSameRotation(card.rotation(), Quaternion::Euler({0, 0, 100}));
    card.SetParent(&hand, true);  // the world stays
    ExpectSameRotation(card.rotation(), Quaternion::Euler({0, 0, 100}));
    // The card has left this parent, so turning it back from 90 to 0 must no longer reach the
    // card.
    other.SetLocalEulerAngles({0, 0, 0});
    ExpectSameRotation(card.rotation(), Quaternion::Euler({0, 0, 100}));

    // A whole subtree read once, then turned at its root.
    Transform& copy = scene.Instantiate(hand.gameObject(), &other)->transform();
    // The copy keeps its local rotations but hangs under other, now at 0, instead of the table at
    // 30. The card's world angle of 100 thus loses the table's share and becomes 70.
    ExpectSameRotation(copy.GetChild(0)->rotation(),
                       Quaternion::Euler({0, 0, 100}) * Quaternion::Euler({0, 0, -30}));
    other.SetEulerAngles({0, 0, 30});
    ExpectSameRotation(copy.GetChild(0)->rotation(), Quaternion::Euler({0, 0, 100}));
    EXPECT_NEAR(copy.GetChild(0)->up().x, -std::sin(100 * 3.14159265f / 180), 1e-4);
}

// World positions and rectangle corners are remembered too: after any change, what is read is
// bit for bit what working them out step by step gives.
namespace {

// Two trees for the placement tests: table, hand, card and shadow form a chain, and loose hangs
// under other, which has no rectangle at first. The members depend on their order: scene must come
// first because MakeRect uses it, and each parent must be made before its child. The uneven
// offsets, angles and scales make a different order of float operations likely to show up in an
// exact comparison.
struct PlacementTree {
    Scene scene;
    GameObject* table = MakeRect("table", nullptr, {800, 600});
    GameObject* hand = MakeRect("hand", &table->transform(), {400, 200});
    GameObject* card = MakeRect("card", &hand->transform(), {60, 90});
    GameObject* shadow = MakeRect("shadow", &card->transform(), {64, 94});
    GameObject* other = scene.CreateGameObject("other");
    GameObject* loose = MakeRect("loose", &other->transform(), {30, 30});

    PlacementTree() {
        table->transform().SetLocalPosition({512, 384, 0});
        table->transform().SetLocalScale({0.75f, 0.75f, 1});
        hand->transform().SetLocalPosition({13.3f, -220.7f, 0});
        hand->transform().SetLocalEulerAngles({0, 0, 7.5f});
        card->transform().SetLocalPosition({41.1f, 3.7f, -1});
        card->transform().SetLocalEulerAngles({0, 30, -12});
        shadow->transform().SetLocalPosition({2.2f, -3.1f, 0.5f});
        other->transform().SetLocalPosition({-70.3f, 11.9f, 0});
        other->transform().SetLocalEulerAngles({0, 0, 33});
        // Anchors at opposite corners tie the size of this rectangle to its parent's, so it has to
        // react when other gains a RectTransform.
        loose->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    }

    GameObject* MakeRect(const std::string& name, Transform* parent, Vector2 size) {
        GameObject* object = scene.CreateGameObject(name, parent);
        object->AddComponent<RectTransform>(size);
        return object;
    }
    std::vector<GameObject*> all() const { return {table, hand, card, shadow, other, loose}; }
};

// What the kept values must equal: the products worked out afresh, with nothing remembered.
void ExpectWorkedOutAfresh(const GameObject& object) {
    SCOPED_TRACE(object.name());
    const Transform& t = object.transform();
    // Only the last step is redone here, through the parent's TransformPoint; a root has no such
    // step, and its local position is its world position.
    const Vector3 position = t.parent() ? t.parent()->TransformPoint(t.localPosition())
                                        : t.localPosition();
    EXPECT_EQ(t.position(), position);
    const auto* rect = object.GetComponent<RectTransform>();
    if (rect == nullptr) return;
    const Vector2 lo = rect->localMin();
    const Vector2 hi = rect->localMax();
    // The order (lo, lo), (lo, hi), (hi, hi), (hi, lo) has to match that of GetWorldCorners, since
    // the corners are compared index by index.
    const Vector3 fresh[4] = {t.TransformPoint({lo.x, lo.y, 0}), t.TransformPoint({lo.x, hi.y, 0}),
                              t.TransformPoint({hi.x, hi.y, 0}), t.TransformPoint({hi.x, lo.y, 0})};
    Vector3 kept[4];
    rect->GetWorldCorners(kept);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(kept[i], fresh[i]) << "corner " << i;
}

// Throws the results away: the reads are there to make the object remember its placement, so that
// a later change has something to make out of date.
void ReadEverything(const GameObject& object) {
    object.transform().position();
    if (const auto* rect = object.GetComponent<RectTransform>()) {
        Vector3 corners[4];
        rect->GetWorldCorners(corners);
    }
}

// Walks down from the top, which also covers the objects of a copy that PlacementTree has no
// pointers to.
void ExpectSubtreeWorkedOutAfresh(const Transform& top) {
    ExpectWorkedOutAfresh(top.gameObject());
    for (const Transform* child : top.children()) ExpectSubtreeWorkedOutAfresh(*child);
}

// One change to a tree whose values have been read. The name becomes part of the test name, so it
// must be unique and made of letters, digits or underscores.
struct PlacementChange {
    const char* name;
    std::function<void(PlacementTree&)> apply;
};

// GoogleTest finds this through the namespace of the argument and prints the name in messages
// instead of the raw bytes of the struct.
void PrintTo(const PlacementChange& change, std::ostream* out) { *out << change.name; }

class KeptPlacementTest : public ::testing::TestWithParam<PlacementChange> {};

// Has no null check, so the object must carry a RectTransform at the time of the call.
RectTransform& RectOf(GameObject* object) { return *object->GetComponent<RectTransform>(); }

const PlacementChange kPlacementChanges[] = {
    {"PositionTwoLevelsUp", [](PlacementTree& t) { t.table->transform().SetLocalPosition({500, 380, 2}); }},
    {"RotationOfTheParent", [](PlacementTree& t) { t.hand->transform().SetLocalEulerAngles({0, 0, -21}); }},
    {"RotationAsAQuaternion",
     [](PlacementTree& t) { t.hand->transform().SetLocalRotation(Quaternion::Euler({10, 0, 4})); }},
    {"ScaleAtTheRoot", [](PlacementTree& t) { t.table->transform().SetLocalScale({0.5f, 0.6f, 1}); }},
    {"OwnWorldPosition", [](PlacementTree& t) { t.card->transform().SetPosition({300.1f, 200.2f, 0}); }},
    {"OwnWorldRotation", [](PlacementTree& t) { t.card->transform().SetEulerAngles({0, 0, 95}); }},
    {"NewParentKeepingTheWorld", [](PlacementTree& t) { t.card->transform().SetParent(&t.other->transform(), true); }},
    {"NewParentKeepingTheLocals",
     [](PlacementTree& t) { t.card->transform().SetParent(&t.other->transform(), false); }},
    {"ParentMovedToAnotherTree", [](PlacementTree& t) { t.hand->transform().SetParent(&t.loose->transform(), false); }},
    {"MadeARoot", [](PlacementTree& t) { t.card->transform().SetParent(nullptr, false); }},
    {"SizeOfTheParentRectangle",
     [](PlacementTree& t) {
         RectOf(t.card).SetAnchors({0.1f, 0.2f}, {0.9f, 0.7f});
         // The new anchors make the card span 0.8 of the hand's width. Reading again after that
         // leaves the resize as the only change not yet seen: the span must go from 320 of 400 to
         // 304 of 380.
         ReadEverything(*t.shadow);
         RectOf(t.hand).SetSizeDelta({380, 150});
     }},
    {"PivotOfTheRectangle", [](PlacementTree& t) { RectOf(t.hand).SetPivot({0, 1}); }},
    {"AnchorsOfTheRectangle", [](PlacementTree& t) { RectOf(t.card).SetAnchors({0, 0}, {1, 0.5f}); }},
    {"RectangleAddedAbove", [](PlacementTree& t) { t.other->AddComponent<RectTransform>(Vector2{90, 70}); }},
    {"RectangleRemovedAbove",
     [](PlacementTree& t) {
         t.scene.Destroy(t.table->GetComponent<RectTransform>());
         // Carries out the removal now, so that the hand is read below while its parent has no
         // rectangle.
         t.scene.FlushDestroyed();
         RectOf(t.hand).SetAnchors({0, 0}, {1, 1});
         // Makes the hand remember a placement with stretched anchors and no rectangle above it.
         // Moving it under other, which has just gained one of 90 by 70, must then replace that
         // placement.
         ReadEverything(*t.hand);
         t.other->AddComponent<RectTransform>(Vector2{90, 70});
         t.hand->transform().SetParent(&t.other->transform(), false);
     }},
};

TEST_P(KeptPlacementTest, ReadsWhatTheStepByStepProductGivesAfterTheChange) {
    // The second pass reads only the shadow, so no one has asked the objects above it for their
    // values directly. A change high up must reach the shadow in that state too. Each pass builds
    // a new tree because the change alters it.
    for (const bool readLeafOnly : {false, true}) {
        SCOPED_TRACE(readLeafOnly ? "only the deepest values read before" : "everything read before");
        PlacementTree tree;
        if (readLeafOnly) {
            ReadEverything(*tree.shadow);
        } else {
            for (GameObject* object : tree.all()) ReadEverything(*object);
        }
        GetParam().apply(tree);
        for (GameObject* object : tree.all()) ExpectWorkedOutAfresh(*object);
        // A copy starts from its own placement, not from what the original kept.
        GameObject* copy = tree.scene.Instantiate(*tree.hand, &tree.other->transform());
        ExpectSubtreeWorkedOutAfresh(copy->transform());
        // The check just before has read the whole copy, so this move tests that the copy's own
        // remembered values follow its new parent.
        tree.other->transform().SetLocalPosition({1, 2, 3});
        ExpectSubtreeWorkedOutAfresh(copy->transform());
    }
}

// Runs the test once for each entry of the table, so a new kind of change needs only a new entry
// there.
INSTANTIATE_TEST_SUITE_P(Changes, KeptPlacementTest, ::testing::ValuesIn(kPlacementChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
