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

Vector3 MeshPart::SortPosition() const { return transform().TransformPoint(center); }

void MeshPart::Draw(const RenderContext& ctx) {
    std::shared_ptr<Material> m = sharedMaterial();
    const Texture* tex = m && m->mainTexture ? m->mainTexture.get() : nullptr;
    Color c = m ? m->color : Color::white;
    if (c.a <= 0.0f) return;
    const Transform& t = transform();
    Color light = ctx.LightAt(t.TransformPoint(center), gameObject() ? gameObject()->layer : 0);
    c = {c.r * light.r, c.g * light.g, c.b * light.b, c.a};
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    if (shape == PartShape::Box) {
        Vector3 corners[4] = {t.TransformPoint(center + Vector3{-hx, -hy, 0}), t.TransformPoint(center + Vector3{hx, -hy, 0}),
                              t.TransformPoint(center + Vector3{hx, hy, 0}), t.TransformPoint(center + Vector3{-hx, hy, 0})};
        RectInt all{0, 0, tex ? tex->width() : 1, tex ? tex->height() : 1};
        ctx.DrawQuad(tex, all, corners, c, false, false);
        return;
    }
    // an ellipse, or a capsule: half circles joined by straight sides
    constexpr int kPoints = 24;
    Vector3 outline[kPoints];
    Vector2 uv[kPoints];
    const float r = shape == PartShape::Capsule ? std::min(hx, hy) : 1.0f;
    for (int i = 0; i < kPoints; ++i) {
        float a = 2.0f * Mathf::PI * i / kPoints;
        float x, y;
        if (shape == PartShape::Sphere) {
            x = std::cos(a) * hx;
            y = std::sin(a) * hy;
        } else {
            x = std::cos(a) * r;
            y = std::sin(a) * r;
            float straight = std::max(0.0f, (hy > hx ? hy : hx) - r);
            if (hy > hx) y += std::sin(a) >= 0 ? straight : -straight;
            else x += std::cos(a) >= 0 ? straight : -straight;
        }
        outline[i] = t.TransformPoint(center + Vector3{x, y, 0});
        uv[i] = {hx > 0 ? 0.5f + x / (2 * hx) : 0.5f, hy > 0 ? 0.5f - y / (2 * hy) : 0.5f};
    }
    ctx.DrawFan(tex, t.TransformPoint(center), {0.5f, 0.5f}, outline, uv, kPoints, c);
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
