#pragma once
#include <array>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Rect.h"

namespace engine {

class Canvas;
class RectTransform;
class RenderDevice;
class Texture;

// What a graphic is drawn with: the device, the screen height (device rows go down, screen
// points go up), the alpha of the canvas groups above and the canvas's pixels per unit.
struct UIDrawContext {
    RenderDevice& device;
    float screenHeight = 0.0f;
    float alpha = 1.0f;
    float scale = 1.0f;

    // A textured (or, with no texture, flat) quad: screen corners bottom-left, top-left,
    // top-right, bottom-right and the texture's normalised region (u from the left, v from the
    // top) they show.
    void Quad(const std::array<Vector3, 4>& corners, const Texture* texture, Rect uv, const Color& color) const;
    // The device rectangle (top-left origin) of corners in that order when they stand upright
    // and unmirrored on screen; false when they are turned or mirrored.
    bool DeviceRect(const std::array<Vector3, 4>& corners, Rect& dest) const;
    // A fan of triangles around `points[0]`, with texture coordinates per point.
    void Fan(const Vector2* points, const Vector2* uvs, int count, const Texture* texture, const Color& color) const;
};

// Something drawn in a canvas: a colour, whether it catches pointer input, and the tint a
// selectable lays over the colour for its state (normal, pressed, disabled).
class Graphic : public Component {
    HELLAS_COMPONENT(Graphic)
public:
    Color color = Color::white;
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    // Set by selectables; multiplies the colour when drawing.
    Color tint = Color::white;
    // Set by a toggle on its check mark: 0 hides it without touching its colour.
    float visibility = 1.0f;

    // Whether a screen point hits this graphic (inside its rectangle).
    virtual bool Raycast(Vector2 screen);
    // The colour drawn, with tint and group alpha.
    Color DrawColor(const UIDrawContext& ctx) const;
    virtual void Draw(const UIDrawContext&) {}

    static void Reflect(TypeBuilder<Graphic>& t);

protected:
    void Awake() override;
};

}  // namespace engine
