/*
 * Puts the round end screen together in code: both sides' card rows with their score balls, a row
 * for laid-off cards, the result panel and three buttons. Build registers the pictures and
 * templates, creates the screen switched off, adds the parts in drawing order and connects them by
 * plain pointers to one RoundEndScreen. RoundEndLinks gives that component its way to the wallet,
 * the record and the lobby. Only then is the screen switched on and, where it is active in the
 * scene, turned off again through the component. The caller gets the parts back in
 * RoundEndScreenObjects.
 */
#include "app/RoundEndScreenBuilder.h"

#include <array>
#include <string>

#include "app/RoundEndLinks.h"
#include "app/UiFactory.h"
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
#include "scoring/RoundEndSkip.h"
#include "scoring/RoundResultPanel.h"
#include "scoring/ScoreAnimation.h"
#include "scoring/ScoreBall.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

using Palette = UiFactory::Palette;

constexpr Vector2 kCanvasSize = UiFactory::kCanvasSize;
constexpr Vector2 kCardSize{190, 271.25f};
// Rows at this size fit a meld row of eleven cards and three gaps beside a deadwood row of ten.
constexpr float kRowScale = 0.6f;
// Screen positions count from the lower left corner, because Build sets the screen's pivot to 0,
// 0. The layoff row at 540 lies halfway between the rows at 250 and 830.
constexpr float kRowsLeft = 40;
constexpr float kHumanRowsY = 250;
constexpr float kOpponentRowsY = 830;
constexpr float kLayoffRowY = 540;
// In row units: the deadwood row after the widest meld row, its master ball after ten cards.
constexpr float kDeadwoodRowX = 1480;
// Row units shrink by 0.6 on the screen: the deadwood row starts at 40 + 1480 * 0.6 = 928 and its
// ball stands at 40 + (1480 + 1080) * 0.6 = 1576, left of the name and score column, which begins
// at 1745.
constexpr float kMasterBallX = 1080;
// The cards come from where each hand lay on the table.
constexpr Vector3 kHumanHandPoint{960, 60, 0};
constexpr Vector3 kOpponentHandPoint{960, 1040, 0};
// Equally far from both master balls: 124 to their right and 290 above or below them.
constexpr Vector3 kMeetingPoint{1700, 540, 0};
constexpr float kPanelX = 1830;
constexpr Vector2 kAvatarSize{110, 110};
constexpr Vector2 kButtonSize{240, 90};
// The result panel lies between the two sides' rows, its buttons along its bottom.
constexpr Vector2 kResultPanelPosition{830, 540};
// Covers 310 to 1350 across and 340 to 740 in height. The buttons take 347 to 437 and the panel's
// lowest text ends at 463, so there is no room for a further line beneath it.
constexpr Vector2 kResultPanelSize{1040, 400};
constexpr Color kResultPanelColor{0.05f, 0.2f, 0.12f, 1};
constexpr Vector2 kReturnButtonPosition{650, 392};
constexpr Vector2 kNextGameButtonPosition{1010, 392};
// Beside NEW GAME, wider for its caption.
constexpr Vector2 kReplayButtonPosition{1420, 392};
// At this width the button starts at 1250, which leaves the same gap of 120 to NEW GAME as lies
// between LOBBY and NEW GAME.
constexpr Vector2 kReplayButtonSize{340, 90};
// Opaque: nothing of the table (its counts, labels and buttons) shows through.
constexpr Color kBackground{0.02f, 0.12f, 0.06f, 1};

constexpr const char* kPanelPicture = "UI/panel";
constexpr const char* kButtonPicture = "UI/button";
constexpr const char* kCoinPicture = "UI/coin";
constexpr int kButtonFontSize = 30;

// The screen's labels are bold, centred and white unless they say otherwise.
engine::Text* MakeLabel(const UiFactory& ui, const std::string& name, Transform* parent,
                        Vector2 position, Vector2 size, const std::string& content, int fontSize,
                        Color color = Palette::kText) {
    return ui.Label(name, parent, position, size, content, fontSize, color,
                    engine::Text::Alignment::MiddleCenter, true);
}

// A holder at the rows' size whose cards ignore touches: a tap on a shown card means nothing.
GameObject* MakeRowHolder(engine::Scene& scene, const std::string& name, Transform* parent,
                          Vector3 position) {
    // Whatever hangs from the holder is placed in row units and scaled here once. As the group
    // lets touches through, a tap on a card lands on the background, where RoundEndSkip sits.
    GameObject* holder = scene.CreateGameObject(name, parent);
    holder->transform().SetLocalPosition(position);
    holder->transform().SetLocalScale({kRowScale, kRowScale, 1});
    auto* group = holder->AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = false;
    group->interactable = false;
    return holder;
}

