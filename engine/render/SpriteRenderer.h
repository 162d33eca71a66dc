#pragma once
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteDrawMode { Simple = 0, Sliced = 1, Tiled = 2 };

// A sprite standing in the world on its object's x-y plane, facing the camera of a side view.
// Simple: the sprite's native size (pixels / pixelsPerUnit) times the object's scale. Sliced and
// tiled: `size` in world units instead, so a bar can be resized without scaling its children
// (our sprites have no borders, so both stretch the picture over the size).
class SpriteRenderer : public Renderer {
    HELLAS_COMPONENT(SpriteRenderer)
public:
    static void Reflect(TypeBuilder<SpriteRenderer>& t);

    std::shared_ptr<Sprite> sprite;
    Color color = Color::white;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 size{1.0f, 1.0f};
    bool flipX = false;
    bool flipY = false;

    // The drawn size in local units.
    Vector2 localSize() const;

    void Draw(const RenderContext& context) override;
};

}  // namespace engine
