#include "engine/physics/LayerMask.h"

#include <array>
#include <utility>

namespace engine {
namespace {
constexpr std::array<std::pair<int, std::string_view>, 4> kNames{{
    {LayerMask::Default, "Default"},
    {LayerMask::IgnoreRaycast, "IgnoreRaycast"},
    {LayerMask::Environment, "Environment"},
    {LayerMask::Units, "Units"},
}};
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    for (const auto& [layer, n] : kNames)
        if (n == name) return layer;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    for (const auto& [l, n] : kNames)
        if (l == layer) return std::string(n);
    return {};
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1 << l;
    return mask;
}

}  // namespace engine
