/*
 * Keeps the listener on the current world's AudioSystem list while enabled; disabling also copes
 * with a missing world or audio module.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(AudioListener, engine::Component)

void AudioListener::OnEnable() { AudioSystem::Get().Add(this); }

void AudioListener::OnDisable() {
    if (auto* w = World::CurrentOrNull())
        if (auto* sys = w->FindModule<AudioSystem>()) sys->Remove(this);
}

}  // namespace engine
