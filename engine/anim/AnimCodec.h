#pragma once
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/resources/AssetPathCodec.h"

namespace engine {

namespace detail {
// Clip and controller fields in scene and template files: the resource path, or null. A path
// that loads nothing leaves the field empty and says so, naming the file and member; the rest
// of the file still loads.
template <class T>
struct AnimAssetCodec : AssetPathCodec<T> {
    static void Read(std::shared_ptr<T>& v, const Json& in, ReadContext& ctx) {
        AssetPathCodec<T>::Read(v, in, ctx);
        if (!v && in.is_string() && !in.get<std::string>().empty())
            Debug::LogError(ctx.Where() + ": no animation asset at \"" + in.get<std::string>() + "\"");
    }
};
}  // namespace detail

template <>
struct Codec<std::shared_ptr<AnimationClip>> : detail::AnimAssetCodec<AnimationClip> {};
template <>
struct Codec<std::shared_ptr<AnimatorController>> : detail::AnimAssetCodec<AnimatorController> {};

}  // namespace engine
