#pragma once

#include <cstdint>

#include "app/MainScene.h"

namespace engine {
class Scene;
}

// Builds the main scene in code: the table (TableSceneBuilder) and, laid over it, every screen
// under the screen manager (UIManager): the start screen with the guest way in, the lobby with
// the wallet and the start action, the table screen with its leave and sorting controls, the
// round end screen, the profile and statistics screens, the tutorial, the popups and banner,
// and the first-launch terms, privacy and disclaimer panels; beside them the sound manager, the
// player record and the terms gate. Every control clicks.
//
// Screens are put together switched off and wake when the screen manager switches them on
// once at creation, so each finds its references set; what shows at launch is the start
// screen, with the table screen beneath it (the table's components then take their first
// frame before any game is dealt), and the terms panels on top until they are accepted.
class MainSceneBuilder {
public:
    // The balance a guest sits down with.
    static constexpr int64_t kGuestCoins = 200;
    static constexpr const char* kGuestName = "Guest";
    // Avatars/avatar_0 .. _5: the pictures a player may choose.
    static constexpr int kAvatarPictures = 6;

    // The pictures the screens use, where the window has not registered them already (headless
    // runs). Safe to call again.
    static void RegisterAssets();
    static MainScene Build(engine::Scene& scene);
    // The same, for registration as a scene of the scene manager.
    static void BuildScene(engine::Scene& scene) { Build(scene); }
};
