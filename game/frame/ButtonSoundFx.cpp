/*
 * On a click, hands the current audio manager a list of sound names to pick from, with the
 * button's position only when the names come from its own clips.
 */
#include "game/frame/ButtonSoundFx.h"

#include "engine/core/Transform.h"
#include "game/frame/GameAudioManager.h"

HELLAS_REGISTER_COMPONENT(ButtonSoundFx, engine::Component)

void ButtonSoundFx::OnPointerClick(engine::PointerEventData&) {
    GameAudioManager* audio = GameAudioManager::Current();
    if (!audio) return;
    if (soundFx.empty()) {
        audio->PlayRandomSFX({"UI Tight 03", "UI Tight 04"});
        return;
    }
    std::vector<std::string> names;
    // Unset entries are skipped, as they have no name to pass on.
    for (const auto& clip : soundFx)
        if (clip) names.push_back(clip->name);
    audio->PlayRandomSFX(names, transform().position());
}
