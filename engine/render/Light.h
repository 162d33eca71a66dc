#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/MathCodec.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightType { Directional = 0, Point = 1 };

// Lights what models show: a part's colour is scaled by the light reaching it, so turning every
// light's intensity down darkens the models (never to black: a little ambient light stays).
// Sprites, texts and particles are not lit. A scene without lights draws models at full colour.
class Light : public Component {
    HELLAS_COMPONENT(Light)
public:
    static void Reflect(TypeBuilder<Light>& t);

    LightType type = LightType::Directional;
    float intensity = 1.0f;
    Color color = Color::white;
    float range = 10.0f;  // point lights: the distance at which their light ends
    int cullingMask = -1;

    // The enabled lights of the loaded scenes.
    static std::vector<Light*> GetLights();

    // What a point on `layer` receives from these lights: ambient plus their light, 0..1 each.
    static Color LightAt(const std::vector<Light*>& lights, const Vector3& point, int layer);
    static constexpr float kAmbient = 0.2f;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
