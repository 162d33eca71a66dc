#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/TextAsset.h"

// Text files a build swaps in for its own (scene data only; the build description holds one),
// named by resource path.
class ReplaceText : public engine::Component {
    HELLAS_COMPONENT(ReplaceText)
public:
    static void Reflect(engine::TypeBuilder<ReplaceText>& t) { t.Field("replaceTexts", &ReplaceText::replaceTexts); }

    // The files, loaded; a path with no file is left out and logged.
    std::vector<std::shared_ptr<engine::TextAsset>> ReplaceTexts() const;

    std::vector<std::string> replaceTexts;
};
