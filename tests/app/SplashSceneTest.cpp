/*
 * Steps the splash scene at 60 frames a second and checks what follows it, once through the scene
 * manager and once on a scene stepped directly with a bridge in it. The frame counts lie on either
 * side of frame 120, where two seconds are up. Both tests share the one scene manager instance, so
 * the fixture clears it before registering the scenes and again when the test ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/TermsGate.h"
#include "app/MainSceneBuilder.h"
#include "app/SceneLoadBridge.h"
#include "app/SplashSceneBuilder.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Settings.h"
#include "engine/ui/Text.h"
#include "services/ServiceContext.h"
#include "services/InMemoryCloudJsonDatabase.h"
#include "shell/SplashScreen.h"
#include "shell/StartScreen.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// As the game registers them: each scene runs on the given services.
void RegisterGameScenes(ServiceContext& services) {
    // The callbacks keep a reference to `services`, not a copy, so the context must outlive the
    // registrations.
    engine::SceneManager& manager = engine::SceneManager::Instance();
    manager.RegisterScene(0, [&services](engine::Scene& scene) {
        scene.Register(services);
        SplashSceneBuilder::Build(scene);
    });
    manager.RegisterScene(SplashScreen::kMainSceneIndex, [&services](engine::Scene& scene) {
        scene.Register(services);
        MainSceneBuilder::Build(scene);
    });
}

class SplashSceneTest : public ::testing::Test {
protected:
    SplashSceneTest() {
        // The acceptance is stored before a scene is built, because the first test expects the
        // start screen itself to be active.
        engine::Settings::Instance().SetInt(TermsGate::kAcceptKey, 1);
        services.cloud = std::make_shared<InMemoryCloudJsonDatabase>();
        engine::SceneManager::Instance().Clear();
        RegisterGameScenes(services);
    }
    // This body runs before the members are destroyed, so the callbacks that refer to `services`
    // are gone before it is.
    ~SplashSceneTest() override { engine::SceneManager::Instance().Clear(); }

    ServiceContext services;
    engine::LogCapture log;
};

TEST_F(SplashSceneTest, TheNoticeShowsForTwoSecondsThenTheMainSceneOpensOnTheStartScreen) {
    engine::SceneManager& manager = engine::SceneManager::Instance();
    ASSERT_TRUE(manager.LoadScene(0));
    manager.Step(kFrame);
    ASSERT_EQ(manager.activeSceneIndex(), 0);
    const auto* notice = manager.activeScene()->Find("Text")->GetComponent<engine::Text>();
    EXPECT_NE(notice->text.find("is a trademark of"), std::string::npos);
    EXPECT_NE(notice->text.find("2014-"), std::string::npos);

    // 110 frames are about 1.83 s, still short of two seconds; the 20 after them bring it to about
    // 2.17 s.
    for (int frame = 0; frame < 110; ++frame) manager.Step(kFrame);
    EXPECT_EQ(manager.activeSceneIndex(), 0) << "the splash went before its two seconds";
    for (int frame = 0; frame < 20; ++frame) manager.Step(kFrame);
    ASSERT_EQ(manager.activeSceneIndex(), SplashScreen::kMainSceneIndex);
    const StartScreen* start = StartScreen::InScene(*manager.activeScene());
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->gameObject().activeInHierarchy());
}

// In the window the scene is the window's own: the bridge hands the splash screen's request
// for the main scene to it, once, and leaves the scene manager ready for the next request.
TEST_F(SplashSceneTest, TheBridgeHandsTheSplashRequestToTheWindowOnce) {
    engine::Scene scene;
    scene.Register(services);
    SplashSceneBuilder::Build(scene);
    auto* bridge = scene.CreateGameObject("SceneLoadBridge")->AddComponent<SceneLoadBridge>();
    int requests = 0;
    bridge->onLoadRequested = [&requests] { ++requests; };
    bridge->registerScenes = [this] { RegisterGameScenes(services); };

    // 119 frames are about 1.98 s, so nothing may be requested yet. The next 60 run on to about
    // 2.98 s, long enough for a repeated request to show in the count.
    for (int frame = 0; frame < 119; ++frame) scene.Step(kFrame);
    EXPECT_EQ(requests, 0);
    for (int frame = 0; frame < 60; ++frame) scene.Step(kFrame);
    EXPECT_EQ(requests, 1);
    engine::SceneManager& manager = engine::SceneManager::Instance();
    EXPECT_FALSE(manager.loadPending());
    // The request was taken over, not carried out: the manager has opened no scene of its own.
    EXPECT_EQ(manager.activeScene(), nullptr);
    EXPECT_TRUE(manager.LoadScene(SplashScreen::kMainSceneIndex));
}

}  // namespace
