#pragma once

namespace engine {
class CloneMap;
class GameObject;
class Image;
class Text;
}  // namespace engine
class DeadwoodArea;
class MeldArea;
class Player;

// One player's side of the round end screen, filled in by the screen's layout; `player` is set
// at each round end.
struct PlayerCardsArea {
    engine::Image* playerAvatar = nullptr;
    // Kept for the layout; nothing writes it.
    engine::Image* enemyAvatar = nullptr;
    // The seat's total score, as a whole number.
    engine::Text* playerScore = nullptr;
    // Where the hand's cards fly in from.
    engine::GameObject* startAnimPoint = nullptr;
    MeldArea* meldArea = nullptr;
    DeadwoodArea* deadwoodArea = nullptr;
    // Owned by the match controller; valid while its game lasts.
    Player* player = nullptr;

    void RemapReferences(const engine::CloneMap& map);
};
