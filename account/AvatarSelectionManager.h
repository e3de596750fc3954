#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Sprite.h"

namespace engine {
class GameObject;
class Image;
class InputField;
class Scene;
class Text;
}  // namespace engine

// The profile editor: shows name, phone and e-mail from the record keeper's working copy, edits
// them, and picks the avatar from a fixed list (the record stores its index). Edits reach the
// cloud with the next save; choosing an avatar saves.
class AvatarSelectionManager : public engine::Cloneable<AvatarSelectionManager> {
public:
    // The scene's profile editor: registered by its creation step, none
    // before it and after it went.
    static AvatarSelectionManager* InScene(const engine::Scene& scene);

    engine::GameObject* avatarSelectionPanel = nullptr;
    std::vector<engine::Sprite> avatars;
    engine::Sprite selectedAvatar;
    engine::Image* displayAvatar = nullptr;
    // The name on the player's panel.
    std::string Player_Name;
    engine::Text* Player_Name_Text = nullptr;
    engine::Text* Player_Number_Text = nullptr;
    engine::Text* Player_Email_Text = nullptr;
    // Shown only while editing.
    engine::InputField* nameInputField = nullptr;
    engine::InputField* phoneInputField = nullptr;
    engine::InputField* emailInputField = nullptr;
    // What the editors start from.
    std::string tname;
    std::string tphone;
    std::string temail;

    void Guest_Start();
    // Shows the avatar of the record keeper's Current_Player_DP and the profile texts, editors
    // closed. An index outside the list shows the first avatar and keeps the stored index.
    void Assign_DP();
    void UpdateTextFields();
    void EditName();
    void EditPhone();
    void EditEmail();
    void SaveChanges();
    // Refused, with a log line, for an index outside the list.
    void SelectAvatar(int32_t avatarIndex);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowAvatar();
    static void OpenEditor(engine::InputField* field, const std::string& text);
    // Takes the text of an open editor into `value` and closes the editor; false when closed.
    static bool TakeEdit(engine::InputField* field, std::string& value);
};
