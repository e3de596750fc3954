#pragma once

#include <memory>

namespace engine {

namespace detail {
// What a subscription handle asks of its list; CallbackList implements it for every signature,
// so one handle type serves them all.
class SubscriptionSource {
public:
    virtual void Unsubscribe(unsigned long id) = 0;
    virtual bool IsSubscribed(unsigned long id) const = 0;

protected:
    ~SubscriptionSource() = default;
};
}  // namespace detail

// Keeps one callback in a CallbackList for as long as it lives: destroying it (or Cancel)
// takes the callback out, so an owner that keeps its subscriptions as members is never called
// once it is gone. A list that goes first leaves the handle empty, so either side may go first.
//
// Moving carries the subscription. A copy starts empty: a component copied with its owner
// subscribes for itself (a callback that captured the original must not follow the copy).
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::SubscriptionSource*> source, unsigned long id)
        : source_(std::move(source)), id_(id) {}
    ~Subscription() { Cancel(); }

    Subscription(const Subscription&) noexcept {}
    Subscription& operator=(const Subscription& other) noexcept {
        if (this != &other) Cancel();
        return *this;
    }
    Subscription(Subscription&& other) noexcept
        : source_(std::move(other.source_)), id_(other.id_) {
        other.source_.reset();
    }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this == &other) return *this;
        Cancel();
        source_ = std::move(other.source_);
        id_ = other.id_;
        other.source_.reset();
        return *this;
    }

    // Takes the callback out of its list now; nothing happens when it is out already.
    void Cancel() {
        if (const auto source = source_.lock()) (*source)->Unsubscribe(id_);
        source_.reset();
    }
    // The list still lives and still holds the callback.
    bool active() const {
        const auto source = source_.lock();
        return source && (*source)->IsSubscribed(id_);
    }

private:
    std::weak_ptr<detail::SubscriptionSource*> source_;
    unsigned long id_ = 0;
};

}  // namespace engine