// Makes an object and its row component in one step, for MeldArea, DeadwoodArea and Layoff alike.
// The position is local to the parent, so under a row holder it counts in row units.
template <typename Row>
Row* MakeRow(engine::Scene& scene, const std::string& name, Transform* parent, Vector3 position) {
    GameObject* object = scene.CreateGameObject(name, parent);
    object->transform().SetLocalPosition(position);
    return object->AddComponent<Row>();
}

// The ball is made from the registered template, so RegisterScoreBallTemplate must have run, and
// the template must carry a ScoreBall, since the result of GetComponent is used unchecked. Under a
// row holder a ball shows at 0.6 of its size, at the meeting point at full size.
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
PlayerCardsArea MakeSide(const UiFactory& ui, const std::string& prefix, Transform* screen,
                         float rowsY, Vector3 handPoint, Layoff* layoff,
                         PointsMeetTransformPoint* meetingPoint, engine::Text*& nameOut) {
    engine::Scene& scene = ui.scene();
    PlayerCardsArea side;
    GameObject* rows = MakeRowHolder(scene, prefix + "CardsArea", screen, {kRowsLeft, rowsY, 0});
    Transform* rowsTransform = &rows->transform();

    side.meldArea = MakeRow<MeldArea>(scene, "MeldArea", rowsTransform, {});
    // Both meld rows point to the same layoff row, which Build therefore creates before either
    // side.
    side.meldArea->layoffArea = layoff;

    GameObject* deadwood = scene.CreateGameObject("Deadwood", rowsTransform);
    // The deadwood row and its ball share this parent, so they move together, and the ball's 1080
    // counts from here rather than from the holder.
    deadwood->transform().SetLocalPosition({kDeadwoodRowX, 0, 0});
    side.deadwoodArea = MakeRow<DeadwoodArea>(scene, "DeadwoodArea", &deadwood->transform(), {});
    side.deadwoodArea->scoreBall =
        MakeBall(scene, &deadwood->transform(), {kMasterBallX, 0, 0}, meetingPoint);

    GameObject* start = scene.CreateGameObject("StartAnimPoint", rowsTransform);
    // A world position, unlike its neighbours: the hand points are screen coordinates, while the
    // parent is shifted and scaled. With the screen at the origin, the human's 960, 60 becomes 920
    // / 0.6 = 1533.3 and -190 / 0.6 = -316.7 in row units.
    start->transform().SetPosition(handPoint);
    side.startAnimPoint = start;

    GameObject* panel = scene.CreateGameObject(prefix + "Panel", screen);
    // Hung from the screen and not from the row holder, so that the picture and texts keep their
    // full size beside the scaled rows.
    panel->transform().SetLocalPosition({kPanelX, rowsY, 0});
    GameObject* avatar = ui.Rect("Avatar", &panel->transform(), {0, 50}, kAvatarSize);
    side.playerAvatar = avatar->AddComponent<engine::Image>();
    side.playerAvatar->raycastTarget = false;
    side.playerScore =
        MakeLabel(ui, "PlayerScore", &panel->transform(), {0, -55}, {160, 60}, "0", 44);
    // Whose rows these are, and what the number is.
    nameOut = MakeLabel(ui, "Name", &panel->transform(), {0, 128}, {170, 40}, "", 26);
    // The text is set later and its length is not known here, so it stays on one line, with 18 as
    // its smallest size. The label goes back through nameOut because the result panel needs it
    // too.
    nameOut->singleLine = true;
    nameOut->minFontSize = 18;
    MakeLabel(ui, "ScoreCaption", &panel->transform(), {0, -98}, {170, 30}, "POINTS", 20,
              Palette::kMutedText);
    return side;
}

// A line starts empty and does not wrap: the panel's lines stand as little as 44 apart, so a
// second row of text would run into the next one.
engine::Text* MakeLine(const UiFactory& ui, const std::string& name, Transform* panel, Vector2 at,
                       Vector2 size, int fontSize, Color color) {
    engine::Text* line = MakeLabel(ui, name, panel, at, size, "", fontSize, color);
    line->singleLine = true;
    return line;
}

