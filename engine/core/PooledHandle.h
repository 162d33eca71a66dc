#pragma once
#include <cstdint>

#include "engine/core/GameObject.h"

namespace engine {

// A reference to a pooled object that also remembers which spawn it meant: once the instance
// has gone back to its pool and been taken again, the reference reads as none, so a troop never
// hits the unit that reused its dead target's slot.
template <class T>
class PooledHandle {
public:
    PooledHandle() = default;
    PooledHandle(std::nullptr_t) {}
    PooledHandle(T* target) { Reset(target); }

    void Reset(T* target = nullptr) {
        handle_.Reset(target);
        generation_ = target ? ObjectOf(target)->spawnGeneration : 0;
    }
    T* Get() const {
        T* t = handle_.Get();
        if (!t) return nullptr;
        const GameObject* g = ObjectOf(t);
        return g && g->spawnGeneration == generation_ ? t : nullptr;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* o) const { return Get() == o; }

private:
    static const GameObject* ObjectOf(const T* t) {
        if constexpr (std::is_base_of_v<GameObject, T>) return t;
        else return static_cast<const Component*>(t)->gameObject();
    }
    Handle<T> handle_;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
