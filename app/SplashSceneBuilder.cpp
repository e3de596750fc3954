/*
 * Assembles the splash scene in code: a camera first, then one canvas-sized object that holds the
 * felt, the shade, the coin and the texts. That object is switched off before its children are
 * made and switched on after SplashScreen is attached. The component is therefore first enabled
 * with its whole tree in place, including the empty label it fills at that moment.
 */
#include "app/SplashSceneBuilder.h"

#include "app/UiFactory.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "shell/SplashScreen.h"

namespace {

using Palette = UiFactory::Palette;

void BuildCamera(engine::Scene& scene) {
    engine::GameObject* camera = scene.CreateGameObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform().SetLocalPosition({960, 540, -100});
    camera->AddComponent<engine::Camera>();
}

}  // namespace

SplashScreen* SplashSceneBuilder::Build(engine::Scene& scene) {
    BuildCamera(scene);
    const UiFactory ui(scene);
    // Has no parent to be placed against, so half the canvas size puts its middle at the canvas
    // centre; the children's offsets count from there.
    engine::GameObject* screen =
        ui.Rect("SplashScreen", nullptr, UiFactory::kCanvasSize * 0.5f, UiFactory::kCanvasSize);
    screen->SetActive(false);
    engine::Transform* root = &screen->transform();
    ui.Picture(ui.Rect("Background", root, {}, UiFactory::kCanvasSize), "Table/felt");
    // An image without a picture is a plain tint: black at 0.35 leaves 65 percent of the felt's
    // brightness.
    auto* dim = ui.Rect("Shade", root, {}, UiFactory::kCanvasSize)->AddComponent<engine::Image>();
    dim->color = {0, 0, 0, 0.35f};

    ui.Picture(ui.Rect("Coin", root, {0, 150}, {150, 150}), "UI/coin");
    engine::Text* title = ui.Label("Title", root, {0, -10}, {1400, 150}, "GIN RUMMY", 120,
                                   Palette::kGold, engine::Text::Alignment::MiddleCenter, true);
    auto* shadow = title->gameObject().AddComponent<engine::Shadow>();
    shadow->effectColor = {0, 0, 0, 0.55f};
    shadow->effectDistance = {5, -5};
    // Filled with the notice when the splash screen is first enabled.
    ui.Label("Text", root, {0, -330}, {1500, 110}, "", 30, Palette::kMutedText);

    auto* splash = screen->AddComponent<SplashScreen>();
    screen->SetActive(true);
    return splash;
}
