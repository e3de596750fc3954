/*
 * Checks that RunAction calls what is set and passes over what is not, for single callbacks, plain
 * vectors and CallbackList. The callbacks append to a local list, so one comparison at the end
 * covers both the arguments and the order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ActionsManager.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

// ---- Callbacks --------------------------------------------------------------------------------

TEST(ActionsManager, RunsSetCallbacksWithTheirArgumentsAndSkipsEmptyOnes) {
    std::vector<std::string> calls;
    std::function<void()> none;
    std::function<void(int, float)> pair = [&](int i, float f) {
        // Scaled to a whole number to keep float formatting out of the comparison: 0.5 becomes 5,
        // giving "2/5".
        calls.push_back(std::to_string(i) + "/" + std::to_string(static_cast<int>(f * 10)));
    };
    std::function<void(int, engine::GameObject*)> withObject = [&](int i, engine::GameObject* o) {
        calls.push_back(std::to_string(i) + ":" + (o ? o->name() : "none"));
    };
    std::function<void(std::string, std::string)> twoOfOne = [&](std::string a, std::string b) {
        calls.push_back(a + b);
    };
    std::function<void(int)> emptyWithArgument;

    // Calling an empty std::function directly would throw std::bad_function_call.
    engine::ActionsManager::RunAction(none);
    engine::ActionsManager::RunAction(emptyWithArgument, 3);
    engine::ActionsManager::RunAction(pair, 2, 0.5f);
    engine::Scene scene;
    engine::ActionsManager::RunAction(withObject, 7, scene.CreateGameObject("card"));
    engine::ActionsManager::RunAction(twoOfOne, std::string("a"), std::string("b"));
    EXPECT_EQ(calls, (std::vector<std::string>{"2/5", "7:card", "ab"}));
}

// The first subscriber clears the vector while it is being run, yet the third must still get its 4
// and add 40. That holds only if the run does not depend on the caller's vector staying intact.
// The empty entry between them is skipped.
TEST(ActionsManager, RunsAListOfSubscribersInOrderEvenWhenOneUnsubscribes) {
    std::vector<int> order;
    std::vector<std::function<void(int)>> subscribers;
    subscribers.push_back([&](int v) {
        order.push_back(v);
        subscribers.clear();  // unsubscribing everyone while the list runs
    });
    subscribers.push_back({});
    subscribers.push_back([&](int v) { order.push_back(v * 10); });
    engine::ActionsManager::RunAction(subscribers, 4);
    EXPECT_EQ(order, (std::vector<int>{4, 40}));

    engine::CallbackList<int> list;
    engine::ActionsManager::RunAction(list, 1);  // empty: nothing
    list += [&](int v) { order.push_back(v + 1); };
    engine::ActionsManager::RunAction(list, 1);
    EXPECT_EQ(order, (std::vector<int>{4, 40, 2}));
}

