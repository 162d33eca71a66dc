/*
 * Draws a sprite as one textured quad placed by its object's transform. Draw takes the size from
 * localSize, lays the rectangle around the pivot, transforms its corners and passes them to the
 * context.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/AssetRefCodec.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(SpriteRenderer, engine::Renderer)

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
    t.Field("sprite", &SpriteRenderer::sprite);
    t.Field("color", &SpriteRenderer::color);
    t.Field("drawMode", &SpriteRenderer::drawMode);
    t.Field("size", &SpriteRenderer::size);
    t.Field("flipX", &SpriteRenderer::flipX);
    t.Field("flipY", &SpriteRenderer::flipY);
}

// In Simple mode a 200 x 50 pixel sprite at 100 pixels per unit measures 2 x 0.5.
Vector2 SpriteRenderer::localSize() const {
    if (drawMode != SpriteDrawMode::Simple) return size;
    if (!sprite) return {0.0f, 0.0f};
    return sprite->size() / sprite->pixelsPerUnit;
}

void SpriteRenderer::Draw(const RenderContext& ctx) {
    if (!sprite || !sprite->texture || color.a <= 0.0f) return;
    Vector2 s = localSize();
    if (s.x == 0.0f || s.y == 0.0f) return;
    // the pivot is the object's position; a flip mirrors about it
    float px = flipX ? 1.0f - sprite->pivot.x : sprite->pivot.x;
    float py = flipY ? 1.0f - sprite->pivot.y : sprite->pivot.y;
    // With a pivot of 0.25 and a width of 4 the quad runs from -1 to 3; flipped, px is 0.75 and it
    // runs from -3 to 1.
    float x0 = -px * s.x, x1 = x0 + s.x, y0 = -py * s.y, y1 = y0 + s.y;
    const Transform& t = transform();
    Vector3 corners[4] = {t.TransformPoint({x0, y0, 0}), t.TransformPoint({x1, y0, 0}), t.TransformPoint({x1, y1, 0}),
                          t.TransformPoint({x0, y1, 0})};
    ctx.DrawQuad(sprite->texture.get(), sprite->rect, corners, color, flipX, flipY);
}

}  // namespace engine
