#include "app/TableSceneBuilder.h"

#include <string>

#include "app/TableMessages.h"
#include "engine/Assets.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFit.h"
#include "match/Deck.h"
#include "match/DiscardPile.h"
#include "match/GameManager.h"
#include "players/Player.h"
#include "scoring/Deadwood.h"
#include "scoring/PlayerUI.h"
#include "scoring/ScoreAnimation.h"
#include "scoring/TurnTimer.h"
#include "scoring/WinGameButton.h"
#include "shell/BannerNoteOnEnable.h"
#include "shell/DecisionPopup.h"
#include "shell/FullscreenTextMessage.h"
#include "table/BotHand.h"
#include "table/CardTemplates.h"
#include "table/Constants.h"
#include "table/Hand.h"

namespace {

using engine::Color;
using engine::ShownText;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

constexpr const char* kTableBackground = "Table/felt";
constexpr const char* kPileSlot = "Table/slot";
constexpr const char* kPanelPicture = "UI/panel";
constexpr const char* kButtonPicture = "UI/button";
constexpr const char* kBarPicture = "UI/bar";
constexpr const char* kAvatarFolder = "Avatars/avatar_";

constexpr Vector2 kTimerSize{300, 22};
constexpr Vector2 kScoreBarSize{300, 14};
constexpr Vector2 kAvatarSize{110, 110};
constexpr Color kTimerFill{0.2f, 0.85f, 0.3f, 1};
constexpr Color kScoreFill{0.95f, 0.75f, 0.2f, 1};
constexpr Color kLabelColor{1, 1, 1, 1};
constexpr Color kDimmed{0, 0, 0, 0.6f};
constexpr Color kGold{1, 0.82f, 0.3f, 1};
constexpr Color kPlate{0.02f, 0.1f, 0.06f, 0.86f};
// Every picture of the avatar set; the opponent's panel draws from the ones the player does
// not start with.
constexpr int kAvatarPictureCount = 6;
constexpr int kOpponentAvatars[Constants::MAX_AVATAR_ID] = {2, 3, 5};
constexpr float kTurnBannerSeconds = 2;

const char* const kYourTurn = "Your turn";
const char* const kYourUpcardOffer = "Your turn: take the upcard or pass";
const char* const kCardJustTaken = "You just took this card: it can go back next turn";

engine::Sprite Picture(const std::string& path) {
    return engine::Assets::Instance().LoadSprite(path);
}

// An object with a rectangle at `position` in its parent's space.
GameObject* MakeRect(engine::Scene& scene, const std::string& name, Transform* parent,
                     Vector3 position, Vector2 size) {
    GameObject* object = scene.CreateGameObject(name, parent);
    object->AddComponent<engine::RectTransform>(size);
    object->transform().SetLocalPosition(position);
    return object;
}

engine::Image* AddImage(GameObject* object, const std::string& picture, Color color,
                        bool takesTouches) {
    auto* image = object->AddComponent<engine::Image>(Picture(picture));
    image->color = color;
    image->raycastTarget = takesTouches;
    // Frames and bars stretch to any size by their borders.
    if (picture == kPanelPicture || picture == kButtonPicture || picture == kBarPicture)
        image->type = engine::Image::Type::Sliced;
    return image;
}

// Labels never take touches: a tap on a button's caption belongs to the button.
engine::Text* MakeLabel(engine::Scene& scene, const std::string& name, Transform* parent,
                        Vector3 position, Vector2 size, const std::string& content, int fontSize) {
    GameObject* object = MakeRect(scene, name, parent, position, size);
    auto* text = object->AddComponent<engine::Text>(content);
    text->color = kLabelColor;
    text->fontSize = fontSize;
    text->alignment = engine::Text::Alignment::MiddleCenter;
    text->raycastTarget = false;
    return text;
}

// The look every button of the game shares: a bold caption in capitals with a soft shadow,
// over the orange picture (the main action) or a blue frame (the other choice).
enum class ButtonLook { Primary, Secondary };
constexpr Color kSecondaryButton{0.18f, 0.42f, 0.6f, 1};

engine::Button* MakeButton(engine::Scene& scene, const std::string& name, Transform* parent,
                           Vector3 position, const std::string& caption,
                           ButtonLook look = ButtonLook::Primary) {
    GameObject* object = MakeRect(scene, name, parent, position, TableLayout::kButtonSize);
    if (look == ButtonLook::Primary)
        AddImage(object, kButtonPicture, Color::White(), true);
    else
        AddImage(object, kPanelPicture, kSecondaryButton, true);
    auto* button = object->AddComponent<engine::Button>();
    engine::Text* label = MakeLabel(scene, "Text", &object->transform(), {0, 2},
                                    TableLayout::kButtonSize - Vector2{24, 0}, caption, 34);
    label->bold = true;
    label->upperCase = true;
    label->singleLine = true;
    auto* shadow = label->gameObject().AddComponent<engine::Shadow>();
    shadow->effectColor = {0, 0, 0, 0.45f};
    shadow->effectDistance = {2, -2};
    return button;
}

// A bar: background, "Fill Area" stretched over it and "Fill" inside, driven by the slider.
engine::Slider* MakeBar(engine::Scene& scene, const std::string& name, Transform* parent,
                        Vector3 position, Vector2 size, Color fillColor) {
    GameObject* object = MakeRect(scene, name, parent, position, size);
    AddImage(object, kBarPicture, Color(0, 0, 0, 0.45f), false);
    auto* slider = object->AddComponent<engine::Slider>();
    // Display only: a finger on the bar must not change the time or the score.
    slider->interactable = false;

    GameObject* area = MakeRect(scene, "Fill Area", &object->transform(), {}, {0, 0});
    area->GetComponent<engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    GameObject* fill = MakeRect(scene, "Fill", &area->transform(), {}, {0, 0});
    // Covers the area; the filled picture shows the value's share of it.
    fill->GetComponent<engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    auto* fillImage = AddImage(fill, kBarPicture, fillColor, false);
    fillImage->type = engine::Image::Type::Filled;
    fillImage->fillMethod = engine::Image::FillMethod::Horizontal;
    slider->fillRect = fill->GetComponent<engine::RectTransform>();
    return slider;
}

// The seconds left, large over the avatar, while the turn's time runs out; a child of the
// timer, so that it fades with it.
void AddTimerSeconds(engine::Scene& scene, TurnTimer& timer, Vector3 avatarOffset) {
    GameObject* backing =
        MakeRect(scene, "SecondsBacking", &timer.transform(), avatarOffset, {96, 96});
    AddImage(backing, kPanelPicture, Color(0, 0, 0, 0.62f), false);
    engine::Text* seconds =
        MakeLabel(scene, "Seconds", &backing->transform(), {0, 2}, {96, 96}, "", 60);
    seconds->bold = true;
    seconds->color = {1, 0.35f, 0.3f, 1};
    seconds->singleLine = true;
    backing->SetActive(false);
    timer.secondsText = seconds;
    timer.secondsBadge = backing;
}

// A seat's panel: background, avatar, name, score with its bar, and the turn timer below; a
// gold frame behind it while the seat is on turn.
PlayerUI* MakePanel(engine::Scene& scene, const std::string& name, Transform* parent,
                    Vector3 position, const std::string& shownName, TurnTimer*& timerOut) {
    const Vector2 size = TableLayout::kPanelSize;
    GameObject* highlight =
        MakeRect(scene, name + "TurnFrame", parent, position, size + Vector2{18, 18});
    AddImage(highlight, kPanelPicture, kGold, false);
    highlight->SetActive(false);
    GameObject* object = MakeRect(scene, name, parent, position, size);
    // Nearly opaque: the turn frame behind it shows only round its edge.
    auto* background = AddImage(object, kPanelPicture, Color(0.08f, 0.2f, 0.12f, 0.95f), false);
    auto* panel = object->AddComponent<PlayerUI>();
    panel->UIPanel = background;
    panel->turnHighlight = highlight;

    const Vector3 avatarPosition{-105, 20};
    GameObject* avatar = MakeRect(scene, "Avatar", &object->transform(), avatarPosition, kAvatarSize);
    panel->playerAvatar = AddImage(avatar, kAvatarFolder + std::string("0"), Color::White(), false);
    for (int id = 0; id < Constants::MAX_AVATAR_ID; ++id)
        panel->avatarSprites.push_back(Picture(kAvatarFolder + std::to_string(id)));

    panel->playerName =
        MakeLabel(scene, "Name", &object->transform(), {60, 50}, {200, 40}, shownName, 28);
    panel->playerName->bold = true;
    panel->playerName->upperCase = true;
    panel->playerName->singleLine = true;
    panel->playerName->minFontSize = 20;
    panel->scoreText = MakeLabel(scene, "Score", &object->transform(), {60, 5}, {200, 36}, "", 26);
    panel->pointsSlider =
        MakeBar(scene, "PointsBar", &object->transform(), {0, -50}, kScoreBarSize, kScoreFill);

    const Vector3 timerPosition{0, -78};
    engine::Slider* timerBar =
        MakeBar(scene, "TurnTimer", &object->transform(), timerPosition, kTimerSize, kTimerFill);
    GameObject& timerObject = timerBar->gameObject();
    // The timer shows and hides itself through this group; it never takes touches.
    auto* group = timerObject.AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = false;
    group->interactable = false;
    timerOut = timerObject.AddComponent<TurnTimer>();
    AddTimerSeconds(scene, *timerOut, avatarPosition - timerPosition);
    panel->timer = timerOut;
    return panel;
}

// A card-sized outline that takes the presses and drops meant for a pile, also when the pile
// holds no card or its cards ignore touches.
void AddPileSlot(GameObject* object) {
    object->AddComponent<engine::RectTransform>(TableLayout::kCardSize);
    AddImage(object, kPileSlot, Color(1, 1, 1, 0.25f), true);
}

template <typename HandType>
HandType* MakeHand(engine::Scene& scene, const std::string& name, Transform* parent, Vector3 origin,
                   float width, bool isBot, Deadwood*& deadwoodOut) {
    GameObject* object = scene.CreateGameObject(name, parent);
    // The fan's width is the rectangle's; its origin is the left end of the fan.
    auto* rect =
        object->AddComponent<engine::RectTransform>(Vector2{width, TableLayout::kCardSize.y});
    rect->SetPivot({0, 0});
    object->transform().SetLocalPosition(origin);
    // The zone's touch group: locking the hand turns its touch flag off.
    object->AddComponent<engine::CanvasGroup>();
    auto* hand = object->AddComponent<HandType>();
    hand->isBot = isBot;
    deadwoodOut = object->AddComponent<Deadwood>();
    return hand;
}

void BuildPiles(engine::Scene& scene, Transform* area, TableScene& table) {
    // The stock's parent holds its count label (the first text among its children) and is
    // what the stock's hint shakes.
    GameObject* stockArea = scene.CreateGameObject("Stock", area);
    stockArea->transform().SetLocalPosition(TableLayout::kStockPosition);
    table.stockCountText = MakeLabel(scene, "Count", &stockArea->transform(),
                                     TableLayout::kStockCountPosition - TableLayout::kStockPosition,
                                     {120, 60}, "", 40);
    GameObject* deckObject = scene.CreateGameObject("Deck", &stockArea->transform());
    AddPileSlot(deckObject);
    table.deck = deckObject->AddComponent<Deck>();
    table.deck->cardsOnDeckText = table.stockCountText;

    GameObject* discardObject = scene.CreateGameObject("DiscardPile", area);
    discardObject->transform().SetLocalPosition(TableLayout::kDiscardPilePosition);
    AddPileSlot(discardObject);
    discardObject->AddComponent<engine::CanvasGroup>();
    table.discardPile = discardObject->AddComponent<DiscardPile>();
}

void BuildHandsAndPanels(engine::Scene& scene, Transform* area, TableScene& table) {
    table.enemyUI = MakePanel(scene, "EnemyUI", area, TableLayout::kEnemyPanelPosition, "BOT",
                              table.enemyTimer);
    table.opponentHand =
        MakeHand<BotHand>(scene, "OpponentHand", area, TableLayout::kOpponentHandOrigin,
                          TableLayout::kOpponentHandWidth, true, table.opponentDeadwood);

    BuildPiles(scene, area, table);

    table.playerHand = MakeHand<Hand>(scene, "PlayerHand", area, TableLayout::kPlayerHandOrigin,
                                      TableLayout::kPlayerHandWidth, false, table.playerDeadwood);
    // Not a child of the hand: every child of a hand takes a slot in its fan.
    table.playerDeadwoodText =
        MakeLabel(scene, "Deadwood", area, TableLayout::kPlayerDeadwoodPosition, {360, 50}, "", 32);
    table.playerDeadwood->deadwoodStatusTxt = table.playerDeadwoodText;
    table.playerUI = MakePanel(scene, "PlayerUI", area, TableLayout::kPlayerPanelPosition, "YOU",
                               table.playerTimer);
    table.enemyUI->avatarSprites.clear();
    for (int picture : kOpponentAvatars)
        table.enemyUI->avatarSprites.push_back(Picture(kAvatarFolder + std::to_string(picture)));
}

void BuildButtons(engine::Scene& scene, Transform* area, TableScene& table) {
    engine::Button* pass =
        MakeButton(scene, "PassBtn", area, TableLayout::kPassButtonPosition, "PASS");
    table.passButton = &pass->gameObject();
    GameManager* manager = table.gameManager;
    pass->onClick.Add([manager] { manager->OnPass(); }, {manager, "OnPass"});

    // The knock button wires its own tap to its Click on creation.
    engine::Button* knock =
        MakeButton(scene, "KnockBtn", area, TableLayout::kKnockButtonPosition, "Knock");
    table.knockButton = knock->gameObject().AddComponent<WinGameButton>();
}

// The banner: a bold line on a dark plate above the piles, and under it whose turn it is.
void BuildBanner(engine::Scene& scene, Transform* root, TableScene& table) {
    GameObject* object = MakeRect(scene, "FullscreenTextMessage", root,
                                  TableLayout::kCanvasSize * 0.5f, TableLayout::kCanvasSize);
    object->AddComponent<engine::CanvasGroup>();
    GameObject* plate = MakeRect(scene, "Plate", &object->transform(), {0, 215}, {1000, 170});
    AddImage(plate, kPanelPicture, kPlate, false);
    engine::Text* text = MakeLabel(scene, "Text", &object->transform(), {0, 240}, {940, 100}, "", 84);
    text->bold = true;
    text->singleLine = true;
    engine::Text* caption =
        MakeLabel(scene, "Caption", &object->transform(), {0, 172}, {940, 50}, "", 38);
    caption->bold = true;
    caption->color = kGold;
    caption->singleLine = true;
    caption->minFontSize = 24;
    table.banner = object->AddComponent<FullscreenTextMessage>();
    table.banner->captionText = caption;
    GameManager* manager = table.gameManager;
    // The opponent by the name its panel shows.
    const engine::Text* opponentName = table.enemyUI->playerName;
    table.banner->captionFor = [manager, opponentName](const std::string& message) -> std::string {
        if (message != "NEXT" || manager->currentPlayer() == nullptr) return "";
        return manager->IsThisGamePlayer() ? kYourTurn : ShownText(*opponentName);
    };
    FullscreenTextMessage* banner = table.banner;
    // The first decision of a round is cued too: the PASS button comes up with a note.
    auto* offerNote = table.passButton->AddComponent<BannerNoteOnEnable>();
    offerNote->banner = banner;
    offerNote->note = kYourUpcardOffer;
    manager->OnDiscardRefusedCB.Add([banner] { banner->ShowNote(kCardJustTaken, kTurnBannerSeconds); });
}

// The turn's time stands still while the question is open over the table.
void HoldTimersWhileAsking(TableScene& table) {
    DecisionPopup* popup = table.decisionPopup;
    for (TurnTimer* timer : {table.playerTimer, table.enemyTimer})
        timer->isHeld = [popup] { return popup->isOpen; };
    table.gameManager->isTableHeld = [popup] { return popup->isOpen; };
}

// The yes/no question: a dimmed screen with a panel holding the question ("Panel/Text"), the
// yes button ("Panel/Close", labelled by the popup) and the no button.
void BuildDecisionPopup(engine::Scene& scene, Transform* root, TableScene& table) {
    GameObject* object = MakeRect(scene, "DecisionPopup", root, TableLayout::kCanvasSize * 0.5f,
                                  TableLayout::kCanvasSize);
    AddImage(object, kPanelPicture, kDimmed, true);
    object->AddComponent<engine::CanvasGroup>();
    GameObject* panel = MakeRect(scene, "Panel", &object->transform(), {}, {900, 460});
    AddImage(panel, kPanelPicture, Color(0.1f, 0.25f, 0.15f, 1), true);
    MakeLabel(scene, "Text", &panel->transform(), {0, 80}, {820, 220}, "", 38);
    engine::Button* yes = MakeButton(scene, "Close", &panel->transform(), {-170, -150}, "Okay");
    engine::Button* no =
        MakeButton(scene, "No", &panel->transform(), {170, -150}, "No", ButtonLook::Secondary);
    DecisionPopup* popup = object->AddComponent<DecisionPopup>();
    yes->onClick.Add([popup] { popup->OnYes(); }, {popup, "OnYes"});
    no->onClick.Add([popup] { popup->OnNo(); }, {popup, "OnNo"});
    table.decisionPopup = popup;
}

void BuildCamera(engine::Scene& scene, TableScene& table) {
    GameObject* object = scene.CreateGameObject("Main Camera");
    object->SetTag("MainCamera");
    object->transform().SetLocalPosition(TableLayout::kCameraPosition);
    table.camera = object->AddComponent<engine::Camera>();
}

}  // namespace

