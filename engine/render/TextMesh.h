#pragma once
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"

namespace engine {

// Text standing in the world (floating damage numbers, names over units). A line of `fontSize`
// at `characterSize` 1 is fontSize / 10 world units high, times the object's scale. `anchor`
// is the point of the text block at the object's position and also aligns its lines. Rich-text
// tags as in TextLayout. The picture is laid out again only when the text, its look or its size
// on screen changes.
class TextMesh : public Renderer {
    HELLAS_COMPONENT(TextMesh)
public:
    static void Reflect(TypeBuilder<TextMesh>& t);

    std::string text;
    int fontSize = 13;
    float characterSize = 1.0f;
    Color color = Color::white;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    bool richText = true;
    float lineSpacing = 1.0f;
    std::shared_ptr<Font> font;  // none: the default font

    void Draw(const RenderContext& context) override;

    // The laid-out picture of the last draw, for tests and tools; none before the first.
    const std::shared_ptr<Texture>& texture() const { return texture_; }

private:
    std::shared_ptr<Texture> texture_;  // the picture of the last draw
    struct Laid {
        std::shared_ptr<Texture> texture;
        std::string text;
        TextSettings settings;  // what the picture was laid out with
    };
    static constexpr int kLaid = 2;
    Laid laid_[kLaid];
    int next_ = 0;  // the one to lay out into next
    static bool Shows(const Laid& l, const std::string& text, const TextSettings& s);
    // The size a text `pixels` high on screen is laid out at.
    static int LaidSize(float pixels);
    class SharedPictures;
    static SharedPictures& Shared();
};

}  // namespace engine
