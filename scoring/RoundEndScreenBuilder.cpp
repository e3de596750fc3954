/*
 * Assembles the round end screen in code: a background, two sides of cards, the layoff row between
 * them, the point where scores meet, and two buttons. Build registers the pictures and templates
 * first, because the score balls are instantiated from one of them. It then creates the shared
 * pieces, the layoff row and the meeting point, before the sides that are linked to them. The tree
 * stays switched off until its component is wired, and pointers to the main parts go back to the
 * caller.
 */
#include "scoring/RoundEndScreenBuilder.h"

#include <array>
#include <string>

#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scoring/DeadwoodArea.h"
#include "scoring/Layoff.h"
#include "scoring/MeldArea.h"
#include "scoring/PointsMeetTransformPoint.h"
#include "scoring/RoundEndScreen.h"
#include "scoring/ScoreAnimation.h"
#include "scoring/ScoreBall.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// The screen's pivot is its corner, so positions directly under it run from 0,0 to 1920,1080, and
// the background is centred by placing it at half this size.
constexpr Vector2 kCanvasSize{1920, 1080};
constexpr Vector2 kCardSize{190, 271.25f};
// Rows at this size fit a meld row of eleven cards and three gaps beside a deadwood row of ten.
constexpr float kRowScale = 0.6f;
// Canvas units, unlike the row units further down. The layoff row's 540 is midway between 250 and
// 830, the rows of the two sides.
constexpr float kRowsLeft = 40;
constexpr float kHumanRowsY = 250;
constexpr float kOpponentRowsY = 830;
constexpr float kLayoffRowY = 540;
// In row units: the deadwood row after the widest meld row, its master ball after ten cards.
constexpr float kDeadwoodRowX = 1480;
constexpr float kMasterBallX = 1080;
// The cards come from where each hand lay on the table.
constexpr Vector3 kHumanHandPoint{960, 60, 0};
constexpr Vector3 kOpponentHandPoint{960, 1040, 0};
constexpr Vector3 kMeetingPoint{1700, 540, 0};
constexpr float kPanelX = 1830;
constexpr Vector2 kAvatarSize{110, 110};
constexpr Vector2 kButtonSize{240, 90};
// The two buttons stand 320 apart, so at 240 wide they leave a gap of 80.
constexpr Vector3 kReturnButtonPosition{800, 540, 0};
constexpr Vector3 kNextGameButtonPosition{1120, 540, 0};

constexpr const char* kPanelPicture = "UI/panel";
constexpr const char* kButtonPicture = "UI/button";
constexpr Color kLabelColor{1, 1, 1, 1};

GameObject* MakeRect(engine::Scene& scene, const std::string& name, Transform* parent,
                     Vector3 position, Vector2 size) {
    GameObject* object = scene.CreateGameObject(name, parent);
    object->AddComponent<engine::RectTransform>(size);
    object->transform().SetLocalPosition(position);
    return object;
}

engine::Image* AddImage(GameObject* object, const std::string& picture, Color color,
                        bool takesTouches) {
    auto* image =
        object->AddComponent<engine::Image>(engine::Assets::Instance().LoadSprite(picture));
    image->color = color;
    image->raycastTarget = takesTouches;
    return image;
}

engine::Text* MakeLabel(engine::Scene& scene, const std::string& name, Transform* parent,
                        Vector3 position, Vector2 size, const std::string& content, int fontSize) {
    GameObject* object = MakeRect(scene, name, parent, position, size);
    auto* text = object->AddComponent<engine::Text>(content);
    text->color = kLabelColor;
    text->fontSize = fontSize;
    text->bold = true;
    text->alignment = engine::Text::Alignment::MiddleCenter;
    text->raycastTarget = false;
    return text;
}

engine::Button* MakeButton(engine::Scene& scene, const std::string& name, Transform* parent,
                           Vector3 position, const std::string& caption) {
    GameObject* object = MakeRect(scene, name, parent, position, kButtonSize);
    // The picture takes the touches while the label over it ignores them, so the caption does not
    // block a tap.
    AddImage(object, kButtonPicture, Color::White(), true);
    auto* button = object->AddComponent<engine::Button>();
    MakeLabel(scene, "Text", &object->transform(), {}, kButtonSize, caption, 30);
    return button;
}

