#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

// Base of the managers that belong to a scene: found by type on first use, lost with their
// scene (the handle reads null once the object is destroyed) and found again in the next one.
// The instance never binds itself when it wakes; only a read of Instance() binds.
template <class T>
class UnloadableSingleton : public engine::Component {
public:
    // Null when the loaded scenes hold no active T; the lookup is repeated until one is found.
    static T* Instance() {
        if (!m_Instance) {
            engine::World* world = engine::World::CurrentOrNull();
            m_Instance.Reset(world ? world->FindObjectOfType<T>() : nullptr);
        }
        return m_Instance.Get();
    }

protected:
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
};
