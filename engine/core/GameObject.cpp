/*
 * Builds, rearranges, searches and copies the tree of scene objects. A node is owned by its
 * parent's child list or by its scene's root list, while parent_ is a plain back pointer, so a
 * move has to update both sides. Create, SetParent and Instantiate link the node first and call
 * RefreshActive last, so callbacks meet a tree already in place. Copying runs in two passes:
 * CloneTree builds a sleeping tree, then the component fields are filled in.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/Codec.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    World& w = World::Current();
    auto g = std::make_shared<GameObject>(std::move(name));
    GameObject* raw = g.get();
    if (parent) {
        raw->parent_ = parent;
        raw->transform_.MarkChanged();
        raw->SetSceneRecursive(parent->scene_);
        // An object made under a template becomes part of it, which keeps it asleep in
        // RefreshActive.
        raw->template_ = parent->template_;
        parent->children_.push_back(std::move(g));
        HierarchyChanged();
    } else {
        Scene* scene = w.ActiveScene();
        if (!scene) scene = w.CreateScene("Untitled");
        w.AddRoot(scene, std::move(g));
    }
    raw->RefreshActive();
    return raw;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActive();
}

// Derives the state from the object's own flag, its parent's resulting state and the template and
// destroyed flags; a root needs a scene in place of an active parent. When the result is unchanged
// the World is not called, so repeated calls do not repeat callbacks.
void GameObject::RefreshActive() {
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : scene_ != nullptr;
    bool now = activeSelf_ && parentActive && !template_ && !destroyed_;
    if (now == activeInHierarchy_) return;
    if (now) World::Current().Activate(this);
    else World::Current().Deactivate(this, true);
}

// Only the top object takes the asset path, since children are passed an empty one, and an empty
// path leaves the stored one as it was.
void GameObject::SetTemplateRecursive(bool value, const std::string& assetPath) {
    template_ = value;
    if (!assetPath.empty()) assetPath_ = assetPath;
    for (auto& c : children_) c->SetTemplateRecursive(value, {});
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) c->SetSceneRecursive(scene);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // Read before relinking, while the old parent still defines them. With unrotated, unscaled
    // parents, an object at world x 12 moved under a parent at x 5 ends up with local x 7.
    Vector3 pos = transform_.position();
    Quaternion rot = transform_.rotation();
    World& w = World::Current();
    // Holds the object alive between leaving the old owner's list and entering the new one.
    std::shared_ptr<GameObject> self = std::static_pointer_cast<GameObject>(shared_from_this());
    if (parent_) {
        std::erase_if(parent_->children_, [this](const std::shared_ptr<GameObject>& p) { return p.get() == this; });
    } else {
        w.RemoveFromRoots(this);
    }
    if (newParent) {
        parent_ = newParent;
        transform_.MarkChanged();
        SetSceneRecursive(newParent->scene_);
        newParent->children_.push_back(self);
        HierarchyChanged();
    } else {
        // An object without a parent stays in its own scene; the active scene is used only when it
        // has none.
        Scene* scene = scene_ ? scene_ : w.ActiveScene();
        if (!scene) scene = w.CreateScene("Untitled");
        w.AddRoot(scene, self);
    }
    if (worldPositionStays) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
    }
    // The new parent may differ in activity from the old one, so the object can wake or go to
    // sleep here, after its position is settled.
    RefreshActive();
}

GameObject* GameObject::GetChild(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

std::size_t GameObject::GetSiblingIndex() const {
    const auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return 0;
    for (std::size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == this) return i;
    return 0;
}

// The index is the final position, because the object is taken out before it is put back: moving A
// to 2 in A B C D gives B C A D. An index past the end is clamped to the last place, which
// SetAsLastSibling relies on.
void GameObject::SetSiblingIndex(std::size_t index) {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list || list->empty()) return;
    std::size_t from = GetSiblingIndex();
    index = std::min(index, list->size() - 1);
    auto self = (*list)[from];
    list->erase(list->begin() + static_cast<std::ptrdiff_t>(from));
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(index), self);
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(SIZE_MAX); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (g == ancestor) return true;
    return false;
}

// Walks one name per step and skips empty and "." parts, so "A//B" equals "A/B" and an empty path
// returns this object. The first live child with a matching name is taken without backtracking: if
// two children are called A and only the second holds B, "A/B" gives null.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const GameObject* next = nullptr;
        for (const auto& ch : cur->children_)
            if (!ch->IsDestroyed() && ch->name_ == part) {
                next = ch.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

GameObject* GameObject::root() {
    GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g;
}

// Names are gathered from the object upwards and joined in reverse. For Text under Panel under
// Canvas, the path from Canvas is "Panel/Text", and from null it is "Canvas/Panel/Text". An
// ancestor that is not above this object also gives the full path.
std::string GameObject::PathFrom(const GameObject* ancestor) const {
    std::vector<const std::string*> parts;
    for (const GameObject* g = this; g && g != ancestor; g = g->parent_) parts.push_back(&g->name_);
    std::string out;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += **it;
    }
    return out;
}

void GameObject::Attach(std::shared_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    HierarchyChanged();
    if (activeInHierarchy_) {
        World& w = World::Current();
        w.WakeComponent(raw);
        // Awake may have disabled or destroyed the component, or deactivated this object, so each
        // condition is checked again before enabling.
        if (raw->enabled_ && !raw->enableDelivered_ && activeInHierarchy_ && !raw->IsDestroyed()) w.EnableComponent(raw);
    }
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const TypeInfo* t = TypeRegistry::Find(typeName);
    // createObject is missing for abstract component types and those without a default
    // constructor, so these give null just as unknown names do. The isComponent test is what makes
    // the unchecked cast below valid.
    if (!t || !t->isComponent || !t->createObject) return nullptr;
    auto c = std::static_pointer_cast<Component>(t->createObject());
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
}

void GameObject::Destroy(Object* target, float delay) { World::Current().Destroy(target, delay); }
void GameObject::DestroyImmediate(Object* target) { World::Current().DestroyImmediate(target); }

void GameObject::DontDestroyOnLoad(GameObject* target) {
    if (!target || target->IsDestroyed()) return;
    // Only roots are listed in a scene, so the whole tree containing the target moves.
    GameObject* r = target->root();
    if (r->template_) return;
    World& w = World::Current();
    Scene* persistent = w.PersistentScene();
    if (r->scene_ == persistent) return;
    auto self = std::static_pointer_cast<GameObject>(r->shared_from_this());
    w.RemoveFromRoots(r);
    w.AddRoot(persistent, self);
}

// Returns a detached copy in which nothing has woken. Each original is mapped to its copy in
// ctx.map, and component pairs are collected for the later field pass. Destroyed objects and
// components are left out, and the template flag and asset path are not carried over.
std::shared_ptr<GameObject> GameObject::CloneTree(const GameObject* src, CloneContext& ctx,
                                                  std::vector<std::pair<const Component*, Component*>>& pairs) {
    auto copy = std::make_shared<GameObject>(src->name_);
    ctx.map[src] = copy.get();
    copy->activeSelf_ = src->activeSelf_;
    copy->layer = src->layer;
    copy->isStatic = src->isStatic;
    copy->transform_.SetLocalPosition(src->transform_.localPosition());
    copy->transform_.SetLocalRotation(src->transform_.localRotation());
    copy->transform_.SetLocalScale(src->transform_.localScale());
    for (const auto& c : src->components_) {
        if (c->IsDestroyed()) continue;
        const TypeInfo* t = c->GetTypeInfo();
        if (!t || !t->createObject) {
            Debug::LogError("Cannot copy a component of an unregistered type on " + src->name_);
            continue;
        }
        auto cc = std::static_pointer_cast<Component>(t->createObject());
        cc->enabled_ = c->enabled_;
        ctx.map[c.get()] = cc.get();
        pairs.emplace_back(c.get(), cc.get());
        // Attached without waking, because the component's fields are still at their defaults.
        copy->AttachDormant(std::move(cc));
    }
    for (const auto& ch : src->children_) {
        if (ch->IsDestroyed()) continue;
        copy->AdoptDormant(CloneTree(ch.get(), ctx, pairs));
    }
    return copy;
}

GameObject* GameObject::Instantiate(const GameObject* original, GameObject* parent) {
    return InstantiateImpl(original, parent, nullptr, nullptr);
}

GameObject* GameObject::Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                                    GameObject* parent) {
    return InstantiateImpl(original, parent, &position, &rotation);
}

GameObject* GameObject::InstantiateImpl(const GameObject* original, GameObject* parent, const Vector3* position,
                                        const Quaternion* rotation) {
    if (!original || original->IsDestroyed()) return nullptr;
    CloneContext ctx;
    std::vector<std::pair<const Component*, Component*>> pairs;
    auto copy = CloneTree(original, ctx, pairs);
    // Fields last, so references into the copied tree find their copies.
    for (auto& [src, dst] : pairs)
        if (const TypeInfo* t = src->GetTypeInfo()) CopyRecord(*t, src, dst, ctx);
    copy->name_ = original->name_ + "(Clone)";
    World& w = World::Current();
    GameObject* raw = copy.get();
    // A destroyed parent counts as none, and the copy goes to the root of the active scene.
    if (parent && !parent->IsDestroyed()) {
        raw->parent_ = parent;
        raw->transform_.MarkChanged();
        raw->SetSceneRecursive(parent->scene_);
        // The flag follows the new parent, not the original: a template copied under a scene
        // object can wake, while a copy placed inside a template stays asleep.
        raw->SetTemplateRecursive(parent->template_, {});
        parent->children_.push_back(std::move(copy));
        HierarchyChanged();
    } else {
        Scene* scene = w.ActiveScene();
        if (!scene) scene = w.CreateScene("Untitled");
        w.AddRoot(scene, std::move(copy));
    }
    // Placed before it wakes, so its Awake sees where it stands.
    if (position) raw->transform_.SetPositionAndRotation(*position, *rotation);
    // Wakes the copy only if its own active flag, taken from the original, and its new
    // surroundings allow it.
    raw->RefreshActive();
    return raw;
}

void GameObject::AttachDormant(std::shared_ptr<Component> c) {
    c->gameObject_ = this;
    components_.push_back(std::move(c));
    HierarchyChanged();
}

void GameObject::AdoptDormant(std::shared_ptr<GameObject> child) {
    child->parent_ = this;
    child->transform_.MarkChanged();
    // During cloning the new parent has no scene yet, so this passes on null; InstantiateImpl sets
    // the scene through the whole tree when it links the copy under a parent.
    child->scene_ = scene_;
    children_.push_back(std::move(child));
    HierarchyChanged();
}

}  // namespace engine
