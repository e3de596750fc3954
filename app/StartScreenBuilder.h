#pragma once

#include <string>

struct MainScene;
class UiFactory;

namespace engine {
class Transform;
}

// The first screen of the main scene: the game's title over a fanned hand of cards, the sign-in
// button and the guest way into the lobby.
class StartScreenBuilder {
public:
    // A line for the player at the foot of the screen (why the saved games could not be
    // opened); none when empty.
    static inline std::string notice;

    // Under `parent` (the screen manager), switched off; fills the start screen's entries.
    static void Build(const UiFactory& ui, engine::Transform* parent, MainScene& main);
};