// The result of the game, over the middle of the screen once the round end has played.
RoundResultPanel* MakeResultPanel(const UiFactory& ui, Transform* screen, RoundEndScreen* owner,
                                  const std::array<engine::Text*, 2>& names,
                                  Transform* opponentPicture) {
    GameObject* object = ui.Rect("ResultPanel", screen, kResultPanelPosition, kResultPanelSize);
    ui.Frame(object, kResultPanelColor, false);
    Transform* panel = &object->transform();
    // The component goes on the screen's object, not on the panel, which is switched off below: on
    // the panel it would be off as well and get no updates with which to bring the panel up.
    auto* result = screen->gameObject().AddComponent<RoundResultPanel>();
    result->screen = owner;
    result->panel = object;
    result->sideNames = names;
    result->opponentPoint = opponentPicture;
    result->headline = MakeLine(ui, "Headline", panel, {0, 156}, {980, 72}, 58, Palette::kGold);
    result->howText = MakeLine(ui, "How", panel, {0, 98}, {980, 44}, 34, Color::White());
    result->deadwoodText = MakeLine(ui, "Deadwood", panel, {0, 54}, {980, 44}, 30, Palette::kMutedText);
    result->pointsText = MakeLine(ui, "Points", panel, {0, 10}, {980, 44}, 30, Palette::kMutedText);
    result->coinsText = MakeLine(ui, "Coins", panel, {-170, -48}, {420, 58}, 44, Palette::kGold);
    GameObject* coin = ui.Rect("BalanceCoin", panel, {110, -48}, {56, 56});
    ui.Picture(coin, kCoinPicture);
    result->balanceText = MakeLine(ui, "Balance", panel, {250, -48}, {200, 58}, 44, Palette::kGold);
    // The text box begins at 150 and the coin ends at 138, so the number starts right beside the
    // coin and a longer balance grows away from it.
    result->balanceText->alignment = engine::Text::Alignment::MiddleLeft;
    result->balancePoint = &coin->transform();
    object->SetActive(false);
    return result;
}

// Drawn after the table screen and before what the parent holds above it.
void PlaceAfterTable(Transform& screen, Transform* parent) {
    // Without a parent, or without a GameArea child in it, the screen keeps the place it was
    // created in.
    if (parent == nullptr) return;
    const Transform* table = parent->Find("GameArea");
    if (table == nullptr) return;
    // The smaller index wins, so the screen only moves towards lower indexes: with GameArea at 2
    // and the screen at 9 it goes to 3, and a screen already at 3 stays there.
    const int index = table->GetSiblingIndex() + 1;
    screen.SetSiblingIndex(index < screen.GetSiblingIndex() ? index : screen.GetSiblingIndex());
}

}  // namespace

// A picture registered earlier under the same name is kept; the entries made here hold just a name
// and a size. The two templates are registered on each call. Build calls this first, since its
// balls are made from a template.
void RoundEndScreenBuilder::RegisterAssets() {
    engine::Assets& assets = engine::Assets::Instance();
    if (!assets.HasSprite(kPanelPicture)) assets.RegisterSprite({kPanelPicture, {200, 200}});
    if (!assets.HasSprite(kButtonPicture)) assets.RegisterSprite({kButtonPicture, kButtonSize});
    if (!assets.HasSprite(kCoinPicture)) assets.RegisterSprite({kCoinPicture, {64, 64}});
    RegisterScoreTemplate();
    RegisterScoreBallTemplate();
}

