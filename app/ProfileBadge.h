#pragma once

#include "engine/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// The lobby's picture and name of the player: they follow the profile editor's chosen avatar and
// the record keeper's current name, whoever changes them (the profile editor, a record load).
class ProfileBadge : public engine::Cloneable<ProfileBadge> {
public:
    engine::Image* avatar = nullptr;
    engine::Text* name = nullptr;

    void Refresh();
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }
};
