/*
 * Plays tweens and callbacks along one timeline. The building calls end in Insert, InsertCallback
 * or ExtendTo, which keep the items sorted and pass the length to the base class as its duration.
 * During play the base class turns time into a local position for RenderBody, which first shows
 * the values of the items reached and then runs their callbacks. Additions are refused after the
 * first step, so the item pointers RenderBody collects stay valid.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "engine/Log.h"

namespace engine {

bool Sequence::IsOpen() const {
    if (HasBeenStepped() || nested() || !IsActive()) {
        Log::Error("Sequence: cannot add to a sequence that has started or sits in another one");
        return false;
    }
    return true;
}

bool Sequence::CanTake(const Tween* tween) const {
    if (!IsOpen()) return false;
    if (!tween) {
        Log::Error("Sequence: no tween to add");
        return false;
    }
    if (tween == this || tween->nested() || tween->HasBeenStepped() || !tween->IsActive()) {
        Log::Error("Sequence: a tween that already runs or belongs to a sequence cannot be added");
        return false;
    }
    if (std::isinf(tween->FullDuration())) {
        Log::Error("Sequence: an endless tween cannot be added, the sequence would never end");
        return false;
    }
    return true;
}

void Sequence::AddItem(Item item) {
    // upper_bound lands behind items with the same time, so equal times keep their order of
    // insertion.
    const auto later = std::upper_bound(items_.begin(), items_.end(), item.at,
                                        [](double at, const Item& i) { return at < i.at; });
    items_.insert(later, std::move(item));
}

void Sequence::ExtendTo(double end) {
    length_ = std::max(length_, end);
    SetDuration(static_cast<float>(length_));
}

void Sequence::Append(std::shared_ptr<Tween> tween) {
    Insert(static_cast<float>(length_), std::move(tween));
}

void Sequence::Join(std::shared_ptr<Tween> tween) {
    Insert(static_cast<float>(lastInsertAt_), std::move(tween));
}

void Sequence::Insert(float atTime, std::shared_ptr<Tween> tween) {
    if (!CanTake(tween.get())) return;
    const double at = std::max(0.0f, atTime);
    tween->MarkNested();
    lastInsertAt_ = at;
    // FullDuration must be read before the tween is moved into its item. A 2 second tween inserted
    // at 1.5 stretches a sequence of length 3 to 3.5; a 1 second tween leaves it at 3.
    ExtendTo(at + tween->FullDuration());
    AddItem({at, std::move(tween), nullptr, false});
}

void Sequence::AppendInterval(float seconds) {
    if (!IsOpen()) return;
    ExtendTo(length_ + std::max(0.0f, seconds));
}

void Sequence::AppendCallback(std::function<void()> callback) {
    InsertCallback(static_cast<float>(length_), std::move(callback));
}

void Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    if (!IsOpen()) return;
    const double at = std::max(0.0f, atTime);
    // Callbacks also move the point that Join uses; intervals do not.
    lastInsertAt_ = at;
    ExtendTo(at);
    if (callback) AddItem({at, nullptr, std::move(callback), false});
}

void Sequence::SetLoops(int loops, LoopType) {
    if (loops != 1) Log::Error("Sequence: loops are not supported, the sequence plays once");
}

int Sequence::KillNested(const std::function<bool(const Tween&)>& match, bool complete) {
    int count = 0;
    for (Item& item : items_) {
        if (!item.tween || !item.tween->IsActive()) continue;
        // A nested sequence that matches is killed as a whole and counts once; one that does not
        // match is searched inside.
        if (match(*item.tween)) {
            item.tween->Kill(complete);
            ++count;
        } else if (Sequence* inner = item.tween->AsSequence()) {
            count += inner->KillNested(match, complete);
        }
    }
    return count;
}

void Sequence::RenderBody(double local) {
    // Values are shown in timeline order, so a tween that starts where another ends reads the
    // other's end value; callbacks then run in the order of their times.
    std::vector<Event> events;
    for (Item& item : items_) {
        // The tolerance lets an item start when rounding leaves local just short of its time. The
        // position is then slightly negative, hence the clamp before GoTo.
        if (local + Clock::kDueEpsilon < item.at) break;
        if (item.done) continue;
        if (!item.tween) {
            item.done = true;
            events.push_back({item.at, &item});
            continue;
        }
        Tween& tween = *item.tween;
        if (!tween.IsActive()) {
            item.done = true;
            continue;
        }
        const double position = local - item.at;
        if (position + Clock::kDueEpsilon >= tween.FullDuration()) {
            tween.RenderEnd();
            item.done = true;
            events.push_back({item.at + tween.FullDuration(), &item});
        } else {
            tween.GoTo(std::max(0.0, position));
        }
    }
    // If one frame jumps from 0 to 2.5, a tween from 0 to 2 is collected before a callback at 1,
    // yet the callback has to run first. The stable sort keeps timeline order for equal times.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    for (const Event& event : events) {
        // A callback may kill this sequence; the callbacks still waiting are then dropped.
        if (IsKilled()) break;
        if (event.item->tween)
            event.item->tween->FinishWithCallbacks();
        else
            event.item->callback();
    }
}

}  // namespace engine
