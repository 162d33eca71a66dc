#pragma once
#include <cstdint>
#include <memory>

#include "engine/render/AssetRefCodec.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A sprite (or, without one, a flat rectangle) in the element's rectangle, tinted by its
// colour. A Filled image shows `fillAmount` (0..1) of itself: horizontally from the left
// (origin 0) or right (1), vertically from the bottom (0) or top (1), or as a radial sweep
// starting at the bottom (0), right (1), top (2) or left (3), clockwise unless told otherwise.
// Hits cover the whole rectangle, whatever the fill.
class Image : public Graphic {
    HELLAS_COMPONENT(Image)
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // The element takes the sprite's size in pixels.
    void SetNativeSize();

    void Draw(const UIDrawContext& ctx) override;
    static void Reflect(TypeBuilder<Image>& t);

private:
    void DrawRadial(const UIDrawContext& ctx, const Rect& r, const Rect& uv, const Texture* tex, const Color& c);
    // An upright radial fill is drawn from an image of it at its size on screen, made again only
    // when the fill, the size or the sprite changes: far cheaper than its triangles each frame.
    bool DrawCachedRadial(const UIDrawContext& ctx, const Rect& r, const Rect& uv, const Texture* tex, const Color& c);
    struct DialKey {
        float amount = -1.0f;
        int origin = 0;
        bool clockwise = true;
        int width = 0, height = 0;
        std::uint64_t sprite = 0, spriteVersion = 0;
        Rect uv;
        std::uint8_t tint[4] = {};  // baked in: SDL blends an untinted copy several times faster
        bool operator==(const DialKey&) const = default;
    };
    DialKey dialKey_;
    std::shared_ptr<Texture> dial_;
};

}  // namespace engine
