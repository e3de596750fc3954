// gin-tool melds CARD...: the melds a started hand of these cards (in this order) finds, its
// deadwood, the order of the fan afterwards and the points of both passes of the finder.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CardCodeJson.h"
#include "app/ToolArgs.h"
#include "app/ToolCommands.h"
#include "engine/Scene.h"
#include "rules/CardCode.h"
#include "rules/CardTemplates.h"
#include "rules/Constants.h"
#include "rules/Hand.h"

namespace {

std::optional<std::string> ParseFaces(const ToolArgs& args, std::vector<CardFace>& faces) {
    if (args.empty() || static_cast<int>(args.size()) > Constants::MAX_CARDS_ON_HAND) {
        return "melds takes 1 to " + std::to_string(Constants::MAX_CARDS_ON_HAND) +
               " card codes, got " + std::to_string(args.size());
    }
    for (const std::string& code : args) {
        const std::optional<CardFace> face = CardCode::Parse(code);
        if (!face) return "melds: unknown card code '" + code + "'";
        if (std::find(faces.begin(), faces.end(), *face) != faces.end())
            return "melds: card " + CardCode::Format(face->value, face->color) + " given twice";
        faces.push_back(*face);
    }
    return std::nullopt;
}

int ColorIndex(engine::Color color) {
    const auto& colors = Constants::sequenceColors;
    const auto it = std::find(colors.begin(), colors.end(), color);
    return it == colors.end() ? -1 : static_cast<int>(it - colors.begin());
}

std::string MeldsJson(const Hand& hand) {
    std::string out = "[";
    for (size_t i = 0; i < hand.sequencesList.size(); ++i) {
        const CardsSequence& meld = *hand.sequencesList[i];
        if (i > 0) out += ',';
        out += "{\"type\":\"" + ToString(meld.sequenceType()) +
               "\",\"cards\":" + CardCodesJson(meld.GetCardsOfThisSequence()) +
               ",\"color\":" + std::to_string(ColorIndex(meld.sequenceColor())) + "}";
    }
    return out + "]";
}

std::vector<Card*> DeadwoodInChildOrder(const Hand& hand) {
    std::vector<Card*> cards = hand.GetCardsFromZone();
    std::erase_if(cards, [](const Card* card) { return card->inSequence() != nullptr; });
    return cards;
}

}  // namespace

int RunMeldsCommand(const ToolArgs& args) {
    std::vector<CardFace> faces;
    if (const std::optional<std::string> problem = ParseFaces(args, faces))
        return BadArguments(*problem);

    engine::Scene scene;
    engine::GameObject* handObject = scene.CreateGameObject("PlayerHand");
    Hand* hand = handObject->AddComponent<Hand>();
    std::vector<Card*> cards;
    for (const CardFace& face : faces) {
        cards.push_back(CardTemplates::CreateCardObject(scene, &handObject->transform(), face.value,
                                                        face.color));
    }
    hand->gameIsStarted = true;
    const int32_t runsFirst = hand->FindSequencesByColorFirst(cards);
    const int32_t setsFirst = hand->FindSequencesByValueFirst(cards);
    hand->AutomaticFindSequences();

    const std::string json = "{\"melds\":" + MeldsJson(*hand) +
                             ",\"deadwood\":" + CardCodesJson(DeadwoodInChildOrder(*hand)) +
                             ",\"melded_points\":" + std::to_string(hand->GetSequencesScore()) +
                             ",\"deadwood_points\":" + std::to_string(hand->GetDeadwoodScore()) +
                             ",\"order\":" + CardCodesJson(hand->GetCardsFromZone()) +
                             ",\"runs_first\":" + std::to_string(runsFirst) +
                             ",\"sets_first\":" + std::to_string(setsFirst) + "}";
    std::printf("%s\n", json.c_str());
    return 0;
}
