#pragma once

struct MainScene;
class UiFactory;

namespace engine {
class Transform;
}

// The lobby: a top bar with the player's picture and name (the way to the profile), the coin
// balance (the wallet's display) with its free-coins control, the statistics and tutorial
// buttons and the sound switches; the quick game offer with its start action; and the alert
// that explains a refused start.
class LobbyBuilder {
public:
    // Under `parent` (the screen manager), switched off; fills the lobby's entries. The
    // controls that reach other screens are wired by the main scene builder.
    static void Build(const UiFactory& ui, engine::Transform* parent, MainScene& main);
};
