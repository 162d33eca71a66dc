#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/WorldPlaces.h"

namespace engine {

class Camera;
class Light;
class Renderer;

// What a renderer needs to draw itself for one camera.
struct RenderContext {
    RenderContext(RenderDevice& device, const Camera& camera, float width, float height, const std::vector<Light*>& lights);

    RenderDevice& device;
    const Camera& camera;
    float width = 0.0f;   // the camera's output in pixels
    float height = 0.0f;
    const std::vector<Light*>& lights;
    // The world places of this pass's transforms, kept while it draws; none outside a pass.
    WorldPlaces* places = nullptr;

    // Device pixel (top-left origin) of a world point; false when it is not in front of the camera.
    bool ToPixel(const Vector3& world, Vector2& pixel) const;
    // Device pixel of a world point without the in-front test (z is returned separately).
    Vector2 ToPixel(const Vector3& world, float& depth) const;
    // True when nothing within `radius` of a world point can show on the camera's output, so it
    // need not be drawn; false when in doubt (the ball reaches behind the camera).
    bool OffScreen(const Vector3& world, float radius) const;
    // Light reaching a point of `layer`.
    Color LightAt(const Vector3& world, int layer) const;

    // A picture on a flat quad in the world, corners bottom-left, bottom-right, top-right,
    // top-left; `region` is in texture pixels from the top-left; null `texture` fills with colour.
    void DrawQuad(const Texture* texture, const RectInt& region, const Vector3 (&corners)[4], const Color& color,
                  bool flipX, bool flipY) const;
    // A flat shape: a fan from `center` through the outline points, texture coordinates 0..1.
    void DrawFan(const Texture* texture, const Vector3& center, Vector2 centerUv, const Vector3* outline,
                 const Vector2* uvs, int count, const Color& color) const;

private:
    // the camera's view, read once for all the points drawn through it (a part's outline has two dozen)
    bool orthographic_ = false;
    Vector3 eye_, right_, up_, forward_;  // the camera's place and axes in the world
    float halfHeight_ = 1.0f;             // of the view one unit in front (orthographic: at any distance)
    float aspect_ = 1.0f;
};

// Draws the world each frame through the current render device: every camera with a target
// texture, then every screen camera, each in rising depth (the UI draws over it at the end of
// the frame). Headless (null device) it draws nothing, but cameras, renderers and lights still
// register here, so Camera::main and Light::GetLights work the same.
class SceneRenderer : public WorldModule {
public:
    static constexpr ModuleId kId = ModuleId::SceneRenderer;
    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(Renderer* r);
    void Remove(Renderer* r);
    void Add(Light* l);
    void Remove(Light* l);
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }
    // In no particular order: a removal moves the last renderer into the freed place.
    const std::vector<Renderer*>& renderers() const { return renderers_; }

    void Render() override;
    void RenderCamera(Camera& camera, RenderDevice& device);

    // Renderers drawn in the last frame, over all cameras.
    std::size_t drawnLastFrame = 0;
    // A screen camera's background (the renderers of negative sorting order, over its clear)
    // that draws exactly what it drew the frame before is put back from a copy of the screen
    // instead of being drawn again, where the device can keep one; off, it is always drawn.
    bool keepBackground = true;
    // The last frame put its background back from the copy.
    bool backgroundKeptLastFrame = false;

private:
    struct Item {
        Renderer* renderer;
        int order;
        float distance;
        std::uint64_t sequence;
    };
    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;
    std::vector<Light*> lights_;
    std::vector<Item> items_;        // reused every frame
    std::vector<Camera*> ordered_;   // reused every frame
    WorldPlaces places_;             // forgotten at each camera's pass
    std::uint64_t nextSequence_ = 1;
    // A camera pass ran since the visible marks were last cleared: without one (headless) there
    // is nothing to clear, and the walk over every renderer is saved.
    bool marksSet_ = false;
    // Clears the screen for `camera` and draws its first `count` items, or puts back the copy
    // of what they drew when they draw the same again.
    void DrawBackground(Camera& camera, RenderDevice& device, std::size_t count);
    std::vector<std::uint8_t> background_;  // the screen after the background, when kept
    bool backgroundKept_ = false;
    std::uint64_t keptPrint_ = 0;  // the fingerprint of the kept background
    std::uint64_t lastPrint_ = 0;  // of the background drawn last

};

}  // namespace engine
