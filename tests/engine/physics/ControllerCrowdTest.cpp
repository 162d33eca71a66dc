#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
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

float Roll(float lo, float hi) { return engine::Random::Range(lo, hi); }

// Troops marching back and forth through a strip of low rocks between two walls; `mixed` turns
// and tilts the rocks, adds spheres and lying capsules, tall steppers, long strides and hops.
// Everything is placed at `offset` from the origin. The digest covers every move of every frame.
std::uint64_t CrowdDigest(engine::World& w, int count, int frames, bool mixed, const engine::Vector3& offset) {
    using namespace engine;
    Random::InitState(9);
    auto solid = [&](const Vector3& at, const Vector3& size) {
        GameObject* g = GameObject::Create("rock");
        g->isStatic = true;
        g->transform().SetPosition(at + offset);
        if (mixed) {
            const float yaw = Roll(0.0f, 90.0f);
            const float tilt = Roll(0.0f, 30.0f);
            g->transform().SetEulerAngles({0.0f, yaw, tilt});
        }
        g->AddComponent<BoxCollider>()->size = size;
    };
    solid({-22, 2, 0}, {1, 4, 12});
    solid({22, 2, 0}, {1, 4, 12});
    for (int i = 0; i < 16; ++i) {
        const float x = Roll(-18.0f, 18.0f);
        const float z = Roll(-4.0f, 4.0f);
        solid({x, 0.3f, z}, {1.2f, 0.6f, 1.2f});
    }
    for (int i = 0; mixed && i < 6; ++i) {
        GameObject* s = GameObject::Create("boulder");
        s->isStatic = true;
        const float sx = Roll(-18.0f, 18.0f);
        const float sz = Roll(-4.0f, 4.0f);
        s->transform().SetPosition(Vector3(sx, 0.2f, sz) + offset);
        s->AddComponent<SphereCollider>()->radius = 0.5f;
        GameObject* c = GameObject::Create("log");
        c->isStatic = true;
        const float cx = Roll(-18.0f, 18.0f);
        const float cz = Roll(-4.0f, 4.0f);
        c->transform().SetPosition(Vector3(cx, 0.5f, cz) + offset);
        c->transform().SetEulerAngles({0.0f, 0.0f, Roll(0.0f, 90.0f)});
        c->AddComponent<CapsuleCollider>()->radius = 0.3f;
    }
    struct Troop {
        CharacterController* cc;
        Vector3 heading;
    };
    std::vector<Troop> troops;
    for (int i = 0; i < count; ++i) {
        GameObject* g = GameObject::Create("troop");
        g->layer = 15;
        const float x = Roll(-20.0f, 20.0f);
        const float z = Roll(-5.0f, 5.0f);
        g->transform().SetPosition(Vector3(x, 0.0f, z) + offset);
        auto* cc = g->AddComponent<CharacterController>();
        cc->radius = 0.4f;
        cc->height = 1.8f;
        cc->center = {0, 0.9f, 0};
        if (mixed && i % 7 == 0) cc->stepOffset = 0.7f;
        const float a = Roll(0.0f, 6.2831f);
        troops.push_back({cc, Vector3(std::cos(a), 0.0f, std::sin(a)) * 3.0f});
    }
    Physics::SyncTransforms();
    w.time().deltaTime = 1.0f / 60.0f;
    Digest d;
    for (int f = 0; f < frames; ++f) {
        for (int k = 0; k < count; ++k) {
            Troop& t = troops[static_cast<std::size_t>(k)];
            const Vector3 p = t.cc->transform().position() - offset;
            if ((p.x > 19.0f && t.heading.x > 0.0f) || (p.x < -19.0f && t.heading.x < 0.0f)) t.heading.x = -t.heading.x;
            if ((p.z > 4.5f && t.heading.z > 0.0f) || (p.z < -4.5f && t.heading.z < 0.0f)) t.heading.z = -t.heading.z;
            Vector3 speed = t.heading;
            if (mixed && (f + k) % 97 == 0) speed = speed * 6.0f;
            if (mixed && (f + k) % 131 == 0) t.cc->Move({0.0f, 0.6f, 0.0f});
            t.cc->SimpleMove(speed);
            d.Mix(t.cc->transform().position());
            d.Mix(t.cc->velocity());
            d.Mix(static_cast<int>(t.cc->collisionFlags()));
            d.Mix(t.cc->isGrounded());
        }
    }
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
