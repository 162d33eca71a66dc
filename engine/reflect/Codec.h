/*
 * Maps each supported C++ type to a codec with the same five operations: JSON write and read,
 * copy, and byte write and read. The choice is made at compile time, and containers call the codec
 * of their element type, so nested types compose without further code. Bad JSON ends in
 * ReadContext::Fail and bad bytes in a thrown DataError. Container reads build a fresh value and
 * move it into place at the end, so a throw on the way leaves the target as it was. Reflected
 * records go to the untyped functions in terms of their TypeInfo.
 */
#pragma once
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/reflect/Bytes.h"
#include "engine/reflect/Contexts.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

// How one C++ value type reads and writes JSON and bytes and copies itself. Specialised below
// for numbers, text, lists, maps, nullable records and reflected records; the object model adds
// handles.
template <class T, class Enable = void>
struct Codec;

// StaticType must return exactly const TypeInfo&. A type that returns it by value does not match
// and gets no record codec.
template <class T>
concept Reflected = requires { { T::StaticType() } -> std::same_as<const TypeInfo&>; };

// These free functions deduce T from the value, so callers need not spell out the codec.
template <class T>
void WriteJson(const T& v, Json& out, WriteContext& ctx) { Codec<T>::Write(v, out, ctx); }
template <class T>
void ReadJson(T& v, const Json& in, ReadContext& ctx) { Codec<T>::Read(v, in, ctx); }
template <class T>
void CopyValue(const T& src, T& dst, CloneContext& ctx) { Codec<T>::Copy(src, dst, ctx); }
template <class T>
void WriteBytes(const T& v, ByteWriter& out) { Codec<T>::WriteBytes(v, out); }
template <class T>
void ReadBytes(T& v, ByteReader& in) { Codec<T>::ReadBytes(v, in); }

// Floats go out as the shortest text that reads back as the same float32, so 0.4f stays "0.4".
double ShortestFloatAsDouble(float v);
// The text completes messages of the form "expected a bool, found a text", hence the articles.
const char* JsonTypeName(const Json& j);

template <>
struct Codec<bool> {
    static void Write(const bool& v, Json& out, WriteContext&) { out = v; }
    static void Read(bool& v, const Json& in, ReadContext& ctx) {
        if (!in.is_boolean()) ctx.Fail(std::string("expected a bool, found ") + JsonTypeName(in));
        v = in.get<bool>();
    }
    static void Copy(const bool& s, bool& d, CloneContext&) { d = s; }
    static void WriteBytes(const bool& v, ByteWriter& out) { out.U8(v ? 1 : 0); }
    static void ReadBytes(bool& v, ByteReader& in) {
        std::uint8_t b = in.U8();
        // Only 0 and 1 are ever written, so another value means that the stream is damaged or read
        // out of step.
        if (b > 1) throw DataError("bad bool byte");
        v = b == 1;
    }
};

