#pragma once

#include <concepts>
#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

// Waits inside a step routine.
struct WaitForSeconds {
    float seconds;
};
// Resumes on the first frame at which `done` answers true (checked once per frame).
struct WaitUntil {
    std::function<bool()> done;
};
// Resumes on the next frame.
struct NextFrame {};

// Anything with IsDone() (a service request) can be awaited directly.
template <typename R>
concept PollableRequest = requires(R& r) {
    { r.IsDone() } -> std::convertible_to<bool>;
};

// What a suspended routine waits for; shared by a routine and the routines it runs.
struct RoutineWait {
    enum class Kind { None, Seconds, Until, Frame } kind = Kind::None;
    double dueTime = 0;
    std::function<bool()> done;
    long long suspendedFrame = 0;
    std::coroutine_handle<> resumePoint;  // the innermost routine that suspended
    bool finished = false;
};

// A step routine: a C++20 coroutine that runs over several frames.
//   Routine Deal() { for (...) { ...; co_await WaitForSeconds{0.15f}; } co_await Other(); }
// Started with Component::StartCoroutine; it runs at once up to its first wait.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineWait> wait;   // set by the scheduler or the awaiting parent
        std::coroutine_handle<> continuation;  // the parent routine awaiting this one

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct FinalAwaiter {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                    auto& p = h.promise();
                    if (p.continuation) return p.continuation;
                    if (p.wait) p.wait->finished = true;
                    return std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return FinalAwaiter{};
        }
        void return_void() {}
        void unhandled_exception();

        struct Suspend {
            promise_type* promise;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) const noexcept {
                promise->wait->resumePoint = h;
            }
            void await_resume() const noexcept {}
        };
        Suspend await_transform(WaitForSeconds w);
        Suspend await_transform(WaitUntil w);
        Suspend await_transform(NextFrame);
        template <PollableRequest R>
        Suspend await_transform(R& request) {
            return await_transform(WaitUntil{[&request] { return static_cast<bool>(request.IsDone()); }});
        }
        // co_await another routine: it runs now and this one resumes when it ends.
        Routine&& await_transform(Routine&& child) { return std::move(child); }
    };

    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

    // Awaiting a routine from inside another routine.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <typename P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        auto& mine = handle_.promise();
        mine.wait = parent.promise().wait;
        mine.continuation = parent;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

}  // namespace engine
