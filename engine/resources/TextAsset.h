#pragma once
#include <string>

namespace engine {

// The raw text of a resource file.
struct TextAsset {
    std::string name;
    std::string text;
};

}  // namespace engine