// Accepts whole numbers in whatever form JSON holds them: unsigned, signed, or a float without a
// fraction such as 3.0. Each form is checked against the range of T before the cast, so nothing is
// silently cut down: 300 for an 8-bit unsigned member fails.
template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Write(const T& v, Json& out, WriteContext&) { out = v; }
    static void Read(T& v, const Json& in, ReadContext& ctx) {
        if (in.is_number_integer()) {
            // The unsigned form is handled first because is_number_integer is true for it as well,
            // and a value above the int64 maximum would not survive being fetched as int64.
            if (in.is_number_unsigned()) {
                auto u = in.get<std::uint64_t>();
                if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) ctx.Fail("number out of range");
                v = static_cast<T>(u);
                return;
            }
            auto i = in.get<std::int64_t>();
            if constexpr (std::is_unsigned_v<T>) {
                // The sign must be ruled out before the next test, where a negative number cast to
                // uint64 would turn into a huge one.
                if (i < 0) ctx.Fail("number out of range");
                if (static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                    ctx.Fail("number out of range");
            } else {
                if (i < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                    i > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                    ctx.Fail("number out of range");
            }
            v = static_cast<T>(i);
            return;
        }
        if (in.is_number_float()) {
            double d = in.get<double>();
            // NaN and infinity are refused here, so the comparisons below see finite values only.
            // 2.5 fails as well, since its floor is 2.
            if (!std::isfinite(d) || d != std::floor(d)) ctx.Fail("expected a whole number, found " + in.dump());
            // The bounds as exact powers of two: the largest value of a 64-bit type has no double,
            // and the nearest one above it would pass a <= test and overflow the cast.
            const double upper = std::ldexp(1.0, std::numeric_limits<T>::digits);
            // For int8 digits is 7, giving a range from -128 up to but not including 128. For
            // uint8 digits is 8, giving 0 up to but not including 256. The lower bound is itself a
            // valid value, so it is tested with < while the upper uses >=.
            const double lower = std::is_signed_v<T> ? -upper : 0.0;
            if (d < lower || d >= upper) ctx.Fail("number out of range");
            v = static_cast<T>(d);
            return;
        }
        ctx.Fail(std::string("expected a number, found ") + JsonTypeName(in));
    }
    static void Copy(const T& s, T& d, CloneContext&) { d = s; }
    // Every width takes eight bytes, so data written from a 32-bit member can still be read after
    // the member becomes 64-bit.
    static void WriteBytes(const T& v, ByteWriter& out) {
        if constexpr (sizeof(T) <= 4) out.I64(static_cast<std::int64_t>(v));
        else out.I64(static_cast<std::int64_t>(v));
    }
    static void ReadBytes(T& v, ByteReader& in) {
        std::int64_t i = in.I64();
        // Eight-byte types skip the check because every bit pattern is valid for them. The largest
        // uint64 goes out as -1 and the cast below turns it back into the same value.
        if constexpr (sizeof(T) < 8) {
            if (i < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                i > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                throw DataError("integer out of range");
        }
        v = static_cast<T>(i);
    }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    // JSON has no text for a float that is not finite, and null would make the file unreadable:
    // 0 goes out and the problem is reported (a record writes the member's default instead).
    static void Write(const T& v, Json& out, WriteContext& ctx) {
        if (!std::isfinite(v)) {
            ctx.Report(std::string("not a finite number (") + (std::isnan(v) ? "nan" : "infinity") + ")");
            out = 0.0;
            return;
        }
        // A double needs no detour through text. For a float the shortest text is found first, so
        // that widening does not add digits to the file.
        if constexpr (std::is_same_v<T, float>) out = ShortestFloatAsDouble(v);
        else out = v;
    }
    // A null is what older files hold for a float that was not finite: the value stays as it was.
    static void Read(T& v, const Json& in, ReadContext& ctx) {
        if (in.is_null()) return;
        if (!in.is_number()) ctx.Fail(std::string("expected a number, found ") + JsonTypeName(in));
        double d = in.get<double>();
        // The second test catches a number that fits a double but not T, such as 1e39 for a float.
        if (!std::isfinite(d) || !std::isfinite(static_cast<T>(d))) ctx.Fail("number out of range");
        v = static_cast<T>(d);
    }
    static void Copy(const T& s, T& d, CloneContext&) { d = s; }
    // Every float has an exact double, so widening to eight bytes loses nothing and both types
    // share one layout.
    static void WriteBytes(const T& v, ByteWriter& out) { out.F64(static_cast<double>(v)); }
    static void ReadBytes(T& v, ByteReader& in) {
        const double d = in.F64();
        if (!std::isfinite(d) || !std::isfinite(static_cast<T>(d))) throw DataError("not a finite number");
        v = static_cast<T>(d);
    }
};

// An enum travels as its underlying number. The range check is that of U and does not ask whether
// an enumerator has that value, and renumbering enumerators changes the meaning of stored data.
template <class T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> {
    using U = std::underlying_type_t<T>;
    static void Write(const T& v, Json& out, WriteContext& ctx) { Codec<U>::Write(static_cast<U>(v), out, ctx); }
    static void Read(T& v, const Json& in, ReadContext& ctx) {
        // Reading goes through a local, so v is assigned only after the number has passed its
        // checks.
        U u{};
        Codec<U>::Read(u, in, ctx);
        v = static_cast<T>(u);
    }
    static void Copy(const T& s, T& d, CloneContext&) { d = s; }
    static void WriteBytes(const T& v, ByteWriter& out) { Codec<U>::WriteBytes(static_cast<U>(v), out); }
    static void ReadBytes(T& v, ByteReader& in) {
        U u{};
        Codec<U>::ReadBytes(u, in);
        v = static_cast<T>(u);
    }
};

template <>
struct Codec<std::string> {
    static void Write(const std::string& v, Json& out, WriteContext&) { out = v; }
    static void Read(std::string& v, const Json& in, ReadContext& ctx) {
        // Null counts as empty text, just as it empties a list or a map below.
        if (in.is_null()) {
            v.clear();
            return;
        }
        if (!in.is_string()) ctx.Fail(std::string("expected a text, found ") + JsonTypeName(in));
        v = in.get<std::string>();
    }
    static void Copy(const std::string& s, std::string& d, CloneContext&) { d = s; }
    static void WriteBytes(const std::string& v, ByteWriter& out) { out.String(v); }
    static void ReadBytes(std::string& v, ByteReader& in) { v = in.String(); }
};

template <class T>
struct Codec<std::vector<T>> {
    static void Write(const std::vector<T>& v, Json& out, WriteContext& ctx) {
        out = Json::array();
        // Each entry is written into its own Json first, then any problems it reported get its
        // index in front. A bad float in entry 2 of a member "speeds" ends up as "speeds[2]" once
        // the record adds its key.
        for (std::size_t i = 0; i < v.size(); ++i) {
            const std::size_t problems = ctx.problems.size();
            Json j;
            Codec<T>::Write(v[i], j, ctx);
            out.push_back(std::move(j));
            if (ctx.problems.size() > problems) ctx.PrefixSince(problems, IndexSegment(i));
        }
    }
    static void Read(std::vector<T>& v, const Json& in, ReadContext& ctx) {
        if (in.is_null()) {
            v.clear();
            return;
        }
        if (!in.is_array()) ctx.Fail(std::string("expected a list, found ") + JsonTypeName(in));
        // Entries start as default values, so members missing from an entry's JSON take the
        // defaults of T and not what v held at that index.
        std::vector<T> out(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            ReadContext::Scope s(ctx, IndexSegment(i));
            if (!ctx.memberErrors) {
                Codec<T>::Read(out[i], in[i], ctx);
                continue;
            }
            // The entry keeps its place, so that lists indexed by kind stay in step.
            try {
                Codec<T>::Read(out[i], in[i], ctx);
            } catch (const DataError& e) {
                ctx.memberErrors->push_back(e.what());
                // The failed read may have left the entry half filled, so it is reset to the empty
                // value.
                out[i] = T{};
            }
        }
        v = std::move(out);
    }
    static void Copy(const std::vector<T>& s, std::vector<T>& d, CloneContext& ctx) {
        // Entries already in d are copied over in place, so an entry's codec must replace whatever
        // it finds there.
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) Codec<T>::Copy(s[i], d[i], ctx);
    }
    static void WriteBytes(const std::vector<T>& v, ByteWriter& out) {
        out.U32(static_cast<std::uint32_t>(v.size()));
        for (const T& e : v) Codec<T>::WriteBytes(e, out);
    }
    static void ReadBytes(std::vector<T>& v, ByteReader& in) {
        std::uint32_t n = in.U32();
        // Checked before reserve, so that a damaged count, say four billion with ten bytes left,
        // throws instead of asking for that much memory. The test counts on each entry taking at
        // least one byte.
        if (n > in.Remaining()) throw DataError("list longer than its data");
        std::vector<T> out;
        out.reserve(n);
        for (std::uint32_t i = 0; i < n; ++i) {
            out.emplace_back();
            Codec<T>::ReadBytes(out.back(), in);
        }
        v = std::move(out);
    }
};

