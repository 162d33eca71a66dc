#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Object layers 0..31 and masks of them. The named layers are the ones the game refers to by
// name; any other number is a valid, unnamed layer.
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }

    static constexpr int Default = 0;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Environment = 9;
    static constexpr int Units = 15;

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
