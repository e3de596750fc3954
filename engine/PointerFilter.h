#pragma once

#include <cstdint>
#include <optional>

#include "engine/Vector2.h"

namespace engine {

// Turns the window's mouse and touch reports into the one pointer the event system follows.
// Multi-touch is off: the first press (mouse button or finger) owns the gesture until it is
// released; presses, moves and releases of anything else meanwhile are ignored, and so are
// moves with nothing pressed. Losing the window's focus mid-gesture releases the pointer where
// it last was, so no drag is left hanging.
class PointerFilter {
public:
    enum class Kind { Down, Move, Up };
    struct Event {
        Kind kind;
        Vector2 position;
        bool operator==(const Event&) const = default;
    };

    // The mouse counts as a finger of its own.
    static constexpr int64_t kMouse = -1;

    std::optional<Event> Down(int64_t finger, Vector2 position);
    std::optional<Event> Move(int64_t finger, Vector2 position);
    std::optional<Event> Up(int64_t finger, Vector2 position);
    std::optional<Event> FocusLost();

    bool pressed() const { return owner_.has_value(); }

private:
    std::optional<int64_t> owner_;
    Vector2 last_;
};

}  // namespace engine