// Maps with whole-number keys are objects with decimal keys; text keys are used as they are.
template <class K, class V>
struct Codec<std::map<K, V>> {
    static std::string KeyText(const K& k) {
        if constexpr (std::is_same_v<K, std::string>) return k;
        else return std::to_string(k);
    }
    static K ParseKey(const std::string& s, ReadContext& ctx) {
        if constexpr (std::is_same_v<K, std::string>) {
            return s;
        } else {
            K k{};
            auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), k);
            // The whole key must be consumed: "12" gives 12, while "12x", " 12" and an empty key
            // fail. A number too large for K fails through ec.
            if (ec != std::errc() || p != s.data() + s.size()) ctx.Fail("bad map key \"" + s + "\"");
            return k;
        }
    }
    static void Write(const std::map<K, V>& m, Json& out, WriteContext& ctx) {
        out = Json::object();
        // Entries go out in the order of the map, so whole-number keys appear by value, 2 before
        // 10, and equal maps give the same text.
        for (const auto& [k, v] : m) Codec<V>::Write(v, out[KeyText(k)], ctx);
    }
    static void Read(std::map<K, V>& m, const Json& in, ReadContext& ctx) {
        if (in.is_null()) {
            m.clear();
            return;
        }
        if (!in.is_object()) ctx.Fail(std::string("expected an object, found ") + JsonTypeName(in));
        std::map<K, V> out;
        for (auto it = in.begin(); it != in.end(); ++it) {
            ReadContext::Scope s(ctx, it.key());
            if (!ctx.memberErrors) {
                // A throw here may leave a half-read entry in out, which does no harm as out is
                // dropped with it.
                Codec<V>::Read(out[ParseKey(it.key(), ctx)], it.value(), ctx);
                continue;
            }
            try {
                // Key and value are both read before the map is touched, so a failed entry leaves
                // no default value behind under its key. A bad key is recorded like a bad value.
                const K key = ParseKey(it.key(), ctx);
                V value{};
                Codec<V>::Read(value, it.value(), ctx);
                out[key] = std::move(value);
            } catch (const DataError& e) {
                ctx.memberErrors->push_back(e.what());
            }
        }
        m = std::move(out);
    }
    static void Copy(const std::map<K, V>& s, std::map<K, V>& d, CloneContext& ctx) {
        // s and d must be different maps, since clearing d would otherwise empty the source.
        d.clear();
        for (const auto& [k, v] : s) Codec<V>::Copy(v, d[k], ctx);
    }
    static void WriteBytes(const std::map<K, V>& m, ByteWriter& out) {
        out.U32(static_cast<std::uint32_t>(m.size()));
        for (const auto& [k, v] : m) {
            // The key uses its own codec here, not its text form: a whole-number key takes eight
            // bytes and a text key its length and characters.
            Codec<K>::WriteBytes(k, out);
            Codec<V>::WriteBytes(v, out);
        }
    }
    static void ReadBytes(std::map<K, V>& m, ByteReader& in) {
        std::uint32_t n = in.U32();
        if (n > in.Remaining()) throw DataError("map longer than its data");
        std::map<K, V> out;
        for (std::uint32_t i = 0; i < n; ++i) {
            K k{};
            Codec<K>::ReadBytes(k, in);
            Codec<V>::ReadBytes(out[k], in);
        }
        m = std::move(out);
    }
};

