/*
 * Builds the member paths that place read errors and write problems.
 */
#include "engine/reflect/Contexts.h"

namespace engine {

std::string ReadContext::Where() const {
    std::string out = file.empty() ? std::string("<data>") : file;
    if (!path.empty()) {
        out += ": ";
        for (std::size_t i = 0; i < path.size(); ++i) {
            // Segments are joined with dots except before an index: "items", "[2]", "x" become
            // "items[2].x".
            if (i && !path[i].starts_with("[")) out += '.';
            out += path[i];
        }
    }
    return out;
}

void WriteContext::PrefixSince(std::size_t from, const std::string& segment) {
    for (std::size_t i = from; i < problems.size(); ++i) {
        std::string& path = problems[i].path;
        // Paths grow from the inside out: "x" becomes "[2].x", then "items[2].x".
        if (path.empty() || path.front() == '[') path = segment + path;
        else path = segment + "." + path;
    }
}

void ReadContext::Fail(const std::string& message) const { throw DataError(Where() + ": " + message); }

}  // namespace engine
