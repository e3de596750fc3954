#include <gtest/gtest.h>

#include <string>

#include "engine/CallbackList.h"

using engine::CallbackList;

TEST(CallbackList, RunsInOrderAndRemovesByKeyEvenWhileRunning) {
    CallbackList<int> list;
    std::string trace;
    int owner = 0;
    list.Add([&](int v) { trace += "a" + std::to_string(v); });
    list.Add([&](int) {
        trace += "b";
        list.Remove({&owner, "FinishMove"});  // removes the next one before it runs
    });
    list.Add([&](int) { trace += "c"; }, {&owner, "FinishMove"});
    list.Add([&](int) { trace += "d"; });
    list.Invoke(1);
    EXPECT_EQ(trace, "a1bd");
    EXPECT_FALSE(list.Contains({&owner, "FinishMove"}));

    CallbackList<> empty;
    empty.Invoke();  // nothing to run, nothing happens
    EXPECT_TRUE(empty.empty());
}
