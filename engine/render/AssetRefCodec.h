#pragma once
#include <memory>
#include <string>

#include "engine/reflect/Codec.h"
#include "engine/reflect/MathCodec.h"
#include "engine/render/Rect.h"
#include "engine/render/Font.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/AssetPathCodec.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace detail {
// Sprites, textures and fonts in scene and template files: the resource path they load from
// ("Icons/icon_exp"), or null. A copy shares the same asset; bytes carry the path.
template <class T>
std::shared_ptr<T> LoadRenderAsset(const std::string& path) {
    if (path.empty()) return nullptr;
    // a texture path may name an image a camera draws into
    if constexpr (std::is_same_v<T, Texture>)
        if (!Resources::FindFile(path, {".rendertexture"}).empty()) return Resources::Load<RenderTexture>(path);
    return Resources::Load<T>(path);
}

template <class T>
using AssetRefCodec = AssetPathCodec<T, &LoadRenderAsset<T>>;
}  // namespace detail

// [x, y, width, height].
template <>
struct Codec<Rect> {
    using A = detail::FloatArrayCodec<4>;
    static void Write(const Rect& r, Json& out, WriteContext&) { A::Write({r.x, r.y, r.width, r.height}, out); }
    static void Read(Rect& r, const Json& in, ReadContext& ctx) {
        std::array<float, 4> a{};
        A::Read(a, in, ctx);
        r = {a[0], a[1], a[2], a[3]};
    }
    static void Copy(const Rect& s, Rect& d, CloneContext&) { d = s; }
    static void WriteBytes(const Rect& r, ByteWriter& out) { A::WriteBytes({r.x, r.y, r.width, r.height}, out); }
    static void ReadBytes(Rect& r, ByteReader& in) {
        std::array<float, 4> a{};
        A::ReadBytes(a, in);
        r = {a[0], a[1], a[2], a[3]};
    }
};

template <>
struct Codec<std::shared_ptr<Sprite>> : detail::AssetRefCodec<Sprite> {};
template <>
struct Codec<std::shared_ptr<Font>> : detail::AssetRefCodec<Font> {};
template <>
struct Codec<std::shared_ptr<Texture>> : detail::AssetRefCodec<Texture> {};

}  // namespace engine
