#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;

// Behaviour attached to a scene object. The lifecycle, in order:
//   Awake      once, inside the first activation of the object (SetActive(true), scene load or
//              instantiation of an active copy); a copy of an inactive template stays asleep
//   OnEnable   at each activation while the component is enabled, right after Awake
//   Start      once, at the start of the next frame's update, before the first Update
//   Update / LateUpdate   every frame while enabled and active in the hierarchy
//   OnDisable  synchronously on deactivation, on disabling, on scene unload and before OnDestroy
//   OnDestroy  at the end of the frame in which Destroy was called (if the component ever woke)
// Deactivating the object stops its routines; timed calls keep running until cancelled or
// destroyed.
class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Routines: the first step runs inside this call. None starts on an inactive object.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Timed calls of this component's methods on scaled game time, keyed by (component, method).
    template <class T>
    void Invoke(void (T::*method)(), float delay) {
        ScheduleInvoke(Delegate<void()>::Bind(static_cast<T*>(this), method), delay, -1.0f);
    }
    template <class T>
    void InvokeRepeating(void (T::*method)(), float delay, float rate) {
        ScheduleInvoke(Delegate<void()>::Bind(static_cast<T*>(this), method), delay, rate);
    }
    template <class T>
    void CancelInvoke(void (T::*method)()) {
        CancelInvokeDelegate(Delegate<void()>::Bind(static_cast<T*>(this), method));
    }
    void CancelInvoke();
    template <class T>
    bool IsInvoking(void (T::*method)()) const {
        return IsInvokingDelegate(Delegate<void()>::Bind(static_cast<T*>(const_cast<Component*>(this)), method));
    }
    bool IsInvoking() const;

    void ScheduleInvoke(const Delegate<void()>& call, float delay, float rate);
    void CancelInvokeDelegate(const Delegate<void()>& call);
    bool IsInvokingDelegate(const Delegate<void()>& call) const;

    static const TypeInfo& StaticType();
    const TypeInfo* GetTypeInfo() const override;

    // The per-frame steps a type overrides; each step's list holds only the components whose
    // type overrides it. Types declared with HELLAS_COMPONENT answer exactly, any other type
    // counts as overriding both.
    enum Steps : std::uint8_t { kNoSteps = 0, kUpdateStep = 1, kLateUpdateStep = 2, kAllSteps = 3 };
    virtual std::uint8_t OverriddenSteps() const { return kAllSteps; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;
    friend class SceneLoaderImpl;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableDelivered_ = false;  // OnEnable ran and OnDisable has not since
    bool startQueued_ = false;
    bool inStepLists_ = false;
    std::uint8_t steps_ = 0xff;  // OverriddenSteps, asked once
    int updateIndex_ = -1;
    int lateUpdateIndex_ = -1;
    std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace engine