// A holder at the rows' size whose cards ignore touches: a tap on a shown card means nothing.
GameObject* MakeRowHolder(engine::Scene& scene, const std::string& name, Transform* parent,
                          Vector3 position) {
    GameObject* holder = scene.CreateGameObject(name, parent);
    holder->transform().SetLocalPosition(position);
    holder->transform().SetLocalScale({kRowScale, kRowScale, 1});
    auto* group = holder->AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = false;
    group->interactable = false;
    return holder;
}

template <typename Row>
Row* MakeRow(engine::Scene& scene, const std::string& name, Transform* parent, Vector3 position) {
    GameObject* object = scene.CreateGameObject(name, parent);
    object->transform().SetLocalPosition(position);
    return object->AddComponent<Row>();
}

// The template must be registered already and must carry a ScoreBall, which is used directly.
ScoreBall* MakeBall(engine::Scene& scene, Transform* parent, Vector3 position,
                    PointsMeetTransformPoint* meetingPoint) {
    GameObject* object =
        engine::Assets::Instance().Instantiate(ScoreBall::kTemplateName, scene, parent);
    object->transform().SetLocalPosition(position);
    auto* ball = object->GetComponent<ScoreBall>();
    ball->pointsMeetTransformPoint = meetingPoint;
    return ball;
}

// One side: its meld row, its deadwood row with the master ball, where its cards come from,
// and its picture and score.
PlayerCardsArea MakeSide(engine::Scene& scene, const std::string& prefix, Transform* screen,
                         float rowsY, Vector3 handPoint, Layoff* layoff,
                         PointsMeetTransformPoint* meetingPoint) {
    // Handed over by value, but it holds plain pointers to objects that live in the scene.
    PlayerCardsArea side;
    GameObject* rows = MakeRowHolder(scene, prefix + "CardsArea", screen, {kRowsLeft, rowsY, 0});
    Transform* rowsTransform = &rows->transform();

    side.meldArea = MakeRow<MeldArea>(scene, "MeldArea", rowsTransform, {});
    // One layoff row serves both sides, whichever of them holds the knocker's melds.
    side.meldArea->layoffArea = layoff;

    GameObject* deadwood = scene.CreateGameObject("Deadwood", rowsTransform);
    deadwood->transform().SetLocalPosition({kDeadwoodRowX, 0, 0});
    side.deadwoodArea = MakeRow<DeadwoodArea>(scene, "DeadwoodArea", &deadwood->transform(), {});
    side.deadwoodArea->scoreBall =
        MakeBall(scene, &deadwood->transform(), {kMasterBallX, 0, 0}, meetingPoint);

    GameObject* start = scene.CreateGameObject("StartAnimPoint", rowsTransform);
    // Set as a world position because the parent is scaled and shifted: as a local position, x 960
    // would land at 40 + 960 * 0.6 = 616.
    start->transform().SetPosition(handPoint);
    side.startAnimPoint = start;

    GameObject* panel = scene.CreateGameObject(prefix + "Panel", screen);
    panel->transform().SetLocalPosition({kPanelX, rowsY, 0});
    GameObject* avatar = MakeRect(scene, "Avatar", &panel->transform(), {0, 50, 0}, kAvatarSize);
    // No picture is given yet; only the place and the size are fixed here.
    side.playerAvatar = avatar->AddComponent<engine::Image>();
    side.playerAvatar->raycastTarget = false;
    side.playerScore =
        MakeLabel(scene, "PlayerScore", &panel->transform(), {0, -55, 0}, {160, 60}, "0", 44);
    return side;
}

// Drawn after the table screen and before what the parent holds above it.
void PlaceAfterTable(Transform& screen, Transform* parent) {
    // Without a parent or a GameArea child the order stays as created. Otherwise the screen only
    // ever moves earlier: with the table at 0 and the screen at 4 it goes to 1, while a screen
    // already at or before that place keeps its index.
    if (parent == nullptr) return;
    const Transform* table = parent->Find("GameArea");
    if (table == nullptr) return;
    const int index = table->GetSiblingIndex() + 1;
    screen.SetSiblingIndex(index < screen.GetSiblingIndex() ? index : screen.GetSiblingIndex());
}

}  // namespace

