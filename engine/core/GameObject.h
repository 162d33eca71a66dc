#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

namespace detail {
// A final component class with its own registered type is matched by its type record, which
// is far cheaper than a failed dynamic_cast on every other component of the object.
template <class T>
concept ExactComponentType = std::is_final_v<T> && requires { typename T::HellasComponentSelf; } &&
                             std::is_same_v<typename T::HellasComponentSelf, std::remove_cv_t<T>>;

template <class T>
T* ComponentAs(Component* c) {
    if constexpr (ExactComponentType<T>) return c->GetTypeInfo() == &T::StaticType() ? static_cast<T*>(c) : nullptr;
    else return dynamic_cast<T*>(c);
}
}  // namespace detail

// A node of a scene: a name, its own active flag, a parent and ordered children, a transform,
// a layer, a static flag and components in order.
class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    // A new active object at the root of the active scene (or under `parent`).
    static GameObject* Create(std::string name, GameObject* parent = nullptr);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    int layer = 0;
    bool isStatic = false;
    // Bumped by each take from a pool, so a kept reference can tell a reused instance apart.
    std::uint32_t spawnGeneration = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    // Keeps the world position and rotation unless told otherwise. Null moves it to the root of
    // its scene.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    GameObject* GetChild(std::size_t index) const;
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const GameObject* ancestor) const;  // itself counts, as a descendant test
    // A child by name, or a descendant by relative path ("Quantity/Text - Quantity").
    GameObject* Find(std::string_view path) const;
    GameObject* root();

    Scene* scene() const { return scene_; }
    // A loaded template (a resource, not in any scene): it never wakes.
    bool isTemplate() const { return template_; }
    const std::string& assetPath() const { return assetPath_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // By registered type name; null when no such component type exists.
    Component* AddComponent(std::string_view typeName);

    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (c->IsDestroyed()) continue;
            else if (auto* t = detail::ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !template_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }

    // Deferred to the end of the frame: disable, then destroy, children included.
    static void Destroy(Object* target, float delay = 0.0f);
    static void DestroyImmediate(Object* target);
    static void DontDestroyOnLoad(GameObject* target);

    // A copy of `original` (scene object or template) with its components' fields; references
    // inside the copied tree point into the copy. The copy of an inactive template is inactive
    // and asleep until activated.
    static GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
    static GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                                   GameObject* parent = nullptr);
    template <class T>
    static T* Instantiate(const T* component, GameObject* parent = nullptr) {
        const GameObject* src = component->gameObject();
        std::size_t index = 0;
        for (; index < src->components_.size(); ++index)
            if (src->components_[index].get() == component) break;
        GameObject* copy = Instantiate(src, parent);
        return copy ? dynamic_cast<T*>(copy->components_[index].get()) : nullptr;
    }

    // Path of this object below `ancestor` ("A/B"), or from its root when none is given.
    std::string PathFrom(const GameObject* ancestor) const;

    // Moves on whenever any object gains or loses a parent or a component, so a kept lookup
    // along the hierarchy (a UI element's parent rectangle, its canvas) knows to look again.
    static std::uint64_t hierarchyVersion() { return hierarchyVersion_.load(std::memory_order_relaxed); }
    static void HierarchyChanged() { hierarchyVersion_.fetch_add(1, std::memory_order_relaxed); }

private:
    friend class World;
    friend class Scene;
    friend class Component;
    friend class SceneLoader;
    friend class SceneLoaderImpl;

    void Attach(std::shared_ptr<Component> c);
    void AttachDormant(std::shared_ptr<Component> c);
    void AdoptDormant(std::shared_ptr<GameObject> child);
    static std::shared_ptr<GameObject> CloneTree(const GameObject* src, struct CloneContext& ctx,
                                                 std::vector<std::pair<const Component*, Component*>>& pairs);
    static GameObject* InstantiateImpl(const GameObject* original, GameObject* parent, const Vector3* position,
                                       const Quaternion* rotation);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_ && !template_) return;
        for (const auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
        for (const auto& ch : children_) ch->CollectInChildren(out, includeInactive);
    }
    void RefreshActive();
    void SetTemplateRecursive(bool value, const std::string& assetPath);
    void SetSceneRecursive(Scene* scene);

    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool template_ = false;
    std::string assetPath_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    Transform transform_{this};
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    static inline std::atomic<std::uint64_t> hierarchyVersion_{1};
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_ ? gameObject_->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}

}  // namespace engine

namespace engine::detail {
// Picks the step without arguments among any overloads and tells whether no class below
// Component declared it.
template <class C>
constexpr bool IsComponentsOwn(void (C::*)()) {
    return std::is_same_v<C, Component>;
}
}  // namespace engine::detail

// In a component's class body: gives it a field table, a registered name and the steps it
// overrides.
#define HELLAS_COMPONENT(Type)                                                                          \
public:                                                                                                 \
    using HellasComponentSelf = Type;                                                                   \
    static const ::engine::TypeInfo& StaticType();                                                      \
    const ::engine::TypeInfo* GetTypeInfo() const override { return &StaticType(); }                    \
    /* a subclass declared without the macro may override anything */                                 \
    std::uint8_t OverriddenSteps() const override {                                                     \
        if (typeid(*this) != typeid(Type)) return kAllSteps;                                            \
        return static_cast<std::uint8_t>((::engine::detail::IsComponentsOwn(&Type::Update) ? 0 : kUpdateStep) | \
                                         (::engine::detail::IsComponentsOwn(&Type::LateUpdate) ? 0 : kLateUpdateStep)); \
    }

// In the component's .cpp: registers it under its class name with its base's fields first.
#define HELLAS_REGISTER_COMPONENT(Type, Base)                                                   \
    const ::engine::TypeInfo& Type::StaticType() {                                              \
        static ::engine::TypeInfo* info = [] {                                                  \
            auto* i = new ::engine::TypeInfo();                                                 \
            i->name = #Type;                                                                    \
            i->base = &Base::StaticType();                                                      \
            i->isComponent = true;                                                              \
            if constexpr (std::is_default_constructible_v<Type> && !std::is_abstract_v<Type>)   \
                i->createObject = [] { return std::static_pointer_cast<::engine::Object>(std::make_shared<Type>()); }; \
            ::engine::BuildFields<Type>(*i);                                                    \
            return i;                                                                           \
        }();                                                                                    \
        return *info;                                                                           \
    }                                                                                           \
    static ::engine::TypeRegistrar hellas_registrar_##Type(Type::StaticType());
#include "engine/core/HandleCodec.h"
#include "engine/reflect/TypeBuilder.h"
