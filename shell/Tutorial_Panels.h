#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/CallbackList.h"
#include "engine/Component.h"
#include "engine/Lifetime.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

// The tutorial: an overlay that pages through panels teaching the game while the game clock
// stands still, so the table continues exactly where it was when the tutorial closes.
class Tutorial_Panels : public engine::Cloneable<Tutorial_Panels> {
public:
    Tutorial_Panels() = default;
    // A copy takes the scene references; it is not showing.
    Tutorial_Panels(const Tutorial_Panels& other);

    // The panels in display order. When the scene gives none, one panel per page of Pages()
    // is made under Tutorial_Panel on creation.
    std::vector<engine::GameObject*> Info_Panels;
    // The overlay that holds the panels.
    engine::GameObject* Tutorial_Panel = nullptr;
    engine::Button* Next_Button = nullptr;
    int32_t Current_Panel_Index = 0;
    // Run with the index of each panel shown, so the scene can label its buttons.
    engine::CallbackList<size_t> OnPanelShownCB;

    // Shows the overlay with its first panel and stops the game clock. Refused, with a log
    // line, when there is no panel.
    void Start_Tutorial();
    // The next panel; after the last one the tutorial closes. Nothing while it is not showing.
    void NextPanel();
    // The panel before the current one; nothing on the first or while not showing.
    void PreviousPanel();
    // Closes the tutorial at once.
    void Skip_Tutorial();
    bool IsOnLastPanel() const;
    bool isShowing() const { return showing_; }

    // The texts of the tutorial, one page each: a title line, then the page's text.
    static const std::vector<std::string>& Pages();

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void EnsurePanels();
    void CreatePanelsFromPages();
    void ShowOnly(size_t index);
    void Close();
    void SetClockRunning(bool running);

    bool showing_ = false;
    // Ends with the tutorial: the next button's tap does nothing then.
    engine::Lifetime lifetime_;
};
