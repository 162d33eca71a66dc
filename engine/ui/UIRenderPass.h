#pragma once
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/UIGraph.h"

namespace engine {

class RenderDevice;

// Draws the canvases over the world through the current render device, once a frame. It runs
// in the end-of-frame phase, after every module's render phase, so the UI lands on top of the
// world pass whichever module was made first. Nothing is drawn on the null device.
class UIRenderPass : public WorldModule {
public:
    void EndOfFrame() override;
    // Draws the UI of `world` into `device` now.
    void Draw(const World& world, RenderDevice& device);

private:
    std::vector<UIElement> elements_;  // reused every frame
    std::vector<Canvas*> layers_;
};

}  // namespace engine
