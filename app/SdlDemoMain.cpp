// gin-sdl-demo: a small scene that shows what the window backend draws — the felt, a fan of
// cards, a card flipping about its vertical axis, a spinning and a tilted card, a panel with an
// avatar and a filling bar, texts with shadows and a button that clicks.
//   gin-sdl-demo [--screenshot FILE --at SECONDS] [--stats] [--quit-after SECONDS] ...

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "app/GameIdentity.h"
#include "engine/Assets.h"
#include "engine/AudioOutput.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/sdl/SdlApp.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// In canvas units. The empty slot uses it too, so the stock laid on it covers it exactly but for
// the small offsets.
constexpr Vector2 kCardSize{190, 271.25f};
const std::string kCover = "Cards/0/cover/cover";

// The suit appears twice, as folder and as file prefix: "hearts" and "Nine" give
// "Cards/0/hearts/hearts_Nine".
std::string CardPath(const std::string& suit, const std::string& rank) {
    return "Cards/0/" + suit + "/" + suit + "_" + rank;
}

// Turns a card about its vertical axis, showing the face on the front half of each turn and the
// back on the other, as a card being turned over does.
class FlipAround : public engine::Cloneable<FlipAround> {
public:
    std::string face;
    float degreesPerSecond = 120;

protected:
    void Update() override {
        const float angle = std::fmod(static_cast<float>(scene().clock().time()) * degreesPerSecond, 360.0f);
        transform().SetLocalEulerAngles({0, angle, 0});
        auto* image = gameObject().GetComponent<engine::Image>();
        // The picture changes at 90 and 270 degrees, where the card stands edge-on, so the swap
        // itself is not seen.
        const bool showsFront = angle < 90 || angle > 270;
        image->sprite = engine::Assets::Instance().LoadSprite(showsFront ? face : kCover);
    }
};

// Turns steadily about z.
class Spin : public engine::Cloneable<Spin> {
public:
    float degreesPerSecond = 30;

protected:
    void Update() override {
        // The angle grows without being wrapped; at 30 degrees per second a full turn takes 12 s.
        transform().SetLocalEulerAngles({0, 0, static_cast<float>(scene().clock().time()) * degreesPerSecond});
    }
};

// Fills and empties a bar, and shows the game time in a label.
class Pulse : public engine::Cloneable<Pulse> {
public:
    engine::Image* bar = nullptr;
    engine::Text* clock = nullptr;

protected:
    void Update() override {
        const float t = static_cast<float>(scene().clock().time());
        // Maps the sine's -1..1 onto a fill of 0..1. One cycle lasts 2 * pi / 1.3, about 4.8 s.
        if (bar) bar->SetFillAmount(0.5f + 0.5f * std::sin(t * 1.3f));
        if (!clock) return;
        char text[32];
        std::snprintf(text, sizeof text, "t = %.2f s", static_cast<double>(t));
        clock->text = text;
    }
};

// The position is local to the parent, so the same numbers land elsewhere under the canvas than
// under a holder at its corner.
GameObject* Rect(Scene& scene, const std::string& name, Transform* parent, Vector3 position,
                 Vector2 size) {
    GameObject* object = scene.CreateGameObject(name, parent);
    object->AddComponent<engine::RectTransform>(size);
    object->transform().SetLocalPosition(position);
    return object;
}

engine::Image* Picture(GameObject* object, const std::string& path) {
    return object->AddComponent<engine::Image>(engine::Assets::Instance().LoadSprite(path));
}

engine::Text* Label(Scene& scene, const std::string& name, Transform* parent, Vector3 position,
                    Vector2 size, const std::string& text, int fontSize, Color colour) {
    GameObject* object = Rect(scene, name, parent, position, size);
    auto* label = object->AddComponent<engine::Text>(text);
    label->fontSize = fontSize;
    label->color = colour;
    label->alignment = engine::Text::Alignment::MiddleCenter;
    // A caption can cover its whole button, as the one on "KnockBtn" does; taking no raycasts, it
    // leaves the press to the button.
    label->raycastTarget = false;
    return label;
}

