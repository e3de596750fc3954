#pragma once

#include <string>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Glyphs.h"
#include "tools/assetgen/Pips.h"

namespace assetgen {

// Draws the card faces and the back at twice the card's design size (190 x 271.25).
class CardPainter {
public:
    static constexpr int kWidth = 380;
    static constexpr int kHeight = 542;

    // rank 1 (ace) .. 13 (king).
    static const char* RankName(int rank);  // "Ace", "Two", ... "King"

    explicit CardPainter(const std::string& fontDir);
    bool ok() const { return indexFont_.ok() && letterFont_.ok(); }

    // The faces drawn from now on.
    void SetPalette(pips::Palette palette) { palette_ = palette; }
    Canvas Face(Suit suit, int rank);
    Canvas Back();
    // The empty place of a pile: an outline of a card.
    Canvas Slot();

private:
    Canvas Blank();
    void DrawIndices(Canvas& card, Suit suit, int rank);
    void DrawPips(Canvas& card, Suit suit, int rank);
    void DrawPicture(Canvas& card, Suit suit, int rank);

    pips::Palette palette_ = pips::Palette::TwoColours;
    Glyphs indexFont_;
    Glyphs letterFont_;
};

}  // namespace assetgen
