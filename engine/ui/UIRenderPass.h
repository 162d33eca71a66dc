#pragma once
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/UIGraph.h"

namespace engine {

class RenderDevice;

// Draws the canvases over the world through the current render device, once a frame, in the
// render phase right after the scene renderer. Nothing is drawn on the null device.
class UIRenderPass : public WorldModule {
public:
    static constexpr ModuleId kId = ModuleId::UIRenderer;
    void Render() override;
    // Draws the UI of `world` into `device` now.
    void Draw(const World& world, RenderDevice& device);

    // The enabled canvases of active objects, in no particular order: a removal moves the last
    // one into the freed place.
    void Add(Canvas* c);
    void Remove(Canvas* c);
    const std::vector<Canvas*>& canvases() const { return canvases_; }

private:
    std::vector<Canvas*> canvases_;
    std::vector<UIElement> elements_;  // reused every frame
    std::vector<Canvas*> layers_;
};

}  // namespace engine
