#pragma once

#include "engine/Component.h"
#include "engine/Subscription.h"
#include "engine/input/EventHandlers.h"

class RoundEndScreen;

// A tap or click anywhere on the round end while it plays runs the rest of it at many times the
// speed, so the same round end reaches the same final state, only sooner. The speed is back to
// normal once the round is settled, or when the round end screen goes.
class RoundEndSkip : public engine::Cloneable<RoundEndSkip>, public engine::IPointerClickHandler {
public:
    static constexpr float kSkipTimeScale = 40;

    RoundEndScreen* screen = nullptr;

    void OnPointerClick(const engine::PointerEventData& eventData) override;
    // Back to normal speed; nothing when not skipping.
    void Finish();
    bool isSkipping() const { return skipping_; }

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void OnDisable() override { Finish(); }
    void OnDestroy() override;

private:
    bool RoundEndIsPlaying() const;

    bool skipping_ = false;
    engine::Subscription scored_;
};
