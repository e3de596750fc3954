// The raycaster works from remembered world corners; what it finds must be what the plain
// definition finds with every corner worked out afresh, whatever the scene looks like and
// however it changed since the corners were last read.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/input/GraphicRaycaster.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Inside the rectangle's quad, corners worked out step by step (nothing remembered).
bool FreshlyContains(const RectTransform& rect, Vector2 p) {
    // Starts from the local rectangle and sends each corner through the transform at the moment of
    // the call. The corners go round the outline, lower left, upper left, upper right, lower
    // right; another order would make the quad cross itself.
    const Transform& t = rect.transform();
    const Vector2 lo = rect.localMin();
    const Vector2 hi = rect.localMax();
    const Vector3 c[4] = {t.TransformPoint({lo.x, lo.y, 0}), t.TransformPoint({lo.x, hi.y, 0}),
                          t.TransformPoint({hi.x, hi.y, 0}), t.TransformPoint({hi.x, lo.y, 0})};
    return RectTransform::QuadContains(c, p);
}

// Looks at the first Graphic alone: if that one is no raycast target or is disabled, a second
// graphic on the same object does not help. A graphic without a RectTransform has no area and is
// never hit.
bool FreshlyHitsOwnGraphic(const GameObject& object, Vector2 point) {
    const auto* graphic = object.GetComponent<Graphic>();
    if (!graphic || !graphic->raycastTarget || !graphic->isActiveAndEnabled()) return false;
    const auto* rect = object.GetComponent<RectTransform>();
    return rect && FreshlyContains(*rect, point);
}

// The plain definition: topmost first, a parent after its children, later siblings first.
GameObject* WalkTopmostFirst(const Transform& t, bool parentBlocks, Vector2 point) {
    // Recursive search that serves as the reference for the raycaster. It knows nothing of objects
    // marked as drawn last, so the scenes compared with it must not contain any.
    GameObject& object = t.gameObject();
    // Ends the search for the whole subtree. Checking the object's own flag is enough, because the
    // walk starts at the roots and has already passed every ancestor.
    if (!object.activeSelf() || object.isDestroyed()) return nullptr;
    // A false result does not stop the descent: a group further down may ignore its parents and
    // take touches again. The value is handed on to the children and used for this object's own
    // graphic last.
    const bool blocks = CanvasGroup::CombineBlocksRaycasts(object, parentBlocks);
    const auto& children = t.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (GameObject* hit = WalkTopmostFirst(**it, blocks, point)) return hit;
    if (blocks && FreshlyHitsOwnGraphic(object, point)) return &object;
    return nullptr;
}

// Starts with true because no group lies above a root.
GameObject* WalkScene(const Scene& scene, Vector2 point) {
    const auto& roots = scene.roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (GameObject* hit = WalkTopmostFirst(**it, true, point)) return hit;
    return nullptr;
}

// A scene of overlapping, turned, scaled rectangles in a random tree, with switched-off
// objects, graphics and touch groups, changed step by step.
class RandomScene {
public:
    // The seed fixes the sequence of random choices, so a failing step can be repeated with the
    // same standard library.
    explicit RandomScene(unsigned seed) : random_(seed) {
        for (int i = 0; i < 60; ++i) AddObject();
        scene_.FlushDestroyed();
    }

    Scene& scene() { return scene_; }

    // Makes one random change out of twelve kinds, so that a mismatch found afterwards points to
    // the last step. Corners remembered from the raycasts before the change must not survive where
    // it moved, resized or reparented something.
    void Change() {
        GameObject* object = Pick();
        if (object == nullptr) return;
        switch (Between(0, 11)) {
            case 0:
                object->SetActive(!object->activeSelf());
                break;
            case 1:
                if (GameObject* parent = Pick(); parent != object)
                    object->transform().SetParent(parent ? &parent->transform() : nullptr,
                                                  Chance(0.5));
                break;
            case 2:
                object->transform().SetSiblingIndex(Between(0, 5));
                break;
            case 10:
                object->transform().SetLocalScale({Chance(0.5) ? 1.0f : 0.7f, 1.2f, 1});
                break;
            case 11:
                if (auto* rect = object->GetComponent<RectTransform>()) {
                    rect->SetSizeDelta({Size(), Size()});
                    if (Chance(0.3)) rect->SetAnchors({0, 0}, {1, 1});
                    if (Chance(0.3)) rect->SetPivot({0, 1});
                }
                break;
            case 3:
                object->transform().SetLocalPosition({Coordinate(), Coordinate(), 0});
                break;
            case 4:
                // A turn of 60 degrees about y leaves the plane of the scene and makes the
                // rectangle look half as wide.
                object->transform().SetLocalEulerAngles({0, Chance(0.2) ? 60.0f : 0.0f, Angle()});
                break;
            case 5:
                if (auto* graphic = object->GetComponent<Graphic>()) {
                    graphic->raycastTarget = !graphic->raycastTarget;
                    if (Chance(0.3)) graphic->SetEnabled(!graphic->enabled());
                }
                break;
            case 6:
                if (auto* group = object->GetComponent<CanvasGroup>()) {
                    group->blocksRaycasts = Chance(0.5);
                    group->ignoreParentGroups = Chance(0.3);
                    if (Chance(0.2)) group->SetEnabled(!group->enabled());
                } else {
                    object->AddComponent<CanvasGroup>()->blocksRaycasts = Chance(0.5);
                }
                break;
            case 7:
                if (auto* graphic = object->GetComponent<Graphic>()) {
                    // On an object with two graphics, removing the first one lets the second
                    // decide from then on.
                    scene_.Destroy(graphic);
                } else {
                    object->AddComponent<Image>();
                }
                break;
            case 8:
                scene_.Destroy(object);
                AddObject();
                break;
            default:
                // The copy is not entered in objects_, so Pick never returns it; later changes
                // reach it just through its ancestors, while the raycasts meet it like any other
                // object.
                scene_.Instantiate(*object, object->transform().parent());
                break;
        }
        // Clears out what was destroyed before the next raycast. Pointers left in objects_ are
        // sorted out by Pick.
        scene_.FlushDestroyed();
    }

