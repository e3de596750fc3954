#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Subscription.h"

namespace engine {

// Identifies a subscription so it can be removed again: the subscriber and the name of its
// operation, e.g. {this, "FinishMove"}. std::function cannot be compared, so lists that need
// removal by operation subscribe with a key.
struct CallbackKey {
    const void* owner = nullptr;
    std::string name;
    bool operator==(const CallbackKey&) const = default;
};

// An ordered list of callbacks (the game's On...CB fields), run synchronously in subscription
// order. Running an empty list does nothing. A callback may change the list while it runs: the
// run works on a copy, and callbacks removed meanwhile are skipped.
//
// A subscriber that may go before the list subscribes with Subscribe and keeps the handle:
// its callback leaves the list with it. A copy of a list (a component copied with its owner)
// takes the plain callbacks, not those held by a handle. Final: nothing derives from a list,
// so deleting one through its own type is safe although its handle interface is virtual.
template <typename... Args>
class CallbackList final : private detail::SubscriptionSource {
public:
    using Callback = std::function<void(Args...)>;

    CallbackList() = default;
    CallbackList(const CallbackList& other) { CopyPlainEntries(other); }
    CallbackList& operator=(const CallbackList& other) {
        if (this != &other) {
            entries_.clear();
            CopyPlainEntries(other);
        }
        return *this;
    }
    ~CallbackList() = default;

    void Add(Callback callback, CallbackKey key = {}) {
        entries_.push_back({std::move(callback), std::move(key), nextId_++, false});
    }
    // Subscribed until the returned handle is destroyed or cancelled.
    [[nodiscard]] Subscription Subscribe(Callback callback) {
        if (!self_) {
            detail::SubscriptionSource* source = this;
            self_ = std::make_shared<detail::SubscriptionSource*>(source);
        }
        const unsigned long id = nextId_++;
        entries_.push_back({std::move(callback), {}, id, true});
        return Subscription(self_, id);
    }
    CallbackList& operator+=(Callback callback) {
        Add(std::move(callback));
        return *this;
    }
    // Removes every subscription with this key.
    void Remove(const CallbackKey& key) {
        std::erase_if(entries_, [&](const Entry& e) { return e.key == key; });
    }
    bool Contains(const CallbackKey& key) const {
        return std::any_of(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.key == key; });
    }
    void Clear() { entries_.clear(); }
    // Replaces everything with one callback (the game's "callback = x" assignments).
    void Set(Callback callback, CallbackKey key = {}) {
        Clear();
        if (callback) Add(std::move(callback), std::move(key));
    }
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }

    void Invoke(Args... args) const {
        const auto snapshot = entries_;
        for (const Entry& e : snapshot) {
            if (!StillSubscribed(e.id)) continue;
            if (e.callback) e.callback(args...);
        }
    }

private:
    struct Entry {
        Callback callback;
        CallbackKey key;
        unsigned long id;
        // Held by a Subscription: not copied with the list.
        bool byHandle;
    };
    bool StillSubscribed(unsigned long id) const {
        return std::any_of(entries_.begin(), entries_.end(),
                           [id](const Entry& e) { return e.id == id; });
    }
    void Unsubscribe(unsigned long id) override {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    bool IsSubscribed(unsigned long id) const override { return StillSubscribed(id); }
    // Fresh numbers, so that no copied entry takes the number of a handle of this list.
    void CopyPlainEntries(const CallbackList& other) {
        for (const Entry& e : other.entries_)
            if (!e.byHandle) Add(e.callback, e.key);
    }

    std::vector<Entry> entries_;
    unsigned long nextId_ = 0;
    // Made by the first Subscribe; handles hold it weakly, so they know when the list is gone.
    std::shared_ptr<detail::SubscriptionSource*> self_;
};

}  // namespace engine
