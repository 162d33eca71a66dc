#pragma once
#include "engine/core/GameObject.h"
#include "engine/reflect/Codec.h"

namespace engine {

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
        if (in.is_null()) {
            v.Reset();
            return;
        }
        if (!in.is_string()) ctx.Fail(std::string("expected an object path, found ") + JsonTypeName(in));
        if (!ctx.resolveRef) ctx.Fail("object references are not allowed here");
        std::string where = ctx.Where();
        Handle<T>* slot = &v;
        ctx.resolveRef(in.get<std::string>(), [slot, where](GameObject* g) {
            if constexpr (std::is_same_v<T, GameObject>) {
                slot->Reset(g);
            } else {
                T* c = g ? g->GetComponent<T>() : nullptr;
                if (g && !c) throw DataError(where + ": the object \"" + g->name() + "\" has no such component");
                slot->Reset(c);
            }
        });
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
