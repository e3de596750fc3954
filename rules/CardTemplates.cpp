/*
 * Builds the list of card templates once and creates scene objects from it. The name ties the
 * parts together: TemplateName puts the card's number in the first two characters, and Card reads
 * its cardID back from there. Objects are created in the order of the list.
 */
#include "rules/CardTemplates.h"

#include "engine/Scene.h"
#include "rules/Card.h"

namespace {

constexpr int kRanksPerSuit = 13;
constexpr int kSuits = 4;

std::string TwoDigits(int number) {
    // Correct for 0 to 99 only; the leading zero keeps the number two characters wide, as
    // Card::ParseCardID requires.
    return {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
}

std::vector<CardTemplates::Template> MakeTemplates() {
    std::vector<CardTemplates::Template> templates;
    templates.reserve(CardTemplates::kCount);
    // Suit outside and rank inside makes a template's index equal the number in its name.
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
    // The king of diamonds gives 1 x 13 + 13 - 1 = 25, so its name starts with "25_".
    const int number = static_cast<int>(color) * kRanksPerSuit + static_cast<int>(value) - 1;
    return TwoDigits(number) + "_" + ToString(color) + "_" + ToString(value);
}

const std::vector<CardTemplates::Template>& CardTemplates::All() {
    // Built on the first call and shared by later ones, so the returned reference stays valid.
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

Card* CardTemplates::CreateCardObject(engine::Scene& scene, engine::Transform* parent,
                                      CardValue value, CardColor color) {
    engine::GameObject* object = scene.CreateGameObject(TemplateName(value, color), parent);
    // The marker exists before the card's creation step looks for it.
    scene.CreateGameObject("ColorBar", &object->transform());
    return object->AddComponent<Card>(value, color);
}
