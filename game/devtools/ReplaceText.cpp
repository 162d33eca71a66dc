/*
 * Loads the text files named in the component's path list, in list order. A path that does not
 * load is logged and skipped, so the result can be shorter than the list and its indices need not
 * match.
 */
#include "game/devtools/ReplaceText.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

HELLAS_REGISTER_COMPONENT(ReplaceText, engine::Component)

std::vector<std::shared_ptr<engine::TextAsset>> ReplaceText::ReplaceTexts() const {
    std::vector<std::shared_ptr<engine::TextAsset>> texts;
    for (const std::string& path : replaceTexts) {
        if (auto t = engine::Resources::LoadText(path)) texts.push_back(std::move(t));
        else engine::Debug::LogError("ReplaceText: no text file " + path + " (" + gameObject()->name() + ".replaceTexts)");
    }
    return texts;
}
