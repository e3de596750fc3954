/*
 * Keeps started coroutines in a list and resumes each one once its wait has ended. Start runs a
 * routine up to its first wait; after that RunDue asks IsReady about each entry and passes the
 * ready ones to Resume. Stop and StopAll only mark entries. Sweep alone removes them, and only
 * while depth_ is 0, so a routine that stops itself keeps its frame until it has suspended.
 */
#include "engine/RoutineScheduler.h"

#include <algorithm>

#include "engine/Clock.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() = default;

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.valid()) return {};
    auto entry = std::make_unique<Entry>();
    entry->owner = owner;
    entry->wait = std::make_shared<RoutineWait>();
    entry->root = std::move(routine);
    entry->root.handle().promise().wait = entry->wait;
    // Resume goes through resumePoint, so it must lead to the root before the first Resume below.
    entry->wait->resumePoint = entry->root.handle();
    RoutineHandle handle(entry->wait);
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    Resume(e);
    Sweep();
    return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    const RoutineWait* id = handle.id();
    if (!id) return;
    for (auto& e : entries_)
        if (e->wait.get() == id) e->stopped = true;
    Sweep();
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& e : entries_)
        if (e->owner == owner) e->stopped = true;
    Sweep();
}

void RoutineScheduler::StopAll() {
    for (auto& e : entries_) e->stopped = true;
    Sweep();
}

bool RoutineScheduler::IsReady(const Entry& e) const {
    const RoutineWait& w = *e.wait;
    if (e.stopped || e.running || w.finished) return false;
    // A wait begun in frame 7 is refused while frameCount() is 7 and can end from frame 8 on, even
    // a wait of zero seconds.
    if (w.suspendedFrame >= clock_.frameCount()) return false;
    switch (w.kind) {
        case RoutineWait::Kind::Seconds: return clock_.IsDue(w.dueTime);
        case RoutineWait::Kind::Until: return !w.done || w.done();
        case RoutineWait::Kind::Frame: return true;
        case RoutineWait::Kind::None: return true;
    }
    return false;
}

void RoutineScheduler::Resume(Entry& e) {
    e.running = true;
    ++depth_;
    e.wait->kind = RoutineWait::Kind::None;
    e.wait->resumePoint.resume();
    --depth_;
    e.running = false;
}

void RoutineScheduler::RunDue() {
    // Routines started while this runs are appended; they have already run to their first wait.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (IsReady(e)) Resume(e);
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    if (depth_ > 0) return;
    // Destroying a frame may stop other routines through destructors; collect first.
    std::vector<std::unique_ptr<Entry>> dead;
    for (auto& e : entries_)
        if (e->stopped || e->wait->finished) dead.push_back(std::move(e));
    // The moved-out entries are null now and must go before any other loop dereferences them.
    std::erase(entries_, nullptr);
    // Handles to stopped routines must report false before the destructors below run.
    for (auto& e : dead) e->wait->finished = true;
    dead.clear();
}

size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
        return !e->stopped && !e->wait->finished;
    }));
}

}  // namespace engine