// Build calls this each time, so the two pictures are registered only while their names are free;
// pictures registered earlier under those names stay in use.
void RoundEndScreenBuilder::RegisterAssets() {
    engine::Assets& assets = engine::Assets::Instance();
    if (!assets.HasSprite(kPanelPicture)) assets.RegisterSprite({kPanelPicture, {200, 200}});
    if (!assets.HasSprite(kButtonPicture)) assets.RegisterSprite({kButtonPicture, kButtonSize});
    RegisterScoreTemplate();
    RegisterScoreBallTemplate();
}

RoundEndScreenObjects RoundEndScreenBuilder::Build(engine::Scene& scene, Transform* parent) {
    RegisterAssets();
    RoundEndScreenObjects built;

    // Off while it is put together, so that every creation step finds the whole screen.
    GameObject* screen = scene.CreateGameObject("RoundEndScreen", parent);
    screen->SetActive(false);
    auto* screenRect = screen->AddComponent<engine::RectTransform>(kCanvasSize);
    screenRect->SetPivot({0, 0});
    screen->AddComponent<engine::CanvasGroup>();
    Transform* screenTransform = &screen->transform();

    GameObject* background = MakeRect(scene, "Background", screenTransform,
                                      {kCanvasSize.x * 0.5f, kCanvasSize.y * 0.5f, 0}, kCanvasSize);
    // It takes the touches meant for the table underneath.
    AddImage(background, kPanelPicture, Color(0.02f, 0.12f, 0.06f, 0.92f), true);

    // A holder like those of the sides, so that laid off cards keep the rows' size and left edge.
    GameObject* layoffRows =
        MakeRowHolder(scene, "LayoffArea", screenTransform, {kRowsLeft, kLayoffRowY, 0});
    built.layoffArea = MakeRow<Layoff>(scene, "Layoff", &layoffRows->transform(), {});

    // Placed directly on the screen, so its own ball, unlike the master balls, is not shrunk by a
    // row holder. It has to exist before the sides, whose balls are given it as their meeting
    // point.
    GameObject* meeting = scene.CreateGameObject("PointsMeetTransformPoint", screenTransform);
    meeting->transform().SetLocalPosition(kMeetingPoint);
    built.meetingPoint = meeting->AddComponent<PointsMeetTransformPoint>();
    built.meetingPoint->scoreBall = MakeBall(scene, &meeting->transform(), {}, built.meetingPoint);

    // Only parts built here are linked: neither gameManager nor the callbacks for wallet, record
    // and lobby are set.
    RoundEndScreen* component = screen->AddComponent<RoundEndScreen>();
    component->playerCardsAreas[0] =
        MakeSide(scene, "Player", screenTransform, kHumanRowsY, kHumanHandPoint, built.layoffArea,
                 built.meetingPoint);
    component->playerCardsAreas[1] =
        MakeSide(scene, "Enemy", screenTransform, kOpponentRowsY, kOpponentHandPoint,
                 built.layoffArea, built.meetingPoint);

    built.returnBackButton =
        MakeButton(scene, "ReturnBackButton", screenTransform, kReturnButtonPosition, "LOBBY");
    built.playNextGame =
        MakeButton(scene, "PlayNextGame", screenTransform, kNextGameButtonPosition, "NEW GAME");
    // The component gets the game objects, which it shows and hides; the caller gets the Button
    // components.
    component->returnBackButton = &built.returnBackButton->gameObject();
    component->playNextGame = &built.playNextGame->gameObject();
    // The handlers keep a plain pointer to the component, so the buttons must not outlive the
    // screen they are children of.
    built.returnBackButton->onClick.Add([component] { component->ReturnToLobby(); },
                                        {component, "ReturnToLobby"});
    built.playNextGame->onClick.Add([component] { component->PlayNextGame(); },
                                    {component, "PlayNextGame"});
    built.screen = component;

    PlaceAfterTable(*screenTransform, parent);
    // Switched on only now that everything is linked, then closed through TurnOffScreen rather
    // than by the switch. Under a parent that is off, the screen is not active in the hierarchy
    // and that call is left out.
    screen->SetActive(true);
    if (screen->activeInHierarchy()) component->TurnOffScreen();
    return built;
}
