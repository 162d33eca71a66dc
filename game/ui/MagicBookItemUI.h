#pragma once
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/abilities/IArtifactButton.h"
#include "game/defs/MagicBookType.h"

// The button of one book or artifact power with its cooldown overlay: fill 1 is a full
// cooldown, 0 is ready.
class MagicBookItemUI : public engine::Component, public IArtifactButton {
    HELLAS_COMPONENT(MagicBookItemUI)
public:
    static void Reflect(engine::TypeBuilder<MagicBookItemUI>& t);
    // Seconds of fill animation per whole unit of fill change.
    static constexpr float TIME_COOLDOWN_FILLAMOUNT = 0.5f;

    engine::Handle<engine::Image> image;
    engine::Handle<engine::Image> cooldownImg;
    ::MagicBookType magicBookType = ::MagicBookType::None;
    engine::Handle<engine::Button> btn;
    std::function<void(MagicBookItemUI*)> onClick;

    bool IsReady() const override;
    ::MagicBookType MagicBookType() const override { return magicBookType; }
    float FillAmount() const;

    void SetData(std::shared_ptr<engine::Sprite> sprite, ::MagicBookType type, std::function<void(MagicBookItemUI*)> click);
    // Stops the overlay's tweens where they are and runs its fill to `fillAmount` over `cooldown`.
    void UpdateCooldown(float cooldown, float fillAmount = 0.0f) override;
    // Clamped to 0..1; with `showAnimation` it runs there at TIME_COOLDOWN_FILLAMOUNT a unit.
    void SetFillAmount(float fillAmount, bool showAnimation = false) override;
    void SetArtifact(std::shared_ptr<engine::Sprite> sprite, ::MagicBookType type,
                     std::function<void(IArtifactButton*)> click) override {
        SetData(std::move(sprite), type, [click = std::move(click)](MagicBookItemUI* b) { click(b); });
    }
    void OnClickBtn();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool listening_ = false;
};
