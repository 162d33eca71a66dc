#pragma once
// Troops with character controllers marching back and forth through a strip of low rocks
// between two walls: the scene of the controller benchmark and of the test that checks the
// controllers' moves to the bit. `mixed` turns and tilts the rocks and adds spheres and lying
// capsules, tall steppers, long strides and hops. Everything stands at `offset` from the origin.
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"

namespace hellas::test {

class ControllerCrowd {
public:
    struct Marcher {
        engine::CharacterController* cc;
        engine::Vector3 heading;
    };

    // Seeds the random source and builds the scene in the current world.
    ControllerCrowd(int count, bool mixed, const engine::Vector3& offset = {}) : mixed_(mixed), offset_(offset) {
        using namespace engine;
        Random::InitState(9);
        Solid({-22, 2, 0}, {1, 4, 12});
        Solid({22, 2, 0}, {1, 4, 12});
        for (int i = 0; i < 16; ++i) {
            const float x = Roll(-18.0f, 18.0f);
            const float z = Roll(-4.0f, 4.0f);
            Solid({x, 0.3f, z}, {1.2f, 0.6f, 1.2f});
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
            marchers_.push_back({cc, Vector3(std::cos(a), 0.0f, std::sin(a)) * 3.0f});
        }
        Physics::SyncTransforms();
    }

    // Frame `f`: each troop turns back into the zone at its edges and moves; `after` sees each
    // one once it has moved.
    template <class After>
    void Frame(int f, After&& after) {
        using engine::Vector3;
        for (std::size_t k = 0; k < marchers_.size(); ++k) {
            Marcher& t = marchers_[k];
            const Vector3 p = t.cc->transform().position() - offset_;
            if ((p.x > 19.0f && t.heading.x > 0.0f) || (p.x < -19.0f && t.heading.x < 0.0f)) t.heading.x = -t.heading.x;
            if ((p.z > 4.5f && t.heading.z > 0.0f) || (p.z < -4.5f && t.heading.z < 0.0f)) t.heading.z = -t.heading.z;
            Vector3 speed = t.heading;
            const int beat = f + static_cast<int>(k);
            if (mixed_ && beat % 97 == 0) speed = speed * 6.0f;
            if (mixed_ && beat % 131 == 0) t.cc->Move({0.0f, 0.6f, 0.0f});
            t.cc->SimpleMove(speed);
            after(t);
        }
    }
    void Frame(int f) {
        Frame(f, [](const Marcher&) {});
    }

private:
    static float Roll(float lo, float hi) { return engine::Random::Range(lo, hi); }
    void Solid(const engine::Vector3& at, const engine::Vector3& size) {
        using namespace engine;
        GameObject* g = GameObject::Create("rock");
        g->isStatic = true;
        g->transform().SetPosition(at + offset_);
        if (mixed_) {
            const float yaw = Roll(0.0f, 90.0f);
            const float tilt = Roll(0.0f, 30.0f);
            g->transform().SetEulerAngles({0.0f, yaw, tilt});
        }
        g->AddComponent<BoxCollider>()->size = size;
    }

    bool mixed_;
    engine::Vector3 offset_;
    std::vector<Marcher> marchers_;
};

}  // namespace hellas::test