void TableSceneBuilder::RegisterAssets() {
    engine::Assets& assets = engine::Assets::Instance();
    const Vector2 card = TableLayout::kCardSize;
    for (const CardTemplates::Template& face : CardTemplates::All()) {
        const std::string colour = ToString(face.color);
        assets.RegisterSprite(
            {"Cards/0/" + colour + "/" + colour + "_" + ToString(face.value), card});
    }
    assets.RegisterSprite({"Cards/0/cover/cover", card});
    for (int id = 0; id < kAvatarPictureCount; ++id)
        if (!assets.HasSprite(kAvatarFolder + std::to_string(id)))
            assets.RegisterSprite({kAvatarFolder + std::to_string(id), kAvatarSize});
    assets.RegisterSprite({kTableBackground, TableLayout::kCanvasSize});
    assets.RegisterSprite({kPileSlot, card});
    assets.RegisterSprite({kPanelPicture, TableLayout::kPanelSize});
    assets.RegisterSprite({kButtonPicture, TableLayout::kButtonSize});
    assets.RegisterSprite({kBarPicture, kTimerSize});
    RegisterScoreTemplate();
}

TableScene TableSceneBuilder::Build(engine::Scene& scene) {
    RegisterAssets();
    TableScene table;
    table.scene = &scene;
    BuildCamera(scene, table);

    // Off while it is put together; switched on at the end like a loaded scene.
    GameObject* root = scene.CreateGameObject("Canvas");
    root->SetActive(false);
    Transform* rootTransform = &root->transform();

    // First, so that its creation step sets GameManager::instance for everything after it.
    GameObject* managerObject = scene.CreateGameObject("GameManager", rootTransform);
    table.gameManager = managerObject->AddComponent<GameManager>();

    GameObject* area = scene.CreateGameObject("GameArea", rootTransform);
    area->AddComponent<engine::CanvasGroup>();
    table.gameArea = area;
    GameObject* background = MakeRect(scene, "Background", &area->transform(),
                                      TableLayout::kCanvasSize * 0.5f, TableLayout::kCanvasSize);
    AddImage(background, kTableBackground, Color::White(), true);

    BuildHandsAndPanels(scene, &area->transform(), table);
    BuildButtons(scene, &area->transform(), table);
    BuildBanner(scene, rootTransform, table);
    BuildDecisionPopup(scene, rootTransform, table);
    TableMessages::Wire(*table.gameManager, table.banner, table.decisionPopup);
    HoldTimersWhileAsking(table);

    // Drawn over everything and touched first, so cards in flight are on top.
    GameObject* holder = scene.CreateGameObject("CardHolder", rootTransform);
    holder->SetTag("CardHolder");
    holder->SetDrawnLast(true);
    table.cardHolder = holder;

    table.gameManager->thisPlayerHand = table.playerHand;
    table.gameManager->otherPlayerHand = table.opponentHand;
    table.gameManager->deck = table.deck;
    table.gameManager->discardPile = table.discardPile;
    table.gameManager->passBtn = table.passButton;

    root->SetActive(true);
    // Closed windows are off once their creation step has registered them; showing one
    // switches it on.
    table.banner->gameObject().SetActive(false);
    table.decisionPopup->gameObject().SetActive(false);
    return table;
}
