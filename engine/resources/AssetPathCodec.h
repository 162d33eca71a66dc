#pragma once
#include <memory>
#include <string>

#include "engine/reflect/Codec.h"
#include "engine/resources/Resources.h"

namespace engine {

template <class T>
std::shared_ptr<T> LoadAssetAtPath(const std::string& path) {
    return Resources::Load<T>(path);
}

// For fields holding a loaded asset that knows its resource `path`: written as that path (or
// null), read back through `LoadFn` (Resources by default), shared by copies.
//     template <> struct Codec<std::shared_ptr<AudioClip>> : AssetPathCodec<AudioClip> {};
template <class T, std::shared_ptr<T> (*LoadFn)(const std::string&) = &LoadAssetAtPath<T>>
struct AssetPathCodec {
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
        v = LoadFn(in.get<std::string>());
    }
    static void Copy(const std::shared_ptr<T>& s, std::shared_ptr<T>& d, CloneContext&) { d = s; }
    static void WriteBytes(const std::shared_ptr<T>& v, ByteWriter& out) { out.String(v ? v->path : std::string()); }
    static void ReadBytes(std::shared_ptr<T>& v, ByteReader& in) {
        std::string p = in.String();
        v = p.empty() ? nullptr : LoadFn(p);
    }
};

}  // namespace engine
