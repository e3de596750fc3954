#include "engine/GraphicLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::GraphicLayout {

namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180;

Rect Whole() {
    return {0, 0, 1, 1};
}

struct RadialFrame {
    Vector2 centre;
    float startDegrees;  // direction where a clockwise fill begins
    float spanDegrees;
};

// Clockwise fills begin on the side that turning clockwise leaves behind them, so a clock-face
// timer starts at the origin and sweeps the way its hands do.
RadialFrame FrameFor(Image::FillMethod method, int origin) {
    const int side = ((origin % 4) + 4) % 4;
    switch (method) {
        case Image::FillMethod::Radial90: {
            static constexpr Vector2 kCorners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static constexpr float kStarts[4] = {90, 0, 270, 180};
            return {kCorners[side], kStarts[side], 90};
        }
        case Image::FillMethod::Radial180: {
            static constexpr Vector2 kEdges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static constexpr float kStarts[4] = {180, 90, 0, 270};
            return {kEdges[side], kStarts[side], 180};
        }
        default: {
            static constexpr float kStarts[4] = {270, 0, 90, 180};
            return {{0.5f, 0.5f}, kStarts[side], 360};
        }
    }
}

// Where the ray from `from` (inside the unit square) in direction `degrees` leaves it.
Vector2 RayToEdge(Vector2 from, float degrees) {
    const float dx = std::cos(degrees * kDegrees);
    const float dy = std::sin(degrees * kDegrees);
    float reach = 1e9f;
    constexpr float kTiny = 1e-6f;
    if (dx > kTiny) reach = std::min(reach, (1 - from.x) / dx);
    if (dx < -kTiny) reach = std::min(reach, -from.x / dx);
    if (dy > kTiny) reach = std::min(reach, (1 - from.y) / dy);
    if (dy < -kTiny) reach = std::min(reach, -from.y / dy);
    Vector2 p = from + Vector2{dx, dy} * reach;
    return {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
}

// Angle of `to` seen from `from`, in degrees 0..360.
float AngleOf(Vector2 from, Vector2 to) {
    float degrees = std::atan2(to.y - from.y, to.x - from.x) / kDegrees;
    return degrees < 0 ? degrees + 360 : degrees;
}

}  // namespace

Patch LinearFill(Image::FillMethod method, int fillOrigin, float amount) {
    const float t = std::clamp(amount, 0.0f, 1.0f);
    const bool fromFar = fillOrigin == 1;  // right, or top
    Rect area = Whole();
    if (method == Image::FillMethod::Vertical) {
        area = {0, fromFar ? 1 - t : 0, 1, t};
    } else {
        area = {fromFar ? 1 - t : 0, 0, t, 1};
    }
    return {area, area};
}

Fan RadialFill(Image::FillMethod method, int fillOrigin, bool clockwise, float amount) {
    const float t = std::clamp(amount, 0.0f, 1.0f);
    if (t <= 0) return {};
    const RadialFrame frame = FrameFor(method, fillOrigin);
    const float sweep = frame.spanDegrees * t;
    // The fill's range runs counter-clockwise from start - span to start. Work counter-clockwise
    // from `begin`: a clockwise fill ends at start, a counter-clockwise one begins at the far end.
    const float begin = frame.startDegrees - (clockwise ? sweep : frame.spanDegrees);

    Fan fan{frame.centre, RayToEdge(frame.centre, begin)};
    static constexpr Vector2 kSquareCorners[4] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    std::vector<std::pair<float, Vector2>> passed;
    for (Vector2 corner : kSquareCorners) {
        if (corner == frame.centre) continue;
        float offset = AngleOf(frame.centre, corner) - begin;
        offset = std::fmod(std::fmod(offset, 360.0f) + 360.0f, 360.0f);
        if (offset > 0 && offset < sweep) passed.emplace_back(offset, corner);
    }
    std::sort(passed.begin(), passed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [offset, corner] : passed) fan.push_back(corner);
    fan.push_back(RayToEdge(frame.centre, begin + sweep));
    return fan;
}

std::vector<Patch> Sliced(Vector2 rectSize, Vector2 pictureSize, float border) {
    if (border <= 0 || pictureSize.x <= 0 || pictureSize.y <= 0 || rectSize.x <= 0 ||
        rectSize.y <= 0)
        return {{Whole(), Whole()}};
    // The border as a share of the rectangle and of the picture, per axis.
    const float shrink = std::min({1.0f, rectSize.x / (2 * border), rectSize.y / (2 * border)});
    const Vector2 areaBorder{border * shrink / rectSize.x, border * shrink / rectSize.y};
    const Vector2 pictureBorder{std::min(0.5f, border / pictureSize.x),
                                std::min(0.5f, border / pictureSize.y)};

    const float areaX[4] = {0, areaBorder.x, 1 - areaBorder.x, 1};
    const float areaY[4] = {0, areaBorder.y, 1 - areaBorder.y, 1};
    const float picX[4] = {0, pictureBorder.x, 1 - pictureBorder.x, 1};
    const float picY[4] = {0, pictureBorder.y, 1 - pictureBorder.y, 1};
    std::vector<Patch> patches;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect area{areaX[col], areaY[row], areaX[col + 1] - areaX[col],
                            areaY[row + 1] - areaY[row]};
            if (area.width <= 0 || area.height <= 0) continue;
            patches.push_back(
                {area,
                 {picX[col], picY[row], picX[col + 1] - picX[col], picY[row + 1] - picY[row]}});
        }
    }
    return patches;
}

Rect AspectFit(Vector2 rectSize, Vector2 pictureSize) {
    if (pictureSize.x <= 0 || pictureSize.y <= 0 || rectSize.x <= 0 || rectSize.y <= 0)
        return Whole();
    const float scale = std::min(rectSize.x / pictureSize.x, rectSize.y / pictureSize.y);
    const float w = pictureSize.x * scale / rectSize.x;
    const float h = pictureSize.y * scale / rectSize.y;
    return {(1 - w) / 2, (1 - h) / 2, w, h};
}

Rect Aligned(Vector2 rectSize, Vector2 contentSize, Text::Alignment alignment) {
    if (rectSize.x <= 0 || rectSize.y <= 0) return {0, 0, 0, 0};
    const float w = contentSize.x / rectSize.x;
    const float h = contentSize.y / rectSize.y;
    const int index = static_cast<int>(alignment);
    const int column = index % 3;  // left, centre, right
    const int row = index / 3;     // upper, middle, lower
    const float x = column == 0 ? 0 : column == 1 ? (1 - w) / 2 : 1 - w;
    const float y = row == 0 ? 1 - h : row == 1 ? (1 - h) / 2 : 0;
    return {x, y, w, h};
}

int SplitCount(float pixelArea, float texelExtent, double limit) {
    const double product = static_cast<double>(std::fabs(pixelArea)) * std::fabs(texelExtent);
    if (limit <= 0 || product < limit) return 1;
    // n pieces per side cut the area, and so the product, by n squared.
    return static_cast<int>(std::ceil(std::sqrt(product / limit) + 1e-9));
}

}  // namespace engine::GraphicLayout
