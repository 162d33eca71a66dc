#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/FingerprintDevice.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
template <class T>
void Erase(std::vector<T*>& v, T* x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it != v.end()) v.erase(it);
}
bool OnLayer(int mask, const Component& c) {
    int layer = c.gameObject() ? c.gameObject()->layer : 0;
    return (static_cast<unsigned>(mask) >> (layer & 31)) & 1u;
}
}  // namespace

bool RenderContext::ToPixel(const Vector3& world, Vector2& pixel) const {
    float depth;
    pixel = ToPixel(world, depth);
    return depth > 0.0f;
}

RenderContext::RenderContext(RenderDevice& d, const Camera& c, float w, float h, const std::vector<Light*>& l)
    : device(d), camera(c), width(w), height(h), lights(l) {
    const Transform& t = camera.transform();
    const Quaternion& r = t.rotation();
    eye_ = t.position();
    right_ = r * Vector3::right;
    up_ = r * Vector3::up;
    forward_ = r * Vector3::forward;
    orthographic_ = camera.orthographic;
    halfHeight_ = camera.HalfHeightAt(1.0f);
    aspect_ = camera.aspect();
}

// As Camera::WorldToViewportPoint, with the camera's rotation and lens read once.
Vector2 RenderContext::ToPixel(const Vector3& world, float& depth) const {
    const Vector3 d = world - eye_;
    const float z = Vector3::Dot(d, forward_);
    depth = z;
    float halfH = halfHeight_;
    if (!orthographic_) halfH *= std::fabs(z) < 1e-6f ? (z < 0 ? -1e-6f : 1e-6f) : z;
    const float vx = 0.5f + 0.5f * Vector3::Dot(d, right_) / (halfH * aspect_);
    const float vy = 0.5f + 0.5f * Vector3::Dot(d, up_) / halfH;
    return {vx * width, (1.0f - vy) * height};
}

bool RenderContext::OffScreen(const Vector3& world, float radius) const {
    if (!(radius >= 0.0f && radius < 1e6f)) return false;
    const Vector3 d = world - eye_;
    const float z = Vector3::Dot(d, forward_);
    const float X = Vector3::Dot(d, right_), Y = Vector3::Dot(d, up_);
    // pixels a world unit, one unit in front
    const float fy = height / (2.0f * halfHeight_), fx = width / (2.0f * halfHeight_ * aspect_);
    float px, py, rx, ry;
    if (orthographic_) {
        px = 0.5f * width + X * fx;
        py = 0.5f * height - Y * fy;
        rx = radius * fx;
        ry = radius * fy;
    } else {
        if (z <= radius * 1.01f + 1e-3f) return false;
        px = 0.5f * width + X * fx / z;
        py = 0.5f * height - Y * fy / z;
        // a point d off the centre lands at most f r (z + |X|) / (z (z - r)) from where it does
        rx = fx * radius * (z + std::fabs(X)) / (z * (z - radius));
        ry = fy * radius * (z + std::fabs(Y)) / (z * (z - radius));
    }
    const float margin = 2.0f;  // pixels: corners are cut to whole pixels
    return px + rx < -margin || px - rx > width + margin || py + ry < -margin || py - ry > height + margin;
}

Color RenderContext::LightAt(const Vector3& world, int layer) const { return Light::LightAt(lights, world, layer); }

