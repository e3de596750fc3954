#pragma once

#include <memory>
#include <utility>

namespace engine {

// The life of an owner, for callbacks that it leaves where it cannot take them back: a timer
// or a value animation that runs on the scene, a plain callback another object keeps. Guard
// wraps a callback so that it does nothing once the lifetime ended, either with its owner (a
// member ends with the object) or early by End (a component in its OnDestroy).
//
// A copy of an owner gets a lifetime of its own: the copy's callbacks do not follow the
// original's end, and the original's do not follow the copy's.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    ~Lifetime() = default;

    void End() { token_.reset(); }
    bool ended() const { return token_ == nullptr; }

    // `callback` run with the guarded call's arguments while this lifetime lasts; afterwards
    // the call does nothing.
    template <typename Callback>
    auto Guard(Callback callback) const {
        return [token = std::weak_ptr<const char>(token_),
                callback = std::move(callback)](auto&&... args) mutable {
            if (!token.expired()) callback(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<const char> token_ = std::make_shared<const char>();
};

}  // namespace engine
