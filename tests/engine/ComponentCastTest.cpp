// Remembered casts answer as dynamic_cast does, also the second time and through second bases.
#include <gtest/gtest.h>

#include "engine/ComponentCast.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

// A class with no tie to Component, so a cast from Component* can reach it just by looking at the
// object's real class.
struct Tappable {
    virtual ~Tappable() = default;
    int taps = 0;
};
struct Plain : Cloneable<Plain> {};
struct Button : Cloneable<Button>, Tappable {
    int look = 0;
};
// Gets Tappable and Button through its base, so casts to both must succeed although neither is its
// own class.
struct BigButton : Cloneable<BigButton, Button> {};

}  // namespace

TEST(ComponentCast, AnswersAsDynamicCastForEveryClassAndEveryTime) {
    Scene scene;
    GameObject* object = scene.CreateGameObject("o");
    Component* components[] = {&object->transform(), object->AddComponent<Plain>(),
                               object->AddComponent<Button>(), object->AddComponent<BigButton>()};
    // The second round asks the same questions of the same classes, so a remembered answer,
    // including a remembered null such as Plain to Tappable, must equal the first one.
    for (int round = 0; round < 2; ++round) {
        for (Component* c : components) {
            SCOPED_TRACE(typeid(*c).name());
            EXPECT_EQ(ComponentCast<Tappable>(c), dynamic_cast<Tappable*>(c));
            EXPECT_EQ(ComponentCast<Button>(c), dynamic_cast<Button*>(c));
            EXPECT_EQ(ComponentCast<BigButton>(c), dynamic_cast<BigButton*>(c));
            EXPECT_EQ(ComponentCast<Transform>(static_cast<const Component*>(c)),
                      dynamic_cast<const Transform*>(c));
        }
    }
    // The interface part sits apart from the component part, and each object has its own.
    GameObject* other = scene.CreateGameObject("other");
    // Same class as components[2] but another object: a remembered address would put the 3 taps on
    // the wrong button.
    auto* second = other->AddComponent<Button>();
    ComponentCast<Tappable>(second)->taps = 3;
    EXPECT_EQ(second->taps, 3);
    EXPECT_EQ(dynamic_cast<Tappable*>(components[2])->taps, 0);
    EXPECT_EQ(other->GetComponent<Tappable>(), static_cast<Tappable*>(second));
    // Two, because the BigButton counts as a Button as well.
    EXPECT_EQ(object->GetComponents<Button>().size(), 2u);
    EXPECT_EQ(ComponentCast<Plain>(static_cast<Component*>(nullptr)), nullptr);
}
