#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class TypeInfo;

// Root of everything that lives in a scene. Scene objects and components are owned by the
// world through shared pointers; everyone else keeps a Handle, which reads as null once the
// object has been destroyed.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t GetInstanceID() const { return instanceId_; }
    // True once the deferred destruction has run; handles read null from then on.
    bool IsDestroyed() const { return destroyed_; }
    // True from the Destroy call on, until the end of the frame destroys it.
    bool IsDestroyPending() const { return destroyPending_; }

    virtual const TypeInfo* GetTypeInfo() const { return nullptr; }

protected:
    friend class World;
    friend class GameObject;
    bool destroyed_ = false;
    bool destroyPending_ = false;

private:
    std::uint64_t instanceId_;
};

// Weak reference to a scene object or component: the engine's null test. It never keeps its
// target alive and never dangles.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const std::shared_ptr<U>& p) {
        Reset(p.get());
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) {
        Reset(other.Get());
    }

    void Reset(T* target = nullptr) {
        ptr_ = target;
        if (target) {
            ref_ = static_cast<const Object*>(target)->weak_from_this();
        } else {
            ref_.reset();
        }
    }

    T* Get() const {
        if (!ptr_ || ref_.expired() || static_cast<const Object*>(ptr_)->IsDestroyed()) return nullptr;
        return ptr_;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    // Identity comparison of what the handle was set to, alive or not.
    const T* Raw() const { return ptr_; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const Object> ref_;
};

}  // namespace engine