    Vector2 RandomPoint() { return {Coordinate(), Coordinate()}; }

private:
    void AddObject() {
        GameObject* parent = Chance(0.2) ? nullptr : Pick();
        GameObject* object =
            scene_.CreateGameObject("object", parent ? &parent->transform() : nullptr);
        object->transform().SetLocalPosition({Coordinate(), Coordinate(), 0});
        object->transform().SetLocalEulerAngles({0, 0, Chance(0.5) ? Angle() : 0.0f});
        if (Chance(0.2)) object->transform().SetLocalScale({0.5f, 1.5f, 1});
        // Entered before the early return, so plain holders are moved, copied and destroyed too,
        // and may later be given an Image without having a rectangle.
        objects_.push_back(object);
        if (Chance(0.15)) return;  // a plain holder without a rectangle
        object->AddComponent<RectTransform>(Vector2{Size(), Size()});
        if (Chance(0.7)) object->AddComponent<Image>()->raycastTarget = Chance(0.8);
        // Two graphics on one object: the first one decides.
        if (Chance(0.1)) object->AddComponent<Text>()->raycastTarget = Chance(0.5);
        if (Chance(0.15)) object->AddComponent<CanvasGroup>()->blocksRaycasts = Chance(0.5);
        if (Chance(0.1)) object->SetActive(false);
    }

    // Drops pointers to freed objects before choosing, so the result can be used at once. Returns
    // null when none are left, which callers have to expect. Both bounds of Between are included,
    // hence the size minus one.
    GameObject* Pick() {
        std::erase_if(objects_, [this](GameObject* o) { return !Alive(o); });
        if (objects_.empty()) return nullptr;
        return objects_[static_cast<size_t>(Between(0, static_cast<int>(objects_.size()) - 1))];
    }
    bool Alive(const GameObject* object) const {
        // Destroyed objects are freed: look for the pointer among the scene's own.
        for (const Transform* root : scene_.roots())
            if (Contains(*root, object)) return true;
        return false;
    }
    // Compares addresses and never reads through `object`, which may already be freed.
    static bool Contains(const Transform& t, const GameObject* object) {
        if (&t.gameObject() == object) return true;
        for (const Transform* child : t.children())
            if (Contains(*child, object)) return true;
        return false;
    }

    int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
    // Positions and test points share this range, and the sides run from 20 to 200, so rectangles
    // overlap often and the drawing order has to decide.
    float Coordinate() { return std::uniform_real_distribution<float>(-120, 120)(random_); }
    float Size() { return std::uniform_real_distribution<float>(20, 200)(random_); }
    float Angle() { return std::uniform_real_distribution<float>(-180, 180)(random_); }

    Scene scene_;
    std::mt19937 random_;
    std::vector<GameObject*> objects_;
};

class RaycastAgainstFreshCorners : public ::testing::TestWithParam<unsigned> {};

TEST_P(RaycastAgainstFreshCorners, FindsTheSameObjectAtEveryPointAfterEveryChange) {
    RandomScene world(GetParam());
    // Counts the points that land on something, because two searches that found nothing everywhere
    // would agree as well.
    int hits = 0;
    for (int step = 0; step < 120; ++step) {
        // Forty points are compared before each change, the first forty on the untouched scene.
        // That makes 120 * 40 = 4800 comparisons, of which more than 1200 must be hits.
        for (int i = 0; i < 40; ++i) {
            const Vector2 point = world.RandomPoint();
            GameObject* expected = WalkScene(world.scene(), point);
            ASSERT_EQ(GraphicRaycaster::Raycast(world.scene(), point), expected)
                << "step " << step << " at " << point.x << "," << point.y;
            if (expected != nullptr) ++hits;
        }
        world.Change();
    }
    // The scenes are crowded: most points land on something, and some miss everything.
    EXPECT_GT(hits, 120 * 40 / 4);
    EXPECT_LT(hits, 120 * 40);
}

// Each seed is a test of its own with a different starting tree and a different series of changes.
INSTANTIATE_TEST_SUITE_P(Seeds, RaycastAgainstFreshCorners, ::testing::Values(1u, 2u, 3u, 4u, 5u));

}  // namespace
