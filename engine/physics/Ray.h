#pragma once
#include "engine/math/Vector3.h"

namespace engine {

// A half-line for physics ray casts; cameras make them through viewport points.
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward;  // unit length, or zero for a degenerate ray

    Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.normalized()) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
