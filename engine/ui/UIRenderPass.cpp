/*
 * Keeps the list of canvases that UIGraph reads, and draws the collected elements in order with as
 * few clip changes as it can. Each canvas stores its own index in slot_, which makes adding and
 * removing constant-time; both sides must be updated together.
 */
#include "engine/ui/UIRenderPass.h"

#include "engine/render/RenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

void UIRenderPass::Add(Canvas* c) {
    // The slot counts only if the list entry points back to this canvas, so adding twice does
    // nothing.
    if (c->slot_ < canvases_.size() && canvases_[c->slot_] == c) return;
    c->slot_ = canvases_.size();
    canvases_.push_back(c);
}

void UIRenderPass::Remove(Canvas* c) {
    const std::size_t slot = c->slot_;
    if (slot >= canvases_.size() || canvases_[slot] != c) return;
    canvases_[slot] = canvases_.back();
    canvases_[slot]->slot_ = slot;
    canvases_.pop_back();
    // Must come last: when `c` is itself the final entry, the move above writes slot_ again.
    c->slot_ = static_cast<std::size_t>(-1);
}

void UIRenderPass::Render() {
    RenderDevice& device = RenderDevice::Current();
    if (device.isNull()) return;
    if (World* w = World::CurrentOrNull()) Draw(*w, device);
}

void UIRenderPass::Draw(const World& world, RenderDevice& device) {
    UIGraph::Collect(world, elements_, layers_);
    device.SetTarget(nullptr);  // over the screen, whatever a camera drew into last
    UIDrawContext ctx{device, static_cast<float>(device.height())};
    bool clipping = false;
    Rect current;
    for (const UIElement& e : elements_) {
        if (!e.drawn) continue;
        if (e.clipped) {
            if (e.clip.width <= 0.0f || e.clip.height <= 0.0f) continue;
            // device rows count from the top
            Rect deviceClip(e.clip.x, ctx.screenHeight - e.clip.yMax(), e.clip.width, e.clip.height);
            if (!clipping || !(deviceClip == current)) {
                device.SetClip(&deviceClip);
                current = deviceClip;
                clipping = true;
            }
        } else if (clipping) {
            device.SetClip(nullptr);
            clipping = false;
        }
        ctx.alpha = e.alpha;
        ctx.scale = e.scale;
        Graphic* g = e.graphic;
        World::Guard("UI drawing", g, [&] { g->Draw(ctx); });
    }
    // A clip left set would also cut whatever is drawn next.
    if (clipping) device.SetClip(nullptr);
}

}  // namespace engine
