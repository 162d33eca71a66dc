#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

// Lookups for the developer tools and their tests; the game itself never calls them.
struct DataUtilityEditor {
    // The first T on each object or its active children, trying the objects in order.
    template <class T>
    static T* FindByType(const std::vector<engine::GameObject*>& objects) {
        for (engine::GameObject* object : objects)
            if (object)
                if (T* found = object->GetComponentInChildren<T>()) return found;
        return nullptr;
    }
    // FindByType over the root objects of the active scene.
    template <class T>
    static T* FindByTypeFromSceneCurrent() {
        engine::Scene* scene = engine::SceneManager::GetActiveScene();
        return scene ? FindByType<T>(scene->GetRootGameObjects()) : nullptr;
    }
};
