#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/Vector2.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class GameObject;
class Image;
class InputField;
class Scene;
class Toggle;
class Transform;
}  // namespace engine

// The building blocks of the screens made in code: rectangles, pictures, labels, buttons,
// switches and text fields, in the look every screen shares. Positions are local to the parent:
// with a parent rectangle they are offsets from its centre, as the screens use them.
class UiFactory {
public:
    // The look of the game's windows and controls.
    struct Palette {
        static constexpr engine::Color kText{1, 1, 1, 1};
        static constexpr engine::Color kMutedText{0.82f, 0.9f, 0.86f, 1};
        static constexpr engine::Color kGold{1, 0.82f, 0.3f, 1};
        static constexpr engine::Color kWindow{0.06f, 0.2f, 0.14f, 1};
        static constexpr engine::Color kWindowInset{0.03f, 0.12f, 0.08f, 0.85f};
        static constexpr engine::Color kBar{0.02f, 0.1f, 0.06f, 0.88f};
        static constexpr engine::Color kDimmer{0, 0, 0, 0.62f};
        static constexpr engine::Color kSecondaryButton{0.18f, 0.42f, 0.6f, 1};
        static constexpr engine::Color kFieldBackground{1, 1, 1, 1};
        static constexpr engine::Color kFieldText{0.1f, 0.12f, 0.14f, 1};
    };

    enum class ButtonStyle { Primary, Secondary };

    static constexpr engine::Vector2 kCanvasSize{1920, 1080};

    // Turns a primary button on or off, greying its picture while it cannot be pressed.
    static void SetButtonEnabled(engine::Button& button, bool enabled);
    // The look of a button that is not ready (greyed, its caption faint) while it still takes
    // the tap, so that it can say what is missing.
    static void ShowButtonReady(engine::Button& button, bool ready);

    explicit UiFactory(engine::Scene& scene) : scene_(scene) {}

    engine::Scene& scene() const { return scene_; }

    engine::GameObject* Rect(const std::string& name, engine::Transform* parent,
                             engine::Vector2 position, engine::Vector2 size) const;
    // A screen or overlay over the whole canvas (a touch group on it), switched off: its
    // components wake when it is first switched on, with every reference set.
    engine::GameObject* Screen(const std::string& name, engine::Transform* parent) const;

    engine::Image* Picture(engine::GameObject* object, const std::string& path,
                           engine::Color color = engine::Color::White(),
                           bool takesTouches = false) const;
    // The nine-sliced white frame, tinted.
    engine::Image* Frame(engine::GameObject* object, engine::Color color,
                         bool takesTouches = true) const;
    // A full-canvas dark layer that catches every touch meant for what lies beneath.
    engine::Image* Dimmer(engine::GameObject* screen) const;
    // A window: a framed rectangle with a title line along its top.
    engine::GameObject* Window(const std::string& name, engine::Transform* parent,
                               engine::Vector2 position, engine::Vector2 size,
                               const std::string& title) const;

    engine::Text* Label(const std::string& name, engine::Transform* parent,
                        engine::Vector2 position, engine::Vector2 size, const std::string& text,
                        int fontSize, engine::Color color = Palette::kText,
                        engine::Text::Alignment alignment = engine::Text::Alignment::MiddleCenter,
                        bool bold = false) const;
    // A caption over a framed picture; its label is the child "Text".
    engine::Button* Button(const std::string& name, engine::Transform* parent,
                           engine::Vector2 position, engine::Vector2 size,
                           const std::string& caption, ButtonStyle style = ButtonStyle::Primary,
                           int fontSize = 0) const;
    // A square box with a tick and a caption to its right; the whole line takes the tap.
    engine::Toggle* Toggle(const std::string& name, engine::Transform* parent,
                           engine::Vector2 position, engine::Vector2 size,
                           const std::string& caption, int fontSize = 30) const;
    // A one-line text entry on a light field.
    engine::InputField* Field(const std::string& name, engine::Transform* parent,
                              engine::Vector2 position, engine::Vector2 size,
                              const std::string& placeholder) const;

private:
    engine::Scene& scene_;
};
