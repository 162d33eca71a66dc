/*
 * Works out the combined alpha, interactivity and raycast blocking that the groups on an object
 * and above it give it. Both versions go from the object upwards and fold each enabled group into
 * a State through Apply. The static one walks the hierarchy at every call, while Chain keeps the
 * list of groups and reads only their fields.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(CanvasGroup, Component)

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {
void Apply(CanvasGroup::State& s, const CanvasGroup& group, bool& stop) {
    // Clamped per group, so none can brighten the branch: 0.5 with 2.0 gives 0.5, and 0.5 with 0.5
    // gives 0.25.
    s.alpha *= std::clamp(group.alpha, 0.0f, 1.0f);
    s.interactable = s.interactable && group.interactable;
    s.blocksRaycasts = s.blocksRaycasts && group.blocksRaycasts;
    stop = stop || group.ignoreParentGroups;
}
}  // namespace

CanvasGroup::State CanvasGroup::Effective(const GameObject* g) {
    State s;
    for (; g; g = g->parent()) {
        bool stop = false;
        for (const auto& c : g->components()) {
            auto* group = detail::ComponentAs<CanvasGroup>(c.get());
            if (!group || group->IsDestroyed() || !group->enabled()) continue;
            Apply(s, *group, stop);
        }
        // Tested only after the whole object, so groups beside the one that ignores its parents
        // still count.
        if (stop) break;
    }
    return s;
}

CanvasGroup::State CanvasGroup::Chain::Effective(const GameObject* g) {
    const std::uint64_t version = GameObject::hierarchyVersion();
    if (version != version_ || g != of_) {
        groups_.clear();
        std::uint32_t level = 0;
        // Disabled groups are listed too, because enabled() is tested at each call below.
        for (const GameObject* p = g; p; p = p->parent(), ++level)
            for (const auto& c : p->components())
                if (auto* group = detail::ComponentAs<CanvasGroup>(c.get()); group && !group->IsDestroyed())
                    groups_.push_back({group, level});
        version_ = version;
        of_ = g;
    }
    State s;
    bool stop = false;
    // With levels 0, 0, 2 and a stop at the first entry, the second is still applied and the third
    // is not.
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        const Entry& e = groups_[i];
        if (e.group->enabled()) Apply(s, *e.group, stop);
        // a group that ignores its parents stops the climb once its own level is done
        if (stop && (i + 1 == groups_.size() || groups_[i + 1].level != e.level)) break;
    }
    return s;
}

}  // namespace engine
