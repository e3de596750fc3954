#include "scoring/ScoreAnimation.h"

#include <string>

#include "engine/Assets.h"
#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace {

constexpr float kGrowTime = 1.0f;
constexpr float kDriftHeight = 10.0f;
constexpr float kDriftTime = 2.0f;
constexpr float kShrinkDelay = 3.0f;
constexpr float kShrinkTime = 1.0f;
// How far up the tree the label moves, so a card that flies off or re-sorts does not take it.
constexpr int kLevelsUp = 3;

// The label spans one card slot, so the round end rows can use a copy as the gap between melds.
constexpr engine::Vector2 kTemplateSize{190.0f, 100.0f};

engine::GameObject* BuildScoreTemplate(engine::Scene& scene, engine::Transform* parent) {
    engine::GameObject* root = scene.CreateGameObject("Score", parent);
    root->AddComponent<engine::RectTransform>(kTemplateSize);
    // Grows in from nothing when SetScore starts it.
    root->transform().SetLocalScale({0, 0, 1});

    engine::GameObject* label = scene.CreateGameObject("Text", &root->transform());
    label->AddComponent<engine::RectTransform>(kTemplateSize);
    auto* text = label->AddComponent<engine::Text>();
    text->fontSize = 48;
    text->bold = true;
    text->alignment = engine::Text::Alignment::MiddleCenter;
    text->color = engine::Color(1.0f, 0.85f, 0.2f, 1.0f);
    // A label floating over the cards must not catch the touches meant for them.
    text->raycastTarget = false;

    root->AddComponent<ScoreAnimation>();
    return root;
}

}  // namespace

void RegisterScoreTemplate() {
    engine::Assets::Instance().RegisterTemplate("Score", BuildScoreTemplate);
}

void ScoreAnimation::Awake() {
    if (!scoreTxt) scoreTxt = gameObject().GetComponentInChildren<engine::Text>(true);
    Invoke(
        "DestroySelf", [this] { scene().Destroy(&gameObject()); }, kLifetime);
}

void ScoreAnimation::OnDestroy() {
    OnScoreAnimationDestroyedCB.Invoke(this);
    OnScoreAnimationDestroyedCB.Clear();
}

void ScoreAnimation::SetScore(int32_t score) {
    if (scoreTxt) scoreTxt->text = "+" + std::to_string(score);

    engine::Transform& t = transform();
    engine::Transform* newParent = t.parent();
    for (int level = 1; level < kLevelsUp && newParent; ++level) newParent = newParent->parent();
    t.SetParent(newParent, true);

    engine::Tweens::Scale(t, 1.0f, kGrowTime);
    engine::Tweens::MoveY(t, t.position().y + kDriftHeight, kDriftTime);
    engine::Tweens::Scale(t, 0.0f, kShrinkTime).SetDelay(kShrinkDelay);
}

void ScoreAnimation::RemapReferences(const engine::CloneMap& map) {
    scoreTxt = map.Get(scoreTxt);
}
