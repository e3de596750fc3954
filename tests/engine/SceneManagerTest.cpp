/*
 * Drives the scene manager through loads, frames and Clear, and judges it by a shared list of
 * events. Each registered builder notes that it ran and plants a probe whose update and
 * destruction add further entries, so the list shows the order in which scenes are built, run and
 * torn down. The manager is a single instance shared by the tests, so the fixture clears it before
 * and after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

using namespace engine;

namespace {

std::vector<std::string> events;

// Writes its lifecycle into `events`; asks for a scene in its per-frame step when told to.
class SceneProbe : public Cloneable<SceneProbe> {
public:
    std::string label;
    // Scene index to ask for in the next update; a negative value asks for nothing.
    int loadOnUpdate = -1;

protected:
    void Update() override {
        events.push_back(label + " update");
        if (loadOnUpdate >= 0) {
            SceneManager::Instance().LoadScene(loadOnUpdate);
            loadOnUpdate = -1;
            events.push_back(label + " asked");
        }
    }
    void OnDestroy() override { events.push_back(label + " destroyed"); }
};

class SceneManagerTest : public ::testing::Test {
protected:
    SceneManager& scenes = SceneManager::Instance();

    SceneManagerTest() {
        events.clear();
        scenes.Clear();
        scenes.RegisterScene(0, Builder("splash", 1));
        scenes.RegisterScene(1, Builder("main", -1));
    }
    ~SceneManagerTest() override { scenes.Clear(); }

    static SceneManager::SceneBuilder Builder(std::string label, int loadOnUpdate) {
        // The label and index are captured by value because the builder runs later, inside Step,
        // when Builder's parameters are gone.
        return [label, loadOnUpdate](Scene& scene) {
            events.push_back(label + " built");
            EXPECT_EQ(Scene::Current(), &scene);
            auto* probe = scene.CreateGameObject(label)->AddComponent<SceneProbe>();
            probe->label = label;
            probe->loadOnUpdate = loadOnUpdate;
        };
    }
};

TEST_F(SceneManagerTest, ALoadAskedForInAFrameReplacesTheSceneWhenTheFrameEnds) {
    // LoadScene only notes the request, so there is no active scene until Step. That one Step
    // builds splash, updates it and at its end swaps in main, whose own first update waits for the
    // next Step.
    ASSERT_TRUE(scenes.LoadScene(0));
    EXPECT_EQ(scenes.activeScene(), nullptr);
    scenes.Step(0.02f);
    EXPECT_EQ(events, (std::vector<std::string>{"splash built", "splash update", "splash asked",
                                                "splash destroyed", "main built"}));
    EXPECT_EQ(scenes.activeSceneIndex(), 1);
    EXPECT_EQ(Scene::Current(), scenes.activeScene());
    EXPECT_NE(scenes.activeScene()->Find("main"), nullptr);
    EXPECT_EQ(scenes.activeScene()->Find("splash"), nullptr);

    events.clear();
    scenes.Step(0.02f);
    EXPECT_EQ(events, (std::vector<std::string>{"main update"}));
}

TEST_F(SceneManagerTest, AnUnknownIndexChangesNothing) {
    scenes.LoadScene(1);
    scenes.Step(0.02f);
    Scene* running = scenes.activeScene();
    LogCapture log;
    EXPECT_FALSE(scenes.LoadScene(2));
    EXPECT_FALSE(scenes.LoadScene(-1));
    EXPECT_FALSE(scenes.loadPending());
    // Two refused calls, one error line each.
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
    scenes.Step(0.02f);
    EXPECT_EQ(scenes.activeScene(), running);
    EXPECT_EQ(scenes.activeSceneIndex(), 1);
}

TEST_F(SceneManagerTest, ReloadingTheRunningIndexStartsAFreshScene) {
    scenes.LoadScene(1);
    scenes.Step(0.02f);
    // This object is not made by the builder, so finding it after the reload would mean that the
    // old scene was kept.
    scenes.activeScene()->CreateGameObject("left over");
    scenes.LoadScene(1);
    scenes.Step(0.02f);
    EXPECT_EQ(scenes.activeSceneIndex(), 1);
    EXPECT_EQ(scenes.activeScene()->Find("left over"), nullptr);
    EXPECT_EQ(std::count(events.begin(), events.end(), "main built"), 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "main destroyed"), 1);
}

TEST_F(SceneManagerTest, ClearEndsTheRunningScene) {
    scenes.LoadScene(1);
    scenes.Step(0.02f);
    scenes.Clear();
    EXPECT_EQ(scenes.activeScene(), nullptr);
    EXPECT_EQ(scenes.activeSceneIndex(), -1);
    EXPECT_EQ(events.back(), "main destroyed");
    // Clear drops the registrations as well, so index 1 is now unknown and the load is refused.
    EXPECT_FALSE(scenes.LoadScene(1));
}

}  // namespace