// The children are drawn in the order of their creation: background, rings, rows, badges, result
// panel, buttons. A new part has to be created at the right point of this sequence, because
// nothing rearranges the children afterwards. The parent may be null.
RoundEndScreenObjects RoundEndScreenBuilder::Build(engine::Scene& scene, Transform* parent) {
    RegisterAssets();
    const UiFactory ui(scene);
    RoundEndScreenObjects built;

    // Off while it is put together, so that every creation step finds the whole screen.
    GameObject* screen = scene.CreateGameObject("RoundEndScreen", parent);
    screen->SetActive(false);
    auto* screenRect = screen->AddComponent<engine::RectTransform>(kCanvasSize);
    // Puts the origin in the lower left corner, on which the position constants rely; the
    // background is therefore centred at half the canvas size.
    screenRect->SetPivot({0, 0});
    screen->AddComponent<engine::CanvasGroup>();
    Transform* screenTransform = &screen->transform();

    GameObject* background =
        ui.Rect("Background", screenTransform, kCanvasSize * 0.5f, kCanvasSize);
    // It takes the touches meant for the table underneath; a tap on it hurries the round end.
    auto* backgroundImage = background->AddComponent<engine::Image>();
    backgroundImage->color = kBackground;

    // Beneath the rows: the rings round laid-off cards.
    GameObject* rings = scene.CreateGameObject("LayoffRings", screenTransform);

    GameObject* layoffRows =
        MakeRowHolder(scene, "LayoffArea", screenTransform, {kRowsLeft, kLayoffRowY, 0});
    built.layoffArea = MakeRow<Layoff>(scene, "Layoff", &layoffRows->transform(), {});

    GameObject* meeting = scene.CreateGameObject("PointsMeetTransformPoint", screenTransform);
    meeting->transform().SetLocalPosition(kMeetingPoint);
    built.meetingPoint = meeting->AddComponent<PointsMeetTransformPoint>();
    // The ball keeps a pointer to its meeting point, so the point comes first. The point's own
    // link to the screen follows once the RoundEndScreen exists.
    built.meetingPoint->scoreBall = MakeBall(scene, &meeting->transform(), {}, built.meetingPoint);

    RoundEndScreen* component = screen->AddComponent<RoundEndScreen>();
    // Wired while the screen is still off, so that the balance and report callbacks are in place
    // before the component first becomes active.
    RoundEndLinks::Wire(*component);
    built.meetingPoint->screen = component;
    // Placed on the background because that object carries the image which takes the touches.
    built.skip = background->AddComponent<RoundEndSkip>();
    built.skip->screen = component;
    std::array<engine::Text*, 2> names{};
    // Index 0 is the human's side at the bottom, 1 the opponent's at the top, and names follows
    // the same order. Both sides must be complete before the result panel, which takes the names
    // and the opponent's picture.
    component->playerCardsAreas[0] =
        MakeSide(ui, "Player", screenTransform, kHumanRowsY, kHumanHandPoint, built.layoffArea,
                 built.meetingPoint, names[0]);
    component->playerCardsAreas[1] =
        MakeSide(ui, "Enemy", screenTransform, kOpponentRowsY, kOpponentHandPoint,
                 built.layoffArea, built.meetingPoint, names[1]);
    // Over the rows: the badges of laid-off cards.
    GameObject* badges = scene.CreateGameObject("LayoffBadges", screenTransform);
    built.resultPanel =
        MakeResultPanel(ui, screenTransform, component, names,
                        &component->playerCardsAreas[1].playerAvatar->transform());
    built.resultPanel->ringHolder = &rings->transform();
    built.resultPanel->badgeHolder = &badges->transform();
    // Rings and badges hang from the unscaled screen, so the panel needs the size a card has
    // there: 190 * 0.6 = 114 by 271.25 * 0.6 = 162.75.
    built.resultPanel->cardSize = kCardSize * kRowScale;

    // The buttons are children of the screen and not of the result panel, so switching the panel
    // does not touch them. The component gets their game objects, the caller the Button
    // components.
    built.returnBackButton =
        ui.Button("ReturnBackButton", screenTransform, kReturnButtonPosition, kButtonSize, "LOBBY",
                  UiFactory::ButtonStyle::Secondary, kButtonFontSize);
    built.playNextGame =
        ui.Button("PlayNextGame", screenTransform, kNextGameButtonPosition, kButtonSize,
                  "NEW GAME", UiFactory::ButtonStyle::Primary, kButtonFontSize);
    component->returnBackButton = &built.returnBackButton->gameObject();
    component->playNextGame = &built.playNextGame->gameObject();
    // The lambda makes the call, and the second argument names the same target and method; a
    // button given another action needs both changed.
    built.returnBackButton->onClick.Add([component] { component->ReturnToLobby(); },
                                        {component, "ReturnToLobby"});
    built.playNextGame->onClick.Add([component] { component->PlayNextGame(); },
                                    {component, "PlayNextGame"});
    built.replayDeal =
        ui.Button("ReplayDeal", screenTransform, kReplayButtonPosition, kReplayButtonSize,
                  "REPLAY THIS DEAL", UiFactory::ButtonStyle::Secondary, kButtonFontSize);
    component->replayDealButton = &built.replayDeal->gameObject();
    built.replayDeal->onClick.Add([component] { component->ReplayDeal(); },
                                  {component, "ReplayDeal"});
    built.screen = component;

    PlaceAfterTable(*screenTransform, parent);
    screen->SetActive(true);
    // Under a parent that is switched off the screen is not active even though its own switch is
    // on. TurnOffScreen is then skipped and that switch stays on.
    if (screen->activeInHierarchy()) component->TurnOffScreen();
    return built;
}
