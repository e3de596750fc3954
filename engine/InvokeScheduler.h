#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Clock;
class Component;

// Delayed calls of component operations, run in the scene's delayed-call stage.
class InvokeScheduler {
public:
    explicit InvokeScheduler(const Clock& clock) : clock_(clock) {}

    void Schedule(Component* owner, std::string name, std::function<void()> action, float seconds);
    void Cancel(const Component* owner);
    void Cancel(const Component* owner, const std::string& name);
    void CancelAll();
    bool IsPending(const Component* owner, const std::string& name) const;
    // Runs every call that is due, oldest due time first. Calls scheduled while running wait
    // for the next frame.
    void RunDue();

private:
    struct Entry {
        Component* owner;
        std::string name;
        std::function<void()> action;
        double dueTime;
        uint64_t order;
        int64_t scheduledFrame;
        bool cancelled = false;
    };

    const Clock& clock_;
    std::vector<Entry> entries_;
    std::vector<Entry>* runningBatch_ = nullptr;  // the due calls being run, while RunDue runs
    uint64_t nextOrder_ = 0;
};

}  // namespace engine
