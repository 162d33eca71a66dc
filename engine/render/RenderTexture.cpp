/*
 * Sizes a camera's drawing target, with construction and later changes both going through SetSize.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace engine {

RenderTexture::RenderTexture(int width, int height, std::string name) : Texture(0, 0, std::move(name)) {
    SetSize(width, height);
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, std::string name) {
    return std::make_shared<RenderTexture>(width, height, std::move(name));
}

// Each side is at least 1, so 0 x -5 becomes 1 x 1.
void RenderTexture::SetSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    ++version_;
}

}  // namespace engine
