#pragma once
#include <vector>

#include "engine/core/World.h"

namespace engine {

class Animator;

// Steps every enabled animator of the world once a frame, after Update and the timed calls,
// on the frame's game time.
class AnimatorSystem : public WorldModule {
public:
    static constexpr ModuleId kId = ModuleId::Animators;
    void PostUpdate() override;
    std::size_t animatorCount() const { return count_; }

private:
    friend class Animator;
    void Add(Animator* a);
    void Remove(Animator* a);

    std::vector<Animator*> animators_;
    std::size_t count_ = 0;
    bool holes_ = false;
};

}  // namespace engine
