#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/AssetRefCodec.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A label: UTF-8 text (CJK included) in a font and size (reference units), a colour, an
// alignment in the rectangle, and rich-text tags <b>, <i>, <color=#RRGGBB>, <size=N>. Lines wrap
// at the rectangle's width unless the horizontal overflow is Overflow; lines below the
// rectangle are dropped when the vertical overflow is Truncate. Laid out into an image only when
// something it shows changes.
class Text : public Graphic {
    HELLAS_COMPONENT(Text)
public:
    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
    enum class HorizontalWrapMode { Wrap, Overflow };
    enum class VerticalWrapMode { Truncate, Overflow };

    std::string text;
    std::shared_ptr<Font> font;  // none: the default font
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    bool supportRichText = true;
    float lineSpacing = 1.0f;

    // Writes the text only when it differs.
    void SetText(const std::string& value) {
        if (value != text) text = value;
    }
    // Size of the laid-out text in reference units (wrapped at the rectangle's width).
    float preferredWidth();
    float preferredHeight();
    // The width of `piece` on one line in this label's font and size, in reference units,
    // measured at the scale the label was last drawn at (so it matches what shows).
    float WidthOf(std::string_view piece) const;

    void Draw(const UIDrawContext& ctx) override;
    static void Reflect(TypeBuilder<Text>& t);

private:
    TextSettings Settings(float scale, float widthPx, float heightPx) const;

    std::shared_ptr<Texture> cache_;
    std::string cachedText_;
    TextSettings cachedSettings_;
    bool cacheValid_ = false;
};

}  // namespace engine
