#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/MathCodec.h"
#include "engine/render/Material.h"

namespace engine {

struct RenderContext;
class WorldPlaces;

// Something the scene renderer draws for each camera that sees its layer. Draw order within a
// camera: lower `sortingOrder` first, then farther from the camera first, then the order the
// renderers were enabled in.
class Renderer : public Component {
    HELLAS_COMPONENT(Renderer)
public:
    static void Reflect(TypeBuilder<Renderer>& t);

    int sortingOrder = 0;
    bool receiveShadows = true;
    // The materials as loaded and shared with other renderers.
    std::vector<std::shared_ptr<Material>> sharedMaterials;

    std::shared_ptr<Material> sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy of the first material, made on first use (an empty one when it
    // has none); changing it changes no other renderer. The copy becomes the shared material.
    std::shared_ptr<Material> material();
    void SetMaterial(std::shared_ptr<Material> m);
    // Own copies of every slot.
    const std::vector<std::shared_ptr<Material>>& materials();

    // Drawn by a camera in the last rendered frame.
    bool isVisible() const { return visible_; }

    virtual void Draw(const RenderContext&) {}
    // Asks the processor to fetch what Draw reads first (the first material's colour and
    // picture), a few renderers ahead of drawing this one: the draw order jumps about memory.
    void PrefetchMaterial() const {
        if (sharedMaterials.empty()) return;
        if (const Material* m = sharedMaterials.front().get()) {
            __builtin_prefetch(&m->mainTexture);
            __builtin_prefetch(&m->color);
        }
    }
    // The point its distance from the camera is measured at.
    virtual Vector3 SortPosition() const;
    // The same during a drawing pass, which may take the places of its parents from `places`.
    virtual Vector3 SortPositionIn(WorldPlaces& /*places*/) const { return SortPosition(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class SceneRenderer;
    std::vector<bool> own_;  // per slot: already this renderer's copy
    bool visible_ = false;
    std::uint64_t sequence_ = 0;
    // its place in the scene renderer's list, so enabling and disabling cost the same in any crowd
    std::size_t slot_ = kNoSlot;
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
};

}  // namespace engine
