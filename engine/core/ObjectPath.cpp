/*
 * Resolves slash-separated paths by matching the first part to a root's name and handing the rest
 * to that root's Find; the World overload does this scene by scene and returns the first hit.
 */
#include "engine/core/ObjectPath.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

GameObject* FindByPath(const std::vector<std::shared_ptr<GameObject>>& roots, std::string_view path) {
    std::size_t slash = path.find('/');
    // With no slash, npos makes substr take the whole path.
    std::string_view first = path.substr(0, slash);
    for (const auto& r : roots) {
        if (r->IsDestroyed() || r->name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (GameObject* g = r->Find(path.substr(slash + 1))) return g;
    }
    return nullptr;
}

GameObject* FindByPath(const World& world, std::string_view path) {
    for (const auto& s : world.Scenes())
        if (GameObject* g = FindByPath(s->roots(), path)) return g;
    return nullptr;
}

}  // namespace engine
