#include "app/TableSceneBuilder.h"

#include <string>

#include "app/TableMessages.h"
#include "app/UiFactory.h"
#include "engine/Assets.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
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
#include "table/CardSounds.h"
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
using Palette = UiFactory::Palette;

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
constexpr Color kSecondsColor{1, 0.35f, 0.3f, 1};
constexpr Color kDimmed{0, 0, 0, 0.6f};
constexpr Color kPlate{0.02f, 0.1f, 0.06f, 0.86f};
constexpr int kButtonFontSize = 34;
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

// The layout's points lie on the canvas plane.
Vector2 Flat(Vector3 position) {
    return position.xy();
}

engine::Button* MakeButton(const UiFactory& ui, const std::string& name, Transform* parent,
                           Vector2 position, const std::string& caption,
                           UiFactory::ButtonStyle style = UiFactory::ButtonStyle::Primary) {
    return ui.Button(name, parent, position, TableLayout::kButtonSize, caption, style,
                     kButtonFontSize);
}

// A bar: background, "Fill Area" stretched over it and "Fill" inside, driven by the slider.
engine::Slider* MakeBar(const UiFactory& ui, const std::string& name, Transform* parent,
                        Vector2 position, Vector2 size, Color fillColor) {
    GameObject* object = ui.Rect(name, parent, position, size);
    // Stretches to any size by its borders, like the frames.
    ui.Picture(object, kBarPicture, Color(0, 0, 0, 0.45f))->type = engine::Image::Type::Sliced;
    auto* slider = object->AddComponent<engine::Slider>();
    // Display only: a finger on the bar must not change the time or the score.
    slider->interactable = false;

    GameObject* area = ui.Rect("Fill Area", &object->transform(), {}, {0, 0});
    area->GetComponent<engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    GameObject* fill = ui.Rect("Fill", &area->transform(), {}, {0, 0});
    // Covers the area; the filled picture shows the value's share of it.
    fill->GetComponent<engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    engine::Image* fillImage = ui.Picture(fill, kBarPicture, fillColor);
    fillImage->type = engine::Image::Type::Filled;
    fillImage->fillMethod = engine::Image::FillMethod::Horizontal;
    slider->fillRect = fill->GetComponent<engine::RectTransform>();
    return slider;
}

// The seconds left, large over the avatar, while the turn's time runs out; a child of the
// timer, so that it fades with it.
void AddTimerSeconds(const UiFactory& ui, TurnTimer& timer, Vector2 avatarOffset) {
    GameObject* backing = ui.Rect("SecondsBacking", &timer.transform(), avatarOffset, {96, 96});
    ui.Frame(backing, Color(0, 0, 0, 0.62f), false);
    engine::Text* seconds = ui.Label("Seconds", &backing->transform(), {0, 2}, {96, 96}, "", 60,
                                     kSecondsColor, engine::Text::Alignment::MiddleCenter, true);
    seconds->singleLine = true;
    backing->SetActive(false);
    timer.secondsText = seconds;
    timer.secondsBadge = backing;
}