template <class T>
struct Codec<std::optional<T>> {
    static void Write(const std::optional<T>& v, Json& out, WriteContext& ctx) {
        if (!v) out = nullptr;
        else Codec<T>::Write(*v, out, ctx);
    }
    static void Read(std::optional<T>& v, const Json& in, ReadContext& ctx) {
        // Null is taken here and never reaches the codec of T, so for an optional number it means
        // "no value" and not "leave as it was".
        if (in.is_null()) {
            v.reset();
            return;
        }
        // T starts from its defaults even when v already holds a value, so members absent from the
        // JSON do not carry over from the old one.
        T t{};
        Codec<T>::Read(t, in, ctx);
        v = std::move(t);
    }
    static void Copy(const std::optional<T>& s, std::optional<T>& d, CloneContext& ctx) {
        if (!s) {
            d.reset();
            return;
        }
        // An existing value is reused and copied over. An empty d first gets a default one,
        // because the codec of T needs an object to write into.
        if (!d) d.emplace();
        Codec<T>::Copy(*s, *d, ctx);
    }
    static void WriteBytes(const std::optional<T>& v, ByteWriter& out) {
        out.U8(v ? 1 : 0);
        if (v) Codec<T>::WriteBytes(*v, out);
    }
    static void ReadBytes(std::optional<T>& v, ByteReader& in) {
        std::uint8_t has = in.U8();
        // The presence byte is 0 or 1, and the value follows only after a 1.
        if (has > 1) throw DataError("bad presence byte");
        if (!has) {
            v.reset();
            return;
        }
        T t{};
        Codec<T>::ReadBytes(t, in);
        v = std::move(t);
    }
};

