#pragma once
#include <memory>

#include "engine/core/Routine.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

// The battle's speed toggle: locked until the speed-up is earned, then normal or fast speed as
// the player last chose (kept in the saved settings).
class ButtonSpeedUp : public engine::Component {
    HELLAS_COMPONENT(ButtonSpeedUp)
public:
    static void Reflect(engine::TypeBuilder<ButtonSpeedUp>& t) {
        t.Field("speedUpBtn", &ButtonSpeedUp::speedUpBtn)
            .Field("icon", &ButtonSpeedUp::icon)
            .Field("spriteX1", &ButtonSpeedUp::spriteX1)
            .Field("spriteX2", &ButtonSpeedUp::spriteX2)
            .Field("spriteLock", &ButtonSpeedUp::spriteLock);
    }

    engine::Handle<engine::Button> speedUpBtn;
    engine::Handle<engine::Image> icon;
    std::shared_ptr<engine::Sprite> spriteX1;
    std::shared_ptr<engine::Sprite> spriteX2;
    std::shared_ptr<engine::Sprite> spriteLock;

    // Shows the saved state and, once earned, sets the engine's time scale to it.
    void LoadData();
    void HandleOnClick();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Routine IELoadNextFrame();
    bool listening_ = false;
};
