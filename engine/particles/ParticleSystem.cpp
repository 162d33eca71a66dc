/*
 * Runs particle effects from spawning to drawing. Update feeds frame time to Step, which ages and
 * moves the live particles, then turns the emission rate into calls to Spawn; Emit calls Spawn
 * directly. Live particles fill the first count_ slots of particles_, and what lies beyond is
 * spare room that Reserve has grown. Play, Stop and Pause only set flags, clocks and the count,
 * which the next Step and Draw act on. Every random value comes from NextFloat, so the order of
 * draws in Spawn decides what a given seed produces.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

HELLAS_REGISTER_RECORD(ParticleMainModule)
HELLAS_REGISTER_RECORD(ParticleEmissionModule)
HELLAS_REGISTER_RECORD(ParticleShapeModule)
HELLAS_REGISTER_COMPONENT(ParticleSystem, engine::Renderer)

void Codec<MinMaxCurve>::Write(const MinMaxCurve& v, Json& out, WriteContext&) {
    // An exact comparison of the two ends picks the form: (1, 1) is written as 1 and (1, 3) as [1,
    // 3]. Read fills both ends from a single number, so the short form loses nothing.
    if (!v.isRange()) out = ShortestFloatAsDouble(v.constantMax);
    else out = Json::array({ShortestFloatAsDouble(v.constantMin), ShortestFloatAsDouble(v.constantMax)});
}

void Codec<MinMaxCurve>::Read(MinMaxCurve& v, const Json& in, ReadContext& ctx) {
    auto number = [&](const Json& j) {
        if (!j.is_number()) ctx.Fail(std::string("expected a number, found ") + JsonTypeName(j));
        double d = j.get<double>();
        // Checked as a double before narrowing, because a value such as 1e300 does not fit a
        // float. JSON integers pass through the same check.
        if (!std::isfinite(d) || std::fabs(d) > 1e30) ctx.Fail("number out of range");
        return static_cast<float>(d);
    };
    if (in.is_array()) {
        if (in.size() != 2) ctx.Fail("expected a number or [min, max]");
        // The order of the ends is not enforced: [3, 1] is kept as it stands, and Evaluate
        // interpolates from 3 to 1. Code that needs the larger end must compare both, as
        // SteadyCount does.
        v = MinMaxCurve(number(in[0]), number(in[1]));
        return;
    }
    v = MinMaxCurve(number(in));
}

// Two floats, minimum first, even for a fixed value. ReadBytes takes them in the same order, so
// the two must change together.
void Codec<MinMaxCurve>::WriteBytes(const MinMaxCurve& v, ByteWriter& out) {
    out.F32(v.constantMin);
    out.F32(v.constantMax);
}

void Codec<MinMaxCurve>::ReadBytes(MinMaxCurve& v, ByteReader& in) {
    v.constantMin = in.F32();
    v.constantMax = in.F32();
}

void ParticleMainModule::Reflect(TypeBuilder<ParticleMainModule>& t) {
    t.Field("duration", &ParticleMainModule::duration);
    t.Field("loop", &ParticleMainModule::loop);
    t.Field("playOnAwake", &ParticleMainModule::playOnAwake);
    t.Field("startLifetime", &ParticleMainModule::startLifetime);
    t.Field("startSpeed", &ParticleMainModule::startSpeed);
    t.Field("startSize", &ParticleMainModule::startSize);
    t.Field("startColor", &ParticleMainModule::startColor);
    t.Field("gravityModifier", &ParticleMainModule::gravityModifier);
    t.Field("simulationSpace", &ParticleMainModule::simulationSpace);
    t.Field("maxParticles", &ParticleMainModule::maxParticles);
    t.Field("useUnscaledTime", &ParticleMainModule::useUnscaledTime);
}

void ParticleEmissionModule::Reflect(TypeBuilder<ParticleEmissionModule>& t) {
    t.Field("enabled", &ParticleEmissionModule::enabled);
    t.Field("rateOverTime", &ParticleEmissionModule::rateOverTime);
}

void ParticleShapeModule::Reflect(TypeBuilder<ParticleShapeModule>& t) {
    t.Field("enabled", &ParticleShapeModule::enabled);
    t.Field("radius", &ParticleShapeModule::radius);
}

// Only settings are listed. Run state such as count_, time_ and playing_ stays out, and the three
// modules describe their own fields.
void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("main", &ParticleSystem::main);
    t.Field("emission", &ParticleSystem::emission);
    t.Field("shape", &ParticleSystem::shape);
    t.Field("randomSeed", &ParticleSystem::randomSeed);
}

namespace {

// A soft round dot, white so the particle colour tints it.
const std::shared_ptr<Texture>& Dot() {
    // Built on the first call and kept for the life of the program, so all systems without a
    // texture share it and the returned reference stays valid.
    static std::shared_ptr<Texture> dot = [] {
        constexpr int n = 32;
        auto t = Texture::Create(n, n, "particle");
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Pixel centres map to -1..1 on both axes, so the texture's middle is the origin
                // and its edges lie about 1 away.
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                // The factor 1.6 makes a solid core: alpha stays 1 out to a distance of 0.375,
                // since (1 - 0.375) * 1.6 = 1, then falls to 0 at distance 1. The corners lie
                // farther out and were clamped to 0.
                t->SetPixel(x, y, Color(1, 1, 1, std::min(1.0f, a * 1.6f)));
            }
        t->Apply();
        return t;
    }();
    return dot;
}

}  // namespace

// Worked out on each call, so a change to maxParticles counts from the next spawn. Lowering it
// removes no live particle; spawning just waits until enough have died.
int ParticleSystem::capacity() const { return std::clamp(main.maxParticles, 0, kMaxParticles); }

// Estimates how many particles the emission keeps alive: rate times the longest life, rounded up,
// plus one. A rate of 10 with a life of 5 gives 51.
int ParticleSystem::SteadyCount() const {
    if (!emission.enabled || emission.rateOverTime <= 0.0f) return 0;
    const float life = std::max(main.startLifetime.constantMin, main.startLifetime.constantMax);
    const float alive = std::ceil(emission.rateOverTime * std::max(life, 0.0f)) + 1.0f;
    // The limit is tested while the value is still a float, because casting one too large for an
    // int is undefined.
    return alive >= static_cast<float>(kMaxParticles) ? kMaxParticles : static_cast<int>(alive);
}

// Makes room for `needed` particles or for the capacity, whichever is less, and never shrinks.
// With default settings the first spawn asks for 1 and gets max(1, 51, 0, 16) = 51 slots. Resizing
// can move the storage, so take references to particles only afterwards.
void ParticleSystem::Reserve(int needed) {
    const int cap = capacity();
    const int have = reserved();
    if (have >= std::min(needed, cap)) return;
    particles_.resize(static_cast<std::size_t>(std::min(cap, std::max({needed, SteadyCount(), 2 * have, 16}))));
}

float ParticleSystem::NextFloat() {
    // Zero means not seeded yet. Xorshift never turns a nonzero state into zero, so a seeded
    // sequence runs on without being reseeded here.
    if (state_ == 0) state_ = randomSeed ? randomSeed : Random::EffectSeed();
    // xorshift32: a source of its own, so effects never shift the game's random draws
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

// Without a game object there is no hierarchy to search, so f runs on this system alone. Otherwise
// this system is reached only through the list, not by a separate call.
template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
    if (!withChildren || !gameObject()) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        if (p.playing_ && p.paused_) {
            p.paused_ = false;  // resume where it was
            return;
        }
        // Calling Play on a running system changes nothing. From stopped, the clock and debt
        // restart, but particles left over from StopEmitting stay and the random sequence carries
        // on.
        if (p.playing_) return;
        p.playing_ = true;
        p.paused_ = false;
        p.emitting_ = true;
        p.time_ = 0.0f;
        p.emitDebt_ = 0.0f;
    });
}

// Clearing paused_ matters with StopEmitting: Step skips paused systems, so leftover particles
// would otherwise hang in place instead of living out their time.
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& p) {
        p.playing_ = false;
        p.paused_ = false;
        p.emitting_ = false;
        p.time_ = 0.0f;
        p.emitDebt_ = 0.0f;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p.count_ = 0;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        if (p.playing_) p.paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.count_ = 0; });
}

// Stops early at the capacity, so a burst may yield fewer than `count`. A zero or negative count
// adds nothing.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && count_ < capacity(); ++i) Spawn(nullptr);
}

void ParticleSystem::Emit(const EmitParams& params, int count) {
    for (int i = 0; i < count && count_ < capacity(); ++i) Spawn(&params);
}

// Fills the next free slot. Speed is drawn even when params override the velocity, while lifetime
// and size are drawn only when not overridden, so overrides can shift later random values.
void ParticleSystem::Spawn(const EmitParams* params) {
    if (count_ >= capacity()) return;
    Reserve(count_ + 1);
    Particle& p = particles_[count_++];
    Vector3 dir = Vector3::forward;
    Vector3 pos = Vector3::zero;
    if (shape.enabled) {
        // a direction on the unit sphere, then a distance that fills the ball evenly
        float z = NextFloat() * 2.0f - 1.0f, a = NextFloat() * 2.0f * Mathf::PI;
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = {r * std::cos(a), r * std::sin(a), z};
        // Volume grows with the cube of the radius, so the cube root spreads particles evenly: a
        // draw of 0.125 lands at half the radius. Without it they would crowd the centre.
        pos = dir * (std::max(0.0f, shape.radius) * std::cbrt(NextFloat()));
    }
    Vector3 vel = dir * main.startSpeed.Evaluate(NextFloat());
    if (main.simulationSpace == ParticleSystemSimulationSpace::World && gameObject()) {
        pos = transform().TransformPoint(pos);
        vel = transform().TransformDirection(vel);
    }
    // Overrides are taken as already in simulation space, so they replace the values after the
    // world transform rather than passing through it.
    p.position = params && params->applyPosition ? params->position : pos;
    p.velocity = params && params->applyVelocity ? params->velocity : vel;
    p.startLifetime = params && params->applyStartLifetime ? params->startLifetime : main.startLifetime.Evaluate(NextFloat());
    // Keeps the lifetime above zero even when the settings or params give zero or less.
    p.startLifetime = std::max(p.startLifetime, 1e-4f);
    p.remainingLifetime = p.startLifetime;
    p.startSize = params && params->applyStartSize ? params->startSize : main.startSize.Evaluate(NextFloat());
    p.startColor = params && params->applyStartColor ? params->startColor : main.startColor;
}

int ParticleSystem::GetParticles(Particle* out, int size) const {
    if (!out || size <= 0) return 0;
    int n = std::min(size, count_);
    std::copy_n(particles_.begin(), n, out);
    return n;
}

// Null or an empty size clears the system. Room is reserved before the copy, which needs count_
// slots to exist.
void ParticleSystem::SetParticles(const Particle* in, int size) {
    if (!in || size <= 0) {
        count_ = 0;
        return;
    }
    Reserve(std::min(size, capacity()));
    count_ = std::min(size, capacity());
    std::copy_n(in, count_, particles_.begin());
}

// Short steps keep motion and emission close to normal play: 0.05 s runs as 1/30 and then about
// 1/60. While paused the steps do nothing and the time is simply used up.
void ParticleSystem::Simulate(float seconds) {
    while (seconds > 0.0f) {
        float dt = std::min(seconds, 1.0f / 30.0f);
        Step(dt);
        seconds -= dt;
    }
}

void ParticleSystem::Step(float dt) {
    if (dt <= 0.0f || paused_) return;
    const float gravity = main.gravityModifier * 9.81f;
    for (int i = 0; i < count_;) {
        Particle& p = particles_[i];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0.0f) {
            // i stays put, so the particle moved into this slot is aged in this same step. If the
            // dead one was last, the shrunken count ends the loop.
            p = particles_[--count_];  // order does not matter; keep the live ones packed
            continue;
        }
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    // Tested after the ageing loop, so particles from Emit or left by StopEmitting still move and
    // die on a stopped system.
    if (!playing_) return;
    if (emitting_) {
        // The floor keeps fmod below from getting a zero divisor.
        const float duration = std::max(main.duration, 1e-3f);
        float active = dt;
        // A one-shot emits only for what is left of its duration: at 4.75 of 5 s, a 0.5 s step
        // emits for 0.25 s.
        if (!main.loop && time_ + dt >= duration) active = std::max(0.0f, duration - time_);
        if (emission.enabled && emission.rateOverTime > 0.0f) {
            // The fraction of a particle is carried over. At rate 10 and steps of 0.25 s, the
            // first owes 2.5 and spawns 2, the next owes 3.0 and spawns 3.
            emitDebt_ += emission.rateOverTime * active;
            int n = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(n);
            for (int k = 0; k < n; ++k) Spawn(nullptr);
        }
        time_ += dt;
        if (time_ >= duration) {
            if (main.loop) {
                // Keeps the overshoot, so 5.25 s in a 5 s cycle continues at 0.25, even after a
                // step longer than a cycle.
                time_ = std::fmod(time_, duration);
            } else {
                time_ = duration;
                emitting_ = false;
            }
        }
    }
    if (!emitting_ && count_ == 0) playing_ = false;  // a finished one-shot
}

// A zero seed leaves the state unseeded, so NextFloat picks one at the first draw.
void ParticleSystem::Awake() { state_ = randomSeed ? randomSeed : 0; }

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (main.playOnAwake) Play(false);
}

// Clears as well as stops, so enabling the system again starts without old particles.
void ParticleSystem::OnDisable() {
    Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    Renderer::OnDisable();
}

void ParticleSystem::Update() {
    const TimeState& t = World::Current().time();
    Step(main.useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void ParticleSystem::Draw(const RenderContext& ctx) {
    if (count_ == 0) return;
    // The shared pointer is held through the loop because tex may refer to this material's
    // texture.
    std::shared_ptr<Material> m = sharedMaterial();
    const Texture& tex = m && m->mainTexture ? *m->mainTexture : *Dot();
    const Color tint = m ? m->color : Color::white;
    const Rect src(0, 0, static_cast<float>(tex.width()), static_cast<float>(tex.height()));
    const bool local = main.simulationSpace == ParticleSystemSimulationSpace::Local;
    const Transform& t = transform();
    const Vector3 up = ctx.camera.transform().up();
    for (int i = 0; i < count_; ++i) {
        const Particle& p = particles_[i];
        Vector3 w = local ? t.TransformPoint(p.position) : p.position;
        float depth, edgeDepth;
        Vector2 c = ctx.ToPixel(w, depth);
        // Points at or before the near plane are dropped before their size on screen is worked
        // out.
        if (depth <= ctx.camera.nearClipPlane) continue;
        // Projecting a second point, half the size away along the camera's up, gives the radius in
        // pixels. It is then kept to at least 0.5, so distant particles still cover a pixel's
        // width.
        Vector2 e = ctx.ToPixel(w + up * (p.startSize * 0.5f), edgeDepth);
        float r = (e - c).magnitude();
        if (r < 0.5f) r = 0.5f;
        ctx.device.DrawTexture(tex, src, Rect(c.x - r, c.y - r, 2 * r, 2 * r), p.startColor * tint, 0.0f, false, false);
    }
}

}  // namespace engine
