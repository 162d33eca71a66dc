#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Object layers 0..31 and masks of them. The engine names its own two layers; the game names
// the rest of the layers it uses (SetLayerName). Any other number is a valid, unnamed layer.
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }

    static constexpr int Default = 0;
    // Left out of the physics queries' default mask.
    static constexpr int IgnoreRaycast = 2;

    // False, and nothing changes, for a layer outside 0..31. An empty name unnames the layer.
    static bool SetLayerName(int layer, std::string_view name);
    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer.
    static std::string LayerToName(int layer);
    // Unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);

    static constexpr bool Contains(int mask, int layer) {
        return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
    }
};

}  // namespace engine
