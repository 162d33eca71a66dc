#pragma once
#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/core/HandleCodec.h"

namespace engine {

// A weak reference to a component seen through one of its interfaces, so a lower part of the
// game can keep a scene reference to something built above it. Reads as none once the component
// is destroyed, like Handle.
template <class I>
class InterfaceHandle {
public:
    InterfaceHandle() = default;
    InterfaceHandle(std::nullptr_t) {}
    InterfaceHandle(I* target) { Reset(target); }

    void Reset(I* target = nullptr) {
        Component* c = target ? dynamic_cast<Component*>(target) : nullptr;
        component_.Reset(c);
        iface_ = c ? target : nullptr;
    }
    I* Get() const { return component_.Get() ? iface_ : nullptr; }
    // The component behind the interface, for what every component has (its object).
    Component* Target() const { return component_.Get(); }
    I* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const I* o) const { return Get() == o; }

private:
    Handle<Component> component_;
    I* iface_ = nullptr;
};

// Written and read as the object path of the component, like Handle: the object must carry a
// component with that interface.
template <class I>
struct Codec<InterfaceHandle<I>> {
    static void Write(const InterfaceHandle<I>& v, Json& out, WriteContext& ctx) {
        const Component* c = v.Target();
        if (!c || !ctx.pathOf) {
            out = nullptr;
            return;
        }
        out = ctx.pathOf(c->gameObject());
    }
    static void Read(InterfaceHandle<I>& v, const Json& in, ReadContext& ctx) {
        InterfaceHandle<I>* slot = &v;
        const bool bound = ReadObjectPath(in, ctx, [slot](GameObject* g, const std::string& where) {
            I* c = g ? g->GetComponent<I>() : nullptr;
            if (g && !c) throw DataError(where + ": the object \"" + g->name() + "\" has no such component");
            slot->Reset(c);
        });
        if (!bound) v.Reset();
    }
    static void Copy(const InterfaceHandle<I>& s, InterfaceHandle<I>& d, CloneContext& ctx) {
        Component* c = s.Target();
        d.Reset(c ? dynamic_cast<I*>(ctx.Remap(c)) : nullptr);
    }
    static void WriteBytes(const InterfaceHandle<I>&, ByteWriter& out) { out.U8(0); }
    static void ReadBytes(InterfaceHandle<I>& v, ByteReader& in) {
        in.U8();
        v.Reset();
    }
};

}  // namespace engine
