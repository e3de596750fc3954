/*
 * Paints the table cloth, panel, button, bar, coin and avatar pictures by calculation alone, with
 * no source image. Each painter makes a Canvas, lays distance-field shapes on it from back to
 * front and returns it, so a later Fill covers an earlier one and the order of the calls is part
 * of the picture. Felt is the exception: it computes its colour pixel by pixel from hashed noise.
 * A shape is a function that is negative inside, and y grows downwards. Coin and Avatar give
 * nearly all their sizes as shares of a radius, so they scale with `size`.
 */
#include "tools/assetgen/ArtPainter.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "tools/assetgen/Sdf.h"

namespace assetgen::art {

using namespace shape;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A repeatable pseudo-random value in 0..1 for a lattice point.
float Hash(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps on overflow, which is well defined, so negative lattice points can
    // be hashed too.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeps the low 24 bits, which a float holds exactly, so the result runs from 0 to 1 with both
    // ends possible.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Smooth noise: hashed lattice values blended with a smooth step.
float ValueNoise(Vector2 p, float cell, uint32_t seed) {
    const float fx = p.x / cell;
    const float fy = p.y / cell;
    // floor rather than a plain cast: at fx = -0.25 the cell is -1 and the share within it 0.75,
    // where a cast would give cell 0 and a negative share.
    const int x = static_cast<int>(std::floor(fx));
    const int y = static_cast<int>(std::floor(fy));
    // The curve is flat at 0 and 1, so neighbouring cells join without a crease; a share of 0.25
    // becomes 0.0625 * 2.5 = 0.156.
    auto smooth = [](float t) { return t * t * (3 - 2 * t); };
    const float tx = smooth(fx - static_cast<float>(x));
    const float ty = smooth(fy - static_cast<float>(y));
    const float top = Hash(x, y, seed) * (1 - tx) + Hash(x + 1, y, seed) * tx;
    const float bottom = Hash(x, y + 1, seed) * (1 - tx) + Hash(x + 1, y + 1, seed) * tx;
    return top * (1 - ty) + bottom * ty;
}

// Alpha is left alone. A factor above 1 can push a component past 1; Canvas::SavePng clamps it on
// writing.
Rgba Scale(Rgba c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// A half plane to cut shapes with through Intersect: p.y - y is negative, and so inside, for
// points higher up in the picture.
Sdf Above(float y) {
    return [=](Vector2 p) { return p.y - y; };
}

Sdf Below(float y) {
    return [=](Vector2 p) { return y - p.y; };
}

// The colours of one avatar. Some are reused for other parts: the robot's box shades from `skin`
// to `hair`, and the cap of the last face is painted in `shirt`.
struct Face {
    Rgba background;
    Rgba skin;
    Rgba hair;
    Rgba shirt;
};

// `r` is the head's radius. The white glint is shifted the same way in both eyes, not mirrored, so
// the light seems to come from one side.
void DrawEyes(Canvas& c, Vector2 head, float r, bool glasses) {
    const Rgba ink = Rgba::Hex(0x2B2B2B);
    for (float side : {-1.0f, 1.0f}) {
        const Vector2 eye{head.x + side * r * 0.36f, head.y - r * 0.05f};
        c.Fill(Ellipse(eye, {r * 0.09f, r * 0.12f}), ink);
        c.Fill(Circle(eye + Vector2{r * 0.03f, -r * 0.04f}, r * 0.03f), Rgba::Hex(0xFFFFFF));
        if (glasses) c.Fill(Outline(Circle(eye, r * 0.22f), r * 0.05f), Rgba::Hex(0x333333));
    }
    // Rings of radius 0.22 r around eyes that sit 0.36 r off the middle leave a gap from -0.14 r
    // to 0.14 r, which this bridge spans.
    if (glasses)
        c.Fill(Capsule({head.x - r * 0.14f, head.y - r * 0.08f},
                       {head.x + r * 0.14f, head.y - r * 0.08f}, r * 0.05f),
               Rgba::Hex(0x333333));
}

// A ring cut down to its lowest part: its centre lies 0.12 r below the head's and its radius is
// 0.36 r, so it reaches down to 0.48 r, and the cut at 0.3 r leaves a shallow arc.
void DrawSmile(Canvas& c, Vector2 head, float r, Rgba colour) {
    c.Fill(Intersect(Outline(Circle({head.x, head.y + r * 0.12f}, r * 0.36f), r * 0.08f),
                     Below(head.y + r * 0.3f)),
           colour);
}

}  // namespace

Canvas Felt(int width, int height) {
    Canvas felt(width, height, Rgba::Hex(0x1E6B3A));
    const Vector2 centre = felt.centre();
    // The centre's distance from the origin is also that from the middle to a corner, so the share
    // taken of it below stays within 0..1.
    const float reach = centre.Length();
    const Rgba inner = Rgba::Hex(0x2B8A4D);
    const Rgba outer = Rgba::Hex(0x14502A);
    felt.Shade([&](Vector2 p, Rgba) {
        // The exponent keeps the light patch wide: halfway to a corner t is 0.5^1.6, about 0.33.
        const float t = std::pow((p - centre).Length() / reach, 1.6f);
        Rgba c = Rgba::Mix(inner, outer, t);
        // Cloth: large soft blotches, a fine grain and a faint diagonal weave.
        const float blotch = ValueNoise(p, 180, 1) * 0.5f + ValueNoise(p, 60, 2) * 0.5f;
        // The layers use different seeds (1, 2 and 3), so their patterns do not line up.
        const float grain = Hash(static_cast<int>(p.x), static_cast<int>(p.y), 3);
        const float weave =
            0.5f + 0.5f * std::sin((p.x + p.y) * 0.9f) * std::sin((p.x - p.y) * 0.9f);
        // With blotch, grain and weave each in 0..1, the factor stays between 0.9225 and 1.0475.
        const float k = 0.94f + 0.07f * blotch + 0.035f * (grain - 0.5f) + 0.02f * weave;
        c = Scale(c, k);
        // Shade stores the returned colour as it is, over a canvas that starts with alpha 0, so
        // the cloth has to come back opaque.
        c.a = 1;
        return c;
    });
    return felt;
}

Canvas Panel(int width, int height, float cornerRadius) {
    Canvas panel(width, height, Rgba::Hex(0xFFFFFF));
    const Vector2 half = panel.centre();
    // `half` serves as the centre and, less 2 pixels of margin, as the half size.
    const Sdf body = RoundedBox(half, half - Vector2{2, 2}, cornerRadius);
    panel.Fill(body, VerticalGradient(0, Rgba::Hex(0xFFFFFF), static_cast<float>(height),
                                      Rgba::Hex(0xE4E4E4)));
    // A light rim inside the edge and a darker line on it, so the panel reads on any tint.
    panel.Fill(Outline(Grow(body, -5), 2), Rgba::Hex(0xFFFFFF, 0.7f));
    panel.Fill(Outline(Grow(body, -1.5f), 3), Rgba::Hex(0x9A9A9A));
    return panel;
}

Canvas Button(int width, int height) {
    const Rgba top = Rgba::Hex(0xFFC93C);
    const Rgba bottom = Rgba::Hex(0xF0811A);
    Canvas button(width, height, bottom);
    const float h = static_cast<float>(height);
    const float w = static_cast<float>(width);
    // The radius fits within the face's half height, h / 2 - 6, from a height of 75 upwards.
    const float radius = h * 0.42f;
    // The raised edge below, then the face, then the gloss on its upper half.
    const Sdf edge = RoundedBox({w / 2, h / 2 + 3}, {w / 2 - 3, h / 2 - 5}, radius);
    // At height 100 the edge spans y 8 to 98 and the face 4 to 92, so 6 pixels of the darker edge
    // show below the face. The face's gradient runs over the same 4 to h - 8.
    const Sdf face = RoundedBox({w / 2, h / 2 - 2}, {w / 2 - 3, h / 2 - 6}, radius);
    button.Fill(edge, Rgba::Hex(0xB4520C));
    button.Fill(face, VerticalGradient(4, top, h - 8, bottom));
    // Shrunk by 6 to leave a border of plain orange, and cut where the gradient has faded to alpha
    // 0.08, so the cut hardly shows.
    button.Fill(
        Intersect(Grow(face, -6), Above(h * 0.45f)),
        VerticalGradient(4, Rgba::Hex(0xFFFFFF, 0.55f), h * 0.45f, Rgba::Hex(0xFFFFFF, 0.08f)));
    button.Fill(Outline(face, 2), Rgba::Hex(0xC7600F, 0.8f));
    return button;
}

Canvas Bar(int width, int height) {
    Canvas bar(width, height, Rgba::Hex(0xFFFFFF));
    const Vector2 half = bar.centre();
    // The corner radius equals the half height, which makes the ends half circles: at height 20
    // both are 9.
    const Sdf body = RoundedBox(half, half - Vector2{1, 1}, half.y - 1);
    bar.Fill(body, VerticalGradient(0, Rgba::Hex(0xFFFFFF), static_cast<float>(height),
                                    Rgba::Hex(0xDADADA)));
    return bar;
}

Canvas Coin(int size) {
    Canvas coin(size, size, Rgba::Hex(0xE2A92A));
    const Vector2 c = coin.centre();
    const float r = static_cast<float>(size) / 2 - 2;
    // The dark disc sits slightly lower than the face. At the top it reaches 0.95 r against the
    // face's 0.97 r and is hidden; at the bottom it reaches 1.05 r and shows as thickness.
    coin.Fill(Circle(c + Vector2{0, r * 0.05f}, r), Rgba::Hex(0x9C6B10));
    coin.Fill(Circle(c, r * 0.97f), RadialGradient(c - Vector2{r * 0.3f, r * 0.35f}, r * 1.5f,
                                                   Rgba::Hex(0xFFE58A), Rgba::Hex(0xD4941E)));
    coin.Fill(Outline(Circle(c, r * 0.78f), r * 0.06f), Rgba::Hex(0xB07A16));
    std::vector<Vector2> star;
    // Ten corners 36 degrees apart, alternately far out and close in, make five points; starting
    // at -90 degrees puts the first one straight up.
    for (int i = 0; i < 10; ++i) {
        const float angle = static_cast<float>(i) * kPi / 5 - kPi / 2;
        const float radius = (i % 2 ? 0.24f : 0.55f) * r;
        star.push_back(c + Vector2{std::cos(angle), std::sin(angle)} * radius);
    }
    // The star's corners are already in canvas pixels, so Place here just shifts it, as a shadow
    // that must be painted before the star.
    coin.Fill(Place(Polygon(star), {r * 0.03f, r * 0.04f}), Rgba::Hex(0xA06A0E));
    coin.Fill(Polygon(star), Rgba::Hex(0xFFF1B8));
    coin.Fill(Intersect(Outline(Circle(c, r * 0.9f), r * 0.05f), Above(c.y - r * 0.4f)),
              Rgba::Hex(0xFFFFFF, 0.45f));
    return coin;
}

Canvas Avatar(int index, int size) {
    static const Face kFaces[kAvatarCount] = {
        {Rgba::Hex(0x3D8BD9), Rgba::Hex(0xF2C6A0), Rgba::Hex(0x5A3820), Rgba::Hex(0xF2F2F2)},
        {Rgba::Hex(0xE67E22), Rgba::Hex(0xC68B59), Rgba::Hex(0x222222), Rgba::Hex(0x2C3E50)},
        {Rgba::Hex(0x8E44AD), Rgba::Hex(0xB0BEC5), Rgba::Hex(0x607D8B), Rgba::Hex(0xFFC107)},
        {Rgba::Hex(0x16A085), Rgba::Hex(0xF5B971), Rgba::Hex(0xE08E2B), Rgba::Hex(0xFFFFFF)},
        {Rgba::Hex(0xC0392B), Rgba::Hex(0xF7D2B6), Rgba::Hex(0xF1C40F), Rgba::Hex(0x34495E)},
        {Rgba::Hex(0x2C3E50), Rgba::Hex(0x8D5B3E), Rgba::Hex(0x111111), Rgba::Hex(0xE74C3C)},
    };
    // The remainder of a negative number is negative in C++, so 6 is added before the second
    // remainder: -1 picks row 5.
    const Face& face = kFaces[((index % kAvatarCount) + kAvatarCount) % kAvatarCount];
    Canvas c(size, size, face.background);
    const float s = static_cast<float>(size);
    const Vector2 centre = c.centre();
    const Sdf disc = Circle(centre, s / 2 - 2);
    c.Fill(disc,
           RadialGradient(centre - Vector2{s * 0.15f, s * 0.2f}, s * 0.8f,
                          Rgba::Mix(face.background, Rgba::Hex(0xFFFFFF), 0.35f), face.background));
    const Vector2 head{centre.x, centre.y - s * 0.04f};
    const float r = s * 0.25f;
    // Needed for shapes that run past the round frame, like the shoulders and long hair. The
    // others fit inside: the cat's ear tips lie about 0.41 s from the centre.
    auto inDisc = [&](const Sdf& shapeToClip) { return Intersect(shapeToClip, disc); };

    // Shoulders, clipped to the round frame.
    c.Fill(inDisc(Ellipse({centre.x, s * 0.98f}, {s * 0.36f, s * 0.24f})), face.shirt);

    switch (index % kAvatarCount) {
        case 0:  // short brown hair, a big smile
            c.Fill(Circle(head, r), face.skin);
            // The hair ends 0.35 r above the head's centre, clear of the eyes, whose tops are at
            // 0.17 r.
            c.Fill(Intersect(Circle(head, r * 1.08f), Above(head.y - r * 0.35f)), face.hair);
            DrawEyes(c, head, r, false);
            DrawSmile(c, head, r, Rgba::Hex(0x9E3B2B));
            break;
        case 1:  // glasses and a beard
            c.Fill(Circle(head, r), face.skin);
            // The ellipse is cut out of the beard so the skin below shows through as the mouth; no
            // smile is drawn for this face.
            c.Fill(Subtract(Intersect(Circle(head, r * 1.04f), Below(head.y + r * 0.1f)),
                            Ellipse({head.x, head.y + r * 0.35f}, {r * 0.32f, r * 0.14f})),
                   face.hair);
            c.Fill(Intersect(Circle(head, r * 1.06f), Above(head.y - r * 0.5f)), face.hair);
            DrawEyes(c, head, r, true);
            break;
        case 2: {  // a friendly robot
            const Sdf box = RoundedBox(head, {r * 0.95f, r * 0.85f}, r * 0.25f);
            // Painted before the box, which then covers the foot of the antenna.
            c.Fill(Capsule({head.x, head.y - r * 0.85f}, {head.x, head.y - r * 1.25f}, r * 0.1f),
                   face.hair);
            c.Fill(Circle({head.x, head.y - r * 1.3f}, r * 0.14f), face.shirt);
            c.Fill(box, VerticalGradient(head.y - r, face.skin, head.y + r, face.hair));
            for (float side : {-1.0f, 1.0f})
                c.Fill(Circle({head.x + side * r * 0.4f, head.y - r * 0.1f}, r * 0.18f),
                       face.shirt);
            c.Fill(RoundedBox({head.x, head.y + r * 0.45f}, {r * 0.45f, r * 0.08f}, r * 0.08f),
                   Rgba::Hex(0x37474F));
            break;
        }
        case 3: {  // a cat
            // The ears come before the head so that its circle hides their bases.
            for (float side : {-1.0f, 1.0f})
                c.Fill(Polygon({{head.x + side * r * 0.95f, head.y - r * 0.2f},
                                {head.x + side * r * 0.85f, head.y - r * 1.25f},
                                {head.x + side * r * 0.2f, head.y - r * 0.8f}}),
                       face.hair);
            c.Fill(Circle(head, r), face.skin);
            DrawEyes(c, head, r, false);
            c.Fill(Polygon({{head.x - r * 0.1f, head.y + r * 0.12f},
                            {head.x + r * 0.1f, head.y + r * 0.12f},
                            {head.x, head.y + r * 0.24f}}),
                   Rgba::Hex(0xD35454));
            // Whiskers fan out around 0.27 r: the upper one runs from 0.2 r to 0.13 r, the lower
            // from 0.34 r to 0.41 r.
            for (float side : {-1.0f, 1.0f})
                for (float dy : {0.2f, 0.34f})
                    c.Fill(Capsule({head.x + side * r * 0.3f, head.y + r * dy},
                                   {head.x + side * r * 0.95f, head.y + r * (dy + (dy - 0.27f))},
                                   r * 0.035f),
                           Rgba::Hex(0x5D4037));
            break;
        }
        case 4:  // long golden hair
            // The long hair goes over the shirt but under the face, so it has to be painted
            // between the two.
            c.Fill(inDisc(RoundedBox({head.x, head.y + r * 0.5f}, {r * 1.2f, r * 1.3f}, r)),
                   face.hair);
            c.Fill(Circle(head, r), face.skin);
            c.Fill(Intersect(Circle(head, r * 1.08f), Above(head.y - r * 0.45f)), face.hair);
            DrawEyes(c, head, r, false);
            DrawSmile(c, head, r, Rgba::Hex(0xC0392B));
            break;
        default:  // a cap worn backwards
            c.Fill(Circle(head, r), face.skin);
            c.Fill(Intersect(Circle(head, r * 1.1f), Above(head.y - r * 0.3f)), face.shirt);
            c.Fill(RoundedBox({head.x - r * 0.9f, head.y - r * 0.38f}, {r * 0.4f, r * 0.1f},
                              r * 0.08f),
                   face.shirt);
            DrawEyes(c, head, r, false);
            DrawSmile(c, head, r, Rgba::Hex(0x5D2A1C));
            break;
    }
    // Comes last so that the ring also covers the clipped edges of the shirt and hair.
    c.Fill(Outline(disc, 4), Rgba::Hex(0xFFFFFF, 0.9f));
    return c;
}

}  // namespace assetgen::art
