#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/EventHandlers.h"

// Plays a click on its button: one of its own clips at the button, or one of the two default
// interface clicks when it has none.
class ButtonSoundFx : public engine::Component, public engine::IPointerClickHandler {
    HELLAS_COMPONENT(ButtonSoundFx)
public:
    static void Reflect(engine::TypeBuilder<ButtonSoundFx>& t) { t.Field("soundFx", &ButtonSoundFx::soundFx); }

    std::vector<std::shared_ptr<engine::AudioClip>> soundFx;

    void OnPointerClick(engine::PointerEventData& data) override;
};
