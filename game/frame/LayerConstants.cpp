#include "game/frame/LayerConstants.h"

namespace {
// Every binary that holds the game knows its layers by name.
const bool kRegistered = [] {
    for (const auto& [layer, name] : LayerConstants::kNames) engine::LayerMask::SetLayerName(layer, name);
    return true;
}();
}  // namespace
