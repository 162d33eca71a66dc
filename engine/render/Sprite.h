#pragma once
#include <memory>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

// A picture cut from a texture: the whole image unless a region is given. Loaded by resource
// path ("Icons/icon_exp" -> resources/Icons/icon_exp.png). A path with no image, or an image
// that cannot be read, gives a generated placeholder and one logged error for that path.
class Sprite {
public:
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, std::string name = {});
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, RectInt region, Vector2 pivot,
                                          float pixelsPerUnit = 100.0f, std::string name = {});

    std::string name;   // the file name: what sprite lists are searched by
    std::string path;   // the resource path it was loaded by; empty for sprites made in code
    std::shared_ptr<Texture> texture;
    RectInt rect;       // region of the texture, in pixels from its top-left corner
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    // Native size in pixels.
    Vector2 size() const { return {static_cast<float>(rect.width), static_cast<float>(rect.height)}; }
    bool isPlaceholder() const { return texture && texture->isPlaceholder; }
};

}  // namespace engine
