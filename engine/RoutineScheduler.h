#pragma once

#include <memory>
#include <vector>

#include "engine/Routine.h"

namespace engine {

class Clock;
class Component;

// Names a started routine, for stopping it or asking whether it still runs.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineWait> wait) : wait_(std::move(wait)) {}
    bool IsRunning() const {
        auto w = wait_.lock();
        return w && !w->finished;
    }
    const RoutineWait* id() const { return wait_.lock().get(); }

private:
    std::weak_ptr<RoutineWait> wait_;
};

// Runs the step routines of a scene in its routine stage.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();

    // Runs the routine at once up to its first wait.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component* owner);
    // Every routine of every owner.
    void StopAll();
    // Resumes every routine whose wait has ended. A wait begun in this frame ends at the
    // earliest in the next one.
    void RunDue();
    size_t RunningCount() const;

private:
    struct Entry {
        Component* owner;
        Routine root;
        std::shared_ptr<RoutineWait> wait;
        bool running = false;
        bool stopped = false;
    };

    bool IsReady(const Entry& e) const;
    void Resume(Entry& e);
    void Sweep();

    const Clock& clock_;
    std::vector<std::unique_ptr<Entry>> entries_;
    int depth_ = 0;  // > 0 while a routine is being resumed; sweeping waits until it is 0
};

}  // namespace engine
