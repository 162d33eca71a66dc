/*
 * Draws a texture, tinted, over the element's world corners.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(RawImage, Graphic)

void RawImage::Reflect(TypeBuilder<RawImage>& t) {
    t.Field("texture", &RawImage::texture)
        .Field("uvRect", &RawImage::uvRect);
}

void RawImage::Draw(const UIDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Color c = DrawColor(ctx);
    if (c.a <= 0.0f) return;
    // uvRect counts from the bottom; texture rows from the top
    Rect uv(uvRect.x, 1.0f - uvRect.yMax(), uvRect.width, uvRect.height);
    // The v flip in numbers: uvRect y 0 and height 0.25, the texture's bottom quarter, become v
    // 0.75 with height 0.25.
    ctx.Quad(rt->GetWorldCorners(), texture.get(), uv, c);
}

}  // namespace engine
