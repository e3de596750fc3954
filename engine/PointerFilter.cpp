/*
 * Down claims the gesture in owner_, Up and FocusLost give it up, and a report that doesn't fit
 * the current owner yields nullopt.
 */
#include "engine/PointerFilter.h"

namespace engine {

std::optional<PointerFilter::Event> PointerFilter::Down(int64_t finger, Vector2 position) {
    if (owner_) return std::nullopt;
    owner_ = finger;
    last_ = position;
    return Event{Kind::Down, position};
}

std::optional<PointerFilter::Event> PointerFilter::Move(int64_t finger, Vector2 position) {
    // An empty owner_ equals no finger, so this also drops moves with nothing pressed.
    if (owner_ != finger) return std::nullopt;
    if (position == last_) return std::nullopt;
    last_ = position;
    return Event{Kind::Move, position};
}

std::optional<PointerFilter::Event> PointerFilter::Up(int64_t finger, Vector2 position) {
    if (owner_ != finger) return std::nullopt;
    owner_.reset();
    last_ = position;
    return Event{Kind::Up, position};
}

std::optional<PointerFilter::Event> PointerFilter::FocusLost() {
    if (!owner_) return std::nullopt;
    owner_.reset();
    // No position comes with a focus loss, so last_ supplies it.
    return Event{Kind::Up, last_};
}

}  // namespace engine
