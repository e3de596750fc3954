/*
 * Holds delayed calls in one list until RunDue takes out those whose time has come and runs them
 * in order. Cancelling only marks entries, in the waiting list and in the batch being run, and
 * RunDue later drops the marked ones. Marking moves nothing, so an action may cancel calls while
 * the batch loop is still walking.
 */
#include "engine/InvokeScheduler.h"

#include <algorithm>

#include "engine/Clock.h"

namespace engine {

void InvokeScheduler::Schedule(Component* owner, std::string name, std::function<void()> action,
                               float seconds) {
    entries_.push_back({owner, std::move(name), std::move(action),
                        clock_.time() + static_cast<double>(seconds), nextOrder_++,
                        clock_.frameCount()});
}

void InvokeScheduler::Cancel(const Component* owner) {
    auto mark = [owner](std::vector<Entry>& list) {
        for (auto& e : list)
            if (e.owner == owner) e.cancelled = true;
    };
    mark(entries_);
    if (runningBatch_) mark(*runningBatch_);
}

void InvokeScheduler::Cancel(const Component* owner, const std::string& name) {
    auto mark = [&](std::vector<Entry>& list) {
        for (auto& e : list)
            if (e.owner == owner && e.name == name) e.cancelled = true;
    };
    mark(entries_);
    if (runningBatch_) mark(*runningBatch_);
}

void InvokeScheduler::CancelAll() {
    for (Entry& entry : entries_) entry.cancelled = true;
    if (runningBatch_)
        for (Entry& entry : *runningBatch_) entry.cancelled = true;
}

// Calls already taken into the running batch do not count, so an action asking about its own name
// gets true only when another call of that name waits.
bool InvokeScheduler::IsPending(const Component* owner, const std::string& name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.cancelled && e.owner == owner && e.name == name;
    });
}

void InvokeScheduler::RunDue() {
    std::vector<Entry> due;
    for (auto& e : entries_) {
        // The frame test keeps a call scheduled with zero seconds from running in the frame that
        // scheduled it, even if RunDue comes later in that frame.
        if (!e.cancelled && e.scheduledFrame < clock_.frameCount() && clock_.IsDue(e.dueTime)) {
            due.push_back(std::move(e));
            e.cancelled = true;
        }
    }
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        // Equal due times fall back to scheduling order, which std::sort alone would not keep.
        return a.dueTime != b.dueTime ? a.dueTime < b.dueTime : a.order < b.order;
    });
    runningBatch_ = &due;
    for (size_t i = 0; i < due.size(); ++i) {
        // A call that ran earlier in this loop may have cancelled a later one.
        if (due[i].cancelled) continue;
        auto action = std::move(due[i].action);
        action();
    }
    runningBatch_ = nullptr;
}

}  // namespace engine
