/*
 * Builds each suit symbol as a distance field from circles and polygons, and gives each suit its
 * colour and lower-case name. Shape picks the builder; Spade reuses Heart upside down and shares
 * Stem with Club. Sizes are fractions of the height, with y running down, so a symbol scales as a
 * whole about its origin.
 */
#include "tools/assetgen/Pips.h"

#include <cmath>

namespace assetgen::pips {

namespace {

using namespace shape;

// The two points where lines from `from` touch the circle, left one first (y down).
void Tangents(Vector2 from, Vector2 centre, float radius, Vector2& left, Vector2& right) {
    const Vector2 d = centre - from;
    const float distance = d.Length();
    // The clamps here and in the asin keep a `from` inside the circle from giving NaN; both points
    // then fall on `from` itself.
    const float along = std::sqrt(std::max(distance * distance - radius * radius, 0.0f));
    const float base = std::atan2(d.y, d.x);
    const float spread = std::asin(std::min(radius / distance, 1.0f));
    const Vector2 a = from + Vector2{std::cos(base - spread), std::sin(base - spread)} * along;
    const Vector2 b = from + Vector2{std::cos(base + spread), std::sin(base + spread)} * along;
    // Which angle lies further left depends on whether the circle is above or below `from`, so x
    // decides.
    left = a.x < b.x ? a : b;
    right = a.x < b.x ? b : a;
}

// A heart of height h with its point down, from two lobes and the lines that touch them.
Sdf Heart(float h) {
    const float r = 0.27f * h;
    const Vector2 leftLobe{-0.235f * h, -0.22f * h};
    const Vector2 rightLobe{0.235f * h, -0.22f * h};
    const Vector2 point{0, 0.5f * h};
    Vector2 unused, leftTouch, rightTouch;
    Tangents(point, leftLobe, r, leftTouch, unused);
    Tangents(point, rightLobe, r, unused, rightTouch);
    // The inner corner at -0.18h lies within both lobes, so the polygon closes the middle without
    // filling the notch on top.
    return Union({Circle(leftLobe, r), Circle(rightLobe, r),
                  Polygon({point, leftTouch, leftLobe, {0, -0.18f * h}, rightLobe, rightTouch})});
}

Sdf Diamond(float h) {
    const float w = 0.37f * h;
    return Polygon({{0, -0.5f * h}, {w, 0}, {0, 0.5f * h}, {-w, 0}});
}

// The flared foot under clubs and spades.
Sdf Stem(float h, float topY) {
    return Polygon({{-0.045f * h, topY},
                    {0.045f * h, topY},
                    {0.09f * h, 0.36f * h},
                    {0.21f * h, 0.5f * h},
                    {-0.21f * h, 0.5f * h},
                    {-0.09f * h, 0.36f * h}});
}

Sdf Spade(float h) {
    // An upturned heart over a stem; the heart is a bit shorter to leave room for the foot.
    const float body = 0.82f * h;
    // For h = 100 the body is 82 and its centre -9, which puts the turned tip at -50; the stem
    // starts at 5, inside the heart.
    Sdf heart = Place(Heart(body), {0, -0.5f * h + body / 2}, 1, 180);
    return Union({heart, Stem(h, 0.05f * h)});
}

Sdf Club(float h) {
    const float r = 0.205f * h;
    // The three leaves don't quite touch one another; the small middle circle overlaps them all
    // and closes the gap.
    return Union({Circle({0, -0.29f * h}, r), Circle({-0.235f * h, 0.06f * h}, r),
                  Circle({0.235f * h, 0.06f * h}, r), Circle({0, -0.02f * h}, 0.12f * h),
                  Stem(h, -0.05f * h)});
}

}  // namespace

Sdf Shape(Suit suit, float height) {
    switch (suit) {
        case Suit::Clubs:
            return Club(height);
        case Suit::Diamonds:
            return Diamond(height);
        case Suit::Hearts:
            return Heart(height);
        case Suit::Spades:
            return Spade(height);
    }
    // Reached only by a value outside the enum.
    return Heart(height);
}

Rgba Colour(Suit suit, Palette palette) {
    if (palette == Palette::FourColours && suit == Suit::Clubs) return Rgba::Hex(0x17803A);
    if (palette == Palette::FourColours && suit == Suit::Diamonds) return Rgba::Hex(0x1F5BC4);
    const bool red = suit == Suit::Hearts || suit == Suit::Diamonds;
    return red ? Rgba::Hex(0xC8102E) : Rgba::Hex(0x1A1A1A);
}

const char* Name(Suit suit) {
    switch (suit) {
        case Suit::Clubs:
            return "clubs";
        case Suit::Diamonds:
            return "diamonds";
        case Suit::Hearts:
            return "hearts";
        case Suit::Spades:
            return "spades";
    }
    return "";
}

}  // namespace assetgen::pips
