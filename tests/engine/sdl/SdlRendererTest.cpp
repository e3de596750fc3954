// The software renderer's kept frame: it lives in the window's own picture and only what
// changed is drawn again, so after any run of frames it must hold exactly what a whole redraw
// of the same scene gives, also after the window's picture is made anew. Drawn on SDL's dummy
// video driver, which needs no display.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Camera.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Letterbox.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/WindowOptions.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlScreen.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "tests/support/ScopedEnv.h"

namespace engine {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;

class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions options;
        options.title = "renderer test";
        options.width = kWidth;
        options.height = kHeight;
        options.vsync = false;
        std::string error;
        screen_ = SdlScreen::Open(options, "software", error);
        if (!screen_) GTEST_SKIP() << "no window on SDL's dummy video driver: " << error;
        if (screen_->pictureCount() == 0)
            GTEST_SKIP() << "no pictures in " << screen_->assetDir() << " to draw";
        ASSERT_TRUE(screen_->renderer().keepsFrames());
        BuildScene();
    }

    GameObject* Rect(const std::string& name, Transform* parent, Vector3 position, Vector2 size) {
        GameObject* object = scene_.CreateGameObject(name, parent);
        object->AddComponent<RectTransform>(size);
        object->transform().SetLocalPosition(position);
        return object;
    }

    Image* Picture(GameObject* object, const std::string& path, Color color = Color::White()) {
        auto* image = object->AddComponent<Image>(Assets::Instance().LoadSprite(path));
        image->color = color;
        return image;
    }

    // A dimmed felt (one tinted copy of a window-sized picture), cards that move and turn over
    // it with shadows, and a label that changes colour.
    void BuildScene() {
        GameObject* camera = scene_.CreateGameObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform().SetLocalPosition({960, 540, -100});
        camera->AddComponent<Camera>();
        Transform* root = &Rect("Canvas", nullptr, {960, 540}, {1920, 1080})->transform();
        Picture(Rect("Felt", root, {0, 0}, {1920, 1080}), "Table/felt", {0.6f, 0.7f, 0.6f, 1});
        const char* ranks[] = {"Two", "Seven", "Queen", "King", "Ace"};
        for (int i = 0; i < 5; ++i) {
            GameObject* card = Rect("Card", root, {-500.0f + 250 * i, -100, 0}, {190, 271.25f});
            Picture(card, std::string("Cards/0/hearts/hearts_") + ranks[i]);
            auto* shadow = card->AddComponent<Shadow>();
            shadow->effectDistance = {6, -6};
            cards_.push_back(card);
        }
        label_ = Rect("Label", root, {0, 380}, {900, 80})->AddComponent<Text>("Gin Rummy");
        label_->fontSize = 56;
    }

    // Frame `frame` of the play: each card drifts and turns by its own amount, one rests.
    void Move(int frame) {
        for (size_t i = 1; i < cards_.size(); ++i) {
            const float t = static_cast<float>(frame) * static_cast<float>(i);
            cards_[i]->transform().SetLocalPosition(
                {-500.0f + 250 * static_cast<float>(i) + 3.3f * t, -100 + 40 * std::sin(t / 7),
                 0});
            cards_[i]->transform().SetLocalEulerAngles({0, 0, 1.7f * t});
        }
        label_->color = {1, 0.5f + 0.5f * std::sin(static_cast<float>(frame) / 3), 0.3f, 1};
    }

    std::vector<uint32_t> Draw() {
        screen_->Draw(scene_);
        screen_->Present();
        return screen_->ReadPixels();
    }

    // The pixels of the scene as it stands, drawn whole.
    std::vector<uint32_t> DrawnWhole() {
        screen_->renderer().ForgetCopies();
        return Draw();
    }

    static size_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        if (a.size() != b.size()) return std::max(a.size(), b.size());
        size_t count = 0;
        for (size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
        return count;
    }

    int64_t WindowPixels() const { return int64_t{screen_->width()} * screen_->height(); }
    // The pixels of the table's canvas, the window less its letterbox bars.
    int64_t CanvasPixels() const {
        const Vector2 size = screen_->window().letterbox().viewportSize();
        return std::lround(size.x) * std::lround(size.y);
    }

    // Declared first: SDL reads it when the screen opens.
    ScopedEnv videoDriver_{"SDL_VIDEODRIVER", "dummy"};
    std::unique_ptr<SdlScreen> screen_;
    Scene scene_;
    std::vector<GameObject*> cards_;
    Text* label_ = nullptr;
};

TEST_F(SdlRendererTest, KeptFramesHoldWhatAWholeRedrawGives) {
    Draw();
    for (int frame = 1; frame <= 30; ++frame) {
        Move(frame);
        const std::vector<uint32_t> kept = Draw();
        ASSERT_EQ(kept.size(), static_cast<size_t>(WindowPixels()));
        if (frame % 10 != 0) continue;
        EXPECT_LT(screen_->renderer().counts().redrawnPixels, WindowPixels())
            << "frame " << frame << " was drawn whole: nothing was kept";
        EXPECT_EQ(Differing(kept, DrawnWhole()), 0u) << "frame " << frame;
    }
}

TEST_F(SdlRendererTest, AResizedWindowIsDrawnWholeAtItsNewSize) {
    for (int frame = 1; frame <= 5; ++frame) {
        Move(frame);
        Draw();
    }
    SDL_SetWindowSize(screen_->window().window(), 800, 600);
    Move(6);
    const std::vector<uint32_t> kept = Draw();
    ASSERT_EQ(screen_->width(), 800);
    ASSERT_EQ(screen_->height(), 600);
    EXPECT_EQ(screen_->renderer().counts().redrawnPixels, CanvasPixels());
    EXPECT_EQ(Differing(kept, DrawnWhole()), 0u);
}

TEST_F(SdlRendererTest, AWindowShownAgainIsDrawnWhole) {
    Draw();
    Draw();
    ASSERT_EQ(screen_->renderer().counts().redrawnPixels, 0) << "a resting scene drew again";

    // What the window system shows of a window that comes back is not known to be the frame.
    SDL_Event restored{};
    restored.type = SDL_WINDOWEVENT;
    restored.window.event = SDL_WINDOWEVENT_RESTORED;
    restored.window.windowID = SDL_GetWindowID(screen_->window().window());
    SDL_PushEvent(&restored);
    Draw();
    EXPECT_EQ(screen_->renderer().counts().redrawnPixels, CanvasPixels());
    Draw();
    EXPECT_EQ(screen_->renderer().counts().redrawnPixels, 0);
}

}  // namespace
}  // namespace engine
