#include "table/CardTemplates.h"

#include "engine/Assets.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "table/Card.h"
#include "table/CardShadow.h"
#include "table/Constants.h"

namespace {

constexpr int kRanksPerSuit = 13;
constexpr int kSuits = 4;

const char* const kSequenceIndicatorName = "ColorBar";
// The meld bar: a strip across the card's width at its origin.
constexpr float kSequenceIndicatorHeight = 20.0f;

std::string TwoDigits(int number) {
    return {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
}

std::vector<CardTemplates::Template> MakeTemplates() {
    std::vector<CardTemplates::Template> templates;
    templates.reserve(CardTemplates::kCount);
    for (int suit = 0; suit < kSuits; ++suit) {
        for (int rank = 1; rank <= kRanksPerSuit; ++rank) {
            const auto value = static_cast<CardValue>(rank);
            const auto color = static_cast<CardColor>(suit);
            templates.push_back({CardTemplates::TemplateName(value, color), value, color});
        }
    }
    return templates;
}

}  // namespace

std::string CardTemplates::TemplateName(CardValue value, CardColor color) {
    const int number = static_cast<int>(color) * kRanksPerSuit + static_cast<int>(value) - 1;
    return TwoDigits(number) + "_" + ToString(color) + "_" + ToString(value);
}

const std::vector<CardTemplates::Template>& CardTemplates::All() {
    static const std::vector<Template> templates = MakeTemplates();
    return templates;
}

std::vector<Card*> CardTemplates::CreateCardObjects(engine::Scene& scene,
                                                    engine::Transform* parent) {
    std::vector<Card*> cards;
    cards.reserve(kCount);
    for (const Template& card : All())
        cards.push_back(CreateCardObject(scene, parent, card.value, card.color));
    return cards;
}

void CardTemplates::RegisterCardSprites(CardValue value, CardColor color) {
    // The pictures are files the window draws by path; the registry knows each by path and
    // natural size, so a headless table loads the same entries.
    engine::Assets& assets = engine::Assets::Instance();
    const Card face(value, color);
    for (const std::string& path :
         {face.GetCardPath(0), std::string("Cards/0/cover/cover"),
          face.GetCardPath(RuleConstants::FOUR_COLOUR_CARD_SET),
          "Cards/" + std::to_string(RuleConstants::FOUR_COLOUR_CARD_SET) + "/cover/cover"})
        if (!assets.HasSprite(path)) assets.RegisterSprite({path, Constants::cardSize});
}

Card* CardTemplates::CreateCardObject(engine::Scene& scene, engine::Transform* parent,
                                      CardValue value, CardColor color) {
    RegisterCardSprites(value, color);
    engine::GameObject* object = scene.CreateGameObject(TemplateName(value, color), parent);
    // Built switched off, so the card's creation step runs once everything it looks for is
    // there. The Card comes first after the transform: the hands look it up after every move.
    const bool active = object->activeSelf();
    object->SetActive(false);
    Card* card = object->AddComponent<Card>(value, color);
    object->AddComponent<engine::RectTransform>(Constants::cardSize);
    object->AddComponent<engine::Image>();
    object->AddComponent<engine::CanvasGroup>();
    object->AddComponent<engine::Shadow>();
    object->AddComponent<CardShadow>();

    engine::GameObject* bar = scene.CreateGameObject(kSequenceIndicatorName, &object->transform());
    bar->AddComponent<engine::RectTransform>(
        engine::Vector2{Constants::cardSize.x, kSequenceIndicatorHeight});
    // The bar shows the meld; touches go to the card.
    bar->AddComponent<engine::Image>()->raycastTarget = false;

    object->SetActive(active);
    return card;
}
