/*
 * Routes a component's enabled flag, coroutines and timed calls to the current World, which runs
 * them. Timed calls of different components share one World list, so cancelling and querying walk
 * it and pick entries by owner. SetEnabled compares the wanted state with enableDelivered_, so
 * that each OnEnable is paired with one OnDisable.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const {
    static const std::string none;
    return gameObject_ ? gameObject_->name() : none;
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (!gameObject_ || !gameObject_->activeInHierarchy() || IsDestroyed()) return;
    World& w = World::Current();
    if (value) {
        if (!awoken_) w.WakeComponent(this);
        // Waking can run Awake, which may switch the component off again or already get it
        // enabled, so both flags are read afresh.
        if (enabled_ && !enableDelivered_) w.EnableComponent(this);
    } else if (enableDelivered_) {
        w.DisableComponent(this);
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !IsDestroyed();
}

RoutineHandle Component::StartCoroutine(Routine routine) { return World::Current().StartRoutine(this, std::move(routine)); }

void Component::StopCoroutine(const RoutineHandle& handle) {
    if (auto s = handle.State(); s && s->owner == this) World::Current().StopRoutine(s);
}

void Component::StopAllCoroutines() { World::Current().StopRoutinesOf(this); }

void Component::ScheduleInvoke(const Delegate<void()>& call, float delay, float rate) {
    World& w = World::Current();
    World::TimedCall t;
    t.call = call;
    t.owner = this;
    t.ownerHandle = Handle<Component>(this);
    // Fixed at call time: at time 10 a delay of 2.5 is due at 12.5, and a negative delay at 10.
    t.due = w.time_.time + (delay > 0.0f ? delay : 0.0f);
    t.rate = rate;
    w.timed_.push_back(std::move(t));
}

void Component::CancelInvoke() {
    // Entries are marked, not erased, so the list keeps its size and order during the walk.
    for (auto& t : World::Current().timed_)
        if (t.owner == this) t.cancelled = true;
}

void Component::CancelInvokeDelegate(const Delegate<void()>& call) {
    for (auto& t : World::Current().timed_)
        if (t.owner == this && t.call == call) t.cancelled = true;
}

bool Component::IsInvokingDelegate(const Delegate<void()>& call) const {
    for (auto& t : World::Current().timed_)
        if (t.owner == this && !t.cancelled && t.call == call) return true;
    return false;
}

bool Component::IsInvoking() const {
    for (auto& t : World::Current().timed_)
        if (t.owner == this && !t.cancelled) return true;
    return false;
}

const TypeInfo& Component::StaticType() {
    // Built on first use and never freed, so references to it hold until the program exits.
    static TypeInfo* info = [] {
        auto* i = new TypeInfo();
        i->name = "Component";
        i->isComponent = true;
        return i;
    }();
    return *info;
}

const TypeInfo* Component::GetTypeInfo() const { return &StaticType(); }

}  // namespace engine