// Returns the object, so that the caller can add a component such as FlipAround or Spin to the
// finished card.
GameObject* Card(Scene& scene, Transform* parent, const std::string& path, Vector3 position,
                 Vector3 euler = {}) {
    GameObject* card = Rect(scene, "Card", parent, position, kCardSize);
    Picture(card, path);
    card->transform().SetLocalEulerAngles(euler);
    auto* shadow = card->AddComponent<engine::Shadow>();
    shadow->effectColor = {0, 0, 0, 0.35f};
    shadow->effectDistance = {5, -5};
    return card;
}

void BuildFan(Scene& scene, Transform* parent) {
    const char* ranks[] = {"Ace", "Four", "Seven", "Ten", "Jack", "Queen", "King"};
    const char* suits[] = {"spades", "hearts", "clubs", "diamonds", "hearts", "spades", "diamonds"};
    // Cards turn about a point well below the fan, like a hand holding them.
    const Vector2 pivot{960, -420};
    const float radius = 600;
    for (int i = 0; i < 7; ++i) {
        // Runs from 15 down to -15 degrees in steps of 5. The first card lies at about (805, 160),
        // the middle one upright at (960, 180). The same angle places the card on the circle and
        // turns it, so each card points away from the pivot. Both name arrays need an entry for
        // each pass of the loop.
        const float degrees = 15.0f - 5.0f * static_cast<float>(i);
        const float radians = degrees * 3.14159265f / 180;
        const Vector3 at{pivot.x - radius * std::sin(radians), pivot.y + radius * std::cos(radians),
                         0};
        Card(scene, parent, CardPath(suits[i], ranks[i]), at, {0, 0, degrees});
    }
}

void BuildTable(Scene& scene, Transform* root) {
    // The stock, a discard pile, and cards that show turns about each axis.
    GameObject* slot = Rect(scene, "Slot", root, {790, 560}, kCardSize);
    Picture(slot, "Table/slot")->color = {1, 1, 1, 0.25f};
    // Each cover lies 2 units further left and up than the one before, ending at (784, 566), which
    // makes the pile look thick.
    for (int i = 0; i < 4; ++i) Card(scene, root, kCover, {790.0f - 2 * i, 560.0f + 2 * i});
    Card(scene, root, CardPath("hearts", "Nine"), {1130, 560}, {0, 0, -6});
    Card(scene, root, CardPath("clubs", "Queen"), {1150, 545}, {0, 0, 9});

    GameObject* flipping = Card(scene, root, CardPath("hearts", "Queen"), {1480, 560});
    flipping->AddComponent<FlipAround>()->face = CardPath("hearts", "Queen");
    Card(scene, root, CardPath("diamonds", "Eight"), {440, 560})->AddComponent<Spin>();
    // Turned about x and y at once and given no component, so it keeps its tilt.
    Card(scene, root, CardPath("clubs", "Three"), {1700, 560}, {25, 30, 0});
}

void BuildPanel(Scene& scene, Transform* root, Pulse& pulse) {
    // The parts below are placed from the panel's centre: the avatar at (-110, 25) comes to (100,
    // 955) on the canvas.
    GameObject* panel = Rect(scene, "Panel", root, {210, 930}, {360, 200});
    auto* background = Picture(panel, "UI/panel");
    background->type = engine::Image::Type::Sliced;
    background->color = {0.08f, 0.22f, 0.14f, 0.9f};
    Transform* p = &panel->transform();
    Picture(Rect(scene, "Avatar", p, {-110, 25}, {110, 110}), "Avatars/1");
    Label(scene, "Name", p, {50, 55}, {200, 40}, "GUEST", 30, Color::White())->bold = true;
    Picture(Rect(scene, "Coin", p, {-25, 5}, {44, 44}), "UI/coin");
    auto* coins = Label(scene, "Coins", p, {75, 5}, {140, 40}, "12,500", 28, {1, 0.85f, 0.3f, 1});
    coins->alignment = engine::Text::Alignment::MiddleLeft;

    GameObject* track = Rect(scene, "Timer", p, {0, -65}, {300, 22});
    Picture(track, "UI/bar")->color = {0, 0, 0, 0.45f};
    GameObject* fill = Rect(scene, "Fill", &track->transform(), {0, 0}, {300, 22});
    auto* bar = Picture(fill, "UI/bar");
    bar->color = {0.2f, 0.85f, 0.3f, 1};
    // The fill has the track's full size and place; the Filled type draws just a share of it, so
    // Pulse changes the fill amount and never the width.
    bar->type = engine::Image::Type::Filled;
    bar->fillMethod = engine::Image::FillMethod::Horizontal;
    pulse.bar = bar;
}

