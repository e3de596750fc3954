// gin-tool deal SEED: the 52 card codes in the order a round with this seed deals them,
// position 0 (the first card dealt) first.

#include <cstdio>
#include <string>

#include "app/CardCodeJson.h"
#include "app/ToolArgs.h"
#include "app/ToolCommands.h"
#include "rules/DealOrder.h"

int RunDealCommand(const ToolArgs& args) {
    if (args.size() != 1) return BadArguments("deal takes SEED");
    const std::optional<int32_t> seed = ParseInt32(args[0]);
    if (!seed) return BadArguments("deal: SEED must be a 32-bit integer, got " + Quoted(args[0]));
    const std::string json = CardCodesJson(rules::DealOrder(*seed));
    std::printf("%s\n", json.c_str());
    return 0;
}
