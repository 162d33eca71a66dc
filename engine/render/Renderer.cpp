/*
 * Gives a renderer its material slots and ties its enabled state to the scene renderer's list. A
 * slot holds a shared material until materials() swaps in a copy, and own_ remembers which slots
 * were swapped so that each is cloned once.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/AssetRefCodec.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(Renderer, engine::Component)

void Renderer::Reflect(TypeBuilder<Renderer>& t) {
    t.Field("sortingOrder", &Renderer::sortingOrder);
    t.Field("receiveShadows", &Renderer::receiveShadows);
    t.Field("sharedMaterials", &Renderer::sharedMaterials);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty()) sharedMaterials.resize(1);
    sharedMaterials[0] = std::move(m);
    own_.resize(sharedMaterials.size());
    // Marks the slot as shared again, so the next materials() call clones it.
    own_[0] = false;
}

std::shared_ptr<Material> Renderer::material() { return materials().front(); }

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    SetSharedMaterial(std::move(m));
    // Must follow SetSharedMaterial, which sizes own_ and clears this flag; set, it makes
    // materials() hand back `m` itself, not a clone.
    own_[0] = true;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    if (sharedMaterials.empty()) sharedMaterials.resize(1);
    own_.resize(sharedMaterials.size(), false);
    for (std::size_t i = 0; i < sharedMaterials.size(); ++i) {
        if (own_[i]) continue;
        sharedMaterials[i] = sharedMaterials[i] ? sharedMaterials[i]->Clone() : std::make_shared<Material>(name());
        own_[i] = true;
    }
    return sharedMaterials;
}

Vector3 Renderer::SortPosition() const { return transform().position(); }

void Renderer::OnEnable() { World::Current().Module<SceneRenderer>().Add(this); }

void Renderer::OnDisable() {
    // Render() clears marks only on listed renderers, so a removed one would stay visible.
    visible_ = false;
    if (World* w = World::CurrentOrNull())
        if (auto* s = w->FindModule<SceneRenderer>()) s->Remove(this);
}

}  // namespace engine