void BuildButton(Scene& scene, Transform* root) {
    GameObject* button = Rect(scene, "KnockBtn", root, {1720, 140}, {240, 90});
    Picture(button, "UI/button");
    auto* caption =
        Label(scene, "Text", &button->transform(), {0, 3}, {240, 90}, "KNOCK", 36, Color::White());
    caption->bold = true;
    auto* shadow = caption->gameObject().AddComponent<engine::Shadow>();
    shadow->effectDistance = {2, -2};
    // The count lives on the heap because the click handler outlives this function; a captured
    // reference to a local would dangle. Copies of the handler share the one count.
    auto presses = std::make_shared<int>(0);
    button->AddComponent<engine::Button>()->onClick.Add([caption, presses] {
        engine::AudioOutput::Current().PlayEffect("Sounds/click");
        // Counts up before it is printed, so the first press reads "KNOCK 1".
        caption->text = "KNOCK " + std::to_string(++*presses);
    });
}

void BuildScene(Scene& scene, engine::SdlApp&) {
    GameObject* camera = scene.CreateGameObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform().SetLocalPosition({960, 540, -100});
    camera->AddComponent<engine::Camera>();

    // The canvas sits at its own centre, so direct children count from the middle: the title at
    // (0, 480) appears at (960, 1020).
    GameObject* canvas = Rect(scene, "Canvas", nullptr, {960, 540}, {1920, 1080});
    Transform* root = &canvas->transform();
    // Created first among the canvas's children, so that the rest is drawn over it.
    Picture(Rect(scene, "Felt", root, {0, 0}, {1920, 1080}), "Table/felt");

    auto* pulse = canvas->AddComponent<Pulse>();
    auto* title =
        Label(scene, "Title", root, {0, 480}, {1200, 80}, "Gin Rummy", 56, Color::White());
    title->bold = true;
    auto* titleShadow = title->gameObject().AddComponent<engine::Shadow>();
    titleShadow->effectDistance = {3, -3};
    pulse->clock = Label(scene, "Clock", root, {820, 500}, {240, 50}, "", 26, {1, 1, 1, 0.8f});
    Label(scene, "Hint", root, {0, 390}, {1100, 40},
          "Cards turn about z, x and y: each is drawn as its projected corners", 22,
          {0.9f, 1, 0.9f, 0.85f});

    // Everything placed from here on is in canvas coordinates, origin bottom-left.
    GameObject* table = scene.CreateGameObject("Table", root);
    // Sets the world position, which cancels the canvas's offset: the local position becomes
    // (-960, -540), the bottom-left corner. With a local zero here, the table's contents would
    // move right and up by half a screen.
    table->transform().SetPosition({0, 0, 0});
    BuildTable(scene, &table->transform());
    BuildPanel(scene, &table->transform(), *pulse);
    BuildButton(scene, &table->transform());
    GameObject* holder = scene.CreateGameObject("CardHolder", root);
    holder->SetTag("CardHolder");
    // Keeps the fan above the other children of the canvas, whatever is added after it.
    holder->SetDrawnLast(true);
    holder->transform().SetPosition({0, 0, 0});
    BuildFan(scene, &holder->transform());
}

}  // namespace

int main(int argc, char** argv) {
    GameIdentity::Install();
    return engine::SdlApp::Main(argc, argv, GameIdentity::Window("drawing demo"), BuildScene);
}
