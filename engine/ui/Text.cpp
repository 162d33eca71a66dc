#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(Text, Graphic)

void Text::Reflect(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("fontStyle", &Text::fontStyle)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("supportRichText", &Text::supportRichText)
        .Field("lineSpacing", &Text::lineSpacing);
}

TextSettings Text::Settings(float scale, float widthPx, float heightPx) const {
    TextSettings s;
    s.font = font;
    s.fontSize = static_cast<float>(fontSize);
    s.scale = scale;
    s.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    s.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    // the image is drawn opaque in the colour and faded as a whole, so tags keep their colours
    s.color = color.WithAlpha(1.0f);
    s.richText = supportRichText;
    s.alignment = alignment;
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.maxWidth = s.wrap ? std::max(1.0f, widthPx) : 0.0f;
    s.truncate = verticalOverflow == VerticalWrapMode::Truncate;
    s.maxHeight = s.truncate ? std::max(0.0f, heightPx) : 0.0f;
    s.lineSpacing = lineSpacing;
    return s;
}

float Text::preferredWidth() {
    RectTransform* rt = rectTransform();
    float w = rt ? rt->rect().width : 0.0f;
    return TextLayout::Measure(text, Settings(1.0f, w, 0.0f)).x;
}

float Text::preferredHeight() {
    RectTransform* rt = rectTransform();
    float w = rt ? rt->rect().width : 0.0f;
    return TextLayout::Measure(text, Settings(1.0f, w, 0.0f)).y;
}

float Text::WidthOf(std::string_view piece) const {
    if (piece.empty()) return 0.0f;
    const float scale = cacheValid_ && cachedSettings_.scale > 0.0f ? cachedSettings_.scale : 1.0f;
    TextSettings s = Settings(scale, 0.0f, 0.0f);
    s.wrap = false;
    s.maxWidth = 0.0f;
    return TextLayout::Measure(piece, s).x / scale;
}

void Text::Draw(const UIDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    Color c = DrawColor(ctx);
    if (c.a <= 0.0f) return;
    rt->Sync();
    Rect r = rt->rect();
    // laid out at the canvas's scale; the element's own scale (a panel popping in) stretches the
    // image instead, so an animation does not lay the text out again every frame
    float pixelsPerUnit = ctx.scale > 0.0f ? ctx.scale : 1.0f;
    TextSettings s = Settings(pixelsPerUnit, r.width * pixelsPerUnit, r.height * pixelsPerUnit);
    s.color = c.WithAlpha(1.0f);
    if (!cacheValid_ || cachedText_ != text || s != cachedSettings_) {
        cache_ = TextLayout::Render(text, s);
        cachedText_ = text;
        cachedSettings_ = s;
        cacheValid_ = true;
    }
    if (!cache_) return;
    // place the block in the rectangle by the alignment (in units)
    float tw = static_cast<float>(cache_->width()) / pixelsPerUnit;
    float th = static_cast<float>(cache_->height()) / pixelsPerUnit;
    int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    float x = col == 0 ? r.xMin() : col == 1 ? r.center().x - tw * 0.5f : r.xMax() - tw;
    float y = row == 0 ? r.yMax() - th : row == 1 ? r.center().y - th * 0.5f : r.yMin();
    Rect block(x, y, tw, th);
    std::array<Vector3, 4> corners = rt->WorldCornersOf(block);
    // round the corners to whole pixels so the glyphs stay sharp
    if (std::fabs(corners[0].x - corners[1].x) < 0.01f) {
        float dx = std::round(corners[0].x) - corners[0].x, dy = std::round(corners[0].y) - corners[0].y;
        for (Vector3& p : corners) {
            p.x += dx;
            p.y += dy;
        }
    }
    ctx.Quad(corners, cache_.get(), Rect(0, 0, 1, 1), Color(1.0f, 1.0f, 1.0f, c.a));
}

}  // namespace engine
