/*
 * Builds the tweens that callers ask for and controls them by target. Each maker creates a core in
 * the current world's runner, fills in its getter, setter, end and duration, and returns the
 * handle; nothing moves until the runner steps it. The start value is read by Capture when the
 * tween starts, not when it is made, so a delayed tween sets off from wherever the object is by
 * then. Plain values, rotations and offset paths each have their own core, and punches and shakes
 * are paths over points worked out in advance. Control by target gathers the matching tweens first
 * and then acts on them.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/tween/TweenRunner.h"

namespace engine {
namespace {

TweenRunner& Runner() { return World::Current().Module<TweenRunner>(); }

// At exactly 1 the end value itself, not a rounding of it.
template <class T>
T LerpValue(const T& a, const T& b, float t) {
    if (t == 1.0f) return b;
    // Nothing is clamped here: from 2 to 6 at t 1.5 gives 8. Eases that overshoot and incremental
    // loops need this.
    if constexpr (std::is_same_v<T, float>) return a + (b - a) * t;
    else if constexpr (std::is_same_v<T, Color>)
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    else return T::LerpUnclamped(a, b, t);
}

// The sum behind a relative end. For a Color alpha is added too, so alpha 1 with an offset of
// -0.25 ends at 0.75.
template <class T>
T AddValue(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, Color>) return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
    else return a + b;
}

template <class T>
struct ValueCore : TweenCore {
    std::function<T()> getter;
    std::function<void(T)> setter;
    T start{};
    T end{};
    void Capture() override {
        // Without a getter the tween starts from the type's default value.
        if (getter) start = getter();
    }
    // Needs `start`, so it may only run after Capture.
    void MakeRelative() override { end = AddValue(start, end); }
    bool Extrapolates() const override { return true; }
    void Apply(float e) override {
        if (setter) setter(LerpValue(start, end, e));
    }
};

// Turns from `start` either to `end` (Absolute) or by `delta` (the two Add modes). MakeRelative is
// not overridden, so the relative flag has no effect on rotations.
struct RotationCore : TweenCore {
    std::function<Quaternion()> getter;
    std::function<void(Quaternion)> setter;
    Quaternion start;
    Quaternion end;
    Vector3 delta;
    enum class Mode { Absolute, AddLocal, AddWorld } mode = Mode::Absolute;
    void Capture() override { start = getter(); }
    // An absolute turn cannot go on past its end, so its incremental loops repeat the same turn.
    bool Extrapolates() const override { return mode != Mode::Absolute; }
    void Apply(float e) override {
        switch (mode) {
            case Mode::Absolute: setter(e == 1.0f ? end : Quaternion::Slerp(start, end, e)); break;
            // The angles are scaled before they become a quaternion, so turns beyond 180 degrees
            // survive: a delta of 720 at 0.25 is half a turn. Multiplying on the right turns about
            // the object's own axes, on the left, as below, about the world's.
            case Mode::AddLocal: setter((start * Quaternion::Euler(delta * e)).normalized()); break;
            case Mode::AddWorld: setter((Quaternion::Euler(delta * e) * start).normalized()); break;
        }
    }
};

// An offset from the start value along points met at even intervals; the last point is no offset.
struct OffsetPathCore : TweenCore {
    std::function<Vector3()> getter;
    std::function<void(const Vector3& start, const Vector3& offset)> setter;
    std::vector<Vector3> points;
    Vector3 start;
    void Capture() override { start = getter(); }
    void Apply(float e) override {
        // Eases that overshoot are cut off here, as there are no points beyond the ends.
        e = Mathf::Clamp01(e);
        if (e >= 1.0f || points.size() < 2) {
            setter(start, Vector3::zero);
            return;
        }
        float f = e * static_cast<float>(points.size() - 1);
        // With 12 points and e 0.25, f is 2.75, which is three quarters of the way from point 2 to
        // point 3. As e is below 1, i + 1 stays within the list.
        std::size_t i = static_cast<std::size_t>(f);
        setter(start, Vector3::LerpUnclamped(points[i], points[i + 1], f - static_cast<float>(i)));
    }
};

template <class T>
Tween MakeValue(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration) {
    Tween h;
    auto& c = Runner().Create<ValueCore<T>>(h);
    c.getter = std::move(getter);
    c.setter = std::move(setter);
    c.end = endValue;
    // A negative duration becomes 0, which GoTo treats as an instant tween.
    c.duration = std::max(0.0f, duration);
    return h;
}

// The target is what ends the tween when its object goes: GoTo tests it before Capture and Apply,
// which use a raw Transform pointer.
void Bind(TweenCore& c, Transform& t, float duration) {
    c.duration = std::max(0.0f, duration);
    c.hasTarget = true;
    c.target.Reset(t.gameObject());
}

// Offsets that alternate in side and shrink evenly. With vibrato 4 and elasticity 0.5 the points
// are 0, 1, -0.375, 0.5, -0.125 and 0 times the punch. A vibrato below 1 still gives one swing.
std::vector<Vector3> PunchPoints(Vector3 punch, int vibrato, float elasticity) {
    const int swings = std::max(1, vibrato);
    elasticity = Mathf::Clamp01(elasticity);
    std::vector<Vector3> pts;
    pts.reserve(static_cast<std::size_t>(swings) + 2);
    pts.push_back(Vector3::zero);
    for (int k = 1; k <= swings; ++k) {
        float decay = static_cast<float>(swings - k + 1) / static_cast<float>(swings);
        float side = k % 2 == 1 ? 1.0f : -elasticity;
        pts.push_back(punch * (decay * side));
    }
    pts.push_back(Vector3::zero);
    return pts;
}

// The directions are drawn once, when the tween is made, so every loop or restart repeats the same
// jolts.
std::vector<Vector3> ShakePoints(float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    // Vibrato 10 over 0.5 seconds gives 5 intervals, so 4 offsets between the two zero points. The
    // minimum of 2 leaves at least one jolt in a very short shake.
    const int jolts = std::max(2, static_cast<int>(static_cast<float>(std::max(0, vibrato)) * duration));
    randomness = Mathf::Clamp(randomness, 0.0f, 180.0f);
    std::vector<Vector3> pts;
    pts.reserve(static_cast<std::size_t>(jolts) + 1);
    pts.push_back(Vector3::zero);
    Vector3 dir = Random::onUnitSphere();
    for (int i = 1; i < jolts; ++i) {
        // An axis square to `dir`, to turn about. If the random direction is parallel to `dir`
        // there is none, so up is tried, and right when `dir` lies along up as well.
        Vector3 axis = Vector3::Cross(dir, Random::onUnitSphere()).normalized();
        if (axis == Vector3::zero) axis = Vector3::Cross(dir, Vector3::up).normalized();
        if (axis == Vector3::zero) axis = Vector3::right;
        // Starts from the opposite direction, so randomness 0 shakes back and forth along one
        // line.
        dir = (Quaternion::AngleAxis(Random::Range(-randomness, randomness), axis) * -dir).normalized();
        // With 5 intervals the sizes are 0.8, 0.6, 0.4 and 0.2.
        float size = fadeOut ? static_cast<float>(jolts - i) / static_cast<float>(jolts) : 1.0f;
        pts.push_back(Vector3::Scale(dir, strength) * size);
    }
    pts.push_back(Vector3::zero);
    return pts;
}

Tween MakePath(Transform& t, float duration, std::vector<Vector3> points, std::function<Vector3()> getter,
               std::function<void(const Vector3&, const Vector3&)> setter) {
    Tween h;
    auto& c = Runner().Create<OffsetPathCore>(h);
    Bind(c, t, duration);
    c.points = std::move(points);
    c.getter = std::move(getter);
    c.setter = std::move(setter);
    return h;
}

std::function<Vector3()> LocalPositionOf(Transform& t) {
    return [p = &t] { return p->localPosition(); };
}
// Writes start plus offset each time, so other changes to the local position during the tween are
// overwritten.
std::function<void(const Vector3&, const Vector3&)> OffsetLocalPosition(Transform& t) {
    return [p = &t](const Vector3& s, const Vector3& o) { p->SetLocalPosition(o == Vector3::zero ? s : s + o); };
}
std::function<Vector3()> LocalScaleOf(Transform& t) {
    return [p = &t] { return p->localScale(); };
}
std::function<void(const Vector3&, const Vector3&)> OffsetLocalScale(Transform& t) {
    return [p = &t](const Vector3& s, const Vector3& o) { p->SetLocalScale(o == Vector3::zero ? s : s + o); };
}

// The offsets are Euler degrees on top of the start orientation, which is kept whole (not as
// angles) so the end lands on it exactly.
Tween MakeRotationPath(Transform& t, float duration, std::vector<Vector3> points) {
    // Shared because the getter stores the orientation and the setter reads it. The Vector3 start
    // of the path is left at zero and ignored.
    auto startRotation = std::make_shared<Quaternion>();
    return MakePath(
        t, duration, std::move(points),
        [p = &t, startRotation] {
            *startRotation = p->localRotation();
            return Vector3::zero;
        },
        [p = &t, startRotation](const Vector3&, const Vector3& o) {
            p->SetLocalRotation(o == Vector3::zero ? *startRotation : (*startRotation * Quaternion::Euler(o)).normalized());
        });
}

// Fills both `end` and `delta`; the mode decides which one is used. `local` picks the space that
// is read and written, and the callers below pair it with the matching mode.
Tween MakeRotation(Transform& t, float duration, RotationCore::Mode mode, Vector3 euler, bool local) {
    Tween h;
    auto& c = Runner().Create<RotationCore>(h);
    Bind(c, t, duration);
    c.mode = mode;
    c.delta = euler;
    c.end = Quaternion::Euler(euler);
    Transform* p = &t;
    if (local) {
        c.getter = [p] { return p->localRotation(); };
        c.setter = [p](Quaternion q) { p->SetLocalRotation(q); };
    } else {
        c.getter = [p] { return p->rotation(); };
        c.setter = [p](Quaternion q) { p->SetRotation(q); };
    }
    return h;
}

// Matches only top-level tweens, so a child is reached through its sequence's target. The list is
// complete before `f` runs, so tweens made by callbacks are neither touched nor counted. A null
// target matches nothing, not the tweens without a target.
template <class F>
std::size_t ForTarget(const Object* target, F&& f) {
    if (!target) return 0;
    std::vector<TweenCore*> hit;
    Runner().ForEachTopLevel([&](TweenCore& c) {
        if (c.hasTarget && c.target.Raw() == target) hit.push_back(&c);
    });
    for (TweenCore* c : hit) f(*c);
    return hit.size();
}

}  // namespace

// These have no target, so calls by target miss them until SetTarget gives them one.
Tween Tweens::To(std::function<float()> g, std::function<void(float)> s, float end, float d) {
    return MakeValue<float>(std::move(g), std::move(s), end, d);
}
Tween Tweens::To(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 end, float d) {
    return MakeValue<Vector2>(std::move(g), std::move(s), end, d);
}
Tween Tweens::To(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float d) {
    return MakeValue<Vector3>(std::move(g), std::move(s), end, d);
}
Tween Tweens::To(std::function<Color()> g, std::function<void(Color)> s, Color end, float d) {
    return MakeValue<Color>(std::move(g), std::move(s), end, d);
}

Sequence Tweens::NewSequence() {
    Sequence h;
    auto& c = Runner().Create<SequenceCore>(h);
    // The runner casts to SequenceCore on this flag alone.
    c.isSequence = true;
    // The default ease would warp the timeline and shift when children and callbacks are met. The
    // duration starts at 0 and grows as children are added.
    c.ease = Ease::Linear;
    return h;
}

Tween Tweens::Move(Transform& t, Vector3 end, float d) {
    Transform* p = &t;
    Tween h = To([p] { return p->position(); }, [p](Vector3 v) { p->SetPosition(v); }, end, d);
    return h.SetTarget(t.gameObject());
}

Tween Tweens::LocalMove(Transform& t, Vector3 end, float d) {
    Transform* p = &t;
    Tween h = To([p] { return p->localPosition(); }, [p](Vector3 v) { p->SetLocalPosition(v); }, end, d);
    return h.SetTarget(t.gameObject());
}

Tween Tweens::Scale(Transform& t, Vector3 end, float d) {
    Transform* p = &t;
    Tween h = To([p] { return p->localScale(); }, [p](Vector3 v) { p->SetLocalScale(v); }, end, d);
    return h.SetTarget(t.gameObject());
}

Tween Tweens::Scale(Transform& t, float end, float d) { return Scale(t, Vector3(end, end, end), d); }

Tween Tweens::Rotate(Transform& t, Vector3 end, float d) {
    return MakeRotation(t, d, RotationCore::Mode::Absolute, end, false);
}
Tween Tweens::LocalRotate(Transform& t, Vector3 end, float d) {
    return MakeRotation(t, d, RotationCore::Mode::Absolute, end, true);
}
Tween Tweens::LocalRotateBy(Transform& t, Vector3 delta, float d) {
    return MakeRotation(t, d, RotationCore::Mode::AddLocal, delta, true);
}
Tween Tweens::RotateBy(Transform& t, Vector3 delta, float d) {
    return MakeRotation(t, d, RotationCore::Mode::AddWorld, delta, false);
}

// The punch is added to the scale, not multiplied: scale 2 with punch 0.5 peaks at 2.5, and with
// the default settings then swings to 1.55.
Tween Tweens::PunchScale(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
    return MakePath(t, d, PunchPoints(punch, vibrato, elasticity), LocalScaleOf(t), OffsetLocalScale(t));
}
Tween Tweens::PunchPosition(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
    return MakePath(t, d, PunchPoints(punch, vibrato, elasticity), LocalPositionOf(t), OffsetLocalPosition(t));
}
Tween Tweens::PunchRotation(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
    return MakeRotationPath(t, d, PunchPoints(punch, vibrato, elasticity));
}

Tween Tweens::ShakePosition(Transform& t, float d, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    return MakePath(t, d, ShakePoints(d, strength, vibrato, randomness, fadeOut), LocalPositionOf(t),
                    OffsetLocalPosition(t));
}
Tween Tweens::ShakePosition(Transform& t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    return ShakePosition(t, d, Vector3(strength, strength, strength), vibrato, randomness, fadeOut);
}
// The strength is in degrees for each axis, and an axis with strength 0 gets no angle.
Tween Tweens::ShakeRotation(Transform& t, float d, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    return MakeRotationPath(t, d, ShakePoints(d, strength, vibrato, randomness, fadeOut));
}
Tween Tweens::ShakeScale(Transform& t, float d, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    return MakePath(t, d, ShakePoints(d, strength, vibrato, randomness, fadeOut), LocalScaleOf(t),
                    OffsetLocalScale(t));
}

std::size_t Tweens::Kill(const Object* target, bool complete) {
    return ForTarget(target, [complete](TweenCore& c) { Runner().Kill(c, complete); });
}

// Works from a copied list, so a tween started by an onKill or onComplete callback lives on.
std::size_t Tweens::KillAll(bool complete) {
    std::vector<TweenCore*> all;
    Runner().ForEachTopLevel([&](TweenCore& c) { all.push_back(&c); });
    for (TweenCore* c : all) Runner().Kill(*c, complete);
    return all.size();
}

std::size_t Tweens::Complete(const Object* target) {
    return ForTarget(target, [](TweenCore& c) { Runner().Complete(c); });
}

std::size_t Tweens::Pause(const Object* target) {
    return ForTarget(target, [](TweenCore& c) { c.paused = true; });
}

// Only lifts the pause. A tween that has already completed stays at its end.
std::size_t Tweens::Play(const Object* target) {
    return ForTarget(target, [](TweenCore& c) { c.paused = false; });
}

// Also true for a paused tween, and for a completed one that was not killed.
bool Tweens::IsTweening(const Object* target) { return ForTarget(target, [](TweenCore&) {}) > 0; }

std::size_t Tweens::ActiveCount() { return Runner().ActiveCount(); }
std::size_t Tweens::PlayingCount() { return Runner().PlayingCount(); }

}  // namespace engine
