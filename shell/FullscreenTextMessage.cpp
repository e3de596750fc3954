/*
 * Shows a message or a caption note in a window that closes itself after a delay. Both entry
 * points set the two text elements and then share Show, which opens the window and restarts the
 * single timer.
 */
#include "shell/FullscreenTextMessage.h"

#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"

// The timer is left out because its callback captures the source window; a copy creates its own on
// its first Show.
FullscreenTextMessage::FullscreenTextMessage(const FullscreenTextMessage& other)
    : Cloneable(other),
      myText(other.myText),
      captionText(other.captionText),
      captionFor(other.captionFor) {}

FullscreenTextMessage::~FullscreenTextMessage() {
    scene().Unregister(*this);
}

FullscreenTextMessage* FullscreenTextMessage::InScene(const engine::Scene& scene) {
    return scene.Registered<FullscreenTextMessage>();
}

void FullscreenTextMessage::Awake() {
    WindowBehaviour::Awake();
    scene().Register(*this);
    if (!myText) myText = gameObject().GetComponentInChildren<engine::Text>(true);
}

void FullscreenTextMessage::OnDestroy() {
    // The close captures this window; it must not outlive it.
    if (currentTimer) currentTimer->Kill();
}

void FullscreenTextMessage::SwitchCanvasGroup(bool /*state*/) {
    WindowBehaviour::SwitchCanvasGroup(false);
}

void FullscreenTextMessage::ShowText(const std::string& message, float time) {
    if (myText) myText->text = message;
    // Without captionFor the line is blanked, so an earlier note cannot linger under the new
    // message.
    if (captionText) captionText->text = captionFor ? captionFor(message) : "";
    Show(time);
}

void FullscreenTextMessage::ShowNote(const std::string& note, float time) {
    // BannerNoteOnEnable recognises its note partly by this text being empty.
    if (myText) myText->text.clear();
    if (captionText) captionText->text = note;
    Show(time);
}

void FullscreenTextMessage::Show(float time) {
    ShowWindow();
    if (!currentTimer) currentTimer.emplace();
    // Restarting the same timer means an earlier message's deadline cannot close a newer one
    // early.
    currentTimer->RestartTimer(scene(), time, [this] { CloseWindow(); });
}

void FullscreenTextMessage::RemapReferences(const engine::CloneMap& map) {
    WindowBehaviour::RemapReferences(map);
    myText = map.Get(myText);
    captionText = map.Get(captionText);
}
