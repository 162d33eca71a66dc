/*
 * Implements the handles through which callers configure and control tweens. A handle holds no
 * tween state: each call resolves it through the current world's TweenRunner to a TweenCore, and
 * does nothing or returns a neutral value when that fails. Setters write straight into the core,
 * while killing, completing, restarting and adding to a sequence are passed to the runner.
 * Sequence methods edit a timeline of children and callbacks, and must do so before it starts.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/TweenRunner.h"

namespace engine {
namespace {
// Looked up on each call and not cached, so without a current world, or without the module in it,
// handles simply read inactive.
TweenRunner* Runner() {
    World* w = World::CurrentOrNull();
    return w ? w->FindModule<TweenRunner>() : nullptr;
}
}  // namespace

TweenCore* Tween::Core() const {
    // A default-constructed handle has runner_ 0 and needs no lookup.
    if (runner_ == 0) return nullptr;
    TweenRunner* r = Runner();
    return r ? r->Resolve(*this) : nullptr;
}

bool Tween::IsActive() const { return Core() != nullptr; }

bool Tween::IsPlaying() const {
    TweenCore* c = Core();
    if (!c) return false;
    // A child inside a sequence also counts as stopped when a sequence above it is paused or
    // complete, so the whole parent chain is checked.
    for (TweenCore* p = c; p; p = p->parent)
        if (p->paused || p->complete) return false;
    return true;
}

bool Tween::IsComplete() const {
    TweenCore* c = Core();
    return c && c->complete;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenCore* c = Core()) c->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenCore* c = Core()) c->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenCore* c = Core()) {
        // Any negative count becomes -1 for endless, and 0 becomes 1, so a tween runs at least
        // once.
        c->loops = loops < 0 ? -1 : std::max(1, loops);
        c->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool independentOfTimeScale) {
    if (TweenCore* c = Core()) c->realTime = independentOfTimeScale;
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    if (TweenCore* c = Core()) {
        // hasTarget records whether a target was given, apart from the reference itself; passing
        // null clears both.
        c->hasTarget = target != nullptr;
        c->target.Reset(target);
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenCore* c = Core()) {
        if (c->started) Debug::LogWarning("[Tween] SetRelative after the start changes nothing");
        else c->relative = relative;
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenCore* c = Core()) c->autoKill = autoKill;
    return *this;
}

// Each kind of callback has one slot, so setting it again replaces the earlier function.
Tween& Tween::OnStart(std::function<void()> callback) {
    if (TweenCore* c = Core()) c->onStart = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenCore* c = Core()) c->onUpdate = std::move(callback);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> callback) {
    if (TweenCore* c = Core()) c->onStepComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenCore* c = Core()) c->onComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
    if (TweenCore* c = Core()) c->onKill = std::move(callback);
    return *this;
}

Tween& Tween::Pause() {
    if (TweenCore* c = Core()) c->paused = true;
    return *this;
}

// Clears only the pause flag; a completed tween that was kept alive needs Restart.
Tween& Tween::Play() {
    if (TweenCore* c = Core()) c->paused = false;
    return *this;
}

void Tween::Kill(bool complete) {
    // Runner() needs no null check here, since Core() returns a tween only when a runner was
    // found.
    if (TweenCore* c = Core()) Runner()->Kill(*c, complete);
}

void Tween::Complete() {
    if (TweenCore* c = Core()) Runner()->Complete(*c);
}

void Tween::Restart() {
    if (TweenCore* c = Core()) Runner()->Restart(*c);
}

// The delay is not included. A 0.5 second tween with three loops gives 1.5, an endless one
// infinity, and an inactive handle 0.
float Tween::Duration(bool includeLoops) const {
    TweenCore* c = Core();
    if (!c) return 0.0f;
    if (!includeLoops) return c->duration;
    return c->loops < 0 ? Mathf::Infinity : c->duration * static_cast<float>(c->loops);
}

float Tween::Elapsed() const {
    TweenCore* c = Core();
    // elapsed also counts the delay, so this reads 0 until the delay has passed.
    return c ? static_cast<float>(std::max(0.0, c->elapsed - c->delay)) : 0.0f;
}

int Tween::CompletedLoops() const {
    TweenCore* c = Core();
    return c ? c->completedLoops : 0;
}

Object* Tween::target() const {
    TweenCore* c = Core();
    return c ? c->target.Get() : nullptr;
}

// ---------------------------------------------------------------- sequences

namespace {
// Null passes through without a message, so an inactive handle stays silent; only a live tween of
// another kind is logged.
SequenceCore* AsSequence(TweenCore* c) {
    if (c && !c->isSequence) {
        Debug::LogError("[Tween] not a sequence");
        return nullptr;
    }
    return static_cast<SequenceCore*>(c);
}
}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    SequenceCore* s = AsSequence(Core());
    TweenCore* t = tween.Core();
    if (!s || !t) return *this;
    // The end is read before the tween is added and becomes the Join position only if the runner
    // accepts it. Appending at 1.0 makes a following Join start at 1.0 too.
    double at = s->duration;
    if (Runner()->AddToSequence(*s, *t, at)) s->lastAppendStart = at;
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    SequenceCore* s = AsSequence(Core());
    TweenCore* t = tween.Core();
    if (s && t) Runner()->AddToSequence(*s, *t, s->lastAppendStart);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    SequenceCore* s = AsSequence(Core());
    TweenCore* t = tween.Core();
    if (s && t) Runner()->AddToSequence(*s, *t, atSeconds);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    SequenceCore* s = AsSequence(Core());
    // lastAppendStart is left alone, so a Join after the interval still lines up with the last
    // appended tween, not with the gap.
    if (s && !s->started) s->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    SequenceCore* s = AsSequence(Core());
    if (!s || s->started || seconds <= 0.0f) return *this;
    // Children, callbacks, Join position and length all move by the same amount, which keeps their
    // spacing and the sorted order of the callbacks.
    for (auto& ch : s->children) ch.start += seconds;
    for (auto& cb : s->callbacks) cb.at += seconds;
    s->lastAppendStart += seconds;
    s->duration += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    SequenceCore* s = AsSequence(Core());
    if (s) InsertCallback(s->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    SequenceCore* s = AsSequence(Core());
    if (!s) return *this;
    if (s->started) {
        Debug::LogError("[Tween] a sequence can only be filled before it starts");
        return *this;
    }
    double at = std::max(0.0f, atSeconds);
    // Callbacks stay sorted by time, and upper_bound puts a new one after those with an equal
    // time, so they keep the order in which they were added.
    auto pos = std::upper_bound(s->callbacks.begin(), s->callbacks.end(), at,
                                [](double v, const SequenceCore::Callback& cb) { return v < cb.at; });
    s->callbacks.insert(pos, SequenceCore::Callback{at, std::move(callback)});
    // A callback past the end lengthens the timeline so that it can be reached.
    s->duration = std::max(s->duration, static_cast<float>(at));
    return *this;
}

}  // namespace engine
