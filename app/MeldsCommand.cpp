// gin-tool melds CARD...: the melds a started hand of these cards (in this order) finds, its
// deadwood, the order of the fan afterwards and the points of both passes of the finder.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CardCodeJson.h"
#include "app/ToolArgs.h"
#include "app/ToolCommands.h"
#include "rules/CardFace.h"
#include "rules/Melds.h"
#include "rules/RuleConstants.h"

namespace {

std::optional<std::string> ParseFaces(const ToolArgs& args, std::vector<CardFace>& faces) {
    if (args.empty() || static_cast<int>(args.size()) > RuleConstants::MAX_CARDS_ON_HAND) {
        return "melds takes 1 to " + std::to_string(RuleConstants::MAX_CARDS_ON_HAND) +
               " card codes, got " + std::to_string(args.size());
    }
    for (const std::string& code : args) {
        const std::optional<CardFace> face = rules::ParseFaceCode(code);
        if (!face) return "melds: unknown card code " + Quoted(code);
        // Codes are written in capitals, as the game writes them; "7h" is refused rather than
        // read, so that what is typed is what every output shows.
        if (rules::FaceCode(*face) != code)
            return "melds: card codes are written in capitals (like 7H, TS, AC), got " +
                   Quoted(code);
        if (std::find(faces.begin(), faces.end(), *face) != faces.end())
            return "melds: card " + rules::FaceCode(*face) + " given twice";
        faces.push_back(*face);
    }
    return std::nullopt;
}

// Turns positions into cards, in the order of the positions. There is no range check, so the
// positions must come from a split of these same faces.
std::vector<CardFace> FacesAt(std::span<const CardFace> faces, std::span<const uint8_t> positions) {
    std::vector<CardFace> picked;
    for (const uint8_t position : positions) picked.push_back(faces[position]);
    return picked;
}

std::string MeldsJson(std::span<const CardFace> faces, const rules::MeldSplit& split) {
    std::string out = "[";
    for (const rules::Meld& meld : split.Melds()) {
        // The opening bracket is one character, so a longer text means a meld was already written
        // and a comma is due. Without melds the result is [].
        if (out.size() > 1) out += ',';
        out += "{\"type\":\"" + ToString(meld.type) +
               "\",\"cards\":" + CardCodesJson(FacesAt(faces, split.MeldCards(meld))) +
               ",\"color\":" + std::to_string(meld.colorIndex) + "}";
    }
    return out + "]";
}

// The fan of a hand with its melds on the right: the free cards in their order, then the melds.
std::vector<CardFace> FanOrder(std::span<const CardFace> faces, const rules::MeldSplit& split) {
    // With free cards at positions 3 and 4 and one meld at 0, 1, 2, the order becomes 3, 4, 0, 1,
    // 2.
    std::vector<CardFace> order = FacesAt(faces, split.Deadwood());
    for (const rules::Meld& meld : split.Melds()) {
        const std::vector<CardFace> cards = FacesAt(faces, split.MeldCards(meld));
        order.insert(order.end(), cards.begin(), cards.end());
    }
    return order;
}

}  // namespace

int RunMeldsCommand(const ToolArgs& args) {
    std::vector<CardFace> faces;
    if (const std::optional<std::string> problem = ParseFaces(args, faces))
        return BadArguments(*problem);

    // The two single passes supply only their points, for comparison; melds, deadwood and order
    // all come from the chosen split.
    rules::MeldSplit runsFirst;
    rules::MeldSplit setsFirst;
    rules::MeldSplit chosen;
    rules::FindMeldsOnePass(faces, rules::MeldPass::RunsFirst, runsFirst);
    rules::FindMeldsOnePass(faces, rules::MeldPass::SetsFirst, setsFirst);
    rules::FindMelds(faces, chosen);

    const std::string json = "{\"melds\":" + MeldsJson(faces, chosen) +
                             ",\"deadwood\":" + CardCodesJson(FacesAt(faces, chosen.Deadwood())) +
                             ",\"melded_points\":" + std::to_string(chosen.meldedPoints) +
                             ",\"deadwood_points\":" + std::to_string(chosen.deadwoodPoints) +
                             ",\"order\":" + CardCodesJson(FanOrder(faces, chosen)) +
                             ",\"runs_first\":" + std::to_string(runsFirst.meldedPoints) +
                             ",\"sets_first\":" + std::to_string(setsFirst.meldedPoints) + "}";
    // Reached only with valid arguments, so standard output receives either one complete line of
    // JSON or none from here.
    std::printf("%s\n", json.c_str());
    return 0;
}
