#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"
#include "engine/resources/AssetPathCodec.h"

namespace engine {

// What a model part is painted with: a main texture and a tint. Files "<path>.mat" hold
// {"mainTexture": "Models/Crate_01", "color": [1, 1, 1, 1]} (both optional).
// A path with no file gives none.
class Material {
public:
    Material() = default;
    explicit Material(std::string name_) : name(std::move(name_)) {}
    std::shared_ptr<Material> Clone() const;

    std::string name;
    std::string path;  // the resource path it was loaded by, if any
    std::shared_ptr<Texture> mainTexture;
    Color color = Color::white;

    // Textures by shader property name: "_MainTex" is the main texture.
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;

private:
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

// Fields holding one are written as its resource path.
template <>
struct Codec<std::shared_ptr<Material>> : AssetPathCodec<Material> {};

}  // namespace engine
