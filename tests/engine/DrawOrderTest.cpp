#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/DrawOrder.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

std::vector<std::string> Names(const std::vector<const Transform*>& transforms) {
    std::vector<std::string> names;
    for (const Transform* t : transforms) names.push_back(t->gameObject().name());
    return names;
}

class DrawOrderTest : public ::testing::Test {
protected:
    Scene scene;

    GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
        return scene.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    }
    // Also checks that the later passes worked out without a walk are the ones the walk met.
    std::vector<std::string> Drawn() {
        std::vector<std::string> drawn;
        DrawOrder::Walk(scene, laterPasses,
                        [&drawn](const GameObject& object) { drawn.push_back(object.name()); });
        std::vector<const Transform*> found;
        DrawOrder::FindLaterPasses(scene, found);
        EXPECT_EQ(Names(found), Names(laterPasses));
        return drawn;
    }
    std::vector<const Transform*> laterPasses;
};

TEST_F(DrawOrderTest, DrawnLastSubtreesLeaveTheirPlaceAndFollowEverythingInTheOrderMet) {
    GameObject* table = Make("table");
    GameObject* holder = Make("holder", table);
    Make("flying", holder);
    GameObject* dragged = Make("dragged", holder);
    dragged->SetDrawnLast(true);
    Make("grip", dragged);
    holder->SetDrawnLast(true);
    Make("pile", table);
    GameObject* overlay = Make("overlay");
    overlay->SetDrawnLast(true);
    Make("hint", overlay);
    GameObject* popup = Make("popup");
    GameObject* closed = Make("closed", popup);
    closed->SetDrawnLast(true);
    Make("closedChild", closed);
    Make("button", popup);
    closed->SetActive(false);

    EXPECT_EQ(Drawn(), (std::vector<std::string>{"table", "pile", "popup", "button", "holder",
                                                 "flying", "overlay", "hint", "dragged", "grip"}));
    EXPECT_EQ(Names(laterPasses), (std::vector<std::string>{"holder", "overlay", "dragged"}));

    // A subtree no longer marked is drawn in its place again, and the one inside it is now
    // met in the first pass, before the others; switched on, the closed one joins the end.
    closed->SetActive(true);
    holder->SetDrawnLast(false);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"table", "holder", "flying", "pile", "popup",
                                                 "button", "dragged", "grip", "overlay", "hint",
                                                 "closed", "closedChild"}));
    // Moved to the front of the scene, the closed one is met first.
    closed->transform().SetParent(nullptr);
    closed->transform().SetAsFirstSibling();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"table", "holder", "flying", "pile", "popup",
                                                 "button", "closed", "closedChild", "dragged",
                                                 "grip", "overlay", "hint"}));

    // Inside a switched-off or destroyed subtree nothing is drawn, marked or not.
    table->SetActive(false);
    scene.Destroy(overlay);
    scene.Step(1.0f / 60);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"popup", "button", "closed", "closedChild"}));
    EXPECT_EQ(Names(laterPasses), (std::vector<std::string>{"closed"}));
}

TEST_F(DrawOrderTest, ACopyIsDrawnLastLikeItsOriginal) {
    GameObject* holder = Make("holder");
    holder->SetDrawnLast(true);
    Make("card", holder);
    GameObject* copy = scene.Instantiate(*holder, nullptr);
    EXPECT_TRUE(copy->drawnLast());
    Make("table");
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"table", "holder", "card", "holder", "card"}));
}

}  // namespace
