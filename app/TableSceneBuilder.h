#pragma once

#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {
class Button;
class Camera;
class GameObject;
class Scene;
class Text;
}  // namespace engine

class BotHand;
class Deadwood;
class DecisionPopup;
class Deck;
class DiscardPile;
class FullscreenTextMessage;
class CardSounds;
class GameManager;
class Hand;
class PlayerUI;
class TurnTimer;
class WinGameButton;

// Where the table's pieces sit on the 1920 x 1080 design canvas (world units, origin bottom
// left). Every container sits at the root's origin with scale 1, so these are world positions.
struct TableLayout {
    static constexpr engine::Vector3 kCameraPosition{960, 540, -100};
    static constexpr engine::Vector2 kCanvasSize{1920, 1080};
    static constexpr engine::Vector2 kCardSize{190, 271.25f};

    // A hand's origin is the left end of its fan: its cards lie 40 to 40 + width to the right
    // and 25 to 100 above it, so a fan of n cards is centred when the origin is placed at
    // centre - 40 - width * (n - 1) / (2 n).
    static constexpr float kPlayerHandWidth = 1100;
    static constexpr engine::Vector3 kPlayerHandOrigin{960 - 40 - kPlayerHandWidth * 0.45f, 160};
    static constexpr float kOpponentHandWidth = 800;
    static constexpr engine::Vector3 kOpponentHandOrigin{960 - 40 - kOpponentHandWidth * 0.45f,
                                                         870};

    static constexpr engine::Vector3 kStockPosition{790, 560};
    static constexpr engine::Vector3 kStockCountPosition{640, 560};
    static constexpr engine::Vector3 kDiscardPilePosition{1130, 560};
    static constexpr engine::Vector3 kPlayerDeadwoodPosition{960, 410};

    static constexpr engine::Vector2 kPanelSize{340, 190};
    static constexpr engine::Vector3 kPlayerPanelPosition{190, 150};
    static constexpr engine::Vector3 kEnemyPanelPosition{190, 930};

    static constexpr engine::Vector2 kButtonSize{240, 90};
    static constexpr engine::Vector3 kPassButtonPosition{1450, 560};
    static constexpr engine::Vector3 kKnockButtonPosition{1720, 330};
};

// The objects of the built table, for the code that drives it (the window, tests, tools).
// All are owned by the scene; the pointers stay valid as long as it lives.
struct TableScene {
    engine::Scene* scene = nullptr;
    engine::Camera* camera = nullptr;
    // The table screen: everything of the match that is switched on and off as a whole.
    engine::GameObject* gameArea = nullptr;
    GameManager* gameManager = nullptr;
    // The table's card moments, for the sound player.
    CardSounds* cardSounds = nullptr;
    Hand* playerHand = nullptr;
    BotHand* opponentHand = nullptr;
    Deadwood* playerDeadwood = nullptr;
    Deadwood* opponentDeadwood = nullptr;
    engine::Text* playerDeadwoodText = nullptr;
    Deck* deck = nullptr;
    engine::Text* stockCountText = nullptr;
    DiscardPile* discardPile = nullptr;
    // Tagged "CardHolder" and drawn last: every card in flight is its child.
    engine::GameObject* cardHolder = nullptr;
    PlayerUI* playerUI = nullptr;
    PlayerUI* enemyUI = nullptr;
    TurnTimer* playerTimer = nullptr;
    TurnTimer* enemyTimer = nullptr;
    WinGameButton* knockButton = nullptr;
    engine::GameObject* passButton = nullptr;
    FullscreenTextMessage* banner = nullptr;
    DecisionPopup* decisionPopup = nullptr;
};

// Builds the main scene's table in code: the one place that knows the layout and the names,
// tags and child paths the game looks up ("PassBtn", "KnockBtn", "PlayerUI", "EnemyUI",
// "PlayerHand", tag "CardHolder", "Fill Area/Fill", the "Score" template, the card pictures).
//
// The whole tree is made under a switched-off root and switched on at the end, as a scene is
// loaded: every creation step then finds the complete table, in hierarchy order, with the
// references between components already set.
class TableSceneBuilder {
public:
    // The card pictures, the avatars and the templates of the registry. Safe to call again.
    static void RegisterAssets();
    // The table in `scene` (assets registered first). Build it once per scene.
    static TableScene Build(engine::Scene& scene);
};
