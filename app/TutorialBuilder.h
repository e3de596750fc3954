#pragma once

struct MainScene;
class UiFactory;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The tutorial's overlay: a window that shows one page of the tutorial's text at a time, with
// its page number and the next and skip buttons. Fills the tutorial's panels and buttons;
// main.tutorial must exist.
class TutorialBuilder {
public:
    // Under `parent`, switched off; returns the overlay.
    static engine::GameObject* Build(const UiFactory& ui, engine::Transform* parent,
                                     MainScene& main);
};
