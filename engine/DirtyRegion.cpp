#include "engine/DirtyRegion.h"

#include <unordered_map>

namespace engine {

namespace {

// Steps of the previous frame under one key, by their place in it; `next` is the first one
// not yet matched to a step of the new frame.
struct Occurrences {
    std::vector<size_t> indices;
    size_t next = 0;
};

// One value for a step's key and its bounds; a step that only moved is another step.
uint64_t Identity(const DirtyRegion::Step& step) {
    uint64_t h = step.key;
    for (int part : {step.bounds.x, step.bounds.y, step.bounds.width, step.bounds.height})
        h = (h ^ static_cast<uint32_t>(part)) * 0x100000001b3ull + (h >> 29);
    return h;
}

bool Same(const DirtyRegion::Step& a, const DirtyRegion::Step& b) {
    return a.key == b.key && a.bounds == b.bounds;
}

PixelRect Bounding(const std::vector<PixelRect>& rects) {
    PixelRect all;
    for (const PixelRect& rect : rects) all = all.Union(rect);
    return all;
}

int64_t TotalArea(const std::vector<PixelRect>& rects) {
    int64_t sum = 0;
    for (const PixelRect& rect : rects) sum += rect.area();
    return sum;
}

}  // namespace

std::vector<PixelRect> DirtyRegion::Update(const std::vector<Step>& steps,
                                           const PixelRect& canvas) {
    const bool whole = !valid_ || !(canvas == canvas_);
    std::vector<PixelRect> rects;
    if (!whole) {
        std::unordered_map<uint64_t, Occurrences> before;
        for (size_t i = 0; i < previous_.size(); ++i)
            before[Identity(previous_[i])].indices.push_back(i);
        std::vector<bool> matched(previous_.size(), false);
        // A step found again but drawn earlier, relative to one already found, than it was:
        // its overlap with that one now shows the other way round.
        size_t latestMatched = 0;
        bool anyMatched = false;
        for (const Step& step : steps) {
            auto found = before.find(Identity(step));
            Occurrences* same = found == before.end() ? nullptr : &found->second;
            while (same && same->next < same->indices.size() &&
                   !Same(previous_[same->indices[same->next]], step))
                ++same->next;
            if (!same || same->next >= same->indices.size()) {
                Add(rects, step.bounds.Intersection(canvas));
                continue;
            }
            const size_t index = same->indices[same->next++];
            matched[index] = true;
            if (anyMatched && index < latestMatched) Add(rects, step.bounds.Intersection(canvas));
            latestMatched = anyMatched ? std::max(latestMatched, index) : index;
            anyMatched = true;
        }
        for (size_t i = 0; i < previous_.size(); ++i)
            if (!matched[i]) Add(rects, previous_[i].bounds.Intersection(canvas));
    }
    previous_ = steps;
    canvas_ = canvas;
    valid_ = true;

    if (rects.size() > kMaxRects) rects = {Bounding(rects)};
    if (whole || static_cast<double>(TotalArea(rects)) >
                     kWholeCanvasShare * static_cast<double>(canvas.area()))
        return canvas.empty() ? std::vector<PixelRect>{} : std::vector<PixelRect>{canvas};
    return rects;
}

void DirtyRegion::Add(std::vector<PixelRect>& rects, PixelRect rect) {
    if (rect.empty()) return;
    // A merged rectangle may reach others that the first did not: look again until none does.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size(); ++i) {
            if (!rects[i].Intersects(rect)) continue;
            rect = rect.Union(rects[i]);
            rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
            merged = true;
            break;
        }
    }
    rects.push_back(rect);
}

}  // namespace engine
