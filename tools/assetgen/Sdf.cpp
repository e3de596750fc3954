/*
 * Builds shapes as functions from a point to a signed distance. Each builder returns a closure
 * that owns copies of its arguments, so a shape stays usable after the values it was made from are
 * gone. Combining functions wrap other closures, and one query at the outermost shape runs down
 * through all of them to the basic shapes.
 */
#include "tools/assetgen/Sdf.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen::shape {

namespace {

float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

}  // namespace

Sdf Circle(Vector2 centre, float radius) {
    return [=](Vector2 p) { return (p - centre).Length() - radius; };
}

Sdf Ellipse(Vector2 centre, Vector2 radii) {
    // A close estimate of the distance, exact on the axes; plenty for an anti-aliased edge.
    return [=](Vector2 p) {
        const Vector2 q = p - centre;
        const float k0 = Vector2{q.x / radii.x, q.y / radii.y}.Length();
        const float k1 = Vector2{q.x / (radii.x * radii.x), q.y / (radii.y * radii.y)}.Length();
        // At the centre both lengths are 0 and the division would be 0/0; the nearest outline
        // point there is one smaller radius away.
        if (k1 <= 0) return -std::min(radii.x, radii.y);
        return k0 * (k0 - 1) / k1;
    };
}

Sdf RoundedBox(Vector2 centre, Vector2 halfSize, float cornerRadius) {
    return [=](Vector2 p) {
        // q is measured from the centre of the nearest corner's arc. With half size 10 by 10 and
        // radius 2, a point 11 right and 12 down gives q = (3, 4), so 5 - 2 = 3 pixels outside.
        const Vector2 q{std::fabs(p.x - centre.x) - halfSize.x + cornerRadius,
                        std::fabs(p.y - centre.y) - halfSize.y + cornerRadius};
        const Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
    };
}

Sdf Polygon(std::vector<Vector2> points) {
    return [points = std::move(points)](Vector2 p) {
        const size_t n = points.size();
        // Holds the squared distance, so one root at the end is enough; needs at least one point.
        float best = Dot(p - points[0], p - points[0]);
        bool inside = false;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const Vector2 edge = points[j] - points[i];
            const Vector2 w = p - points[i];
            const float t = std::clamp(Dot(w, edge) / Dot(edge, edge), 0.0f, 1.0f);
            const Vector2 nearest = w - edge * t;
            best = std::min(best, Dot(nearest, nearest));
            // Crossing count of a ray to the right.
            const bool up = p.y >= points[i].y;
            const bool down = p.y < points[j].y;
            const float side = Cross(edge, w);
            // The first case is an edge running down past p, the second one running up, so either
            // winding works. Including one end of the y range and excluding the other counts a
            // shared corner once.
            if ((up && down && side > 0) || (!up && !down && side <= 0)) inside = !inside;
        }
        const float distance = std::sqrt(best);
        return inside ? -distance : distance;
    };
}

Sdf Capsule(Vector2 a, Vector2 b, float thickness) {
    return [=](Vector2 p) {
        const Vector2 ab = b - a;
        const Vector2 ap = p - a;
        // The floor on the divisor covers a equal to b, which then draws a disc.
        const float t = std::clamp(Dot(ap, ab) / std::max(Dot(ab, ab), 1e-6f), 0.0f, 1.0f);
        return (ap - ab * t).Length() - thickness / 2;
    };
}

Sdf Union(std::vector<Sdf> parts) {
    return [parts = std::move(parts)](Vector2 p) {
        // With no parts every point stays far outside.
        float d = 1e9f;
        for (const Sdf& part : parts) d = std::min(d, part(p));
        return d;
    };
}

Sdf Intersect(Sdf a, Sdf b) {
    return [=](Vector2 p) { return std::max(a(p), b(p)); };
}

Sdf Subtract(Sdf from, Sdf cut) {
    return [=](Vector2 p) { return std::max(from(p), -cut(p)); };
}

Sdf Outline(Sdf shape, float width) {
    return [=](Vector2 p) { return std::fabs(shape(p)) - width / 2; };
}

Sdf Grow(Sdf shape, float amount) {
    return [=](Vector2 p) { return shape(p) - amount; };
}

Sdf Place(Sdf shape, Vector2 at, float scale, float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return [=](Vector2 p) {
        const Vector2 q = (p - at) / scale;
        // The inverse turn brings the point into the shape's own frame.
        const Vector2 local{c * q.x + s * q.y, -s * q.x + c * q.y};
        // The division by scale shrank the distance too, so it is multiplied back into pixels: a
        // circle of radius 5 at scale 2, seen from 14 away, gives (7 - 5) * 2 = 4.
        return shape(local) * scale;
    };
}

Sdf HalfTurn(Sdf shape, Vector2 centre) {
    return [=](Vector2 p) { return shape(centre * 2 - p); };
}

}  // namespace assetgen::shape
