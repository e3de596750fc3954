/*
 * Checks the asset registry: sprites by path, templates that build object trees, folder listings
 * and the unload hook. A template is a function stored under a name, and Instantiate runs it with
 * the current scene and the wanted parent. Misses are reported as an empty result plus a log line,
 * which a LogCapture in the test picks up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

// The registry is a single shared instance, so it is cleared on both sides of a test: entries left
// by one would change listings and misses in the next.
class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override { Assets::Instance().Clear(); }
    void TearDown() override { Assets::Instance().Clear(); }

    static void RegisterNamed(const std::string& name) {
        // The name is captured by value because the stored template outlives this call.
        Assets::Instance().RegisterTemplate(name, [name](Scene& scene, Transform* parent) {
            return scene.CreateGameObject(Assets::LeafName(name), parent);
        });
    }
};

}  // namespace

TEST_F(AssetsTest, PicturesAreFoundByTheirPath) {
    Assets::Instance().RegisterSprite({"Cards/0/hearts/hearts_Queen", {190, 271.25f}});
    const Sprite queen = Assets::Instance().LoadSprite("Cards/0/hearts/hearts_Queen");
    EXPECT_EQ(queen.path, "Cards/0/hearts/hearts_Queen");
    EXPECT_EQ(queen.size, Vector2(190, 271.25f));
    EXPECT_TRUE(Assets::Instance().HasSprite("Cards/0/hearts/hearts_Queen"));

    // Capturing starts after the successful lookups, so the line found belongs to the missing
    // picture.
    LogCapture log;
    EXPECT_TRUE(Assets::Instance().LoadSprite("Cards/0/hearts/hearts_Jack").empty());
    EXPECT_TRUE(log.Contains("Cards/0/hearts/hearts_Jack"));
}

TEST_F(AssetsTest, InstantiateBuildsTheTemplateUnderTheParentInTheCurrentScene) {
    // Instantiate is not handed a scene; it builds in this one because it is the current scene.
    Scene scene;
    GameObject* card = scene.CreateGameObject("card");
    Assets::Instance().RegisterTemplate("CircleBG", [](Scene& s, Transform* parent) {
        GameObject* ball = s.CreateGameObject("CircleBG", parent);
        s.CreateGameObject("Glow", &ball->transform());
        return ball;
    });
    GameObject* first = Assets::Instance().Instantiate("CircleBG", &card->transform());
    GameObject* second = Assets::Instance().Instantiate("CircleBG", &card->transform());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);  // each call is a fresh copy
    EXPECT_EQ(first->transform().parent(), &card->transform());
    // Direct children count, so the Glow under each ball is left out and two copies give 2.
    EXPECT_EQ(card->transform().childCount(), 2);
    EXPECT_NE(first->transform().Find("Glow"), nullptr);
}

TEST_F(AssetsTest, UnknownOrEmptyTemplatesGiveNothingWithALogLine) {
    Scene scene;
    // A template that exists but returns null is a different failure from an unknown name, and the
    // two log lines tell them apart.
    Assets::Instance().RegisterTemplate("Broken",
                                        [](Scene&, Transform*) -> GameObject* { return nullptr; });
    LogCapture log;
    EXPECT_EQ(Assets::Instance().Instantiate("Score"), nullptr);
    EXPECT_EQ(Assets::Instance().Instantiate("Broken"), nullptr);
    EXPECT_TRUE(log.Contains("no template named 'Score'"));
    EXPECT_TRUE(log.Contains("'Broken' built nothing"));
}

TEST_F(AssetsTest, LoadAllListsOneFolderInNameOrder) {
    // Registered out of order on purpose. "Cards/TemplatesOld" begins with the folder's name, so a
    // plain prefix match without the slash would let it in.
    for (const char* name : {"Cards/Templates/13_diamonds_Ace", "Cards/Templates/00_clubs_Ace",
                             "Cards/Templates/51_spades_King", "Cards/TemplatesOld/00_clubs_Ace",
                             "Cards/Other/x", "Score"})
        RegisterNamed(name);
    const std::vector<std::string> expected = {"Cards/Templates/00_clubs_Ace",
                                               "Cards/Templates/13_diamonds_Ace",
                                               "Cards/Templates/51_spades_King"};
    EXPECT_EQ(Assets::Instance().LoadAll("Cards/Templates"), expected);
    // A trailing slash on the folder makes no difference.
    EXPECT_EQ(Assets::Instance().LoadAll("Cards/Templates/"), expected);
    EXPECT_TRUE(Assets::Instance().LoadAll("Nothing").empty());
    // Listings hold full names that Instantiate takes; LeafName keeps the part after the last
    // slash.
    EXPECT_EQ(Assets::LeafName(expected[1]), "13_diamonds_Ace");
}

TEST_F(AssetsTest, UnloadUnusedAssetsRunsTheBackendsRelease) {
    Assets::Instance().UnloadUnusedAssets();  // headless: nothing to free, must not fail
    int released = 0;
    Assets::Instance().SetUnloadHandler([&released] { ++released; });
    Assets::Instance().UnloadUnusedAssets();
    // One release for the one call made after the handler was set; the earlier call is not made up
    // for.
    EXPECT_EQ(released, 1);
}