void RenderContext::DrawQuad(const Texture* texture, const RectInt& region, const Vector3 (&corners)[4],
                             const Color& color, bool flipX, bool flipY) const {
    Vector2 p[4];
    for (int i = 0; i < 4; ++i) {
        float depth;
        p[i] = ToPixel(corners[i], depth);
        if (depth <= 0.0f) return;  // crosses the camera plane: nothing sensible to draw
    }
    // A quad that is nearly upright on screen (a sprite seen by a slightly pitched side camera,
    // leaning a few pixels at the edges of the view) is drawn as a straight copy: far cheaper
    // than triangles and the same to the eye.
    const float left = (p[0].x + p[3].x) * 0.5f, right = (p[1].x + p[2].x) * 0.5f;
    const float bottom = (p[0].y + p[1].y) * 0.5f, top = (p[2].y + p[3].y) * 0.5f;
    const float skew = std::max({std::fabs(p[0].x - p[3].x), std::fabs(p[1].x - p[2].x), std::fabs(p[0].y - p[1].y),
                                 std::fabs(p[2].y - p[3].y)});
    const float tolerance = std::max(1.5f, 0.12f * std::min(std::fabs(right - left), std::fabs(top - bottom)));
    if (skew <= tolerance) {
        float x0 = std::min(left, right), x1 = std::max(left, right);
        float y0 = std::min(bottom, top), y1 = std::max(bottom, top);
        if (right < left) flipX = !flipX;
        if (top > bottom) flipY = !flipY;
        Rect dest = Rect::MinMax(x0, y0, x1, y1);
        if (!texture) {
            device.FillRect(dest, color);
            return;
        }
        Rect src(static_cast<float>(region.x), static_cast<float>(region.y), static_cast<float>(region.width),
                 static_cast<float>(region.height));
        device.DrawTexture(*texture, src, dest, color, 0.0f, flipX, flipY);
        return;
    }
    float tw = texture ? static_cast<float>(std::max(1, texture->width())) : 1.0f;
    float th = texture ? static_cast<float>(std::max(1, texture->height())) : 1.0f;
    float u0 = region.x / tw, u1 = (region.x + region.width) / tw;
    float v0 = region.y / th, v1 = (region.y + region.height) / th;  // v0 is the top row
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    const Vertex v[4] = {{p[0], color, {u0, v1}}, {p[1], color, {u1, v1}}, {p[2], color, {u1, v0}}, {p[3], color, {u0, v0}}};
    device.DrawQuad(texture, v);
}

void RenderContext::DrawFan(const Texture* texture, const Vector3& center, Vector2 centerUv, const Vector3* outline,
                            const Vector2* uvs, int count, const Color& color) const {
    constexpr int kMax = 64;
    if (count < 3 || count > kMax) return;
    Vertex v[kMax + 1];
    float depth;
    v[0] = {ToPixel(center, depth), color, centerUv};
    if (depth <= 0.0f) return;
    for (int i = 0; i < count; ++i) {
        v[i + 1] = {ToPixel(outline[i], depth), color, uvs[i]};
        if (depth <= 0.0f) return;
    }
    device.DrawConvexFan(texture, v, count + 1);
}

void SceneRenderer::Add(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) != cameras_.end()) return;
    c->sequence_ = nextSequence_++;
    cameras_.push_back(c);
}
void SceneRenderer::Remove(Camera* c) { Erase(cameras_, c); }

// Draw order comes from the sequence, never from the list's order, so the list may be reordered.
void SceneRenderer::Add(Renderer* r) {
    if (r->slot_ < renderers_.size() && renderers_[r->slot_] == r) return;
    r->sequence_ = nextSequence_++;
    r->slot_ = renderers_.size();
    renderers_.push_back(r);
}
void SceneRenderer::Remove(Renderer* r) {
    const std::size_t slot = r->slot_;
    if (slot >= renderers_.size() || renderers_[slot] != r) return;
    Renderer* last = renderers_.back();
    renderers_[slot] = last;
    last->slot_ = slot;
    renderers_.pop_back();
    r->slot_ = Renderer::kNoSlot;
}

void SceneRenderer::Add(Light* l) {
    if (std::find(lights_.begin(), lights_.end(), l) == lights_.end()) lights_.push_back(l);
}
void SceneRenderer::Remove(Light* l) { Erase(lights_, l); }

void SceneRenderer::Render() {
    RenderDevice& device = RenderDevice::Current();
    if (marksSet_) {
        for (Renderer* r : renderers_) r->visible_ = false;
        marksSet_ = false;
    }
    drawnLastFrame = 0;
    if (device.isNull()) return;
    ordered_.assign(cameras_.begin(), cameras_.end());
    // cameras_ is in registration order, so the sequence keeps equal cameras as they came
    // without the buffer a stable sort would allocate every frame
    std::sort(ordered_.begin(), ordered_.end(), [](const Camera* a, const Camera* b) {
        bool at = a->targetTexture != nullptr, bt = b->targetTexture != nullptr;
        if (at != bt) return at;
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->sequence_ < b->sequence_;
    });
    for (Camera* c : ordered_)
        if (c->isActiveAndEnabled()) RenderCamera(*c, device);
    device.SetTarget(nullptr);
    device.SetClip(nullptr);
}

