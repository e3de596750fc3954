/*
 * Checks the helpers that search, list, switch, reparent, destroy and turn objects in a scene
 * hierarchy. Most tests share the small tree built by the fixture, whose repeated name, mixed tags
 * and inactive leaf make the expected lists show both which objects are found and in what order.
 * The tests of turning build scenes of their own and mostly compare directions, not angles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/LayerMask.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "shell/HierarchyExtensions.h"
#include "shell/SceneObjectExtensions.h"

using namespace engine;

namespace {

// Carries no data; Make puts one on each object of the tree, so in a lookup by component and tag
// the tag alone decides.
class Marker : public Cloneable<Marker> {};

// root
// ├── a            (tag "x")
// │   ├── a1       (tag "y", named "twin")
// │   └── a2       (tag "x", inactive)
// └── twin         (tag "x")
class TreeTest : public ::testing::Test {
protected:
    // Siblings are expected in the order they are made here, so changing these lines changes the
    // lists in the tests. The leaf is switched off last, once the tree is complete.
    TreeTest() {
        root = Make("root", nullptr, "Untagged");
        a = Make("a", root, "x");
        a1 = Make("twin", a, "y");
        a2 = Make("a2", a, "x");
        twin = Make("twin", root, "x");
        a2->SetActive(false);
    }

    // A null parent makes a top-level object.
    GameObject* Make(const std::string& name, GameObject* parent, const std::string& tag) {
        GameObject* obj = scene.CreateGameObject(name, parent ? &parent->transform() : nullptr);
        obj->SetTag(tag);
        obj->AddComponent<Marker>();
        return obj;
    }

    static std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
        std::vector<std::string> names;
        for (GameObject* o : objects) names.push_back(o->name());
        return names;
    }

    Scene scene;
    GameObject* root;
    GameObject* a;
    GameObject* a1;
    GameObject* a2;
    GameObject* twin;
};

}  // namespace

TEST_F(TreeTest, SearchLooksAtTheObjectThenDepthFirst) {
    EXPECT_EQ(HierarchyExtensions::Search(root->transform(), "root"), &root->transform());
    // The deep "twin" under a comes before the second child of root.
    EXPECT_EQ(HierarchyExtensions::Search(root->transform(), "twin"), &a1->transform());
    // An inactive object is found like any other.
    EXPECT_EQ(HierarchyExtensions::Search(root->transform(), "a2"), &a2->transform());
    // The search goes downwards, so starting at a it cannot meet its parent.
    EXPECT_EQ(HierarchyExtensions::Search(a->transform(), "root"), nullptr);
}

TEST_F(TreeTest, FullNameRunsFromTheRoot) {
    EXPECT_EQ(SceneObjectExtensions::GetFullName(*a1), "root/a/twin");
    EXPECT_EQ(SceneObjectExtensions::GetFullName(*root), "root");
}

TEST_F(TreeTest, FindChildrenByTagListsChildrenBeforeTheObject) {
    // An object counts when it has either of the tags. The root is untagged and stays out of the
    // list.
    auto found = HierarchyExtensions::FindChildrenByTag(*root, {"x", "y"});
    EXPECT_EQ(Names(found), (std::vector<std::string>{"twin", "a2", "a", "twin"}));
    // Two objects are called "twin", so the names alone cannot tell which one came first.
    EXPECT_EQ(found[0], a1);
    auto transforms = HierarchyExtensions::FindChildrenByTag(a->transform(), {"x"});
    ASSERT_EQ(transforms.size(), 2u);
    EXPECT_EQ(transforms[0], &a2->transform());
    EXPECT_EQ(transforms[1], &a->transform());
    EXPECT_TRUE(HierarchyExtensions::FindChildrenByTag(*root, {"z"}).empty());
}

TEST_F(TreeTest, ComponentsWithTagListTheObjectBeforeItsChildren) {
    // The same tag as above, but now a parent comes before its children: a, then the inactive a2,
    // then twin. a1 has a Marker too but is left out for its tag "y".
    auto markers = SceneObjectExtensions::GetComponentsInChildrenWithTag<Marker>(*root, "x");
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_EQ(&markers[0]->gameObject(), a);
    EXPECT_EQ(&markers[1]->gameObject(), a2);
    EXPECT_EQ(&markers[2]->gameObject(), twin);
    // Objects with the right tag exist, but none has an Image, so the list is empty.
    EXPECT_TRUE(SceneObjectExtensions::GetComponentsInChildrenWithTag<Image>(*root, "x").empty());
}

TEST_F(TreeTest, LayersReachEveryObjectBelow) {
    SceneObjectExtensions::SetLayersRecursively(*a, 5);
    EXPECT_EQ(a->layer(), 5);
    EXPECT_EQ(a1->layer(), 5);
    EXPECT_EQ(a2->layer(), 5);
    // The parent above and the sibling beside the starting object keep their layer.
    EXPECT_EQ(root->layer(), 0);
    EXPECT_EQ(twin->layer(), 0);

    // The layer can also be given by name; "Ignore Raycast" is number 2.
    SceneObjectExtensions::SetLayersRecursively(*root, "Ignore Raycast");
    EXPECT_EQ(a2->layer(), 2);
    LogCapture log;
    // An unknown name must leave the layers as they were and put the name in the log.
    SceneObjectExtensions::SetLayersRecursively(*root, "NoSuchLayer");
    EXPECT_EQ(a2->layer(), 2);
    EXPECT_TRUE(log.Contains("NoSuchLayer"));
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
}

TEST_F(TreeTest, HitAreasAndRenderersSwitchForTheWholeTree) {
    // One image is active in the tree below a, one is there but inactive, and one lies outside and
    // must never change.
    Image* top = a->AddComponent<Image>();
    Image* inactive = a2->AddComponent<Image>();
    Image* outside = twin->AddComponent<Image>();
    // The hit area of an image is its raycastTarget flag; the component itself stays enabled until
    // the renderer call further down.
    SceneObjectExtensions::SetCollidersEnabledRecursively(*a, false);
    EXPECT_FALSE(top->raycastTarget);
    EXPECT_FALSE(inactive->raycastTarget);
    EXPECT_TRUE(outside->raycastTarget);
    SceneObjectExtensions::SetRenderersEnabledRecursively(*a, false);
    EXPECT_FALSE(top->enabled());
    EXPECT_FALSE(inactive->enabled());
    EXPECT_TRUE(outside->enabled());
    SceneObjectExtensions::SetRenderersEnabledRecursively(*a, true);
    EXPECT_TRUE(top->enabled());
}

TEST_F(TreeTest, ComponentLookups) {
    EXPECT_FALSE(SceneObjectExtensions::HasComponent<Image>(*a));
    Image* added = SceneObjectExtensions::GetComponentOrAdd<Image>(*a);
    // The second call must return the component already there and not add another.
    EXPECT_EQ(SceneObjectExtensions::GetComponentOrAdd<Image>(*a), added);
    EXPECT_TRUE(SceneObjectExtensions::HasComponent<Image>(*a));
    EXPECT_EQ(SceneObjectExtensions::GetComponentOrDie<Image>(*a), added);

    LogCapture log;
    // Despite its name the helper does not end the program: it returns null and logs one error.
    EXPECT_EQ(SceneObjectExtensions::GetComponentOrDie<Image>(*a1), nullptr);
    // This has to be an ASSERT, since the next lines read element 0, which an empty list does not
    // have.
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("engine::Image"), std::string::npos);
    // The message gives the full path, as the name "twin" alone would fit two objects.
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("root/a/twin"), std::string::npos);
}

TEST_F(TreeTest, ReparentingAndDestroying) {
    twin->transform().SetLocalPosition({10, 20, 0});
    // With a at (1, 1), twin's local position has to change to (9, 19, 0) for its world position
    // to stay at (10, 20, 0).
    a->transform().SetLocalPosition({1, 1, 0});
    SceneObjectExtensions::SetParent(*twin, a);
    EXPECT_EQ(twin->transform().parent(), &a->transform());
    EXPECT_EQ(twin->transform().position(), Vector3(10, 20, 0));  // world position kept
    // A null parent detaches the object and makes it a top-level one.
    SceneObjectExtensions::SetParent(*twin, nullptr);
    EXPECT_EQ(twin->transform().parent(), nullptr);

    HierarchyExtensions::DestroyChildren(a->transform());
    // The two children are a1 and a2, because twin has already been moved out again.
    EXPECT_EQ(a->transform().childCount(), 2);  // destruction waits for the end of the frame
    scene.FlushDestroyed();
    EXPECT_EQ(a->transform().childCount(), 0);
    SceneObjectExtensions::DestroyObject(*twin);
    scene.FlushDestroyed();
    // Of the five objects, root and a remain. The pointers to the other three must not be used
    // from here on.
    EXPECT_EQ(scene.objectCount(), 2u);
}

TEST(HierarchyTurns, LookAt2DPointsTheUpDirectionAtTheTarget) {
    Scene scene;
    GameObject* parent = scene.CreateGameObject("parent");
    // The parent is turned and shifted so that mixing up local and world directions would show in
    // the result.
    parent->transform().SetLocalEulerAngles({0, 0, 30});
    parent->transform().SetLocalPosition({100, 50, 0});
    GameObject* arrow = scene.CreateGameObject("arrow", &parent->transform());
    GameObject* target = scene.CreateGameObject("target");
    // Seen from the arrow at (100, 50) these lie up and to the right, straight left, straight
    // down, and very close by.
    const Vector3 targets[] = {{200, 150, 0}, {0, 50, 0}, {100, -300, 0}, {101, 51, 0}};
    for (const Vector3& place : targets) {
        target->transform().SetPosition(place);
        HierarchyExtensions::LookAt2D(arrow->transform(), target->transform());
        const Vector3 toTarget = place - arrow->transform().position();
        const Vector3 up = arrow->transform().up();
        // The cross product is 0 when the two directions lie on one line. It grows with the
        // distance to the target, so the tolerance does too.
        EXPECT_NEAR(up.x * toTarget.y - up.y * toTarget.x, 0, 1e-2 * toTarget.Length());
        // Lying on one line could also mean pointing away; a positive dot product rules that out.
        EXPECT_GT(Vector3::Dot(up, toTarget), 0);
    }
    // From the own frame: a target up and to the right is a turn of -45 degrees.
    GameObject* plain = scene.CreateGameObject("plain");
    HierarchyExtensions::LookAt2D(plain->transform(), Vector3{1, 1, 0});
    EXPECT_NEAR(plain->transform().localEulerAngles().z, -45, 1e-3);
}

TEST(HierarchyTurns, LookAtYFacesThePointAboutTheVerticalAxis) {
    Scene scene;
    GameObject* viewer = scene.CreateGameObject("viewer");
    viewer->transform().SetLocalPosition({1, 0, 1});
    // Without the height, the point lies at (1, 0, 0) from the viewer, so forward has to turn from
    // z to x. A y of 0 shows that the viewer does not tilt up towards it.
    HierarchyExtensions::LookAtY(viewer->transform(), {2, 50, 1});  // height is ignored
    const Vector3 forward = viewer->transform().TransformDirection({0, 0, 1});
    EXPECT_NEAR(forward.x, 1, 1e-5);
    EXPECT_NEAR(forward.y, 0, 1e-5);
    EXPECT_NEAR(forward.z, 0, 1e-5);
}
