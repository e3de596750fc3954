#pragma once

#include <string>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Sdf.h"

namespace assetgen {

enum class Suit { Clubs, Diamonds, Hearts, Spades };

// The four suit symbols as shapes built from circles and triangles, centred on their origin,
// `height` pixels tall and a little narrower, point or stem down.
namespace pips {

// Two colours: red hearts and diamonds, black clubs and spades. Four: clubs green and diamonds
// blue besides, for players who tell the suits by colour.
enum class Palette { TwoColours, FourColours };

Sdf Shape(Suit suit, float height);
Rgba Colour(Suit suit, Palette palette = Palette::TwoColours);
const char* Name(Suit suit);  // "clubs", ...

}  // namespace pips

}  // namespace assetgen
