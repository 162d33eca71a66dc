#pragma once
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/reflect/Codec.h"

namespace engine {

// A reference as written in a file: null reads as none (false back); a path calls `bind` with
// the object, and where the reference stood, once the file's objects exist.
inline bool ReadObjectPath(const Json& in, ReadContext& ctx,
                           std::function<void(GameObject*, const std::string& where)> bind) {
    if (in.is_null()) return false;
    if (!in.is_string()) ctx.Fail(std::string("expected an object path, found ") + JsonTypeName(in));
    if (!ctx.resolveRef) ctx.Fail("object references are not allowed here");
    ctx.resolveRef(in.get<std::string>(), [bind = std::move(bind), where = ctx.Where()](GameObject* g) { bind(g, where); });
    return true;
}

// References to objects and components in scene and template files: a path from the file's
// root ("Canvas/Panel"), "." for a template's own root, or "@path" for a loaded template.
// Copies remap references into the copied tree.
template <class T>
struct Codec<Handle<T>> {
    static void Write(const Handle<T>& v, Json& out, WriteContext& ctx) {
        const T* t = v.Get();
        if (!t || !ctx.pathOf) {
            out = nullptr;
            return;
        }
        const GameObject* g = nullptr;
        if constexpr (std::is_same_v<T, GameObject>) g = t;
        else g = static_cast<const Component*>(t)->gameObject();
        out = ctx.pathOf(g);
    }
    static void Read(Handle<T>& v, const Json& in, ReadContext& ctx) {
        Handle<T>* slot = &v;
        const bool bound = ReadObjectPath(in, ctx, [slot](GameObject* g, const std::string& where) {
            if constexpr (std::is_same_v<T, GameObject>) {
                slot->Reset(g);
            } else {
                T* c = g ? g->GetComponent<T>() : nullptr;
                if (g && !c) throw DataError(where + ": the object \"" + g->name() + "\" has no such component");
                slot->Reset(c);
            }
        });
        if (!bound) v.Reset();
    }
    static void Copy(const Handle<T>& s, Handle<T>& d, CloneContext& ctx) {
        T* t = s.Get();
        if (!t) {
            d.Reset();
            return;
        }
        d.Reset(static_cast<T*>(dynamic_cast<T*>(ctx.Remap(t))));
    }
    static void WriteBytes(const Handle<T>&, ByteWriter& out) { out.U8(0); }
    static void ReadBytes(Handle<T>& v, ByteReader& in) {
        in.U8();
        v.Reset();
    }
};

}  // namespace engine
