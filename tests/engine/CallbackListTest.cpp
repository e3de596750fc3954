/*
 * Checks how callback lists behave when they change during a run and when owners or lists go away.
 * A plain callback can be removed by a key of owner address and name, while Subscribe returns a
 * handle whose destruction takes the callback out. Lifetime gives the same protection to a single
 * function by wrapping it. The tests append letters to a trace, so order and omissions show in one
 * string.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/CallbackList.h"
#include "engine/Lifetime.h"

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
    // Removing "c" during the run neither runs it nor makes the list skip "d".
    EXPECT_EQ(trace, "a1bd");
    EXPECT_FALSE(list.Contains({&owner, "FinishMove"}));

    CallbackList<> empty;
    empty.Invoke();  // nothing to run, nothing happens
    EXPECT_TRUE(empty.empty());
}

namespace {

// A subscriber that keeps its subscription as a member, as the game's components do.
struct Listener {
    // The callback captures the trace pointer and the letter, not the Listener, so the string must
    // outlive the subscription.
    explicit Listener(CallbackList<int>& list, std::string* trace, char name)
        : subscription(list.Subscribe([trace, name](int v) { *trace += name + std::to_string(v); })) {}
    engine::Subscription subscription;
};

}  // namespace

TEST(CallbackListSubscription, EndsWithItsOwnerAndKeepsThePlaceOfTheOthers) {
    CallbackList<int> list;
    std::string trace;
    list.Add([&](int) { trace += "a"; });
    auto first = std::make_unique<Listener>(list, &trace, 'b');
    {
        // Subscribed between "b" and "d", so its end at the closing brace leaves a gap in the
        // middle of the list.
        Listener second(list, &trace, 'c');
        list.Add([&](int) { trace += "d"; });
        list.Invoke(1);
        EXPECT_EQ(trace, "ab1c1d");
        EXPECT_TRUE(second.subscription.active());
    }
    trace.clear();
    list.Invoke(2);
    EXPECT_EQ(trace, "ab2d");
    first.reset();
    trace.clear();
    list.Invoke(3);
    EXPECT_EQ(trace, "ad");
    // The two plain callbacks remain; both subscriptions have removed theirs.
    EXPECT_EQ(list.size(), 2u);
}

TEST(CallbackListSubscription, AListGoneFirstLeavesAnEmptyHandle) {
    std::string trace;
    auto list = std::make_unique<CallbackList<int>>();
    Listener listener(*list, &trace, 'x');
    list.reset();
    // The handle has to learn that the list is gone without reading the list's memory.
    EXPECT_FALSE(listener.subscription.active());
    listener.subscription.Cancel();  // nothing left to take out; must not touch the list
}

TEST(CallbackListSubscription, AnOwnerThatGoesWhileTheListRunsIsNotCalled) {
    CallbackList<> list;
    std::string trace;
    std::unique_ptr<engine::Subscription> later;
    // Added before the subscription exists and holding `later` by reference, so it sees the handle
    // assigned below and destroys it in mid-run.
    list.Add([&] {
        trace += "a";
        later.reset();  // the owner of the next callback goes meanwhile
    });
    later = std::make_unique<engine::Subscription>(list.Subscribe([&] { trace += "b"; }));
    list.Invoke();
    EXPECT_EQ(trace, "a");
}

TEST(CallbackListSubscription, MovesCarryItAndCopiesOfListsOrHandlesDoNot) {
    CallbackList<int> list;
    std::string trace;
    engine::Subscription moved;
    {
        engine::Subscription original = list.Subscribe([&](int) { trace += "s"; });
        // The source is left empty, so its end at the closing brace does not cancel the callback
        // now held by `moved`.
        moved = std::move(original);
        const engine::Subscription copy(moved);  // empty: going takes nothing out
        EXPECT_FALSE(copy.active());
    }
    list.Add([&](int) { trace += "p"; }, {&trace, "Plain"});
    // Had the subscribed callback been copied, no handle could take it out of the second list.
    const CallbackList<int> copied(list);
    copied.Invoke(0);
    EXPECT_EQ(trace, "p");  // the plain callback came along, the handle's did not
    EXPECT_TRUE(copied.Contains({&trace, "Plain"}));

    trace.clear();
    list.Invoke(0);
    // The moved subscription keeps its original place ahead of the plain callback.
    EXPECT_EQ(trace, "sp");
    moved.Cancel();
    EXPECT_FALSE(moved.active());
    trace.clear();
    list.Invoke(0);
    EXPECT_EQ(trace, "p");
}

TEST(Lifetime, GuardedCallsStopWhenItEndsAndACopyHasItsOwn) {
    std::string trace;
    std::function<void(int)> guarded;
    std::function<void()> fromCopy;
    {
        const engine::Lifetime lifetime;
        guarded = lifetime.Guard([&](int v) { trace += std::to_string(v); });
        engine::Lifetime copy(lifetime);
        fromCopy = copy.Guard([&] { trace += "c"; });
        guarded(1);
        // Ending the copy silences `fromCopy` alone; `guarded` belongs to the original and still
        // adds its 2.
        copy.End();
        fromCopy();
        guarded(2);
        EXPECT_TRUE(copy.ended());
        EXPECT_FALSE(lifetime.ended());
    }
    // The wrapper outlives its Lifetime, whose destructor has ended it, so this call does nothing
    // and 3 is missing from the trace.
    guarded(3);
    EXPECT_EQ(trace, "12");
}
