/*
 * Finds objects by label through one static list of tags, which OnEnable adds to and OnDisable and
 * the destructor remove from.
 */
#include "engine/core/Tag.h"

#include <algorithm>

namespace engine {

HELLAS_REGISTER_COMPONENT(Tag, Component)

std::vector<Tag*>& Tag::Enabled() {
    static std::vector<Tag*> enabled;
    return enabled;
}

GameObject* Tag::FindGameObjectWithTag(std::string_view tag) {
    if (tag.empty()) return nullptr;
    for (Tag* t : Enabled())
        if (t->tag == tag && !t->IsDestroyed()) return t->gameObject();
    return nullptr;
}

// Keeps the list from holding a dangling pointer; erasing an absent tag does nothing.
Tag::~Tag() { std::erase(Enabled(), this); }

void Tag::OnEnable() {
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}

void Tag::OnDisable() { std::erase(Enabled(), this); }

}  // namespace engine
