/*
 * Keeps one process-wide table of 32 layer names, which the setter writes and both lookups and the
 * mask builder read.
 */
#include "engine/physics/LayerMask.h"

#include <array>

namespace engine {
namespace {
// Built on the first call, so static initialisers elsewhere can use it too.
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[LayerMask::Default] = "Default";
        n[LayerMask::IgnoreRaycast] = "IgnoreRaycast";
        return n;
    }();
    return names;
}
}  // namespace

bool LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= 32) return false;
    Names()[static_cast<std::size_t>(layer)] = std::string(name);
    return true;
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& names = Names();
    // If two layers share a name, the lowest wins.
    for (std::size_t l = 0; l < names.size(); ++l)
        if (names[l] == name) return static_cast<int>(l);
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    // With the initial names, {"Default", "IgnoreRaycast"} gives 1 | 4 = 5.
    for (std::string_view n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1 << l;
    return mask;
}

}  // namespace engine
