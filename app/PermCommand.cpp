// gin-tool perm SEED N: the seeded permutation of 0..N-1 as one JSON array.

#include <cstdio>
#include <string>

#include "app/ToolArgs.h"
#include "app/ToolCommands.h"
#include "match/SeededOrder.h"

namespace {

// Beyond any deck the game uses, and small enough that a typo cannot exhaust memory.
constexpr int32_t kMaxElements = 100000;

std::string ToJsonArray(const std::vector<int32_t>& values) {
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += ',';
        out += std::to_string(values[i]);
    }
    out += ']';
    return out;
}

}  // namespace

int RunPermCommand(const ToolArgs& args) {
    if (args.size() != 2) return BadArguments("perm takes SEED N");
    const std::optional<int32_t> seed = ParseInt32(args[0]);
    if (!seed) return BadArguments("perm: SEED must be a 32-bit integer, got " + Quoted(args[0]));
    const std::optional<int32_t> count = ParseInt32(args[1]);
    if (!count || *count < 0 || *count > kMaxElements) {
        return BadArguments("perm: N must be an integer from 0 to " + std::to_string(kMaxElements) +
                            ", got " + Quoted(args[1]));
    }
    const std::string json = ToJsonArray(SeededOrder(*seed, *count));
    std::printf("%s\n", json.c_str());
    return 0;
}
