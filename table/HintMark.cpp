/*
 * Finds, builds and switches the tab through the card's own child object, looked up by name. No
 * pointer or flag is kept here, so the child's presence and active state are the whole record.
 * Show and IsShown go through the same lookup.
 */
#include "table/HintMark.h"

#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "table/Card.h"
#include "table/Constants.h"

namespace {

constexpr float kTabHeight = 34.0f;
constexpr float kTabWidth = 140.0f;
// Between the card's edge and the tab.
constexpr float kGap = 6.0f;
const engine::Color kGold{1.0f, 0.78f, 0.12f, 1.0f};

engine::GameObject* MarkOf(const Card& card) {
    engine::Transform* found = card.transform().Find(HintMark::kName);
    return found != nullptr ? &found->gameObject() : nullptr;
}

engine::GameObject* MakeMark(Card& card) {
    engine::GameObject* mark =
        card.scene().CreateGameObject(HintMark::kName, &card.transform());
    mark->AddComponent<engine::RectTransform>(engine::Vector2{kTabWidth, kTabHeight});
    // The offset is from the card's centre: a card 200 high puts the tab's centre at 100 + 6 + 17
    // = 123.
    mark->transform().SetLocalPosition(
        {0.0f, Constants::cardSize.y / 2 + kGap + kTabHeight / 2, 0.0f});
    auto* image = mark->AddComponent<engine::Image>(
        engine::Assets::Instance().LoadSprite("UI/bar"));
    image->type = engine::Image::Type::Sliced;
    image->color = kGold;
    image->raycastTarget = false;
    return mark;
}

}  // namespace

void HintMark::Show(Card& card, bool shown) {
    engine::GameObject* mark = MarkOf(card);
    if (mark == nullptr) {
        // Hiding a card that was never marked builds nothing.
        if (!shown) return;
        mark = MakeMark(card);
    }
    mark->SetActive(shown);
}

bool HintMark::IsShown(const Card& card) {
    const engine::GameObject* mark = MarkOf(card);
    return mark != nullptr && mark->activeSelf();
}
