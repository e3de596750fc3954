#pragma once

#include <cstdint>

#include "engine/CallbackList.h"
#include "engine/Component.h"

namespace engine {
class Text;
}

// The floating label of a points count: a plus sign and a number that grows in, drifts up and
// shrinks away. Lives on the "Score" template; every copy removes itself 4 s after creation.
class ScoreAnimation : public engine::Cloneable<ScoreAnimation> {
public:
    // The object goes away this long after its creation, animation finished or not.
    static constexpr float kLifetime = 4.0f;

    // The label showing "+points"; the first text among the object's children when not set.
    engine::Text* scoreTxt = nullptr;
    // Run when the label goes away, so that whoever lists it can forget it.
    engine::CallbackList<ScoreAnimation*> OnScoreAnimationDestroyedCB;

    ScoreAnimation() = default;
    // A copy is a new label: nobody lists it yet.
    ScoreAnimation(const ScoreAnimation& other) : Cloneable(other), scoreTxt(other.scoreTxt) {}

    // Shows "+" and the points, lifts the label three levels up the tree (keeping its place on
    // screen, so it is not hidden or moved by the card it started on) and plays the grow, drift
    // and shrink animation.
    void SetScore(int32_t score);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void OnDestroy() override;
};

// Registers the "Score" template with the asset registry: a small object carrying a label and
// a ScoreAnimation, also used as the spacer between melds of the round end rows.
void RegisterScoreTemplate();
