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
    // When set, a member, list entry or map entry that fails keeps the value it had (a list
    // entry its empty value, a map entry is left out) and its error is added here, so one bad
    // member does not cost the whole record.
    std::vector<std::string>* memberErrors = nullptr;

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

    // A value that was written as something else (a float that is not finite), with where it is.
    struct Problem {
        std::string path;
        std::string message;
    };
    std::vector<Problem> problems;
    void Report(std::string message) { problems.push_back({{}, std::move(message)}); }
    // Puts `segment` in front of the paths of the problems from `from` on.
    void PrefixSince(std::size_t from, const std::string& segment);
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
