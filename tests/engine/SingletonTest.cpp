/*
 * Checks how the instance of a type is found, made and forgotten: Instance() hands back the stored
 * component, else one it finds in the current scene, else one on a new object. StoredInstance() is
 * the view without creation, which shows whether a reference was kept or dropped. A Scene is a
 * local of the test that needs it, so its components and the stored reference end with it and the
 * next test starts empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Singleton.h"

using namespace engine;

namespace {

class Solo : public Cloneable<Solo, Singleton<Solo>> {
public:
    int awakeCount = 0;

protected:
    void Awake() override {
        // The override replaces the base's Awake, so the base's own step runs for Solo only
        // through this call.
        Singleton<Solo>::Awake();
        ++awakeCount;
    }
};

// A component that knows nothing of Singleton.
class Plain : public Cloneable<Plain> {};

class Pay : public Cloneable<Pay, Singleton<Pay>> {};
// Derives from the singleton base of another type, as the shop popup does.
class ShopPopup : public Cloneable<ShopPopup, Singleton<Pay>> {};

}  // namespace

TEST(Singleton, CreatesOneInstanceOnFirstUseAndKeepsIt) {
    Scene scene;
    Solo* first = Singleton<Solo>::Instance();
    ASSERT_NE(first, nullptr);
    const std::string& name = first->gameObject().name();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // What stands before "Solo>", such as a namespace qualifier, is left open.
    EXPECT_EQ(name.rfind("Singleton<", 0), 0u) << name;
    EXPECT_NE(name.find("Solo>"), std::string::npos) << name;
    EXPECT_EQ(first->awakeCount, 1);
    EXPECT_EQ(Solo::Instance(), first);
    EXPECT_EQ(scene.FindObjectsOfType<Solo>(true).size(), 1u);
}

TEST(Singleton, PrefersAnInstanceAlreadyInTheScene) {
    Scene scene;
    GameObject* holder = scene.CreateGameObject("holder");
    holder->SetActive(false);  // not yet awake, so not yet stored
    Solo* existing = holder->AddComponent<Solo>();
    EXPECT_EQ(Solo::StoredInstance(), nullptr);
    EXPECT_EQ(Solo::Instance(), existing);
    EXPECT_EQ(scene.objectCount(), 1u);
}

TEST(Singleton, CreationStepStoresTheComponent) {
    Scene scene;
    Solo* solo = scene.CreateGameObject("solo")->AddComponent<Solo>();
    EXPECT_EQ(Solo::StoredInstance(), solo);
}

TEST(Singleton, DestroyedInstanceIsForgottenAndReplaced) {
    Scene scene;
    Solo* first = Solo::Instance();
    scene.Destroy(&first->gameObject());
    scene.FlushDestroyed();
    EXPECT_EQ(Solo::StoredInstance(), nullptr);
    Solo* second = Solo::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->awakeCount, 1);  // a live, fresh component, not the freed one
    EXPECT_EQ(scene.FindObjectsOfType<Solo>(true).size(), 1u);
}

TEST(Singleton, DestroyingOnlyTheComponentForgetsItToo) {
    Scene scene;
    Solo* solo = Solo::Instance();
    scene.Destroy(solo);
    scene.FlushDestroyed();
    EXPECT_EQ(Solo::StoredInstance(), nullptr);
}

TEST(Singleton, EndOfTheSceneLeavesNoReferenceForTheNextOne) {
    {
        Scene first;
        ASSERT_NE(Solo::Instance(), nullptr);
    }
    EXPECT_EQ(Solo::StoredInstance(), nullptr);
    Scene second;
    Solo* solo = Solo::Instance();
    ASSERT_NE(solo, nullptr);
    EXPECT_EQ(&solo->scene(), &second);
}

TEST(Singleton, AnswersForTheCurrentSceneWhenTwoAreAlive) {
    Scene outer;
    Solo* outerSolo = Solo::Instance();
    Scene inner;  // the newest scene is current
    // outerSolo is still alive here, so a living stored component is not enough: it must also
    // belong to the current scene.
    Solo* innerSolo = Solo::Instance();
    ASSERT_NE(innerSolo, nullptr);
    EXPECT_NE(innerSolo, outerSolo);
    EXPECT_EQ(&innerSolo->scene(), &inner);
}

TEST(Singleton, ServesComponentsThatDoNotDeriveFromIt) {
    Scene scene;
    Plain* created = Singleton<Plain>::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(Singleton<Plain>::Instance(), created);
    scene.Destroy(&created->gameObject());
    scene.FlushDestroyed();
    // Plain has no Singleton code that could report its end, yet the lookup must drop the
    // destroyed component and find this one.
    Plain* placed = scene.CreateGameObject("placed")->AddComponent<Plain>();
    EXPECT_EQ(Singleton<Plain>::Instance(), placed);
}

TEST(Singleton, ASubclassOfAnotherTypesBaseLeavesThatTypesInstanceAlone) {
    Scene scene;
    Pay* pay = scene.CreateGameObject("pay")->AddComponent<Pay>();
    ShopPopup* popup = scene.CreateGameObject("popup")->AddComponent<ShopPopup>();
    EXPECT_EQ(Pay::StoredInstance(), pay);
    // Both classes inherit the static members of Singleton<Pay>, so this asks for Pay's instance.
    // Creating the popup must not overwrite it, and destroying the popup must not clear it.
    EXPECT_EQ(ShopPopup::Instance(), pay);
    scene.Destroy(popup);
    scene.FlushDestroyed();
    EXPECT_EQ(Pay::StoredInstance(), pay);
}

TEST(Singleton, WithoutASceneThereIsNoInstance) {
    // Holds only while no scene from an earlier test is still alive.
    ASSERT_EQ(Scene::Current(), nullptr);
    LogCapture log;
    EXPECT_EQ(Solo::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("no current scene"));
}
