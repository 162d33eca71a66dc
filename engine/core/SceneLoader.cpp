/*
 * Turns scene and template JSON into trees of dormant objects, and writes a tree back as JSON.
 * Loading has two passes: BuildObject creates the objects and their components recursively and
 * queues each object reference as a Fixup, then Resolve looks the references up once the whole
 * tree exists, so a reference may point to an object further down the file. One Build and one
 * ReadContext are shared through the recursion and carry the queue, the depth and the path used in
 * error texts. A scene enters the world only in AddToScene, after both passes have succeeded; a
 * template is marked as such and returned instead.
 */
#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/World.h"
#include "engine/platform/FileSystem.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/Serializer.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// A reference read from a field but not yet looked up. `where` is stored as text because the
// context has moved on to other members by the time Resolve may have to report an error.
struct Fixup {
    std::string ref;
    std::string where;
    std::function<void(GameObject*)> assign;
};

// State of one file's build, shared by the recursive BuildObject calls and then handed to Resolve.
struct Build {
    std::string file;
    std::vector<Fixup> fixups;
    int depth = 0;  // of the object being built; the file's top objects are at 1
};

// Levels of the tree under and including `g`; only called on trees already within the limit.
int Height(const GameObject& g) {
    // A leaf gives 1, an object with one level of children gives 2.
    int h = 0;
    for (const auto& c : g.children()) h = std::max(h, Height(*c));
    return h + 1;
}

// Throws a DataError when the file cannot be read; the file name goes to the parser as well, for
// its own errors.
Json ParseFile(const std::string& file) {
    std::string text;
    std::string error;
    if (!FileSystem::ReadAllText(file, text, &error)) throw DataError(error);
    return JsonRecord::Parse(text, file);
}

// Takes exactly three numbers. The scope adds the index to the path, so a bad element is reported
// by its position.
Vector3 ReadVector(const Json& j, ReadContext& ctx) {
    if (!j.is_array() || j.size() != 3) ctx.Fail("expected [x, y, z]");
    Vector3 v;
    float* f[3] = {&v.x, &v.y, &v.z};
    for (int i = 0; i < 3; ++i) {
        ReadContext::Scope s(ctx, IndexSegment(i));
        Codec<float>::Read(*f[i], j[static_cast<std::size_t>(i)], ctx);
    }
    return v;
}

// Four numbers are read as a quaternion in x, y, z, w order and returned as they stand. Everything
// else goes to ReadVector as Euler angles, so a list of two or five numbers fails there with the
// "[x, y, z]" message.
Quaternion ReadRotation(const Json& j, ReadContext& ctx) {
    if (j.is_array() && j.size() == 4) {
        Quaternion q;
        float* f[4] = {&q.x, &q.y, &q.z, &q.w};
        for (int i = 0; i < 4; ++i) Codec<float>::Read(*f[i], j[static_cast<std::size_t>(i)], ctx);
        return q;
    }
    return Quaternion::Euler(ReadVector(j, ctx));
}

}  // namespace

