#pragma once

struct MainScene;
class UiFactory;

namespace engine {
class Transform;
}

// The first-launch panels side by side over an opaque layer: terms of use, privacy and the
// disclaimer, each with its acceptance switch, and one ACCEPT beneath them. It looks disabled
// until every switch is on, says so when pressed too early, and then accepts and closes the
// gate; on every later launch the gate stays closed.
class TermsGateBuilder {
public:
    // Under `parent`, switched off; sets the panel, label, switch and button lists of the gate
    // (main.gate, which must exist) and fills the gate's entries.
    static void Build(const UiFactory& ui, engine::Transform* parent, MainScene& main);
};
