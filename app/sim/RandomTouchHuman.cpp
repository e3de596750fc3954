/*
 * Plays the human's seat with random gestures, choosing before a frame whether to tap, hold or
 * drag and where. BeforeFrame does nothing while an earlier gesture is still under way or the
 * pause has not run out. Every choice draws from the one seeded generator, so adding, dropping or
 * reordering a draw changes all the gestures after it.
 */
#include "app/sim/RandomTouchHuman.h"

#include <vector>

#include "app/TableSceneBuilder.h"
#include "app/sim/TableTouch.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "match/Deck.h"
#include "match/DiscardPile.h"
#include "scoring/WinGameButton.h"
#include "table/Card.h"
#include "table/Hand.h"

namespace {

// Seconds between two gestures: about as often as a restless person touches a screen.
constexpr float kMinPause = 0.3f;
constexpr float kMaxPause = 1.5f;

}  // namespace

RandomTouchHuman::RandomTouchHuman(const TableScene& table, TableTouch& touch, uint32_t seed)
    : table_(table), touch_(touch), random_(seed) {}

double RandomTouchHuman::Now() const {
    return table_.scene->clock().time();
}

float RandomTouchHuman::Uniform(float min, float max) {
    return std::uniform_real_distribution<float>(min, max)(random_);
}

int RandomTouchHuman::Between(int min, int max) {
    // Both ends are included, unlike the upper end of Uniform.
    return std::uniform_int_distribution<int>(min, max)(random_);
}

void RandomTouchHuman::BeforeFrame() {
    if (touch_.Busy() || Now() < nextGestureAt_) return;
    // The pause counts from the start of this gesture, not its end; a gesture that outlasts it
    // holds the next one back through Busy.
    nextGestureAt_ = Now() + Uniform(kMinPause, kMaxPause);
    // Out of ten equally likely values, four tap, one holds and five drag.
    switch (Between(0, 9)) {
        case 0:
        case 1:
        case 2:
        case 3:
            TapSomewhere();
            break;
        case 4:
            PressAndHold();
            break;
        default:
            DragSomewhere();
            break;
    }
}

void RandomTouchHuman::TapSomewhere() {
    // One tap in three goes to a random point, the others to a target.
    const engine::Vector2 point = Between(0, 2) == 0 ? RandomPoint() : RandomTarget();
    touch_.Inject(TableTouch::Kind::Tap, point);
}

void RandomTouchHuman::PressAndHold() {
    const engine::Vector2 point = RandomTarget();
    touch_.Queue(TableTouch::Kind::Down, point);
    touch_.Queue(TableTouch::Kind::Up, point, Between(5, 90));
}

void RandomTouchHuman::DragSomewhere() {
    const engine::Vector2 from = RandomTarget();
    const engine::Vector2 to = Between(0, 1) == 0 ? RandomPoint() : RandomTarget();
    touch_.QueueDrag(from, to, Between(1, 20));
}

engine::Vector2 RandomTouchHuman::RandomPoint() {
    // A braced list is evaluated from left to right, so x is drawn before y and a seed keeps
    // giving the same points.
    return {Uniform(0, TableLayout::kCanvasSize.x), Uniform(0, TableLayout::kCanvasSize.y)};
}

engine::Vector2 RandomTouchHuman::RandomTarget() {
    if (const engine::GameObject* thing = RandomThing())
        if (const auto point = touch_.TouchPointOf(*thing)) return *point;
    return RandomPoint();
}

const engine::GameObject* RandomTouchHuman::RandomThing() {
    std::vector<const engine::GameObject*> things = {
        &table_.deck->gameObject(), &table_.discardPile->gameObject(), table_.passButton,
        &table_.knockButton->gameObject()};
    for (const Card* card : table_.playerHand->GetCardsFromZone())
        things.push_back(&card->gameObject());
    for (const Card* card : table_.discardPile->GetCardsFromZone())
        things.push_back(&card->gameObject());
    // The four fixed entries keep the list from being empty, so the range is valid. With ten cards
    // in hand and three on the pile there are 17 things, indexes 0 to 16, and a hand card comes up
    // ten times in 17.
    return things[static_cast<size_t>(Between(0, static_cast<int>(things.size()) - 1))];
}
