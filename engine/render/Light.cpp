/*
 * Lists each enabled light with the current world's SceneRenderer and works out how much light
 * reaches a point. LightAt needs only the list it is given, so one list from GetLights can serve
 * many points.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(Light, engine::Component)

void Light::Reflect(TypeBuilder<Light>& t) {
    t.Field("type", &Light::type);
    t.Field("intensity", &Light::intensity);
    t.Field("color", &Light::color);
    t.Field("range", &Light::range);
    t.Field("cullingMask", &Light::cullingMask);
}

void Light::OnEnable() { World::Current().Module<SceneRenderer>().Add(this); }

// Both lookups may come back null, for instance with no current world, and then there is nothing
// to leave.
void Light::OnDisable() {
    if (World* w = World::CurrentOrNull())
        if (auto* s = w->FindModule<SceneRenderer>()) s->Remove(this);
}

std::vector<Light*> Light::GetLights() {
    World* w = World::CurrentOrNull();
    auto* s = w ? w->FindModule<SceneRenderer>() : nullptr;
    return s ? s->lights() : std::vector<Light*>{};
}

Color Light::LightAt(const std::vector<Light*>& lights, const Vector3& point, int layer) {
    if (lights.empty()) return Color::white;
    float r = 0, g = 0, b = 0;
    for (const Light* l : lights) {
        // Masking the layer to 0..31 keeps the shift defined; a mask of -1 has every bit set.
        if (!((static_cast<unsigned>(l->cullingMask) >> (layer & 31)) & 1u)) continue;
        float w = std::max(0.0f, l->intensity);
        if (l->type == LightType::Point) {
            // The floor avoids dividing by zero. Range 10 at distance 4 leaves 0.6 of the
            // intensity.
            float range = std::max(1e-3f, l->range);
            w *= std::max(0.0f, 1.0f - Vector3::Distance(point, l->transform().position()) / range);
        }
        r += w * l->color.r;
        g += w * l->color.g;
        b += w * l->color.b;
    }
    auto mix = [](float v) { return kAmbient + (1.0f - kAmbient) * std::clamp(v, 0.0f, 1.0f); };
    return {mix(r), mix(g), mix(b), 1.0f};
}

}  // namespace engine