// A seat's panel: background, avatar, name, score with its bar, and the turn timer below; a
// gold frame behind it while the seat is on turn.
PlayerUI* MakePanel(const UiFactory& ui, const std::string& name, Transform* parent,
                    Vector2 position, const std::string& shownName, TurnTimer*& timerOut) {
    const Vector2 size = TableLayout::kPanelSize;
    GameObject* highlight = ui.Rect(name + "TurnFrame", parent, position, size + Vector2{18, 18});
    ui.Frame(highlight, Palette::kGold, false);
    highlight->SetActive(false);
    GameObject* object = ui.Rect(name, parent, position, size);
    // Nearly opaque: the turn frame behind it shows only round its edge.
    engine::Image* background = ui.Frame(object, Color(0.08f, 0.2f, 0.12f, 0.95f), false);
    auto* panel = object->AddComponent<PlayerUI>();
    panel->UIPanel = background;
    panel->turnHighlight = highlight;

    const Vector2 avatarPosition{-105, 20};
    GameObject* avatar = ui.Rect("Avatar", &object->transform(), avatarPosition, kAvatarSize);
    panel->playerAvatar = ui.Picture(avatar, kAvatarFolder + std::string("0"));
    for (int id = 0; id < Constants::MAX_AVATAR_ID; ++id)
        panel->avatarSprites.push_back(Picture(kAvatarFolder + std::to_string(id)));

    panel->playerName = ui.Label("Name", &object->transform(), {60, 50}, {200, 40}, shownName, 28,
                                 Palette::kText, engine::Text::Alignment::MiddleCenter, true);
    panel->playerName->upperCase = true;
    panel->playerName->singleLine = true;
    panel->playerName->minFontSize = 20;
    panel->scoreText = ui.Label("Score", &object->transform(), {60, 5}, {200, 36}, "", 26);
    panel->pointsSlider =
        MakeBar(ui, "PointsBar", &object->transform(), {0, -50}, kScoreBarSize, kScoreFill);

    const Vector2 timerPosition{0, -78};
    engine::Slider* timerBar =
        MakeBar(ui, "TurnTimer", &object->transform(), timerPosition, kTimerSize, kTimerFill);
    GameObject& timerObject = timerBar->gameObject();
    // The timer shows and hides itself through this group; it never takes touches.
    auto* group = timerObject.AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = false;
    group->interactable = false;
    timerOut = timerObject.AddComponent<TurnTimer>();
    AddTimerSeconds(ui, *timerOut, avatarPosition - timerPosition);
    panel->timer = timerOut;
    return panel;
}