class SceneLoaderImpl {
public:
    // Sets only the members present in `entry`, so a field left out keeps its default or the value
    // copied from a template. An unknown key is an error, which catches misspelt field names.
    static void ReadComponentFields(Component* c, const Json& entry, ReadContext& ctx, Build& b) {
        const TypeInfo* type = c->GetTypeInfo();
        // References met while reading fields are queued here instead of being looked up. The
        // lambda holds `b` and `ctx` by reference, so it must not be called after either is gone.
        ctx.resolveRef = [&b, &ctx](const std::string& ref, std::function<void(GameObject*)> assign) {
            b.fixups.push_back({ref, ctx.Where(), std::move(assign)});
        };
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            const std::string& key = it.key();
            if (key == "$type") continue;
            if (key == "$enabled") {
                ReadContext::Scope s(ctx, key);
                bool e = true;
                Codec<bool>::Read(e, it.value(), ctx);
                c->enabled_ = e;
                continue;
            }
            // A component without type info has no fields to match, so any key other than the two
            // special ones fails below.
            const FieldInfo* f = type ? type->FindJsonKey(key) : nullptr;
            ReadContext::Scope s(ctx, key);
            if (!f) ctx.Fail("no such field");
            f->read(c, it.value(), ctx);
        }
    }

    // Builds one object and, by recursion, its children. The order matters: the template copy
    // comes first, so that the entry's own members, components and children are laid over it. An
    // exception releases the partly built tree through its shared pointers.
    static std::shared_ptr<GameObject> BuildObject(const Json& entry, Build& b, ReadContext& ctx) {
        // A deep file would otherwise end in a stack overflow here or in any later walk of the tree.
        struct Level {
            // Raises the depth for the length of this call and lowers it on every way out,
            // exceptions included, so siblings start from the same depth.
            int& depth;
            explicit Level(int& d) : depth(++d) {}
            ~Level() { --depth; }
        } level(b.depth);
        auto tooDeep = [&ctx] {
            throw DataError(ctx.file + ": objects nested more than " + std::to_string(SceneLoader::kMaxDepth) +
                            " levels deep");
        };
        if (b.depth > SceneLoader::kMaxDepth) tooDeep();
        if (!entry.is_object()) ctx.Fail("expected an object");
        std::shared_ptr<GameObject> g;
        if (auto t = entry.find("template"); t != entry.end()) {
            if (!t->is_string()) ctx.Fail("template: expected a resource path");
            GameObject* source = Resources::LoadTemplate(t->get<std::string>());
            if (!source) ctx.Fail("template: no template \"" + t->get<std::string>() + "\"");
            // The copy's root sits at the current depth, which is why 1 is taken off. At depth 127
            // a template of height 2 ends at 128 and passes; one of height 3 would reach 129 and
            // is refused before anything is cloned.
            if (b.depth - 1 + Height(*source) > SceneLoader::kMaxDepth) tooDeep();
            CloneContext clone;
            std::vector<std::pair<const Component*, Component*>> pairs;
            // The tree is cloned first and the fields are copied afterwards, pair by pair, with
            // the same clone context, so that every copied object exists before any field is
            // filled.
            g = GameObject::CloneTree(source, clone, pairs);
            for (auto& [src, dst] : pairs)
                if (const TypeInfo* ti = src->GetTypeInfo()) CopyRecord(*ti, src, dst, clone);
        } else {
            g = std::make_shared<GameObject>("GameObject");
        }
        // The name is read ahead of the other members so that their errors can show it in the
        // path. Without one, the object keeps the template's name or "GameObject".
        if (auto n = entry.find("name"); n != entry.end()) {
            if (!n->is_string()) ctx.Fail("name: expected a text");
            g->name_ = n->get<std::string>();
        }
        ReadContext::Scope objScope(ctx, g->name_);
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            const std::string& key = it.key();
            const Json& v = it.value();
            ReadContext::Scope s(ctx, key);
            // These four are handled before or after this loop; they are skipped here so that they
            // don't count as unknown members.
            if (key == "name" || key == "template" || key == "components" || key == "children") continue;
            if (key == "active") Codec<bool>::Read(g->activeSelf_, v, ctx);
            else if (key == "layer") Codec<int>::Read(g->layer, v, ctx);
            else if (key == "static") Codec<bool>::Read(g->isStatic, v, ctx);
            else if (key == "position") g->transform_.SetLocalPosition(ReadVector(v, ctx));
            else if (key == "rotation") g->transform_.SetLocalRotation(ReadRotation(v, ctx));
            else if (key == "scale") g->transform_.SetLocalScale(ReadVector(v, ctx));
            else ctx.Fail("unknown object member");
        }
        if (auto comps = entry.find("components"); comps != entry.end()) {
            ReadContext::Scope s(ctx, "components");
            if (!comps->is_array()) ctx.Fail("expected a list");
            // The n-th entry of a type overrides the n-th component of that type copied from a
            // template; entries past those add components, so an object may hold several of a type.
            std::map<const TypeInfo*, std::size_t> entriesOfType;
            for (std::size_t i = 0; i < comps->size(); ++i) {
                const Json& cs = (*comps)[i];
                ReadContext::Scope ci(ctx, IndexSegment(i));
                if (!cs.is_object()) ctx.Fail("expected a component object");
                auto tn = cs.find("$type");
                if (tn == cs.end() || !tn->is_string()) ctx.Fail("missing \"$type\"");
                std::string typeName = tn->get<std::string>();
                const TypeInfo* type = TypeRegistry::Find(typeName);
                if (!type || !type->isComponent || !type->createObject) ctx.Fail("unknown component type \"" + typeName + "\"");
                ReadContext::Scope ts(ctx, typeName);
                Component* target = nullptr;
                // Number of earlier entries of this type. With one Button in the template, the
                // first Button entry gets 0 and takes the existing one; the second gets 1, finds
                // no second Button and adds it. The countdown below moves only on components of
                // the same type, as the type test comes first.
                std::size_t wanted = entriesOfType[type]++;
                for (auto& existing : g->components_)
                    if (existing->GetTypeInfo() == type && wanted-- == 0) {
                        target = existing.get();
                        break;
                    }
                if (!target) {
                    // The cast relies on the isComponent test above. The raw pointer is taken
                    // before ownership moves to the object.
                    auto c = std::static_pointer_cast<Component>(type->createObject());
                    target = c.get();
                    g->AttachDormant(std::move(c));
                }
                ReadComponentFields(target, cs, ctx, b);
            }
        }
        if (auto ch = entry.find("children"); ch != entry.end()) {
            ReadContext::Scope s(ctx, "children");
            if (!ch->is_array()) ctx.Fail("expected a list");
            // Children listed here are added to those a template copy already has; they don't
            // override them by name.
            for (const Json& c : *ch) g->AdoptDormant(BuildObject(c, b, ctx));
        }
        return g;
    }

    // Assigns the queued references in the order they were read. "@UI/Row" names the template
    // asset "UI/Row"; other text goes to `find`, which each caller supplies with its own starting
    // point. A reference that finds nothing throws.
    static void Resolve(Build& b, const std::function<GameObject*(const std::string&)>& find) {
        for (Fixup& f : b.fixups) {
            GameObject* target = nullptr;
            if (f.ref.starts_with("@")) {
                target = Resources::LoadTemplate(f.ref.substr(1));
                if (!target) throw DataError(f.where + ": no template \"" + f.ref.substr(1) + "\"");
            } else {
                target = find(f.ref);
                if (!target) throw DataError(f.where + ": no object at \"" + f.ref + "\"");
            }
            f.assign(target);
        }
    }

    // Paths are looked up among this file's own roots only, so a scene cannot refer to objects of
    // another loaded scene. If anything throws, the objects built so far are released with `out`.
    static SceneLoader::Prepared PrepareScene(const Json& doc, const std::string& file) {
        ReadContext ctx;
        ctx.file = file;
        if (!doc.is_object()) ctx.Fail("expected a scene object");
        auto objs = doc.find("objects");
        if (objs == doc.end() || !objs->is_array()) ctx.Fail("missing \"objects\" list");
        Build b;
        b.file = file;
        SceneLoader::Prepared out;
        for (const Json& o : *objs) out.roots.push_back(BuildObject(o, b, ctx));
        Resolve(b, [&out](const std::string& ref) { return FindByPath(out.roots, ref); });
        return out;
    }

    static void AddToScene(SceneLoader::Prepared& prepared, Scene& scene) {
        World& w = World::Current();
        // Waking an object can run component code that destroys another root. Handles let the
        // second loop notice that, where raw pointers would dangle.
        std::vector<Handle<GameObject>> added;
        for (auto& r : prepared.roots) {
            added.emplace_back(r.get());
            w.AddRoot(&scene, r);
        }
        // All roots are in the scene before the first one wakes, so early code can already find
        // later objects. Emptying the list also means a second call with the same `prepared` adds
        // nothing.
        prepared.roots.clear();
        for (auto& h : added)
            if (GameObject* g = h.Get()) g->RefreshActive();
    }

    static std::shared_ptr<GameObject> LoadTemplate(const Json& doc, const std::string& file, const std::string& assetPath) {
        ReadContext ctx;
        ctx.file = file;
        Build b;
        auto root = BuildObject(doc, b, ctx);
        GameObject* r = root.get();
        // References are relative to the template's root; an empty one or "." means the root
        // itself.
        Resolve(b, [r](const std::string& ref) -> GameObject* { return ref.empty() || ref == "." ? r : r->Find(ref); });
        root->SetTemplateRecursive(true, assetPath);
        return root;
    }

    // Writes the name always and the other object members only where they differ from the
    // defaults. `root` stays the same through the recursion, since saved references are paths from
    // it and not from `g`.
    static Json SaveObject(const GameObject& g, const GameObject& root) {
        Json j = Json::object();
        j["name"] = g.name();
        if (!g.activeSelf()) j["active"] = false;
        if (g.layer) j["layer"] = g.layer;
        if (g.isStatic) j["static"] = true;
        const Transform& t = g.transform();
        // Plain widening to double would write 0.1f as 0.10000000149011612, hence the conversion.
        auto vec = [](const Vector3& v) { return Json::array({ShortestFloatAsDouble(v.x), ShortestFloatAsDouble(v.y), ShortestFloatAsDouble(v.z)}); };
        if (!(t.localPosition() == Vector3::zero)) j["position"] = vec(t.localPosition());
        if (!(t.localRotation() == Quaternion::identity)) j["rotation"] = vec(t.localRotation().eulerAngles());
        if (!(t.localScale() == Vector3::one)) j["scale"] = vec(t.localScale());
        WriteContext ctx;
        // Mirrors the forms read on loading: "@" plus the asset path for a template, "." for the
        // saved root, a path for objects below it. A target outside the tree gives an empty text.
        // `target` must not be null.
        ctx.pathOf = [&root](const GameObject* target) -> std::string {
            if (target->isTemplate() && !target->assetPath().empty()) return "@" + target->assetPath();
            if (target == &root) return ".";
            if (target->IsChildOf(&root)) return target->PathFrom(&root);
            return {};
        };
        Json comps = Json::array();
        for (const auto& c : g.components()) {
            const TypeInfo* type = c->GetTypeInfo();
            if (!type) continue;
            Json cj = Json::object();
            cj["$type"] = type->name;
            if (!c->enabled()) cj["$enabled"] = false;
            type->ForEachField([&](const FieldInfo& f) {
                // Fields without a JSON key are left out of the file.
                if (!f.jsonKey.empty()) f.write(c.get(), cj[f.jsonKey], ctx);
            });
            comps.push_back(std::move(cj));
        }
        if (!comps.empty()) j["components"] = std::move(comps);
        Json children = Json::array();
        for (const auto& ch : g.children()) children.push_back(SaveObject(*ch, root));
        if (!children.empty()) j["children"] = std::move(children);
        return j;
    }
};

