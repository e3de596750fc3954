/*
 * Shows and edits the player's profile on top of the working copy held by Cloud_DataBase.
 * Assign_DP pulls the avatar index and texts from there, and Cloud_DataBase calls it once a record
 * is applied or created. The Edit methods open a field with the local copy, SaveChanges moves open
 * fields back into the record keeper, and both it and SelectAvatar end in Save_Data.
 */
#include "account/AvatarSelectionManager.h"

#include "account/Cloud_DataBase.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace {

void Hide(engine::GameObject* object) {
    if (object) object->SetActive(false);
}

void HideField(engine::InputField* field) {
    if (field) field->gameObject().SetActive(false);
}

void LogAvatar(const engine::Sprite& avatar) {
    engine::Log::Info("Current Avatar Is : " + avatar.path);
}

}  // namespace

AvatarSelectionManager* AvatarSelectionManager::InScene(const engine::Scene& scene) {
    return scene.Registered<AvatarSelectionManager>();
}

void AvatarSelectionManager::Awake() {
    scene().Register(*this);
}

void AvatarSelectionManager::OnDestroy() {
    scene().Unregister(*this);
}

void AvatarSelectionManager::Guest_Start() {
    if (avatars.empty()) return;
    selectedAvatar = avatars.front();
    LogAvatar(selectedAvatar);
}

void AvatarSelectionManager::Assign_DP() {
    Cloud_DataBase* record = Cloud_DataBase::InScene(scene());
    if (!avatars.empty()) {
        const int32_t index = record ? record->Current_Player_DP : 0;
        // The sign is tested before the cast, which would turn a negative index into a huge one.
        // With 6 avatars, index 5 is the last that passes; 6 falls back to the first picture.
        if (index >= 0 && static_cast<size_t>(index) < avatars.size()) {
            selectedAvatar = avatars[static_cast<size_t>(index)];
        } else {
            engine::Log::Error("Assign_DP: the stored avatar " + std::to_string(index) +
                               " is not in the avatar list; the first avatar is shown");
            selectedAvatar = avatars.front();
        }
        LogAvatar(selectedAvatar);
    }
    ShowAvatar();
    Hide(avatarSelectionPanel);
    if (record) {
        tname = record->Current_Player_Name;
        tphone = record->Current_Number;
        temail = record->Current_Email_ID;
    }
    // Closes the editors without taking their text, so edits not yet saved are dropped in favour
    // of the record's values.
    HideField(nameInputField);
    HideField(phoneInputField);
    HideField(emailInputField);
    UpdateTextFields();
}

void AvatarSelectionManager::ShowAvatar() {
    if (displayAvatar) displayAvatar->sprite = selectedAvatar;
}

void AvatarSelectionManager::UpdateTextFields() {
    Cloud_DataBase* record = Cloud_DataBase::InScene(scene());
    if (!record) return;
    if (Player_Name_Text) Player_Name_Text->text = record->Current_Player_Name;
    if (Player_Number_Text) Player_Number_Text->text = record->Current_Number;
    if (Player_Email_Text) Player_Email_Text->text = record->Current_Email_ID;
}

void AvatarSelectionManager::OpenEditor(engine::InputField* field, const std::string& text) {
    if (!field) return;
    field->gameObject().SetActive(true);
    field->SetText(text);
}

void AvatarSelectionManager::EditName() {
    OpenEditor(nameInputField, tname);
}
void AvatarSelectionManager::EditPhone() {
    OpenEditor(phoneInputField, tphone);
}
void AvatarSelectionManager::EditEmail() {
    OpenEditor(emailInputField, temail);
}

// Whether the field's object is active tells whether an edit is open. Text left in a closed field
// is ignored and value stays untouched, so saving one edit does not bring back old input in
// another.
bool AvatarSelectionManager::TakeEdit(engine::InputField* field, std::string& value) {
    if (!field || !field->gameObject().activeSelf()) return false;
    value = field->text();
    field->gameObject().SetActive(false);
    return true;
}

void AvatarSelectionManager::SaveChanges() {
    Cloud_DataBase* record = Cloud_DataBase::InScene(scene());
    if (TakeEdit(nameInputField, tname)) {
        Player_Name = tname;
        if (record) record->Current_Player_Name = tname;
    }
    // TakeEdit has to stand left of the test for the record: the editor then closes and the local
    // copy is updated even when there is no record keeper.
    if (TakeEdit(phoneInputField, tphone) && record) record->Current_Number = tphone;
    if (TakeEdit(emailInputField, temail) && record) record->Current_Email_ID = temail;
    UpdateTextFields();
    // Saved at once: the record of a signed-in player, the local store for a guest.
    if (record) record->Save_Data();
}

void AvatarSelectionManager::SelectAvatar(int32_t avatarIndex) {
    if (avatarIndex < 0 || static_cast<size_t>(avatarIndex) >= avatars.size()) {
        engine::Log::Error("SelectAvatar: there is no avatar " + std::to_string(avatarIndex));
        return;
    }
    selectedAvatar = avatars[static_cast<size_t>(avatarIndex)];
    ShowAvatar();
    Hide(avatarSelectionPanel);
    Cloud_DataBase* record = Cloud_DataBase::InScene(scene());
    if (!record) {
        engine::Log::Error("SelectAvatar: no player record in the scene; the choice is not saved");
        return;
    }
    // Set before Save_Data, which copies the index from here into the record it writes.
    record->Current_Player_DP = avatarIndex;
    record->Save_Data();
}
