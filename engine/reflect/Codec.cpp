/*
 * Walks the field list of a TypeInfo to write, read and copy whole records through untyped
 * pointers, calling the functions stored in each FieldInfo. JSON covers the fields that have a
 * key, while bytes and copies cover all of them. Nested records come back here through their own
 * fields' codecs, so error paths are built up level by level as the calls return or throw.
 */
#include "engine/reflect/Codec.h"

#include <array>
#include <cstdlib>

namespace engine {

double ShortestFloatAsDouble(float v) {
    std::array<char, 64> buf{};
    // 0.4f widened directly would print as 0.4000000059604645. Its shortest text is "0.4", and
    // parsing that gives the double that prints as 0.4 again. to_chars adds no terminator, so one
    // is set before strtod.
    auto [p, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    if (ec != std::errc()) return static_cast<double>(v);
    *p = '\0';
    return std::strtod(buf.data(), nullptr);
}

const char* JsonTypeName(const Json& j) {
    switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "a list";
    case Json::value_t::string: return "a text";
    case Json::value_t::boolean: return "a bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    default: return "an unknown value";
    }
}

void WriteRecordJson(const TypeInfo& type, const void* obj, Json& out, WriteContext& ctx) {
    out = Json::object();
    // Keys are unique within a type, so members go straight in, in order, without a lookup.
    auto& members = out.get_ref<Json::object_t&>();
    std::shared_ptr<void> defaults;
    type.ForEachField([&](const FieldInfo& f) {
        if (f.jsonKey.empty()) return;
        // The count before the write marks which problems belong to this member, nested ones
        // included.
        const std::size_t problems = ctx.problems.size();
        Json& value = members.emplace_back(f.jsonKey, Json()).second;
        f.write(obj, value, ctx);
        if (ctx.problems.size() == problems) return;
        // A plain number member goes out as its constructor value, which every reader accepts.
        if (value.is_number() && type.createRecord) {
            // The default record is built at most once per call, and only when a member needs it.
            if (!defaults) defaults = type.createRecord();
            // The codec's own report is dropped, and so is one the default might cause, leaving a
            // single message for the member.
            ctx.problems.resize(problems);
            f.write(defaults.get(), value, ctx);
            ctx.problems.resize(problems);
            ctx.Report("not a finite number, written as its default " + value.dump());
        }
        ctx.PrefixSince(problems, f.jsonKey);
    });
}

void ReadRecordJson(const TypeInfo& type, void* obj, const Json& in, ReadContext& ctx) {
    if (!in.is_object()) ctx.Fail(std::string("expected an object, found ") + JsonTypeName(in));
    type.ForEachField([&](const FieldInfo& f) {
        if (f.jsonKey.empty()) return;
        auto it = in.find(f.jsonKey);
        if (it == in.end()) return;
        ReadContext::Scope s(ctx, f.jsonKey);
        if (!ctx.memberErrors) {
            f.read(obj, *it, ctx);
            return;
        }
        // Every codec assigns only once its value has read whole, so a failed member keeps
        // the value it had.
        try {
            f.read(obj, *it, ctx);
        } catch (const DataError& e) {
            // The message already holds the full path, because Fail composed it while the inner
            // scopes were still open.
            ctx.memberErrors->push_back(e.what());
        }
    });
}

void CopyRecord(const TypeInfo& type, const void* src, void* dst, CloneContext& ctx) {
    type.ForEachField([&](const FieldInfo& f) { f.copy(src, dst, ctx); });
}

void WriteRecordBytes(const TypeInfo& type, const void* obj, ByteWriter& out) {
    // The fields are counted in a pass of their own since the count precedes them in the stream.
    std::uint32_t count = 0;
    type.ForEachField([&](const FieldInfo&) { ++count; });
    out.U32(count);
    type.ForEachField([&](const FieldInfo& f) {
        out.String(f.name);
        std::size_t at = out.BeginLength();
        f.writeBytes(obj, out);
        out.EndLength(at);
    });
}

void ReadRecordBytes(const TypeInfo& type, void* obj, ByteReader& in) {
    std::uint32_t count = in.U32();
    if (count > in.Remaining()) throw DataError("record of " + type.name + " longer than its data");
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string name = in.String();
        std::uint32_t len = in.U32();
        // Taking the sub-reader moves the main reader past the value at once, so an unknown member
        // needs no further work.
        ByteReader sub = in.Sub(len);
        const FieldInfo* f = type.FindField(name);
        if (!f) continue;  // a member this build no longer has
        try {
            f->readBytes(obj, sub);
        } catch (const DataError& e) {
            // Each level adds its own name in front, so an error deep inside reads as outer type
            // and member first, then the inner ones.
            throw DataError(type.name + "." + name + ": " + e.what());
        }
        if (!sub.AtEnd()) throw DataError(type.name + "." + name + ": trailing bytes");
    }
}

}  // namespace engine
