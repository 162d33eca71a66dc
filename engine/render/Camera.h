#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/MathCodec.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Ray.h"
#include "engine/render/RenderTexture.h"

namespace engine {

enum class CameraClearFlags { SolidColor = 0, Depth = 1, Nothing = 2 };

// Looks along its object's forward (+z) with y up. Perspective cameras see `fieldOfView`
// degrees from the bottom of the view to the top; orthographic ones see `orthographicSize`
// world units from the centre to the top. Viewport points run 0..1 from the bottom-left corner,
// screen points in pixels from the bottom-left corner of the camera's output (its target
// texture, or the screen); the z of both is the distance in front of the camera along its
// forward axis.
class Camera : public Component {
    HELLAS_COMPONENT(Camera)
public:
    static void Reflect(TypeBuilder<Camera>& t);

    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    // Cameras draw in rising depth; cameras with a target texture draw before the screen ones.
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    // Its alpha is kept in a target texture, so a raw image can show the picture over the UI.
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    // Layers it draws: bit n is layer n.
    int cullingMask = -1;
    std::shared_ptr<RenderTexture> targetTexture;

    // The enabled camera drawing to the screen with the lowest depth (the first enabled of equals);
    // none when there is none.
    static Camera* main();
    static std::vector<Camera*> allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    // From the near plane through the point, away from the camera.
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;
    // True when the point is in front of the camera and inside the view: z > 0, x and y in [0, 1).
    bool CanSee(const Vector3& world) const;

    // Draws this camera now into its target (nothing without a window).
    void Render();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class SceneRenderer;
    friend struct RenderContext;
    std::uint64_t sequence_ = 0;
    // Half the view's extent at distance 1 (perspective) or in units (orthographic), x and y.
    float HalfHeightAt(float distance) const;
};

}  // namespace engine
