#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"

namespace engine {

template <class Sig>
class Delegate;

// A callback whose identity is (object, method), so lists can remove "the first equal callback"
// and timed calls can be cancelled by method. A delegate bound to a scene object does nothing
// once that object is destroyed.
template <class R, class... A>
class Delegate<R(A...)> {
public:
    Delegate() = default;

    template <class T, class M>
    static Delegate Bind(T* target, M method) {
        static_assert(std::is_member_function_pointer_v<M>);
        Delegate d;
        d.SetOwner(target);
        d.SetMethod(method, typeid(M));
        // called through the stored target and method, with no callable of its own: copying
        // one (as every post of an event does) allocates nothing
        d.bound_ = [](const Delegate& self, A... args) -> R {
            M m;
            std::memcpy(&m, self.method_.data(), sizeof(M));
            T* t = static_cast<T*>(const_cast<void*>(self.target_));
            return (t->*m)(std::forward<A>(args)...);
        };
        return d;
    }

    // A free function: identity is the function itself.
    static Delegate Function(R (*fn)(A...)) {
        Delegate d;
        d.SetMethod(fn, typeid(fn));
        d.fn_ = fn;
        return d;
    }

    // Any callable, with an identity given by the caller: (owner, key). The owner's death
    // silences the callback like a bound method.
    template <class T, class F>
    static Delegate Lambda(T* owner, const void* key, F&& f) {
        Delegate d;
        d.SetOwner(owner);
        d.SetMethod(key, typeid(const void*));
        d.fn_ = std::forward<F>(f);
        return d;
    }

    // A callable with no identity of its own; it equals only copies of itself.
    template <class F>
    static Delegate Anonymous(F&& f) {
        Delegate d;
        d.anonymous_ = std::make_shared<char>();
        d.target_ = d.anonymous_.get();
        d.fn_ = std::forward<F>(f);
        return d;
    }

    explicit operator bool() const { return bound_ || fn_; }

    // False once the bound scene object is gone.
    bool IsAlive() const {
        if (!bound_ && !fn_) return false;
        if (!tracked_) return true;
        auto o = owner_.lock();
        return o && !o->IsDestroyed();
    }

    const void* Target() const { return target_; }

    R operator()(A... args) const {
        if (!IsAlive()) {
            if constexpr (std::is_void_v<R>) return;
            else return R{};
        }
        if (bound_) return bound_(*this, std::forward<A>(args)...);
        return fn_(std::forward<A>(args)...);
    }

    bool operator==(const Delegate& o) const {
        return target_ == o.target_ && methodSize_ == o.methodSize_ && SameType(methodType_, o.methodType_) &&
               std::memcmp(method_.data(), o.method_.data(), methodSize_) == 0;
    }
    bool SameTarget(const void* target) const { return target_ == target; }

private:
    static bool SameType(const std::type_info* a, const std::type_info* b) {
        return a == b || (a && b && *a == *b);
    }
    template <class T>
    void SetOwner(T* target) {
        target_ = static_cast<const void*>(target);
        if constexpr (std::is_base_of_v<Object, T>) {
            if (target) {
                owner_ = static_cast<const Object*>(target)->weak_from_this();
                tracked_ = true;
            }
        }
    }
    template <class M>
    void SetMethod(const M& m, const std::type_info& type) {
        static_assert(sizeof(M) <= sizeof(method_));
        method_.fill(0);
        std::memcpy(method_.data(), &m, sizeof(M));
        methodSize_ = sizeof(M);
        methodType_ = &type;
    }

    R (*bound_)(const Delegate&, A...) = nullptr;
    std::function<R(A...)> fn_;
    const void* target_ = nullptr;
    std::weak_ptr<const Object> owner_;
    std::shared_ptr<char> anonymous_;
    bool tracked_ = false;
    std::array<unsigned char, 2 * sizeof(void*)> method_{};
    std::size_t methodSize_ = 0;
    const std::type_info* methodType_ = nullptr;
};

}  // namespace engine
