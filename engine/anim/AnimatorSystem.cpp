/*
 * Animators live in a vector and each remembers its own index, so leaving only nulls an entry; the
 * frame walk closes the gaps afterwards.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine {

void AnimatorSystem::Add(Animator* a) {
    a->systemSlot_ = static_cast<int>(animators_.size());
    animators_.push_back(a);
    ++count_;
}

void AnimatorSystem::Remove(Animator* a) {
    // A repeated removal finds -1 or another occupant here and leaves the count alone.
    if (a->systemSlot_ < 0 || a->systemSlot_ >= static_cast<int>(animators_.size()) || animators_[a->systemSlot_] != a)
        return;
    animators_[a->systemSlot_] = nullptr;
    a->systemSlot_ = -1;
    holes_ = true;
    --count_;
}

void AnimatorSystem::PostUpdate() {
    const float dt = Time::deltaTime();
    // Animators enabled by an event handler during the walk wait for the next frame.
    for (std::size_t i = 0, n = animators_.size(); i < n; ++i)
        if (Animator* a = animators_[i]) World::Guard("Animator step", a, [a, dt] { a->Step(dt); });
    // Compacting waits until the walk ends, because shifting entries during it would make
    // animators skip their step.
    if (holes_) {
        std::erase(animators_, nullptr);
        for (std::size_t i = 0; i < animators_.size(); ++i) animators_[i]->systemSlot_ = static_cast<int>(i);
        holes_ = false;
    }
}

}  // namespace engine
