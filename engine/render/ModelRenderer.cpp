#include "engine/render/ModelRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(MeshPart, engine::Renderer)
HELLAS_REGISTER_COMPONENT(ModelRenderer, engine::Component)

void MeshPart::Reflect(TypeBuilder<MeshPart>& t) {
    t.Field("shape", &MeshPart::shape);
    t.Field("center", &MeshPart::center);
    t.Field("size", &MeshPart::size);
}

Vector3 MeshPart::SortPosition() const { return WorldPlaces::Walk(transform()).Point(center); }
Vector3 MeshPart::SortPositionIn(WorldPlaces& places) const { return places.Of(transform()).Point(center); }

namespace {
constexpr int kOutlinePoints = 24;
// cos and sin round the outline, the same every frame
struct UnitCircle {
    float c[kOutlinePoints], s[kOutlinePoints];
    UnitCircle() {
        for (int i = 0; i < kOutlinePoints; ++i) {
            const float a = 2.0f * Mathf::PI * i / kOutlinePoints;
            c[i] = std::cos(a);
            s[i] = std::sin(a);
        }
    }
};
const UnitCircle& Circle() {
    static const UnitCircle circle;
    return circle;
}
}  // namespace

void MeshPart::Draw(const RenderContext& ctx) {
    const Material* m = sharedMaterials.empty() ? nullptr : sharedMaterials[0].get();
    const Texture* tex = m && m->mainTexture ? m->mainTexture.get() : nullptr;
    Color c = m ? m->color : Color::white;
    if (c.a <= 0.0f) return;
    // The part lies on its object's x-y plane, and the chain of transforms above it is affine:
    // its centre and two axes in the world place every point of it. The joints' places are
    // shared by the parts under them, and kept for the pass.
    const WorldPlace place = ctx.places ? ctx.places->Of(transform()) : WorldPlaces::Walk(transform());
    const Vector3 origin = place.Point(center);
    const Vector3 ax = place.x;
    const Vector3 ay = place.y;
    auto at = [&](float x, float y) { return origin + ax * x + ay * y; };
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    // every point of the part lies within this of its centre
    if (ctx.OffScreen(origin, ax.magnitude() * std::fabs(hx) + ay.magnitude() * std::fabs(hy))) return;
    Color light = ctx.LightAt(origin, gameObject() ? gameObject()->layer : 0);
    c = {c.r * light.r, c.g * light.g, c.b * light.b, c.a};
    if (shape == PartShape::Box) {
        Vector3 corners[4] = {at(-hx, -hy), at(hx, -hy), at(hx, hy), at(-hx, hy)};
        RectInt all{0, 0, tex ? tex->width() : 1, tex ? tex->height() : 1};
        ctx.DrawQuad(tex, all, corners, c, false, false);
        return;
    }
    // an ellipse, or a capsule: half circles joined by straight sides
    const UnitCircle& circle = Circle();
    Vector3 outline[kOutlinePoints];
    Vector2 uv[kOutlinePoints];
    const float r = shape == PartShape::Capsule ? std::min(hx, hy) : 1.0f;
    const float straight = std::max(0.0f, (hy > hx ? hy : hx) - r);
    for (int i = 0; i < kOutlinePoints; ++i) {
        const float cs = circle.c[i], sn = circle.s[i];
        float x, y;
        if (shape == PartShape::Sphere) {
            x = cs * hx;
            y = sn * hy;
        } else {
            x = cs * r;
            y = sn * r;
            if (hy > hx) y += sn >= 0 ? straight : -straight;
            else x += cs >= 0 ? straight : -straight;
        }
        outline[i] = at(x, y);
        uv[i] = {hx > 0 ? 0.5f + x / (2 * hx) : 0.5f, hy > 0 ? 0.5f - y / (2 * hy) : 0.5f};
    }
    ctx.DrawFan(tex, origin, {0.5f, 0.5f}, outline, uv, kOutlinePoints, c);
}

std::vector<MeshPart*> ModelRenderer::Parts() const { return gameObject()->GetComponentsInChildren<MeshPart>(true); }

MeshPart* ModelRenderer::FindPart(std::string_view name) const {
    for (MeshPart* p : Parts())
        if (p->gameObject()->name() == name) return p;
    return nullptr;
}

bool ModelRenderer::SetPartVisible(std::string_view name, bool visible) const {
    MeshPart* p = FindPart(name);
    if (!p) return false;
    p->gameObject()->SetActive(visible);
    return true;
}

}  // namespace engine
