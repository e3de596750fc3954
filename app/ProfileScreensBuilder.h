#pragma once

struct MainScene;
class UiFactory;

namespace engine {
class Transform;
}

// The profile screen (the player's picture with its chooser, name, phone and e-mail with their
// editors) and the statistics screen, each a window over a dark layer. Fills the entries of
// both and sets the display references of the profile editor (main.profile) and the player
// manager (main.playerManager), which must exist.
class ProfileScreensBuilder {
public:
    static void Build(const UiFactory& ui, engine::Transform* parent, MainScene& main);
};
