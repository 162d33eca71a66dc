#include "engine/render/WorldPlaces.h"

#include <cstdint>

#include "engine/core/Transform.h"

namespace engine {

WorldPlace WorldPlace::Then(const Transform& t) const {
    // the rotation as a matrix, columns scaled by the local scale (a unit quaternion assumed, as
    // its product with a vector does)
    const Quaternion& q = t.localRotation();
    const Vector3& s = t.localScale();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    const Vector3 cx{1.0f - 2.0f * (yy + zz), 2.0f * (xy + wz), 2.0f * (xz - wy)};
    const Vector3 cy{2.0f * (xy - wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + wx)};
    const Vector3 cz{2.0f * (xz + wy), 2.0f * (yz - wx), 1.0f - 2.0f * (xx + yy)};
    WorldPlace out;
    out.x = Direction(cx * s.x);
    out.y = Direction(cy * s.y);
    out.z = Direction(cz * s.z);
    out.origin = Point(t.localPosition());
    return out;
}

WorldPlace WorldPlaces::Walk(const Transform& t) {
    const Transform* parent = t.parent();
    return (parent ? Walk(*parent) : WorldPlace{}).Then(t);
}

WorldPlace WorldPlaces::Of(const Transform& t) {
    const Transform* parent = t.parent();
    return (parent ? Kept(*parent) : WorldPlace{}).Then(t);
}

WorldPlace WorldPlaces::Kept(const Transform& t) {
    if (slots_.empty()) slots_.resize(kSlots);
    const auto key = reinterpret_cast<std::uintptr_t>(&t);
    Slot& slot = slots_[static_cast<std::size_t>((key >> 4) * 0x9E3779B97F4A7C15ull >> 51) & (kSlots - 1)];
    if (slot.transform == &t && slot.pass == pass_) return slot.place;
    const WorldPlace place = Of(t);
    // the parent's lookup may have taken this slot meanwhile; the place is the same either way
    slot = {&t, pass_, place};
    return place;
}

}  // namespace engine
