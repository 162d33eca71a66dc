#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

// A label scripts find an object by. Only enabled tags on active objects are found, first
// enabled first; the lookup goes over the tags alone, never the scene.
class Tag : public Component {
    HELLAS_COMPONENT(Tag)
public:
    static void Reflect(TypeBuilder<Tag>& t) { t.Field("tag", &Tag::tag); }

    std::string tag;

    // Null when no active object carries `tag` (an empty tag is no tag).
    static GameObject* FindGameObjectWithTag(std::string_view tag);

    ~Tag() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static std::vector<Tag*>& Enabled();
};

}  // namespace engine
