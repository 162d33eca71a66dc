#pragma once
#include <memory>

#include "engine/render/AssetRefCodec.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A texture shown as it is: an image, a render texture a camera draws into, or video frames.
// `uvRect` is the normalised part of the texture shown (x, y from the bottom-left).
class RawImage : public Graphic {
    HELLAS_COMPONENT(RawImage)
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void SetTexture(std::shared_ptr<Texture> t) { texture = std::move(t); }
    const std::shared_ptr<Texture>& mainTexture() const { return texture; }

    void Draw(const UIDrawContext& ctx) override;
    static void Reflect(TypeBuilder<RawImage>& t);
};

}  // namespace engine