// Reflected records: JSON objects with their keyed members in declaration order; unknown keys
// are ignored and an absent key leaves the constructor value. In bytes every member is written,
// in-memory ones included, each with its name and length so that a reader can skip or refuse.
void WriteRecordJson(const TypeInfo& type, const void* obj, Json& out, WriteContext& ctx);
// obj must point to an object of exactly the type that the TypeInfo describes, as the fields reach
// into it through the untyped pointer.
void ReadRecordJson(const TypeInfo& type, void* obj, const Json& in, ReadContext& ctx);
// Copies every field, those without a JSON key included, into an object that already exists.
void CopyRecord(const TypeInfo& type, const void* src, void* dst, CloneContext& ctx);
// Layout: a 32-bit member count, then for each member its name, a 32-bit length and that many
// bytes of value.
void WriteRecordBytes(const TypeInfo& type, const void* obj, ByteWriter& out);
// Members are matched by name, so their order may differ from the declaration. One missing from
// the data keeps the value obj already has.
void ReadRecordBytes(const TypeInfo& type, void* obj, ByteReader& in);

// Bridges from the typed world to the untyped functions: StaticType and the address of v always
// come from the same T, which keeps the pointer and its description in step.
template <Reflected T>
struct Codec<T> {
    static void Write(const T& v, Json& out, WriteContext& ctx) { WriteRecordJson(T::StaticType(), &v, out, ctx); }
    static void Read(T& v, const Json& in, ReadContext& ctx) { ReadRecordJson(T::StaticType(), &v, in, ctx); }
    static void Copy(const T& s, T& d, CloneContext& ctx) { CopyRecord(T::StaticType(), &s, &d, ctx); }
    static void WriteBytes(const T& v, ByteWriter& out) { WriteRecordBytes(T::StaticType(), &v, out); }
    static void ReadBytes(T& v, ByteReader& in) { ReadRecordBytes(T::StaticType(), &v, in); }
};

// A sub-record that may be missing: written and read as null.
template <Reflected T>
struct Codec<std::shared_ptr<T>> {
    static void Write(const std::shared_ptr<T>& v, Json& out, WriteContext& ctx) {
        if (!v) out = nullptr;
        else Codec<T>::Write(*v, out, ctx);
    }
    static void Read(std::shared_ptr<T>& v, const Json& in, ReadContext& ctx) {
        if (in.is_null()) {
            v.reset();
            return;
        }
        // A new record is built and filled before v changes, so others that share the old record
        // do not see it change, and a throw leaves v alone.
        auto t = std::make_shared<T>();
        Codec<T>::Read(*t, in, ctx);
        v = std::move(t);
    }
    static void Copy(const std::shared_ptr<T>& s, std::shared_ptr<T>& d, CloneContext& ctx) {
        if (!s) {
            d.reset();
            return;
        }
        // The copy is deep: d gets a record of its own, so later edits to it do not reach s or
        // anyone who shared the old d.
        d = std::make_shared<T>();
        Codec<T>::Copy(*s, *d, ctx);
    }
    static void WriteBytes(const std::shared_ptr<T>& v, ByteWriter& out) {
        out.U8(v ? 1 : 0);
        if (v) Codec<T>::WriteBytes(*v, out);
    }
    static void ReadBytes(std::shared_ptr<T>& v, ByteReader& in) {
        std::uint8_t has = in.U8();
        if (has > 1) throw DataError("bad presence byte");
        if (!has) {
            v.reset();
            return;
        }
        auto t = std::make_shared<T>();
        Codec<T>::ReadBytes(*t, in);
        v = std::move(t);
    }
};

}  // namespace engine
