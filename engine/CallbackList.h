#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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
template <typename... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;

    void Add(Callback callback, CallbackKey key = {}) {
        entries_.push_back({std::move(callback), std::move(key), nextId_++});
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
    };
    bool StillSubscribed(unsigned long id) const {
        return std::any_of(entries_.begin(), entries_.end(),
                           [id](const Entry& e) { return e.id == id; });
    }

    std::vector<Entry> entries_;
    unsigned long nextId_ = 0;
};

}  // namespace engine
