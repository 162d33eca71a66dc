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
        d.fn_ = [target, method](A... args) -> R { return (target->*method)(std::forward<A>(args)...); };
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

    explicit operator bool() const { return static_cast<bool>(fn_); }

    // False once the bound scene object is gone.
    bool IsAlive() const {
        if (!fn_) return false;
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
