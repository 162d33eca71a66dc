#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

// A number that is either fixed or drawn from [constantMin, constantMax] per particle. Scene
// files write it as a number or as [min, max].
struct MinMaxCurve {
    float constantMin = 0.0f;
    float constantMax = 0.0f;
    MinMaxCurve() = default;
    MinMaxCurve(float constant) : constantMin(constant), constantMax(constant) {}  // NOLINT: reads like a number
    MinMaxCurve(float min, float max) : constantMin(min), constantMax(max) {}
    float constant() const { return constantMax; }
    bool isRange() const { return constantMin != constantMax; }
    float Evaluate(float t01) const { return constantMin + (constantMax - constantMin) * t01; }
    bool operator==(const MinMaxCurve&) const = default;
};

template <>
struct Codec<MinMaxCurve> {
    static void Write(const MinMaxCurve& v, Json& out, WriteContext&);
    static void Read(MinMaxCurve& v, const Json& in, ReadContext& ctx);
    static void Copy(const MinMaxCurve& s, MinMaxCurve& d, CloneContext&) { d = s; }
    static void WriteBytes(const MinMaxCurve& v, ByteWriter& out);
    static void ReadBytes(MinMaxCurve& v, ByteReader& in);
};

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

struct ParticleMainModule {
    HELLAS_RECORD(ParticleMainModule)
    static void Reflect(TypeBuilder<ParticleMainModule>& t);
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    MinMaxCurve startLifetime{5.0f};
    MinMaxCurve startSpeed{5.0f};
    MinMaxCurve startSize{1.0f};
    Color startColor = Color::white;
    float gravityModifier = 0.0f;  // times 9.81 units/s² downwards
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    int maxParticles = 1000;  // clamped to 0..1,000
    bool useUnscaledTime = false;
};

struct ParticleEmissionModule {
    HELLAS_RECORD(ParticleEmissionModule)
    static void Reflect(TypeBuilder<ParticleEmissionModule>& t);
    bool enabled = true;
    float rateOverTime = 10.0f;  // particles per second while emitting
};

struct ParticleShapeModule {
    HELLAS_RECORD(ParticleShapeModule)
    static void Reflect(TypeBuilder<ParticleShapeModule>& t);
    bool enabled = true;
    float radius = 1.0f;  // particles start in a sphere of this radius, moving outwards
};

struct Particle {
    Vector3 position;  // in the system's simulation space
    Vector3 velocity;
    float remainingLifetime = 0.0f;
    float startLifetime = 1.0f;
    float startSize = 1.0f;
    Color startColor = Color::white;
};

// Effects made of many small sprites. The simulation is logical and runs every frame on game
// time, headless too, so gameplay can rely on `isPlaying`:
//   Play starts (or resumes after Pause) and counts as playing until Stop, or for a system that
//   does not loop, until its duration is over and its last particle has died;
//   Pause keeps every particle where it is and still counts as playing;
//   Stop makes isPlaying false at once and stops emitting; with StopEmittingAndClear (the
//   default) its particles go too, with StopEmitting they live out their lifetimes.
// At most 1,000 particles live at once. Their storage holds what the emission keeps alive (its
// rate over the longest life) and grows by doubling when bursts ask for more, so a warm system
// allocates nothing and a dust puff keeps room for a handful, not a thousand.
// Emit(n) adds particles at once whether or not the system plays. With a window each particle
// is drawn as a soft dot (or the first material's main texture), `startSize` world units wide.
class ParticleSystem : public Renderer {
    HELLAS_COMPONENT(ParticleSystem)
public:
    static constexpr int kMaxParticles = 1000;
    static void Reflect(TypeBuilder<ParticleSystem>& t);

    using MainModule = ParticleMainModule;
    using EmissionModule = ParticleEmissionModule;
    using ShapeModule = ParticleShapeModule;
    struct EmitParams {
        bool applyPosition = false;
        Vector3 position;  // in the simulation space
        bool applyVelocity = false;
        Vector3 velocity;
        bool applyStartLifetime = false;
        float startLifetime = 1.0f;
        bool applyStartSize = false;
        float startSize = 1.0f;
        bool applyStartColor = false;
        Color startColor = Color::white;
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    std::uint32_t randomSeed = 0;  // 0: a seed of its own per system

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmittingAndClear);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);
    void Emit(const EmitParams& params, int count);
    // Moves the system `seconds` forward at once (as frames of at most 1/30 s).
    void Simulate(float seconds);

    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && particleCount() == 0; }
    bool isEmitting() const { return playing_ && !paused_ && emitting_; }
    int particleCount() const { return count_; }
    // Seconds into the current cycle.
    float time() const { return time_; }
    // The most particles that can live at once (the main module's, within 0..1,000).
    int capacity() const;
    // Particles there is room for now, without allocating.
    int reserved() const { return static_cast<int>(particles_.size()); }

    // Copies up to `size` live particles into `out`; returns how many.
    int GetParticles(Particle* out, int size) const;
    // Replaces the live particles with the first `size` of `in` (up to the capacity); a
    // particle with no remaining lifetime is dropped at the next step.
    void SetParticles(const Particle* in, int size);

    void Draw(const RenderContext& context) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Step(float dt);
    void Spawn(const EmitParams* params);
    float NextFloat();
    void Reserve(int needed);
    int SteadyCount() const;
    template <class F>
    void ForSelfAndChildren(bool withChildren, F&& f);

    std::vector<Particle> particles_;  // grown by Reserve, never past capacity()
    int count_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    float time_ = 0.0f;
    float emitDebt_ = 0.0f;
    std::uint32_t state_ = 0;
};

}  // namespace engine
