#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/reflect/DataError.h"

namespace engine {

class Object;
class GameObject;

// State of one JSON read: where we are (for error messages) and how object references resolve.
struct ReadContext {
    std::string file;
    std::vector<std::string> path;
    // Object references are resolved once the whole file has been built; the loader sets this.
    std::function<void(const std::string& ref, std::function<void(GameObject*)> assign)> resolveRef;

    std::string Where() const;
    [[noreturn]] void Fail(const std::string& message) const;

    struct Scope {
        ReadContext& ctx;
        Scope(ReadContext& c, std::string segment) : ctx(c) { ctx.path.push_back(std::move(segment)); }
        ~Scope() { ctx.path.pop_back(); }
    };
};

// "[3]": a list index in a member path.
inline std::string IndexSegment(std::size_t i) {
    std::string s(1, '[');
    s += std::to_string(i);
    s += ']';
    return s;
}

struct WriteContext {
    // The text that stands for a referenced object; none writes null.
    std::function<std::string(const GameObject*)> pathOf;
};

// Copying an object tree: references into the copied tree are remapped to the copy.
struct CloneContext {
    std::unordered_map<const Object*, Object*> map;
    Object* Remap(const Object* o) const {
        auto it = map.find(o);
        return it == map.end() ? const_cast<Object*>(o) : it->second;
    }
};

}  // namespace engine
