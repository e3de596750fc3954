/*
 * Assembles each control from a few smaller steps: a rectangle object is created first, then
 * pictures, labels and behaviour components are added to it or to its children. Windows, buttons,
 * toggles and fields share the same frame and label helpers, which also decide what takes touches:
 * surfaces meant to be pressed do, decorations and captions do not. Child names matter, because
 * the caption of a button is found again by the name "Text". Children are made from back to front,
 * so the order of calls is also the order of layers.
 */
#include "app/UiFactory.h"

#include <algorithm>

#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;

constexpr const char* kFramePicture = "UI/panel";
constexpr const char* kButtonPicture = "UI/button";
constexpr float kTitleHeight = 90;
// Captions fill about this share of a button's height.
constexpr float kCaptionShare = 0.4f;

// Texts over pictures read better with a soft shadow beneath them.
void AddTextShadow(engine::Text* text, float distance) {
    // The negative y puts the shadow below and to the right of the text.
    auto* shadow = text->gameObject().AddComponent<engine::Shadow>();
    shadow->effectColor = {0, 0, 0, 0.45f};
    shadow->effectDistance = {distance, -distance};
}

}  // namespace

// White leaves the picture untinted, which suits the primary style; on a secondary button it would
// replace the blue tint.
void UiFactory::SetButtonEnabled(engine::Button& button, bool enabled) {
    button.interactable = enabled;
    if (auto* image = button.gameObject().GetComponent<engine::Image>())
        image->color = enabled ? Color::White() : Color{0.5f, 0.5f, 0.5f, 1};
}

// Changes colours only and leaves interactable alone, unlike SetButtonEnabled. The picture and the
// caption are looked up separately, and either may be absent.
void UiFactory::ShowButtonReady(engine::Button& button, bool ready) {
    if (auto* image = button.gameObject().GetComponent<engine::Image>())
        image->color = ready ? Color::White() : Color{0.45f, 0.45f, 0.45f, 1};
    if (engine::Transform* caption = button.gameObject().transform().Find("Text"))
        if (auto* text = caption->gameObject().GetComponent<engine::Text>())
            text->color.a = ready ? 1.0f : 0.5f;
}

GameObject* UiFactory::Rect(const std::string& name, Transform* parent, Vector2 position,
                            Vector2 size) const {
    GameObject* object = scene_.CreateGameObject(name, parent);
    object->AddComponent<engine::RectTransform>(size);
    object->transform().SetLocalPosition({position.x, position.y, 0});
    return object;
}

GameObject* UiFactory::Screen(const std::string& name, Transform* parent) const {
    GameObject* object = scene_.CreateGameObject(name, parent);
    object->SetActive(false);
    object->AddComponent<engine::RectTransform>(kCanvasSize);
    // The parent is a plain object at the canvas' origin, so its centre is the canvas' centre.
    object->transform().SetLocalPosition({kCanvasSize.x / 2, kCanvasSize.y / 2, 0});
    object->AddComponent<engine::CanvasGroup>();
    return object;
}

engine::Image* UiFactory::Picture(GameObject* object, const std::string& path, Color color,
                                  bool takesTouches) const {
    auto* image = object->AddComponent<engine::Image>(engine::Assets::Instance().LoadSprite(path));
    image->color = color;
    // Pictures ignore touches by default, so one laid over a control does not take its taps.
    image->raycastTarget = takesTouches;
    return image;
}

engine::Image* UiFactory::Frame(GameObject* object, Color color, bool takesTouches) const {
    engine::Image* image = Picture(object, kFramePicture, color, takesTouches);
    // Slicing keeps the corners at their size while the frame stretches, so one picture serves a
    // wide window and a small check box.
    image->type = engine::Image::Type::Sliced;
    return image;
}

engine::Image* UiFactory::Dimmer(GameObject* screen) const {
    // Call this before adding the screen's other content, or the layer lies over it. The position
    // is the screen's centre, so the screen must be centred on the canvas to be covered fully. The
    // returned image lets a caller replace the colour.
    GameObject* layer = Rect("Dimmer", &screen->transform(), {}, kCanvasSize);
    auto* image = layer->AddComponent<engine::Image>();
    image->color = Palette::kDimmer;
    image->raycastTarget = true;
    return image;
}

