#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/Codec.h"

namespace engine {

// JSON records: the save file and configuration assets.
class JsonRecord {
public:
    // What was written as something else ("path: message") goes to `problems`, or to the
    // error log when none is given.
    template <Reflected T>
    static Json ToJson(const T& record, std::vector<std::string>* problems = nullptr) {
        WriteContext ctx;
        Json j;
        Codec<T>::Write(record, j, ctx);
        if (!ctx.problems.empty()) Report(T::StaticType(), ctx, problems);
        return j;
    }
    // No indentation, UTF-8 as is.
    template <Reflected T>
    static std::string ToText(const T& record) {
        return ToJson(record).dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    // Throws DataError naming `file` and the member path.
    template <Reflected T>
    static void FromJson(const Json& j, T& record, const std::string& file = {}) {
        ReadContext ctx;
        ctx.file = file;
        Codec<T>::Read(record, j, ctx);
    }
    // Member by member: a member that fails keeps its constructor value and its error (naming
    // the file and the member path) is added to `memberErrors`. Only a root that is not an
    // object throws.
    template <Reflected T>
    static void FromJsonByMember(const Json& j, T& record, const std::string& file,
                                 std::vector<std::string>& memberErrors) {
        ReadContext ctx;
        ctx.file = file;
        ctx.memberErrors = &memberErrors;
        Codec<T>::Read(record, j, ctx);
    }
    template <Reflected T>
    static void FromText(const std::string& text, T& record, const std::string& file = {}) {
        FromJson(Parse(text, file), record, file);
    }
    static Json Parse(const std::string& text, const std::string& file);

private:
    static void Report(const TypeInfo& root, const WriteContext& ctx, std::vector<std::string>* problems);
};

// The whole record graph, in-memory members included, as bytes: a magic header, a version,
// the root type's name and length-checked members. Bad bytes throw DataError; they never crash.
class ByteSerializer {
public:
    static constexpr std::uint16_t kVersion = 1;

    template <Reflected T>
    static std::vector<std::uint8_t> ToBytes(const T* record) {
        if (!record) return {};
        ByteWriter w;
        WriteHeader(w, T::StaticType());
        Codec<T>::WriteBytes(*record, w);
        return w.Take();
    }
    template <Reflected T>
    static std::shared_ptr<T> FromBytes(const std::vector<std::uint8_t>& bytes) {
        if (bytes.empty()) return nullptr;
        ByteReader r(bytes.data(), bytes.size());
        ReadHeader(r, T::StaticType());
        auto out = std::make_shared<T>();
        Codec<T>::ReadBytes(*out, r);
        if (!r.AtEnd()) throw DataError("trailing bytes after the record");
        return out;
    }
    // Through bytes, so in-memory members are copied too.
    template <Reflected T>
    static std::shared_ptr<T> DeepCopy(const T& record) {
        return FromBytes<T>(ToBytes(&record));
    }

private:
    static void WriteHeader(ByteWriter& w, const TypeInfo& root);
    static void ReadHeader(ByteReader& r, const TypeInfo& root);
};

}  // namespace engine
