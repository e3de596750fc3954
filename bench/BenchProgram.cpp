// The benchmarks run the game's own code, which finds its saved files by the game's names; as
// the game's programs do at start, they are given before any benchmark runs.

#include "app/GameIdentity.h"

namespace {

[[maybe_unused]] const bool kNamed = (GameIdentity::Install(), true);

}  // namespace
