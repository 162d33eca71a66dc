/*
 * Maps points between world, viewport and screen space, and keeps the camera listed with the
 * SceneRenderer while it is enabled. Viewport space is the hub: screen conversions only scale by
 * the pixel size, and the world conversions share HalfHeightAt and aspect. main and allCameras
 * read the renderer's list, while Render asks the renderer for one immediate draw.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/AssetRefCodec.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screen.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(Camera, engine::Component)

void Camera::Reflect(TypeBuilder<Camera>& t) {
    // These strings are the names stored in scene files and templates, so a renamed member must
    // keep its string for saved data to load.
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("orthographic", &Camera::orthographic);
    t.Field("orthographicSize", &Camera::orthographicSize);
    t.Field("depth", &Camera::depth);
    t.Field("clearFlags", &Camera::clearFlags);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("cullingMask", &Camera::cullingMask);
    t.Field("targetTexture", &Camera::targetTexture);
}

void Camera::OnEnable() { World::Current().Module<SceneRenderer>().Add(this); }

void Camera::OnDisable() {
    // Teardown may run with no world or no renderer left, so this looks them up and skips the
    // removal where OnEnable would insist on both.
    if (World* w = World::CurrentOrNull())
        if (auto* s = w->FindModule<SceneRenderer>()) s->Remove(this);
}

Camera* Camera::main() {
    World* w = World::CurrentOrNull();
    auto* s = w ? w->FindModule<SceneRenderer>() : nullptr;
    if (!s) return nullptr;
    Camera* best = nullptr;
    // The strict comparison keeps the first camera in the list when depths are equal.
    for (Camera* c : s->cameras())
        if (!c->targetTexture && c->isActiveAndEnabled() && (!best || c->depth < best->depth)) best = c;
    return best;
}

std::vector<Camera*> Camera::allCameras() {
    World* w = World::CurrentOrNull();
    auto* s = w ? w->FindModule<SceneRenderer>() : nullptr;
    std::vector<Camera*> out;
    if (s)
        for (Camera* c : s->cameras())
            if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

// The floor of one pixel keeps aspect and ScreenToViewportPoint from dividing by a zero screen
// size.
int Camera::pixelWidth() const { return targetTexture ? targetTexture->width() : std::max(1, Screen::width()); }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height() : std::max(1, Screen::height()); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

float Camera::HalfHeightAt(float distance) const {
    if (orthographic) return std::max(1e-6f, std::fabs(orthographicSize));
    // The clamp keeps the tangent positive and finite. A field of view of 60 gives tan(30°), about
    // 0.577 at distance 1.
    float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    return std::tan(fov * 0.5f * Mathf::Deg2Rad) * distance;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform& t = transform();
    // Only position and rotation are undone, so the object's scale does not change the view.
    Vector3 local = Quaternion::Inverse(t.rotation()) * (world - t.position());
    float z = local.z;
    float halfH;
    if (orthographic) {
        halfH = HalfHeightAt(1.0f);
    } else {
        // points on the camera plane have no image; keep the sign so "behind" stays behind
        float d = std::fabs(z) < 1e-6f ? (z < 0 ? -1e-6f : 1e-6f) : z;
        // Behind the camera this is negative, which mirrors x and y, so callers must check z
        // before trusting them.
        halfH = HalfHeightAt(1.0f) * d;
    }
    float halfW = halfH * aspect();
    // With orthographicSize 5, a point 2.5 units above the centre gets y = 0.5 + 0.5 * 2.5 / 5 =
    // 0.75.
    return {0.5f + 0.5f * local.x / halfW, 0.5f + 0.5f * local.y / halfH, z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    const Transform& t = transform();
    // In perspective the extent grows with v.z, so at z = 0 every viewport point falls on the
    // camera's own position.
    float halfH = orthographic ? HalfHeightAt(1.0f) : HalfHeightAt(1.0f) * v.z;
    float halfW = halfH * aspect();
    Vector3 local{(v.x - 0.5f) * 2.0f * halfW, (v.y - 0.5f) * 2.0f * halfH, v.z};
    return t.position() + t.rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(const Vector3& v) const {
    // A near distance of zero would put a perspective origin on the camera itself and leave the
    // ray below without a direction.
    float nearZ = std::max(nearClipPlane, 1e-4f);
    Vector3 origin = ViewportToWorldPoint({v.x, v.y, nearZ});
    if (orthographic) return Ray(origin, transform().forward());
    return Ray(origin, origin - transform().position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

bool Camera::CanSee(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    // The upper edges are excluded, so a visible point's screen x stays below pixelWidth. The clip
    // planes and cullingMask are not consulted.
    return v.z > 0.0f && v.x >= 0.0f && v.x < 1.0f && v.y >= 0.0f && v.y < 1.0f;
}

void Camera::Render() {
    RenderDevice& d = RenderDevice::Current();
    if (d.isNull() || !isActiveAndEnabled()) return;
    World::Current().Module<SceneRenderer>().RenderCamera(*this, d);
    // Unbinds the camera's target so that later draws do not land in its texture.
    d.SetTarget(nullptr);
}

}  // namespace engine
