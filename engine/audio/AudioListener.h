#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

// Where the player's ears are (usually on the main camera). One is heard; when several are
// active the first one enabled wins and a warning is logged once. With none, spatial sounds are
// heard as if the listener stood on them.
class AudioListener : public Component {
    HELLAS_COMPONENT(AudioListener)
protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
