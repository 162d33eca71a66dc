#pragma once
#include <functional>
#include <memory>

#include "game/defs/MagicBookType.h"

namespace engine {
class Sprite;
}

// What the artifact power needs of its HUD button, which is a widget of the menus' floor: the
// cooldown overlay (fill 1 is a full cooldown, 0 is ready) and the click.
class IArtifactButton {
public:
    virtual bool IsReady() const = 0;
    virtual ::MagicBookType MagicBookType() const = 0;
    virtual void UpdateCooldown(float cooldown, float fillAmount = 0.0f) = 0;
    virtual void SetFillAmount(float fillAmount, bool showAnimation = false) = 0;
    // The button shows `sprite` for power `type` and calls `click` with itself when pressed.
    virtual void SetArtifact(std::shared_ptr<engine::Sprite> sprite, ::MagicBookType type,
                             std::function<void(IArtifactButton*)> click) = 0;

protected:
    ~IArtifactButton() = default;
};
