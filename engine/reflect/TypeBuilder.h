#pragma once
#include <type_traits>

#include "engine/reflect/Codec.h"

namespace engine {

// Fills a type's field table: `t.Field("speed", &Troop::speed)`.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A member kept under its own name in scene files, templates, records and bytes.
    template <class M, class C>
    TypeBuilder& Field(const char* name, M C::*member) {
        return Add(name, name, member);
    }
    // A record member saved in JSON under its own key (such as "00").
    template <class M, class C>
    TypeBuilder& Key(const char* jsonKey, const char* name, M C::*member) {
        return Add(jsonKey, name, member);
    }
    // A member that is not written to JSON but travels in bytes and in copies.
    template <class M, class C>
    TypeBuilder& Memory(const char* name, M C::*member) {
        return Add("", name, member);
    }

private:
    template <class M, class C>
    TypeBuilder& Add(const char* jsonKey, const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "member of another class");
        FieldInfo f;
        f.name = name;
        f.jsonKey = jsonKey;
        f.write = [member](const void* o, Json& out, WriteContext& ctx) {
            Codec<M>::Write(static_cast<const T*>(o)->*member, out, ctx);
        };
        f.read = [member](void* o, const Json& in, ReadContext& ctx) {
            Codec<M>::Read(static_cast<T*>(o)->*member, in, ctx);
        };
        f.copy = [member](const void* s, void* d, CloneContext& ctx) {
            Codec<M>::Copy(static_cast<const T*>(s)->*member, static_cast<T*>(d)->*member, ctx);
        };
        f.writeBytes = [member](const void* o, ByteWriter& out) {
            Codec<M>::WriteBytes(static_cast<const T*>(o)->*member, out);
        };
        f.readBytes = [member](void* o, ByteReader& in) { Codec<M>::ReadBytes(static_cast<T*>(o)->*member, in); };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    TypeInfo& info_;
};

template <class T>
concept HasReflect = requires(TypeBuilder<T>& b) { T::Reflect(b); };

template <class T>
void BuildFields(TypeInfo& info) {
    if constexpr (HasReflect<T>) {
        TypeBuilder<T> b(info);
        T::Reflect(b);
    }
}

struct TypeRegistrar {
    explicit TypeRegistrar(const TypeInfo& info) { TypeRegistry::Add(const_cast<TypeInfo*>(&info)); }
};

}  // namespace engine

// In a record's class body: gives it a field table.
#define HELLAS_RECORD(Type) static const ::engine::TypeInfo& StaticType();

// In a .cpp: defines the record's table from its static Reflect(TypeBuilder<Type>&), if any.
#define HELLAS_REGISTER_RECORD(Type)                                                    \
    const ::engine::TypeInfo& Type::StaticType() {                                      \
        static ::engine::TypeInfo* info = [] {                                          \
            auto* i = new ::engine::TypeInfo();                                         \
            i->name = #Type;                                                            \
            i->createRecord = [] { return std::static_pointer_cast<void>(std::make_shared<Type>()); }; \
            ::engine::BuildFields<Type>(*i);                                            \
            return i;                                                                   \
        }();                                                                            \
        return *info;                                                                   \
    }                                                                                   \
    static ::engine::TypeRegistrar hellas_registrar_##Type(Type::StaticType());