SceneLoader::Prepared SceneLoader::PrepareSceneFile(const std::string& file) { return PrepareScene(ParseFile(file), file); }
SceneLoader::Prepared SceneLoader::PrepareScene(const Json& doc, const std::string& file) {
    return SceneLoaderImpl::PrepareScene(doc, file);
}
void SceneLoader::AddToScene(Prepared& prepared, Scene& scene) { SceneLoaderImpl::AddToScene(prepared, scene); }
void SceneLoader::LoadSceneFile(const std::string& file, Scene& scene) {
    // Reading comes first, so a bad file throws before `scene` is changed.
    Prepared p = PrepareSceneFile(file);
    AddToScene(p, scene);
}
void SceneLoader::LoadScene(const Json& doc, const std::string& file, Scene& scene) {
    Prepared p = PrepareScene(doc, file);
    AddToScene(p, scene);
}
std::shared_ptr<GameObject> SceneLoader::LoadTemplateFile(const std::string& file, const std::string& assetPath) {
    return LoadTemplate(ParseFile(file), file, assetPath);
}
std::shared_ptr<GameObject> SceneLoader::LoadTemplate(const Json& doc, const std::string& file, const std::string& assetPath) {
    return SceneLoaderImpl::LoadTemplate(doc, file, assetPath);
}
Json SceneLoader::Save(const GameObject& root) { return SceneLoaderImpl::SaveObject(root, root); }

}  // namespace engine
