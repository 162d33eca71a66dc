#pragma once
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/resources/AssetPathCodec.h"

namespace engine {

// An image a camera draws into, with alpha, for a raw image to show. Its pixels live on the
// window back-end; headless it has a size and nothing else. Files "<path>.rendertexture" hold
// {"width": 512, "height": 512}, so a scene's camera and raw image can share one by path.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, std::string name = {});
    static std::shared_ptr<RenderTexture> Create(int width, int height, std::string name = {});

    bool isRenderTarget() const override { return true; }
    // Bumped by every camera that draws into it.
    void MarkRendered() { ++version_; }
    void SetSize(int width, int height);
};

// Fields holding one are written as its resource path.
template <>
struct Codec<std::shared_ptr<RenderTexture>> : AssetPathCodec<RenderTexture> {};

}  // namespace engine
