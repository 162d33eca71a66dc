#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

// Base of the managers that belong to a scene: found by type on first use, lost with their
// scene (the handle reads null once the object is destroyed) and found again in the next one.
// The instance never binds itself when it wakes; only a read of Instance() binds.
template <class T>
class UnloadableSingleton : public engine::Component {
public:
    // Null when the loaded scenes hold no active T. While none is bound every read looks again,
    // but among the live instances of T only, never over the whole scene: the battle reads the
    // managers it lacks (the menu's, for one) every frame.
    static T* Instance() {
        if (!m_Instance) m_Instance.Reset(FindLoaded());
        return m_Instance.Get();
    }

protected:
    UnloadableSingleton() { LiveInstances().push_back(this); }
    ~UnloadableSingleton() override { std::erase(LiveInstances(), this); }

    // A second instance removes itself when one is already bound.
    void Awake() override {
        T* bound = m_Instance.Get();
        if (bound && bound != static_cast<engine::Component*>(this)) {
            gameObject()->SetActive(false);
            engine::GameObject::Destroy(gameObject());
        }
    }

    // True once this object has been removed as a duplicate; overrides of Awake stop there.
    bool IsRemovedDuplicate() const { return gameObject() && gameObject()->IsDestroyPending(); }

    static inline engine::Handle<T> m_Instance;

private:
    // Every T in existence, in the order they were made: scene objects, copies and templates.
    // Never freed, so a template released after the statics at exit still finds it.
    static std::vector<UnloadableSingleton*>& LiveInstances() {
        static auto* live = new std::vector<UnloadableSingleton*>();
        return *live;
    }

    // What the scene search would give: an active T in a scene of the current world.
    static T* FindLoaded() {
        engine::World* world = engine::World::CurrentOrNull();
        if (!world) return nullptr;
        T* found = nullptr;
        for (UnloadableSingleton* candidate : LiveInstances()) {
            if (!IsLoadedAndActive(*world, *candidate)) continue;
            // Two at once (both woke before any read): the scene order decides, as it always has.
            if (found) return world->FindObjectOfType<T>();
            found = static_cast<T*>(candidate);
        }
        return found;
    }

    static bool IsLoadedAndActive(const engine::World& world, const UnloadableSingleton& candidate) {
        const engine::GameObject* g = candidate.gameObject();
        if (candidate.IsDestroyed() || !g || !g->activeInHierarchy() || !g->scene()) return false;
        const auto& scenes = world.Scenes();
        return std::any_of(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() == g->scene(); });
    }
};
