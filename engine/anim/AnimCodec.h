#pragma once
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/reflect/Codec.h"

namespace engine {

namespace detail {
// Clip and controller fields in scene and template files: the resource path they load from
// ("Animations/Clips/Swordman/Attack1"), or null. A copy shares the asset.
template <class T>
struct AnimAssetCodec {
    static void Write(const std::shared_ptr<T>& v, Json& out, WriteContext&) {
        if (v && !v->path.empty()) out = v->path;
        else out = nullptr;
    }
    static void Read(std::shared_ptr<T>& v, const Json& in, ReadContext& ctx) {
        if (in.is_null()) {
            v.reset();
            return;
        }
        if (!in.is_string()) ctx.Fail(std::string("expected a resource path, found ") + JsonTypeName(in));
        const std::string path = in.get<std::string>();
        v = path.empty() ? nullptr : T::Load(path);
        if (!path.empty() && !v) ctx.Fail("no animation asset at \"" + path + "\"");
    }
    static void Copy(const std::shared_ptr<T>& s, std::shared_ptr<T>& d, CloneContext&) { d = s; }
    static void WriteBytes(const std::shared_ptr<T>& v, ByteWriter& out) { out.String(v ? v->path : std::string()); }
    static void ReadBytes(std::shared_ptr<T>& v, ByteReader& in) {
        const std::string p = in.String();
        v = p.empty() ? nullptr : T::Load(p);
    }
};
}  // namespace detail

template <>
struct Codec<std::shared_ptr<AnimationClip>> : detail::AnimAssetCodec<AnimationClip> {};
template <>
struct Codec<std::shared_ptr<AnimatorController>> : detail::AnimAssetCodec<AnimatorController> {};

}  // namespace engine
