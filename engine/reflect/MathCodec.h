/*
 * Gives the vector, quaternion and colour types their codecs by turning each into a plain float
 * array and handing it to one shared helper. The helper does the checking and the layout, while
 * the codecs fix the component order and add what is special to the type, such as normalising or a
 * default alpha. JSON reads work on a local array and assign the result at the end, so a failed
 * read leaves the value untouched.
 */
#pragma once
#include <array>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Codec.h"

namespace engine {

namespace detail {
// Fixed-size number arrays: [x, y], [x, y, z], [x, y, z, w], [r, g, b, a]. `optionalLast` lets
// the last element be left out (a colour's alpha), keeping the value already there.
template <std::size_t N>
struct FloatArrayCodec {
    static void Write(const std::array<float, N>& v, Json& out) {
        out = Json::array();
        // There is no context to report to here, so a component that is not finite goes out as 0
        // without a message.
        for (float f : v) out.push_back(std::isfinite(f) ? ShortestFloatAsDouble(f) : 0.0);
    }
    // Fills v element by element, so a failure at [2] leaves [0] and [1] already changed. Callers
    // therefore pass a local array. Null is refused like any other value that is not a list.
    static void Read(std::array<float, N>& v, const Json& in, ReadContext& ctx, bool optionalLast = false) {
        const std::size_t minimum = optionalLast ? N - 1 : N;
        // With N = 4, optionalLast accepts 3 or 4 numbers; without it only 4 will do.
        if (!in.is_array() || in.size() < minimum || in.size() > N)
            ctx.Fail("expected a list of " + std::to_string(N) + " numbers, found " + in.dump());
        for (std::size_t i = 0; i < in.size(); ++i) {
            if (!in[i].is_number()) ctx.Fail("expected a number at [" + std::to_string(i) + "], found " + in[i].dump());
            double d = in[i].get<double>();
            // The size is tested as a double, before the cast, so the cast below always gets a
            // value within float range.
            if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) ctx.Fail("number out of range");
            v[i] = static_cast<float>(d);
        }
    }
    // No count is stored because N is fixed by the type: a Vector3 takes 3 × 8 = 24 bytes.
    static void WriteBytes(const std::array<float, N>& v, ByteWriter& out) {
        for (float f : v) out.F64(static_cast<double>(f));
    }
    static void ReadBytes(std::array<float, N>& v, ByteReader& in) {
        for (float& f : v) f = static_cast<float>(in.F64());
    }
};
}  // namespace detail

template <>
struct Codec<Vector2> {
    using A = detail::FloatArrayCodec<2>;
    static void Write(const Vector2& v, Json& out, WriteContext&) { A::Write({v.x, v.y}, out); }
    static void Read(Vector2& v, const Json& in, ReadContext& ctx) {
        // The array starts from the current components, though a list that passes the size check
        // replaces both.
        std::array<float, 2> a{v.x, v.y};
        A::Read(a, in, ctx);
        v = {a[0], a[1]};
    }
    static void Copy(const Vector2& s, Vector2& d, CloneContext&) { d = s; }
    static void WriteBytes(const Vector2& v, ByteWriter& out) { A::WriteBytes({v.x, v.y}, out); }
    static void ReadBytes(Vector2& v, ByteReader& in) {
        std::array<float, 2> a{};
        A::ReadBytes(a, in);
        v = {a[0], a[1]};
    }
};

template <>
struct Codec<Vector3> {
    using A = detail::FloatArrayCodec<3>;
    static void Write(const Vector3& v, Json& out, WriteContext&) { A::Write({v.x, v.y, v.z}, out); }
    static void Read(Vector3& v, const Json& in, ReadContext& ctx) {
        std::array<float, 3> a{v.x, v.y, v.z};
        A::Read(a, in, ctx);
        v = {a[0], a[1], a[2]};
    }
    static void Copy(const Vector3& s, Vector3& d, CloneContext&) { d = s; }
    static void WriteBytes(const Vector3& v, ByteWriter& out) { A::WriteBytes({v.x, v.y, v.z}, out); }
    static void ReadBytes(Vector3& v, ByteReader& in) {
        std::array<float, 3> a{};
        A::ReadBytes(a, in);
        v = {a[0], a[1], a[2]};
    }
};

// Written as [x, y, z, w]; read back normalised so hand-written files cannot skew a rotation.
template <>
struct Codec<Quaternion> {
    using A = detail::FloatArrayCodec<4>;
    static void Write(const Quaternion& q, Json& out, WriteContext&) { A::Write({q.x, q.y, q.z, q.w}, out); }
    static void Read(Quaternion& q, const Json& in, ReadContext& ctx) {
        std::array<float, 4> a{q.x, q.y, q.z, q.w};
        A::Read(a, in, ctx);
        Quaternion r{a[0], a[1], a[2], a[3]};
        // Normalising divides by the length, so a length near zero has to be refused first. Dot(r,
        // r) is the squared length, so the limit corresponds to a length of 1e-6. [0, 0, 0, 2] has
        // a squared length of 4 and reads back as [0, 0, 0, 1].
        if (Quaternion::Dot(r, r) < 1e-12f) ctx.Fail("a rotation of zero length");
        q = r.normalized();
    }
    static void Copy(const Quaternion& s, Quaternion& d, CloneContext&) { d = s; }
    static void WriteBytes(const Quaternion& q, ByteWriter& out) { A::WriteBytes({q.x, q.y, q.z, q.w}, out); }
    // Bytes are taken as stored, without the normalising of the JSON read, so the components come
    // back just as they were written.
    static void ReadBytes(Quaternion& q, ByteReader& in) {
        std::array<float, 4> a{};
        A::ReadBytes(a, in);
        q = {a[0], a[1], a[2], a[3]};
    }
};

// [r, g, b] or [r, g, b, a]; a missing alpha is 1.
template <>
struct Codec<Color> {
    using A = detail::FloatArrayCodec<4>;
    static void Write(const Color& c, Json& out, WriteContext&) { A::Write({c.r, c.g, c.b, c.a}, out); }
    static void Read(Color& c, const Json& in, ReadContext& ctx) {
        // Alpha starts at 1 and not at c.a, so [0.2, 0.4, 0.6] gives an opaque colour even if c
        // was half transparent before.
        std::array<float, 4> a{c.r, c.g, c.b, 1.0f};
        A::Read(a, in, ctx, true);
        c = {a[0], a[1], a[2], a[3]};
    }
    static void Copy(const Color& s, Color& d, CloneContext&) { d = s; }
    // Alpha is always written in bytes, so the reader needs no optional case and takes four
    // components.
    static void WriteBytes(const Color& c, ByteWriter& out) { A::WriteBytes({c.r, c.g, c.b, c.a}, out); }
    static void ReadBytes(Color& c, ByteReader& in) {
        std::array<float, 4> a{};
        A::ReadBytes(a, in);
        c = {a[0], a[1], a[2], a[3]};
    }
};

}  // namespace engine
