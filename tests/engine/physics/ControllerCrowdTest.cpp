#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "harness/ControllerCrowd.h"
#include "harness/EngineFixture.h"

namespace {

// FNV-1a over the bytes of what a move leaves behind.
struct Digest {
    std::uint64_t h = 1469598103934665603ull;
    template <class T>
    void Mix(const T& v) {
        unsigned char bytes[sizeof v];
        std::memcpy(bytes, &v, sizeof v);
        for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    }
};

// The digest covers every move of every frame.
std::uint64_t CrowdDigest(engine::World& w, int count, int frames, bool mixed, const engine::Vector3& offset) {
    hellas::test::ControllerCrowd crowd(count, mixed, offset);
    w.time().deltaTime = 1.0f / 60.0f;
    Digest d;
    for (int f = 0; f < frames; ++f)
        crowd.Frame(f, [&](const hellas::test::ControllerCrowd::Marcher& t) {
            d.Mix(t.cc->transform().position());
            d.Mix(t.cc->velocity());
            d.Mix(static_cast<int>(t.cc->collisionFlags()));
            d.Mix(t.cc->isGrounded());
        });
    return d.h;
}

struct CrowdCase {
    const char* name;
    int count;
    int frames;
    bool mixed;
    engine::Vector3 offset;
    std::uint64_t digest;  // as recorded from the plain contact tests, before any shortcut
};

class ControllerCrowdTest : public hellas::test::EngineFixture, public ::testing::WithParamInterface<CrowdCase> {};

// The controllers' shortcuts may only save work: every move of a crowd pressing against rocks
// of each kind must come out the same to the bit, near the origin and far from it, where the
// rounding that the shortcuts allow for is coarser.
TEST_P(ControllerCrowdTest, MovesComeOutAsRecordedToTheBit) {
    const CrowdCase& c = GetParam();
    EXPECT_EQ(CrowdDigest(world(), c.count, c.frames, c.mixed, c.offset), c.digest);
    std::string error;
    EXPECT_TRUE(world().Module<engine::PhysicsWorld>().Verify(&error)) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Crowds, ControllerCrowdTest,
    ::testing::Values(CrowdCase{"Rocks", 200, 150, false, {}, 0xbb91d21766d0f4edull},
                      CrowdCase{"AllShapes", 200, 150, true, {}, 0x49c963b6662056b0ull},
                      CrowdCase{"AllShapesFarOut", 200, 150, true, {3000.0f, 0.0f, -1500.0f}, 0x2c5b4bcaaaad9d9dull}),
    [](const ::testing::TestParamInfo<CrowdCase>& info) { return std::string(info.param.name); });

}  // namespace
