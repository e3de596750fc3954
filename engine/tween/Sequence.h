#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

// A timeline of tweens and callbacks, itself a tween. The sequence owns the tweens put into
// it; it shows each one from its insertion time on and runs each callback once, on the first
// frame at or after its time. Its time runs evenly (no ease) and it does not loop.
//
// A sequence is built before it first plays: once it has been shown, or once it sits inside
// another sequence, further additions are refused with a log line.
class Sequence : public Tween {
public:
    Sequence() = default;

    // At the current end of the sequence.
    void Append(std::shared_ptr<Tween> tween);
    // At the insertion time of the tween added last, running alongside it.
    void Join(std::shared_ptr<Tween> tween);
    void Insert(float atTime, std::shared_ptr<Tween> tween);
    void AppendInterval(float seconds);
    void AppendCallback(std::function<void()> callback);
    void InsertCallback(float atTime, std::function<void()> callback);

    // The sequence has no loops; asking for them is refused with a log line.
    void SetLoops(int loops, LoopType type) override;
    Sequence* AsSequence() override { return this; }

    // Applies Kill(complete) to the tweens inside (at any depth) that `match` picks.
    int KillNested(const std::function<bool(const Tween&)>& match, bool complete);

protected:
    void RenderBody(double local) override;

private:
    struct Item {
        double at;
        std::shared_ptr<Tween> tween;    // either a tween shown from `at` on,
        std::function<void()> callback;  // or a callback run once at `at`
        bool done = false;
    };
    struct Event {
        double time;
        Item* item;
    };

    bool IsOpen() const;
    bool CanTake(const Tween* tween) const;
    void AddItem(Item item);
    void ExtendTo(double end);

    std::vector<Item> items_;  // sorted by `at`, equal times in insertion order
    double length_ = 0;
    double lastInsertAt_ = 0;
};

}  // namespace engine
