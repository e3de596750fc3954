#pragma once

#include <string>

#include "engine/Component.h"

class FullscreenTextMessage;

// On an object that appears when the player has something to decide (the PASS button of the
// upcard offer): each time it comes up, the banner says so in its caption line for a moment,
// unless the banner is showing something else; when it goes (decided), so does the note.
class BannerNoteOnEnable : public engine::Cloneable<BannerNoteOnEnable> {
public:
    FullscreenTextMessage* banner = nullptr;
    std::string note;
    float time = 2;

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
