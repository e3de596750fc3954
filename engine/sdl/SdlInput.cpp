/*
 * Drains SDL's event queue once per Poll and turns what it finds into calls on the scene. Mouse
 * and finger events are converted to design points and pass through the one pointer_ filter, whose
 * answer, if any, Forward hands to the scene's event system. Keys and typed text skip the filter
 * and go to the event system or to the field being edited. That field is looked up afresh each
 * time, so no pointer to it is kept between events.
 */
#include "engine/sdl/SdlInput.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/input/EventSystem.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/InputField.h"

namespace engine {

namespace {

// Being selected is not enough: the object needs an InputField and that field must have the focus,
// else the result is nullptr.
InputField* FieldBeingEdited(Scene& scene) {
    GameObject* selected = scene.events().currentSelectedGameObject();
    if (!selected) return nullptr;
    InputField* field = selected->GetComponent<InputField>();
    return field && field->isFocused() ? field : nullptr;
}

}  // namespace

void SdlInput::Poll(Scene& scene) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event, scene);
    // Comes after the queue is empty, so that text input follows the state the events left behind.
    FollowTextInput(scene);
}

void SdlInput::Handle(const SDL_Event& event, Scene& scene) {
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                Forward(pointer_.FocusLost(), scene);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can also report touches as mouse events under this id. The finger cases below
            // handle them already, so taking both would feed one touch to the filter twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                break;
            Forward(event.type == SDL_MOUSEBUTTONDOWN
                        ? pointer_.Down(PointerFilter::kMouse,
                                        MouseToDesign(event.button.x, event.button.y))
                        : pointer_.Up(PointerFilter::kMouse,
                                      MouseToDesign(event.button.x, event.button.y)),
                    scene);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            Forward(
                pointer_.Move(PointerFilter::kMouse, MouseToDesign(event.motion.x, event.motion.y)),
                scene);
            break;
        case SDL_FINGERDOWN:
            Forward(pointer_.Down(event.tfinger.fingerId,
                                  TouchToDesign(event.tfinger.x, event.tfinger.y)),
                    scene);
            break;
        case SDL_FINGERMOTION:
            Forward(pointer_.Move(event.tfinger.fingerId,
                                  TouchToDesign(event.tfinger.x, event.tfinger.y)),
                    scene);
            break;
        case SDL_FINGERUP:
            Forward(pointer_.Up(event.tfinger.fingerId,
                                TouchToDesign(event.tfinger.x, event.tfinger.y)),
                    scene);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event.key, scene);
            break;
        case SDL_TEXTINPUT:
            if (InputField* field = FieldBeingEdited(scene)) field->TypeText(event.text.text);
            break;
        default:
            break;
    }
}

void SdlInput::Forward(const std::optional<PointerFilter::Event>& event, Scene& scene) {
    // The filter answers with nothing when the scene is not to hear of an input.
    if (!event) return;
    EventSystem& events = scene.events();
    switch (event->kind) {
        case PointerFilter::Kind::Down:
            events.PointerDown(event->position);
            break;
        case PointerFilter::Kind::Move:
            events.PointerMove(event->position);
            break;
        case PointerFilter::Kind::Up:
            events.PointerUp(event->position);
            break;
    }
}

void SdlInput::HandleKey(const SDL_KeyboardEvent& key, Scene& scene) {
    const SDL_Keycode code = key.keysym.sym;
    // The back key acts on release, as a phone's does.
    if (key.type == SDL_KEYUP) {
        if (code == SDLK_ESCAPE || code == SDLK_AC_BACK) scene.events().BackKey();
        return;
    }
    InputField* field = FieldBeingEdited(scene);
    if (!field) return;
    // SDL repeats key-down events while a key is held, so a held Backspace keeps deleting.
    if (code == SDLK_BACKSPACE) field->Backspace();
    if (code == SDLK_RETURN || code == SDLK_KP_ENTER) field->Submit();
}

void SdlInput::FollowTextInput(Scene& scene) {
    const bool editing = FieldBeingEdited(scene) != nullptr;
    // SDL is asked for its state first, so starting and stopping happen only on a change, not on
    // every frame.
    if (editing && !SDL_IsTextInputActive()) SDL_StartTextInput();
    if (!editing && SDL_IsTextInputActive()) SDL_StopTextInput();
}

Vector2 SdlInput::MouseToDesign(int x, int y) const {
    // SDL gives the mouse in window units, which can differ from pixels on a high-density display.
    const Vector2 pixels = window_.WindowToPixels({static_cast<float>(x), static_cast<float>(y)});
    return window_.letterbox().WindowToDesign(pixels);
}

Vector2 SdlInput::TouchToDesign(float x, float y) const {
    // Fingers arrive as fractions of the window, 0 to 1, so the step through pixels is not needed.
    return window_.letterbox().NormalizedToDesign({x, y});
}

}  // namespace engine
