#include "engine/render/TextMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/AssetRefCodec.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(TextMesh, engine::Renderer)

void TextMesh::Reflect(TypeBuilder<TextMesh>& t) {
    t.Field("text", &TextMesh::text);
    t.Field("fontSize", &TextMesh::fontSize);
    t.Field("characterSize", &TextMesh::characterSize);
    t.Field("color", &TextMesh::color);
    t.Field("anchor", &TextMesh::anchor);
    t.Field("richText", &TextMesh::richText);
    t.Field("lineSpacing", &TextMesh::lineSpacing);
    t.Field("font", &TextMesh::font);
}

void TextMesh::Draw(const RenderContext& ctx) {
    if (text.empty() || color.a <= 0.0f) return;
    const Transform& t = transform();
    const float size = std::max(1, fontSize);
    const float lineUnits = size * characterSize * 0.1f;  // world height of a line before scale
    // lay out at the size it shows on screen, so it stays sharp close up and cheap far away
    float depth;
    Vector2 a = ctx.ToPixel(t.position(), depth);
    if (depth <= 0.0f) return;
    Vector2 b = ctx.ToPixel(t.position() + ctx.camera.transform().up() * lineUnits * std::fabs(t.lossyScale().y), depth);
    int pixels = static_cast<int>(std::lround((a - b).magnitude() / 2.0f)) * 2;
    pixels = std::clamp(pixels, 4, 256);

    TextSettings s;
    s.font = font;
    s.fontSize = static_cast<float>(pixels);
    s.color = color.WithAlpha(1.0f);
    s.richText = richText;
    s.alignment = anchor;
    s.wrap = false;
    s.lineSpacing = lineSpacing;
    // A text growing or shrinking on screen (a damage number popping up) keeps its picture,
    // scaled, until it is a fifth off the size it was laid out at; and the two latest pictures
    // are kept, so a text that two cameras show at two sizes is not laid out twice a frame.
    Laid* use = nullptr;
    for (Laid& l : laid_) {
        if (!l.texture || l.text != text) continue;
        const float size = l.settings.fontSize;
        if (s.fontSize < size * 0.8f || s.fontSize > size * 1.25f) continue;
        TextSettings same = s;
        same.fontSize = size;
        if (same == l.settings) {
            use = &l;
            break;
        }
    }
    if (!use) {
        use = &laid_[next_];
        next_ = (next_ + 1) % kLaid;
        use->texture = TextLayout::Render(text, s);
        use->text = text;
        use->settings = std::move(s);
    }
    texture_ = use->texture;
    pixels = static_cast<int>(use->settings.fontSize);
    if (!texture_) return;
    // world units per picture pixel: a line of `pixels` is `lineUnits` high
    const float unit = lineUnits / static_cast<float>(pixels);
    const float w = texture_->width() * unit, h = texture_->height() * unit;
    const int col = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    const float x0 = -w * (col * 0.5f);
    const float y1 = h * (row * 0.5f);  // upper rows hang below the position
    const float x1 = x0 + w, y0 = y1 - h;
    Vector3 corners[4] = {t.TransformPoint({x0, y0, 0}), t.TransformPoint({x1, y0, 0}), t.TransformPoint({x1, y1, 0}),
                          t.TransformPoint({x0, y1, 0})};
    RectInt all{0, 0, texture_->width(), texture_->height()};
    ctx.DrawQuad(texture_.get(), all, corners, Color::white.WithAlpha(color.a), false, false);
}

}  // namespace engine
