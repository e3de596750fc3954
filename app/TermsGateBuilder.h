#pragma once

struct MainScene;
class UiFactory;

namespace engine {
class Transform;
}

// The first-launch panels side by side over a dark layer: terms of use, privacy and the
// disclaimer, each with its acceptance switch and its button. The buttons accept once every
// switch is on; after that (and on every later launch) they close the gate.
class TermsGateBuilder {
public:
    // Under `parent`, switched off; sets the panel, label, switch and button lists of the gate
    // (main.gate, which must exist) and fills the gate's entries.
    static void Build(const UiFactory& ui, engine::Transform* parent, MainScene& main);
};
