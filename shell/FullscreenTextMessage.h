#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/tween/Timer.h"
#include "shell/WindowBehaviour.h"

namespace engine {
class Scene;
class Text;
}

// The table's banner: a large text shown for a given time ("NEXT", "OPPONENT PASSED", the win
// type). It never takes touches, so it never blocks the cards beneath it.
class FullscreenTextMessage : public engine::Cloneable<FullscreenTextMessage, WindowBehaviour> {
public:
    // The scene's banner: registered by its creation step, none before it and after it went.
    static FullscreenTextMessage* InScene(const engine::Scene& scene);

    FullscreenTextMessage() = default;
    // A copy takes the text element; it has no close pending.
    FullscreenTextMessage(const FullscreenTextMessage& other);
    ~FullscreenTextMessage() override;

    // The first text element among the children.
    engine::Text* myText = nullptr;
    // The smaller line under the message (whose turn it is); may be absent.
    engine::Text* captionText = nullptr;
    // What the caption says with a message, asked at each ShowText; empty for no caption.
    std::function<std::string(const std::string& message)> captionFor;
    // Closes the banner; created on first use and reused, so a new text restarts the wait.
    std::optional<engine::Timer> currentTimer;

    // Interactable and touch flags stay off whatever `state` says.
    void SwitchCanvasGroup(bool state) override;
    // Shows `message` and closes `time` seconds later; a new call replaces the text at once
    // and restarts the wait.
    void ShowText(const std::string& message, float time);
    // A short note in the caption line alone, shown and closed the same way.
    void ShowNote(const std::string& note, float time);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Show(float time);
};
