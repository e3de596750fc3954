/*
 * Ties a banner note to this object's enabled time: enabling shows it if the banner is closed, and
 * disabling closes the banner only if that note is still on display.
 */
#include "shell/BannerNoteOnEnable.h"

#include "engine/CloneMap.h"
#include "engine/ui/Text.h"
#include "shell/FullscreenTextMessage.h"

void BannerNoteOnEnable::OnEnable() {
    if (banner && !banner->isOpen && !note.empty()) banner->ShowNote(note, time);
}

void BannerNoteOnEnable::OnDisable() {
    if (!banner || !banner->isOpen || !banner->captionText) return;
    // The banner keeps no record of who opened it, so its content decides. ShowNote leaves the
    // large text empty, so a non-empty one means a full message has taken over and must stay.
    const bool showingThisNote =
        banner->captionText->text == note && (!banner->myText || banner->myText->text.empty());
    if (showingThisNote) banner->CloseWindow();
}

void BannerNoteOnEnable::RemapReferences(const engine::CloneMap& map) {
    banner = map.Get(banner);
}
