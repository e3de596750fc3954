/*
 * Copies the chosen avatar and the current name into the badge's two widgets, looking up both
 * sources in the badge's scene on each call. A missing or empty source leaves the widget as it
 * was.
 */
#include "app/ProfileBadge.h"

#include "account/AvatarSelectionManager.h"
#include "account/Cloud_DataBase.h"
#include "engine/CloneMap.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void ProfileBadge::Refresh() {
    if (const AvatarSelectionManager* profile = AvatarSelectionManager::InScene(scene())) {
        if (avatar && !profile->selectedAvatar.empty()) avatar->sprite = profile->selectedAvatar;
    }
    if (const Cloud_DataBase* record = Cloud_DataBase::InScene(scene())) {
        if (name && !record->Current_Player_Name.empty()) name->text = record->Current_Player_Name;
    }
}

void ProfileBadge::RemapReferences(const engine::CloneMap& map) {
    avatar = map.Get(avatar);
    name = map.Get(name);
}
