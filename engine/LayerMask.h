#pragma once

#include <string>

namespace engine {

// Names of the 32 drawing layers of GameObject::layer. Layers 0, 1, 2, 4 and 5 are named
// "Default", "TransparentFX", "Ignore Raycast", "Water" and "UI"; scene builders may name others.
class LayerMask {
public:
    static constexpr int kLayerCount = 32;

    // The layer called `name`, or -1 when no layer has that name.
    static int NameToLayer(const std::string& name);
    // "" for an unnamed layer or an index outside 0..31.
    static std::string LayerToName(int layer);
    // False when `layer` is outside 0..31.
    static bool SetLayerName(int layer, std::string name);
};

}  // namespace engine
