#pragma once

#include "tools/assetgen/Canvas.h"

namespace assetgen {

// The table and interface pictures. Pictures meant to be tinted by the scene (panel, bar) are
// drawn in white and greys, so the tint decides their colour.
namespace art {

// Green cloth with a soft light in the middle and a faint weave of noise.
Canvas Felt(int width, int height);
// A rounded panel drawn nine-sliced: only its corners keep their shape when stretched.
Canvas Panel(int width, int height, float cornerRadius);
// A raised, glossy button in warm orange.
Canvas Button(int width, int height);
// A rounded bar (timers, progress), white.
Canvas Bar(int width, int height);
Canvas Coin(int size);
// A few distinct faces; `index` 0..kAvatarCount-1.
constexpr int kAvatarCount = 6;
Canvas Avatar(int index, int size);

}  // namespace art

}  // namespace assetgen
