#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

class Object;
class ByteWriter;
class ByteReader;
struct ReadContext;
struct WriteContext;
struct CloneContext;

// One serialized member of a component or record.
struct FieldInfo {
    std::string name;     // member name: scene files, templates, bytes
    std::string jsonKey;  // key in JSON records; empty for members that only live in memory
    std::function<void(const void* obj, Json& out, WriteContext& ctx)> write;
    std::function<void(void* obj, const Json& in, ReadContext& ctx)> read;
    std::function<void(const void* src, void* dst, CloneContext& ctx)> copy;
    std::function<void(const void* obj, ByteWriter& out)> writeBytes;
    std::function<void(void* obj, ByteReader& in)> readBytes;
};

// Field table and factory of a registered component or record type.
class TypeInfo {
public:
    std::string name;
    const TypeInfo* base = nullptr;
    std::vector<FieldInfo> fields;  // own fields only; bases come first when walking
    std::function<std::shared_ptr<void>()> createRecord;  // records
    std::function<std::shared_ptr<Object>()> createObject;  // components
    bool isComponent = false;

    bool IsA(const TypeInfo* other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == other) return true;
        return false;
    }
    template <class F>
    void ForEachField(F&& f) const {
        if (base) base->ForEachField(f);
        for (const FieldInfo& field : fields) f(field);
    }
    const FieldInfo* FindField(std::string_view fieldName) const;
    const FieldInfo* FindJsonKey(std::string_view key) const;
};

// Every registered type by name: the scene loader's component factory and the asset loader's
// record factory.
class TypeRegistry {
public:
    static const TypeInfo* Find(std::string_view name);
    static void Add(TypeInfo* info);
    static std::vector<const TypeInfo*> All();
};

}  // namespace engine