void SceneRenderer::RenderCamera(Camera& camera, RenderDevice& device) {
    marksSet_ = true;
    device.SetTarget(camera.targetTexture.get());
    device.SetClip(nullptr);
    const Vector3 eye = camera.transform().position();
    const Vector3 forward = camera.transform().forward();
    items_.clear();
    places_.NewPass();
    // renderers lie all over memory: each is asked for a few ahead of its turn
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < renderers_.size(); ++i) {
        if (i + kAhead < renderers_.size()) __builtin_prefetch(renderers_[i + kAhead]);
        Renderer* r = renderers_[i];
        if (!r->isActiveAndEnabled() || !OnLayer(camera.cullingMask, *r)) continue;
        float distance = Vector3::Dot(r->SortPositionIn(places_) - eye, forward);
        if (distance < camera.nearClipPlane || distance > camera.farClipPlane) continue;
        items_.push_back({r, r->sortingOrder, distance, r->sequence_});
    }
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.sequence < b.sequence;
    });
    // A camera that clears the whole screen leaves nothing of what came before, so what it shows
    // after its background depends on that background alone.
    std::size_t first = 0;
    const bool wholeScreen = !camera.targetTexture && camera.clearFlags == CameraClearFlags::SolidColor &&
                             camera.pixelWidth() == device.width() && camera.pixelHeight() == device.height();
    backgroundKeptLastFrame = false;
    if (keepBackground && wholeScreen && device.CanKeepScreen()) {
        while (first < items_.size() && items_[first].order < 0) ++first;
        DrawBackground(camera, device, first);
    } else if (camera.clearFlags == CameraClearFlags::SolidColor) {
        Color bg = camera.backgroundColor;
        if (!camera.targetTexture) bg.a = 1.0f;  // the screen has nothing behind it
        device.Clear(bg);
    }
    RenderContext ctx{device, camera, static_cast<float>(camera.pixelWidth()), static_cast<float>(camera.pixelHeight()),
                      lights_};
    ctx.places = &places_;
    for (std::size_t i = first; i < items_.size(); ++i) {
        if (i + kAhead < items_.size()) __builtin_prefetch(items_[i + kAhead].renderer);
        if (i + kAhead / 2 < items_.size()) items_[i + kAhead / 2].renderer->PrefetchMaterial();
        items_[i].renderer->Draw(ctx);
        items_[i].renderer->visible_ = true;
        ++drawnLastFrame;
    }
    if (camera.targetTexture) camera.targetTexture->MarkRendered();
}

// The field, hills and sky cover the screen several times over and stand still while the camera
// does: when their calls fold to the fingerprint of the kept copy, a copy of the screen replaces
// them. A background is kept once it drew the same two frames running, so a moving camera pays
// only the fingerprint, and the first frame after it stops one copy.
void SceneRenderer::DrawBackground(Camera& camera, RenderDevice& device, std::size_t count) {
    FingerprintDevice print(device);
    RenderContext ctx{print, camera, static_cast<float>(camera.pixelWidth()), static_cast<float>(camera.pixelHeight()),
                      lights_};
    ctx.places = &places_;
    auto draw = [&](bool forward) {
        print.forward = forward;
        print.Reset();
        print.Add(camera.sequence_);
        Color bg = camera.backgroundColor;
        bg.a = 1.0f;  // the screen has nothing behind it
        print.Clear(bg);
        for (std::size_t i = 0; i < count; ++i) items_[i].renderer->Draw(ctx);
        return print.fingerprint();
    };
    for (std::size_t i = 0; i < count; ++i) {
        items_[i].renderer->visible_ = true;
        ++drawnLastFrame;
    }
    if (backgroundKept_) {
        if (draw(false) == keptPrint_ && device.RestoreScreen(background_)) {
            device.SetClip(print.lastClip());
            backgroundKeptLastFrame = true;
            return;
        }
        backgroundKept_ = false;
    }
    const std::uint64_t now = draw(true);
    if (now == lastPrint_ && device.SaveScreen(background_)) {
        backgroundKept_ = true;
        keptPrint_ = now;
    }
    lastPrint_ = now;
}

}  // namespace engine
