/*
 * Paints the card faces, the card back and the empty slot as stacks of signed-distance shapes,
 * where each later fill covers the earlier ones, so the order of the calls is part of the drawing.
 * Face starts from Blank, adds pips or a court picture depending on the rank, and puts the corner
 * indices on last. A court picture runs the same figure code twice through HalfPainter, upright
 * and turned half a turn. Coordinates are pixels of the card with y growing downwards. The suit
 * colours depend on palette_, which must be set before Face; Back and Slot do not use it.
 */
#include "tools/assetgen/CardPainter.h"

#include <cmath>
#include <vector>

namespace assetgen {

using namespace shape;

namespace {

constexpr float kW = CardPainter::kWidth;
constexpr float kH = CardPainter::kHeight;
// Doubles as the half-size of the card: RoundedBox(kCentre, kCentre, r) covers it from edge to
// edge.
constexpr Vector2 kCentre{kW / 2, kH / 2};
constexpr float kCornerRadius = 26;

// Rgba::Hex runs at program start, so these colours must not be used from the static initialisers
// of other source files.
const Rgba kPaper = Rgba::Hex(0xFFFEFB);
const Rgba kEdge = Rgba::Hex(0xB9B9B9);
const Rgba kGold = Rgba::Hex(0xD9A928);
const Rgba kGoldDark = Rgba::Hex(0x8C6A14);
const Rgba kSkin = Rgba::Hex(0xF3C89C);
const Rgba kInk = Rgba::Hex(0x262626);

// Pip columns and rows of the number cards: centres in pixels of the card.
constexpr float kLeft = 116;
constexpr float kMiddle = kW / 2;
constexpr float kRight = kW - 116;
constexpr float kTop = 98;
// Mirrors kTop, so that the share 0.5 falls exactly on the middle of the card.
constexpr float kBottom = kH - 98;
constexpr float kPipHeight = 68;

// Mixed units: x is already in pixels, while y is a share that DrawPips turns into pixels.
struct Pip {
    float x;
    float y;  // rows given as a share from kTop (0) to kBottom (1)
};

// Where the pips of the number cards sit, as on a standard deck.
std::vector<Pip> Layout(int rank) {
    // Nine and ten have four pips in each side column, at 0, 1/3, 2/3 and 1.
    const float third = 1.0f / 3;
    switch (rank) {
        case 2:
            return {{kMiddle, 0}, {kMiddle, 1}};
        case 3:
            return {{kMiddle, 0}, {kMiddle, 0.5f}, {kMiddle, 1}};
        case 4:
            return {{kLeft, 0}, {kRight, 0}, {kLeft, 1}, {kRight, 1}};
        case 5:
            return {{kLeft, 0}, {kRight, 0}, {kMiddle, 0.5f}, {kLeft, 1}, {kRight, 1}};
        case 6:
            return {{kLeft, 0},     {kRight, 0}, {kLeft, 0.5f},
                    {kRight, 0.5f}, {kLeft, 1},  {kRight, 1}};
        // The single extra pip sits in the upper half only, so this layout is not the same when
        // turned round.
        case 7:
            return {{kLeft, 0},     {kRight, 0}, {kMiddle, 0.25f}, {kLeft, 0.5f},
                    {kRight, 0.5f}, {kLeft, 1},  {kRight, 1}};
        case 8:
            return {{kLeft, 0},     {kRight, 0},      {kMiddle, 0.25f}, {kLeft, 0.5f},
                    {kRight, 0.5f}, {kMiddle, 0.75f}, {kLeft, 1},       {kRight, 1}};
        case 9:
            return {{kLeft, 0},          {kRight, 0},     {kLeft, third},
                    {kRight, third},     {kMiddle, 0.5f}, {kLeft, 2 * third},
                    {kRight, 2 * third}, {kLeft, 1},      {kRight, 1}};
        // The middle pips lie halfway between two side rows: third / 2 is 1/6, between 0 and 1/3,
        // and the other is its mirror at 5/6.
        case 10:
            return {
                {kLeft, 0},      {kRight, 0},        {kMiddle, third / 2}, {kLeft, third},
                {kRight, third}, {kLeft, 2 * third}, {kRight, 2 * third},  {kMiddle, 1 - third / 2},
                {kLeft, 1},      {kRight, 1}};
        // Aces and court cards have no layout; Face and DrawPips paint them in other ways.
        default:
            return {};
    }
}

Sdf CardOutline() {
    return RoundedBox(kCentre, kCentre, kCornerRadius);
}

// The half plane above y (smaller y) and below it.
Sdf Above(float y) {
    // Negative means inside: for Above(100), a point at y 90 gives -10 and one at 110 gives +10.
    // The value is captured by copy because the returned function outlives this call.
    return [=](Vector2 p) { return p.y - y; };
}
Sdf Below(float y) {
    return [=](Vector2 p) { return y - p.y; };
}

// The rank is used directly as the index, with an empty entry at 0 so that the ace is 1. Unlike
// RankName there is no range check: the rank must be within 0..13.
const char* IndexText(int rank) {
    static const char* kTexts[] = {"",  "A", "2", "3",  "4", "5", "6",
                                   "7", "8", "9", "10", "J", "Q", "K"};
    return kTexts[rank];
}

// The colours of a court figure.
struct Court {
    Rgba robe;
    Rgba robeShade;
    Rgba hair;
    // Used for the studs of the chain, the gems of the queen's tiara and the jack's cap.
    Rgba accent;
};

Court CourtOf(int rank) {
    switch (rank) {
        case 11:
            return {Rgba::Hex(0x1F7A55), Rgba::Hex(0x145239), Rgba::Hex(0xD9A03F),
                    Rgba::Hex(0xC0392B)};
        case 12:
            return {Rgba::Hex(0x4B3C9A), Rgba::Hex(0x30266B), Rgba::Hex(0x6B3A1E),
                    Rgba::Hex(0x2E86C1)};
        // The king, and any other rank. DrawFigure's own default is the jack, so a new court rank
        // needs a case in both.
        default:
            return {Rgba::Hex(0xB3202A), Rgba::Hex(0x7A141B), Rgba::Hex(0x9A9A9A),
                    Rgba::Hex(0x2E86C1)};
    }
}

// Paints the upper half's shapes clipped to it, or, turned, the lower half's copy.
class HalfPainter {
public:
    // Keeps a reference to the canvas, which must outlive this object. The clip is given for the
    // upright half in both cases.
    HalfPainter(Canvas& card, Sdf clip, bool turned) : card_(card), clip_(clip), turned_(turned) {}
    void Fill(const Sdf& shape, const Paint& paint) {
        // Clipping comes before the turn, so the upper half's clip, turned along with the shape,
        // also bounds the lower copy.
        Sdf clipped = Intersect(shape, clip_);
        if (turned_) {
            // Turning the shape does not turn its paint, so the point is mapped back before the
            // paint sees it: a pixel 40 below the centre gets the colour meant for 40 above, on
            // the opposite side. Without this the gradients of the lower figure would run the
            // wrong way.
            card_.Fill(HalfTurn(clipped, kCentre),
                       [paint](Vector2 p) { return paint(kCentre * 2 - p); });
        } else {
            card_.Fill(clipped, paint);
        }
    }
    void Fill(const Sdf& shape, Rgba colour) { Fill(shape, Solid(colour)); }

private:
    Canvas& card_;
    Sdf clip_;
    bool turned_;
};

void DrawCrown(HalfPainter& half, float baseY, float width, float spikeHeight, int spikes,
               Rgba gem) {
    const float left = kMiddle - width / 2;
    // Needs at least two spikes, as it divides by the gaps between them. The king's crown, 78 wide
    // with 5 spikes, has a tip every 19.5 pixels.
    const float step = width / static_cast<float>(spikes - 1);
    std::vector<Vector2> outline{{left, baseY}};
    for (int i = 0; i < spikes; ++i) {
        const float x = left + step * static_cast<float>(i);
        outline.push_back({x, baseY - spikeHeight});
        // A valley at 45% of the height follows each tip but the last, from which the outline
        // drops straight to the base. Five spikes give 5 tips, 4 valleys and 2 base corners.
        if (i + 1 < spikes) outline.push_back({x + step / 2, baseY - spikeHeight * 0.45f});
    }
    outline.push_back({left + width, baseY});
    const Sdf crown = Polygon(outline);
    // The same shape grown by 2 pixels and painted first leaves a dark rim around the gold.
    half.Fill(Grow(crown, 2), kGoldDark);
    half.Fill(crown, VerticalGradient(baseY - spikeHeight, Rgba::Hex(0xF6D36B), baseY, kGold));
    half.Fill(RoundedBox({kMiddle, baseY - 5}, {width / 2 + 3, 6}, 3), kGoldDark);
    for (int i = 0; i < spikes; ++i) {
        const float x = left + step * static_cast<float>(i);
        // Tips alternate from white: five spikes get three white balls and two gems, three spikes
        // get one gem in the middle.
        half.Fill(Circle({x, baseY - spikeHeight}, 5), i % 2 ? gem : Rgba::Hex(0xFFFFFF));
    }
    half.Fill(Circle({kMiddle, baseY - 5}, 4.5f), gem);
}

// Written for the upper half only, from back to front: hair, robe, neck, head, face, then headgear
// and what is held. Moving a fill changes what hides what.
void DrawFigure(HalfPainter& half, Suit suit, int rank, Rgba suitColour) {
    const Court court = CourtOf(rank);
    const Vector2 head{kMiddle, 166};
    const float headRadius = 37;

    // Hair that falls behind the head and over the shoulders.
    if (rank == 12) half.Fill(Ellipse({kMiddle, head.y + 26}, {50, 62}), court.hair);
    // Shoulders in the robe, which runs on into the other half's; a trimmed collar and the
    // chain of office over it.
    const Sdf robe = RoundedBox({kMiddle, 268}, {84, 52}, 46);
    half.Fill(Grow(robe, 2), court.robeShade);
    // The robe's box reaches from y 216 to 320 (268 plus and minus 52) and relies on the half's
    // clip to end at the middle line. The gradient starts at its top edge.
    half.Fill(robe, VerticalGradient(216, court.robe, 271, court.robeShade));
    half.Fill(RoundedBox({kMiddle, 250}, {7, 36}, 3), kGold);
    // Only the part of the ring below y 212 is kept, which turns a full circle into a hanging
    // chain.
    half.Fill(Intersect(Outline(Circle({kMiddle, 196}, 44), 8), Below(212)), kGold);
    for (float y : {232.0f, 250.0f, 268.0f}) half.Fill(Circle({kMiddle, y}, 3.5f), court.accent);
    if (rank == 13) {
        // An ermine collar.
        half.Fill(RoundedBox({kMiddle, 222}, {58, 9}, 9), Rgba::Hex(0xFFFFFF));
        for (float x : {-40.0f, -20.0f, 0.0f, 20.0f, 40.0f})
            half.Fill(Ellipse({kMiddle + x, 222}, {2, 4}), kInk);
    }
    // The neck spans y 192 to 216. It goes over the robe, and the head, which reaches down to 203,
    // then covers its upper end.
    half.Fill(RoundedBox({kMiddle, head.y + 38}, {13, 12}, 4), kSkin);

    // Hair around the face (the jack's shows below his cap).
    if (rank == 11)
        half.Fill(Intersect(Circle({head.x, head.y + 2}, headRadius + 6), Above(head.y + 16)),
                  court.hair);
    // Head and face.
    half.Fill(Circle(head, headRadius + 1.5f), Rgba::Hex(0xB0825A));
    // Leaves 1.5 pixels of the darker disc beneath visible as an outline.
    half.Fill(Circle(head, headRadius), kSkin);
    // The cheeks are translucent and blend with the skin, so they must come after it.
    half.Fill(Circle({head.x - 12, head.y + 12}, 6), Rgba::Hex(0xEF8E8E, 0.35f));
    half.Fill(Circle({head.x + 12, head.y + 12}, 6), Rgba::Hex(0xEF8E8E, 0.35f));
    half.Fill(Ellipse({head.x - 12, head.y - 2}, {3.5f, 4.5f}), kInk);
    half.Fill(Ellipse({head.x + 12, head.y - 2}, {3.5f, 4.5f}), kInk);
    // A smile: the ring's lowest part, cut off above head.y + 10.
    half.Fill(Intersect(Outline(Circle({head.x, head.y + 4}, 13), 3.5f), Below(head.y + 10)),
              Rgba::Hex(0x9E3B2B));

    switch (rank) {
        case 13:  // a bearded king under a tall crown
            // A crescent: the ellipse cut away reaches down to head.y + 24, while the ring of the
            // mouth ends near head.y + 17, so the beard does not cover the mouth.
            half.Fill(Subtract(Ellipse({head.x, head.y + 24}, {35, 30}),
                               Ellipse({head.x, head.y + 4}, {31, 20})),
                      court.hair);
            half.Fill(Ellipse({head.x - 9, head.y + 12}, {11, 4.5f}), court.hair);
            half.Fill(Ellipse({head.x + 9, head.y + 12}, {11, 4.5f}), court.hair);
            half.Fill(Intersect(Circle(head, headRadius + 1), Above(head.y - 18)), court.hair);
            // The base is at y 144 and the tips at 104, over the band of hair just painted.
            DrawCrown(half, head.y - 22, 78, 40, 5, Rgba::Hex(0xC0392B));
            // A sceptre at the side.
            half.Fill(Capsule({258, 262}, {258, 150}, 7), kGoldDark);
            half.Fill(Circle({258, 146}, 9), kGold);
            break;
        case 12:  // a queen with long hair and a tiara of pearls
            half.Fill(Intersect(Circle(head, headRadius + 2), Above(head.y - 14)), court.hair);
            DrawCrown(half, head.y - 26, 60, 24, 3, court.accent);
            // A flower held up.
            half.Fill(Capsule({126, 262}, {128, 190}, 5), Rgba::Hex(0x2E7D32));
            for (int i = 0; i < 5; ++i) {
                // 1.2566 is a fifth of a full turn in radians, so the five petals are spaced
                // evenly.
                const float angle = static_cast<float>(i) * 1.2566f;
                half.Fill(Circle({128 + 9 * std::cos(angle), 182 + 9 * std::sin(angle)}, 6.5f),
                          Rgba::Hex(0xE57399));
            }
            half.Fill(Circle({128, 182}, 4.5f), kGold);
            break;
        default:  // a young jack in a feathered cap
            half.Fill(Intersect(Circle(head, headRadius + 2), Above(head.y - 10)), court.hair);
            half.Fill(Ellipse({head.x - 10, head.y - 32}, {48, 15}), court.accent);
            half.Fill(RoundedBox({head.x, head.y - 24}, {36, 6}, 3), kGold);
            half.Fill(Capsule({head.x + 26, head.y - 36}, {head.x + 64, head.y - 80}, 10),
                      Rgba::Hex(0xFFFFFF));
            // The same capsule again as a thin grey line, since the white feather would hardly
            // show on the pale frame.
            half.Fill(
                Outline(Capsule({head.x + 26, head.y - 36}, {head.x + 64, head.y - 80}, 10), 1.5f),
                Rgba::Hex(0x9A9A9A));
            // A halberd at the side.
            half.Fill(Capsule({124, 262}, {124, 150}, 6), Rgba::Hex(0x7B4A24));
            half.Fill(Polygon({{124, 126}, {138, 150}, {124, 160}, {110, 150}}),
                      Rgba::Hex(0xA7B1BA));
            break;
    }
    // The suit beside the figure.
    half.Fill(Place(pips::Shape(suit, 26), {110, 90}), suitColour);
}

}  // namespace

const char* CardPainter::RankName(int rank) {
    static const char* kNames[] = {"",      "Ace",   "Two",  "Three", "Four", "Five",  "Six",
                                   "Seven", "Eight", "Nine", "Ten",   "Jack", "Queen", "King"};
    // Out-of-range ranks give an empty string. The asset generator builds file names from these
    // words, so changing one renames pictures.
    return rank >= 1 && rank <= 13 ? kNames[rank] : "";
}

// The first font writes the corner indices, the second the big letter of the court cards.
CardPainter::CardPainter(const std::string& fontDir)
    : indexFont_(fontDir + "/DejaVuSansCondensed-Bold.ttf"),
      letterFont_(fontDir + "/DejaVuSerif-Bold.ttf") {}

Canvas CardPainter::Blank() {
    // Cleared to the paper colour too, so the transparent corners outside the outline do not tint
    // the card's edge when it is scaled.
    Canvas card(kWidth, kHeight, kPaper);
    card.Fill(CardOutline(), kPaper);
    // The edge line follows a box drawn in by 1.5 pixels, with the radius reduced by the same
    // amount so that it stays parallel to the outline.
    card.Fill(
        Outline(RoundedBox(kCentre, kCentre - Vector2{1.5f, 1.5f}, kCornerRadius - 1.5f), 2.5f),
        kEdge);
    return card;
}

void CardPainter::DrawIndices(Canvas& card, Suit suit, int rank) {
    const Rgba colour = pips::Colour(suit, palette_);
    constexpr float kColumn = 44;
    constexpr float kRankTop = 22;
    constexpr float kRankHeight = 54;
    constexpr float kPipCentre = 118;
    for (bool turned : {false, true}) {
        DrawLabel(card, indexFont_, IndexText(rank), kColumn, kRankTop, kRankHeight, colour, turned,
                  kCentre, 62);
        const Sdf pip = Place(pips::Shape(suit, 42), {kColumn, kPipCentre});
        // The turned copy of the pip at (44, 118) lands at (kW - 44, kH - 118), the opposite
        // corner.
        card.Fill(turned ? HalfTurn(pip, kCentre) : pip, colour);
    }
}

void CardPainter::DrawPips(Canvas& card, Suit suit, int rank) {
    const Rgba colour = pips::Colour(suit, palette_);
    if (rank == 1) {
        const Sdf ace = pips::Shape(suit, 176);
        card.Fill(Place(ace, kCentre), colour);
        return;
    }
    for (const Pip& pip : Layout(rank)) {
        // Maps the share to pixels: 0 gives kTop, 1 gives kBottom.
        const Vector2 at{pip.x, kTop + (kBottom - kTop) * pip.y};
        // Pips below the middle stand on their heads, as on a real card.
        const float turn = pip.y > 0.5f ? 180.0f : 0.0f;
        // A pip at exactly 0.5 stays upright; on a nine, the rows at 2/3 and 1 are turned.
        card.Fill(Place(pips::Shape(suit, kPipHeight), at, 1, turn), colour);
    }
}

void CardPainter::DrawPicture(Canvas& card, Suit suit, int rank) {
    const Rgba colour = pips::Colour(suit, palette_);
    const Vector2 frameHalf{104, 208};
    const Sdf frame = RoundedBox(kCentre, frameHalf, 14);
    card.Fill(frame, VerticalGradient(kCentre.y - frameHalf.y, Rgba::Hex(0xFBF3DC), kCentre.y,
                                      Rgba::Hex(0xF4E6C2)));
    // The figure twice, the lower one turned, each clipped to its half of the frame.
    const Sdf inside = RoundedBox(kCentre, frameHalf - Vector2{4, 4}, 11);
    for (bool turned : {false, true}) {
        // Both passes get the same upper clip, as HalfPainter does the turning. The clip lies 4
        // pixels inside the frame.
        HalfPainter half(card, Intersect(inside, Above(kCentre.y)), turned);
        DrawFigure(half, suit, rank, colour);
    }
    // Both frame lines come after the figures and so lie over anything that reaches them.
    card.Fill(Outline(RoundedBox(kCentre, frameHalf - Vector2{9, 9}, 8), 1.5f), kGold);
    card.Fill(Outline(frame, 4), colour);
    // A medallion with the big letter across the middle.
    card.Fill(Circle(kCentre, 47), colour);
    // The smaller paper disc leaves a 4 pixel ring in the suit colour. The medallion also hides
    // the middle of the seam where the two figures meet.
    card.Fill(Circle(kCentre, 43), kPaper);
    card.Fill(Outline(Circle(kCentre, 37), 1.5f), kGold);
    const char* letter = rank == 11 ? "J" : rank == 12 ? "Q" : "K";
    // The top is half the letter height of 48 above the centre, so the letter is centred
    // vertically.
    DrawLabel(card, letterFont_, letter, kCentre.x, kCentre.y - 24, 48, colour);
}

Canvas CardPainter::Face(Suit suit, int rank) {
    Canvas card = Blank();
    // Ranks 11 to 13 are court cards and 1 to 10 get pips; callers must stay within 1..13.
    if (rank >= 11)
        DrawPicture(card, suit, rank);
    else
        DrawPips(card, suit, rank);
    DrawIndices(card, suit, rank);
    return card;
}

Canvas CardPainter::Back() {
    Canvas card = Blank();
    const Vector2 innerHalf = kCentre - Vector2{16, 16};
    const Sdf inner = RoundedBox(kCentre, innerHalf, 16);
    const Rgba navy = Rgba::Hex(0x1D3A7A);
    card.Fill(inner, RadialGradient(kCentre, 330, Rgba::Hex(0x2A4E9C), Rgba::Hex(0x16306A)));
    // A lattice of fine diagonal lines with gold dots where they cross.
    constexpr float kSpacing = 30;
    // Measures along the two diagonals, where the lines lie at multiples of 30. With a = 31 the
    // nearest line is 1 away, and 1 - 1.2 is negative, so the point is on it; a = 47 is 13 from
    // the line at 60 and outside. The lines are thus 2.4 pixels wide. kSpacing must stay
    // constexpr, as the lambda uses it without capturing it.
    const Sdf lattice = [](Vector2 p) {
        const float a = (p.x + p.y) / std::sqrt(2.0f);
        const float b = (p.x - p.y) / std::sqrt(2.0f);
        const float da = std::fabs(a - kSpacing * std::round(a / kSpacing));
        const float db = std::fabs(b - kSpacing * std::round(b / kSpacing));
        return std::min(da, db) - 1.2f;
    };
    // Growing by -10 shrinks the panel, so the lattice stops 10 pixels short of its edge; the gold
    // line painted below follows that same border.
    card.Fill(Intersect(lattice, Grow(inner, -10)), Rgba::Hex(0x5B7FCC, 0.8f));
    const Sdf crossings = [](Vector2 p) {
        // Crossings of the two families sit on a square grid turned by 45 degrees.
        const float a = (p.x + p.y) / std::sqrt(2.0f) / kSpacing;
        const float b = (p.x - p.y) / std::sqrt(2.0f) / kSpacing;
        const float ra = std::round(a);
        const float rb = std::round(b);
        // Turns the rounded diagonal coordinates back into card coordinates: ra = rb = 1 gives
        // about (42.4, 0).
        const Vector2 nearest{(ra + rb) * kSpacing / std::sqrt(2.0f),
                              (ra - rb) * kSpacing / std::sqrt(2.0f)};
        return (p - nearest).Length() - 2.6f;
    };
    card.Fill(Intersect(crossings, Grow(inner, -10)), Rgba::Hex(0xE8C15A));
    card.Fill(Outline(RoundedBox(kCentre, innerHalf - Vector2{10, 10}, 10), 3), kGold);
    // The emblem: an oval with the four suits around a star.
    const Sdf oval = Ellipse(kCentre, {78, 104});
    // The larger oval goes first, and 5 pixels of it remain as a gold rim.
    card.Fill(Grow(oval, 5), kGold);
    card.Fill(oval, RadialGradient(kCentre, 110, Rgba::Hex(0x2F5DB8), navy));
    card.Fill(Outline(Ellipse(kCentre, {66, 92}), 1.5f), Rgba::Hex(0xE8C15A));
    const Suit suits[4] = {Suit::Spades, Suit::Hearts, Suit::Diamonds, Suit::Clubs};
    const Vector2 offsets[4] = {{0, -52}, {40, 0}, {0, 52}, {-40, 0}};
    // Suits and offsets are paired by index: spades above, hearts right, diamonds below, clubs
    // left. The odd ones, left and right, are gold and the others white.
    for (int i = 0; i < 4; ++i)
        card.Fill(Place(pips::Shape(suits[i], 34), kCentre + offsets[i]),
                  i % 2 ? Rgba::Hex(0xF3D27A) : Rgba::Hex(0xFFFFFF));
    std::vector<Vector2> star;
    for (int i = 0; i < 8; ++i) {
        // Steps of 45 degrees starting at -90, which points up because y grows downwards. Radii
        // alternate between 15 and 6, giving a star with four points.
        const float angle = static_cast<float>(i) * 3.14159265f / 4 - 3.14159265f / 2;
        const float radius = i % 2 ? 6.0f : 15.0f;
        star.push_back(kCentre + Vector2{std::cos(angle), std::sin(angle)} * radius);
    }
    card.Fill(Polygon(star), Rgba::Hex(0xF3D27A));
    return card;
}

Canvas CardPainter::Slot() {
    Canvas slot(kWidth, kHeight, Rgba::Hex(0xFFFFFF));
    const Sdf outline = RoundedBox(kCentre, kCentre - Vector2{4, 4}, kCornerRadius);
    // A faint white fill inside a solid white border; the clear colour is white as well, so the
    // border's edge does not darken when scaled.
    slot.Fill(outline, Rgba::Hex(0xFFFFFF, 0.3f));
    slot.Fill(Outline(outline, 6), Rgba::Hex(0xFFFFFF));
    return slot;
}

}  // namespace assetgen