// A card-sized outline that takes the presses and drops meant for a pile, also when the pile
// holds no card or its cards ignore touches.
void AddPileSlot(const UiFactory& ui, GameObject* object) {
    object->AddComponent<engine::RectTransform>(TableLayout::kCardSize);
    ui.Picture(object, kPileSlot, Color(1, 1, 1, 0.25f), true);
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

void BuildPiles(const UiFactory& ui, Transform* area, TableScene& table) {
    engine::Scene& scene = ui.scene();
    // The stock's parent holds its count label (the first text among its children) and is
    // what the stock's hint shakes.
    GameObject* stockArea = scene.CreateGameObject("Stock", area);
    stockArea->transform().SetLocalPosition(TableLayout::kStockPosition);
    table.stockCountText =
        ui.Label("Count", &stockArea->transform(),
                 Flat(TableLayout::kStockCountPosition - TableLayout::kStockPosition), {120, 60},
                 "", 40);
    GameObject* deckObject = scene.CreateGameObject("Deck", &stockArea->transform());
    AddPileSlot(ui, deckObject);
    table.deck = deckObject->AddComponent<Deck>();
    table.deck->cardsOnDeckText = table.stockCountText;

    GameObject* discardObject = scene.CreateGameObject("DiscardPile", area);
    discardObject->transform().SetLocalPosition(TableLayout::kDiscardPilePosition);
    AddPileSlot(ui, discardObject);
    discardObject->AddComponent<engine::CanvasGroup>();
    table.discardPile = discardObject->AddComponent<DiscardPile>();
}

void BuildHandsAndPanels(const UiFactory& ui, Transform* area, TableScene& table) {
    table.enemyUI = MakePanel(ui, "EnemyUI", area, Flat(TableLayout::kEnemyPanelPosition), "BOT",
                              table.enemyTimer);
    table.opponentHand =
        MakeHand<BotHand>(ui.scene(), "OpponentHand", area, TableLayout::kOpponentHandOrigin,
                          TableLayout::kOpponentHandWidth, true, table.opponentDeadwood);

    BuildPiles(ui, area, table);

    table.playerHand =
        MakeHand<Hand>(ui.scene(), "PlayerHand", area, TableLayout::kPlayerHandOrigin,
                       TableLayout::kPlayerHandWidth, false, table.playerDeadwood);
    // Not a child of the hand: every child of a hand takes a slot in its fan.
    table.playerDeadwoodText = ui.Label(
        "Deadwood", area, Flat(TableLayout::kPlayerDeadwoodPosition), {360, 50}, "", 32);
    table.playerDeadwood->deadwoodStatusTxt = table.playerDeadwoodText;
    table.playerUI = MakePanel(ui, "PlayerUI", area, Flat(TableLayout::kPlayerPanelPosition),
                               "YOU", table.playerTimer);
    table.enemyUI->avatarSprites.clear();
    for (int picture : kOpponentAvatars)
        table.enemyUI->avatarSprites.push_back(Picture(kAvatarFolder + std::to_string(picture)));
}

void BuildButtons(const UiFactory& ui, Transform* area, TableScene& table) {
    engine::Button* pass =
        MakeButton(ui, "PassBtn", area, Flat(TableLayout::kPassButtonPosition), "PASS");
    table.passButton = &pass->gameObject();
    GameManager* manager = table.gameManager;
    pass->onClick.Add([manager] { manager->OnPassPressed(); }, {manager, "OnPass"});

    // The knock button wires its own tap to its Click on creation.
    engine::Button* knock =
        MakeButton(ui, "KnockBtn", area, Flat(TableLayout::kKnockButtonPosition), "Knock");
    table.knockButton = knock->gameObject().AddComponent<WinGameButton>();
}

// The banner: a bold line on a dark plate above the piles, and under it whose turn it is.
void BuildBanner(const UiFactory& ui, Transform* root, TableScene& table) {
    GameObject* object = ui.Rect("FullscreenTextMessage", root, TableLayout::kCanvasSize * 0.5f,
                                 TableLayout::kCanvasSize);
    object->AddComponent<engine::CanvasGroup>();
    GameObject* plate = ui.Rect("Plate", &object->transform(), {0, 215}, {1000, 170});
    ui.Frame(plate, kPlate, false);
    engine::Text* text = ui.Label("Text", &object->transform(), {0, 240}, {940, 100}, "", 84,
                                  Palette::kText, engine::Text::Alignment::MiddleCenter, true);
    text->singleLine = true;
    engine::Text* caption =
        ui.Label("Caption", &object->transform(), {0, 172}, {940, 50}, "", 38, Palette::kGold,
                 engine::Text::Alignment::MiddleCenter, true);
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
void BuildDecisionPopup(const UiFactory& ui, Transform* root, TableScene& table) {
    GameObject* object = ui.Rect("DecisionPopup", root, TableLayout::kCanvasSize * 0.5f,
                                 TableLayout::kCanvasSize);
    ui.Frame(object, kDimmed);
    object->AddComponent<engine::CanvasGroup>();
    GameObject* panel = ui.Rect("Panel", &object->transform(), {}, {900, 460});
    ui.Frame(panel, Color(0.1f, 0.25f, 0.15f, 1));
    ui.Label("Text", &panel->transform(), {0, 80}, {820, 220}, "", 38);
    engine::Button* yes = MakeButton(ui, "Close", &panel->transform(), {-170, -150}, "Okay");
    engine::Button* no = MakeButton(ui, "No", &panel->transform(), {170, -150}, "No",
                                    UiFactory::ButtonStyle::Secondary);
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

    // First, so that its creation step registers the scene's controller for everything after it.
    GameObject* managerObject = scene.CreateGameObject("GameManager", rootTransform);
    table.gameManager = managerObject->AddComponent<GameManager>();
    table.cardSounds = managerObject->AddComponent<CardSounds>();

    GameObject* area = scene.CreateGameObject("GameArea", rootTransform);
    area->AddComponent<engine::CanvasGroup>();
    table.gameArea = area;
    const UiFactory ui(scene);
    GameObject* background = ui.Rect("Background", &area->transform(),
                                     TableLayout::kCanvasSize * 0.5f, TableLayout::kCanvasSize);
    ui.Picture(background, kTableBackground, Color::White(), true);

    BuildHandsAndPanels(ui, &area->transform(), table);
    BuildButtons(ui, &area->transform(), table);
    BuildBanner(ui, rootTransform, table);
    BuildDecisionPopup(ui, rootTransform, table);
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
