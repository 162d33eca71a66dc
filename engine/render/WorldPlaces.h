#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class Transform;

// Where a transform's local space lies in the world, as a linear part (the images of the three
// local axes) and an offset: one matrix step a point instead of a turn and a scale per parent.
struct WorldPlace {
    Vector3 x = Vector3::right, y = Vector3::up, z = Vector3::forward, origin;
    Vector3 Point(const Vector3& local) const { return origin + x * local.x + y * local.y + z * local.z; }
    Vector3 Direction(const Vector3& local) const { return x * local.x + y * local.y + z * local.z; }
    // This place followed by `t`'s own position, rotation and scale under it.
    WorldPlace Then(const Transform& t) const;
};

// The world places of transforms during one drawing pass. The parts of a model share their joints
// (a head carries a face, a hat and its crest), so each joint's place is worked out once a pass
// rather than once a part up the whole chain. Places are kept in a fixed table by transform; a
// lookup that misses works the place out again, so what is found never depends on the table.
// Transforms must not move between NewPass calls.
class WorldPlaces {
public:
    // Forgets every place: the transforms may have moved since.
    void NewPass() { ++pass_; }
    // The place of `t`'s space, its parents' taken from the table (and kept there).
    WorldPlace Of(const Transform& t);
    // The same worked out up the chain without any table.
    static WorldPlace Walk(const Transform& t);

private:
    WorldPlace Kept(const Transform& t);
    struct Slot {
        const Transform* transform = nullptr;
        std::uint64_t pass = 0;
        WorldPlace place;
    };
    static constexpr std::size_t kSlots = 8192;  // joints of a few thousand models
    std::vector<Slot> slots_;                    // made on first use
    std::uint64_t pass_ = 1;
};

}  // namespace engine