GameObject* UiFactory::Window(const std::string& name, Transform* parent, Vector2 position,
                              Vector2 size, const std::string& title) const {
    GameObject* window = Rect(name, parent, position, size);
    Frame(window, Palette::kWindow);
    // The band keeps 14 from the top and sides. In a window 760 high its centre is at 380 - 45 -
    // 14 = 321 and its top at 366. Content is still placed from the centre of the whole window, so
    // callers must leave room for the band.
    GameObject* band = Rect("TitleBand", &window->transform(),
                            {0, size.y / 2 - kTitleHeight / 2 - 14}, {size.x - 28, kTitleHeight});
    Frame(band, Palette::kWindowInset, false);
    engine::Text* heading =
        Label("Title", &band->transform(), {}, {size.x - 80, kTitleHeight}, title, 46,
              Palette::kGold, engine::Text::Alignment::MiddleCenter, true);
    AddTextShadow(heading, 3);
    return window;
}

engine::Text* UiFactory::Label(const std::string& name, Transform* parent, Vector2 position,
                               Vector2 size, const std::string& text, int fontSize, Color color,
                               engine::Text::Alignment alignment, bool bold) const {
    GameObject* object = Rect(name, parent, position, size);
    auto* label = object->AddComponent<engine::Text>(text);
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    label->bold = bold;
    // A tap on a caption belongs to the control beneath it.
    label->raycastTarget = false;
    return label;
}

engine::Button* UiFactory::Button(const std::string& name, Transform* parent, Vector2 position,
                                  Vector2 size, const std::string& caption, ButtonStyle style,
                                  int fontSize) const {
    GameObject* object = Rect(name, parent, position, size);
    if (style == ButtonStyle::Primary) {
        // Touches are asked for explicitly here because Picture defaults to none; Frame, used for
        // the other style, defaults to taking them.
        engine::Image* image = Picture(object, kButtonPicture, Color::White(), true);
        image->type = engine::Image::Type::Sliced;
    } else {
        Frame(object, Palette::kSecondaryButton);
    }
    auto* button = object->AddComponent<engine::Button>();
    // A size of 0 or less means automatic: a button 110 high gets a caption of 44. The fraction is
    // cut off, not rounded.
    const int captionSize = fontSize > 0 ? fontSize : static_cast<int>(size.y * kCaptionShare);
    engine::Text* label =
        Label("Text", &object->transform(), {0, 2}, {size.x - 24, size.y}, caption, captionSize,
              Palette::kText, engine::Text::Alignment::MiddleCenter, true);
    label->upperCase = true;
    label->singleLine = true;
    AddTextShadow(label, 2);
    return button;
}

engine::Toggle* UiFactory::Toggle(const std::string& name, Transform* parent, Vector2 position,
                                  Vector2 size, const std::string& caption, int fontSize) const {
    GameObject* object = Rect(name, parent, position, size);
    // An invisible surface over the whole line, so the caption takes the tap too.
    auto* surface = object->AddComponent<engine::Image>();
    surface->color = Color::Clear();
    auto* toggle = object->AddComponent<engine::Toggle>();

    // The box is as high as the line but at most 56. For a line of 500 by 60 it is 56 wide,
    // centred at -250 + 28 = -222.
    const float box = std::min(size.y, 56.0f);
    GameObject* frame = Rect("Box", &object->transform(), {-size.x / 2 + box / 2, 0}, {box, box});
    // Neither the box nor the tick takes touches, so a tap on them reaches the surface behind.
    Frame(frame, Color::White(), false);
    GameObject* tick = Rect("Checkmark", &frame->transform(), {}, {box * 0.6f, box * 0.6f});
    toggle->graphic = Frame(tick, {0.15f, 0.65f, 0.3f, 1}, false);
    // In the same 500-wide line the caption is 424 wide around x = 38, from -174 to 250: 20 right
    // of the box and flush with the line's end.
    Label("Label", &object->transform(), {box / 2 + 10, 0}, {size.x - box - 20, size.y}, caption,
          fontSize, Palette::kText, engine::Text::Alignment::MiddleLeft);
    return toggle;
}

engine::InputField* UiFactory::Field(const std::string& name, Transform* parent, Vector2 position,
                                     Vector2 size, const std::string& placeholder) const {
    GameObject* object = Rect(name, parent, position, size);
    Frame(object, Palette::kFieldBackground);
    auto* field = object->AddComponent<engine::InputField>();
    // Leaves a margin of 18 at each side. The typed text and the placeholder share this rectangle,
    // so both begin at the same spot.
    const Vector2 inner{size.x - 36, size.y};
    field->textComponent = Label("Text", &object->transform(), {}, inner, "", 30,
                                 Palette::kFieldText, engine::Text::Alignment::MiddleLeft);
    field->placeholder = Label("Placeholder", &object->transform(), {}, inner, placeholder, 30,
                               {0.45f, 0.47f, 0.5f, 1}, engine::Text::Alignment::MiddleLeft);
    field->characterLimit = 40;
    return field;
}
