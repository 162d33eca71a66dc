/*
 * Drives a power button whose cooldown lives only in the overlay's fill: readiness is read back
 * from the image, so it changes as a tween runs. UpdateCooldown and SetFillAmount both end the
 * overlay's earlier tweens first, so the latest call decides where the fill goes. A click travels
 * from the button through OnClickBtn to the callback stored by SetData.
 */
#include "game/ui/MagicBookItemUI.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"

HELLAS_REGISTER_COMPONENT(MagicBookItemUI, engine::Component)

void MagicBookItemUI::Reflect(engine::TypeBuilder<MagicBookItemUI>& t) {
    t.Field("image", &MagicBookItemUI::image)
        .Field("cooldownImg", &MagicBookItemUI::cooldownImg)
        .Field("magicBookType", &MagicBookItemUI::magicBookType)
        .Field("btn", &MagicBookItemUI::btn);
}

bool MagicBookItemUI::IsReady() const { return FillAmount() <= 0.0f; }

float MagicBookItemUI::FillAmount() const {
    const engine::Image* overlay = cooldownImg.Get();
    // A button without an overlay counts as fill 0 and therefore as ready.
    return overlay ? overlay->fillAmount : 0.0f;
}

void MagicBookItemUI::SetData(std::shared_ptr<engine::Sprite> sprite, ::MagicBookType type,
                              std::function<void(MagicBookItemUI*)> click) {
    // Icon and overlay share one sprite so the cooldown shade has the icon's shape; the current
    // fill is left alone.
    if (engine::Image* i = image.Get()) i->sprite = sprite;
    if (engine::Image* c = cooldownImg.Get()) c->sprite = sprite;
    onClick = std::move(click);
    magicBookType = type;
}

void MagicBookItemUI::UpdateCooldown(float cooldown, float fillAmount) {
    engine::Image* overlay = cooldownImg.Get();
    if (!overlay) return;
    engine::Tweens::Kill(overlay);
    if (cooldown <= 0.0f) {
        // Nothing to run: the overlay is there at once, so a zero cooldown never divides by zero.
        overlay->fillAmount = fillAmount;
        return;
    }
    engine::UiTweens::FillAmount(*overlay, fillAmount, cooldown);
}

void MagicBookItemUI::SetFillAmount(float fillAmount, bool showAnimation) {
    engine::Image* overlay = cooldownImg.Get();
    if (!overlay) return;
    const float target = std::clamp(fillAmount, 0.0f, 1.0f);
    engine::Tweens::Kill(overlay);
    // Time follows distance: from 1.0 to 0.25 the run takes 0.75 * 0.5 = 0.375 seconds. At no
    // distance the fill is written directly.
    const float duration = std::fabs(target - overlay->fillAmount) * TIME_COOLDOWN_FILLAMOUNT;
    if (showAnimation && duration > 0.0f)
        engine::UiTweens::FillAmount(*overlay, target, duration);
    else
        overlay->fillAmount = target;
}

void MagicBookItemUI::OnClickBtn() {
    if (onClick) onClick(this);
}

void MagicBookItemUI::Awake() {
    if (engine::Button* b = btn.Get()) {
        b->onClick.AddListener(engine::Delegate<void()>::Bind(this, &MagicBookItemUI::OnClickBtn));
        listening_ = true;
    }
}

void MagicBookItemUI::OnDestroy() {
    // Awake sets the flag only when it found a button, so there may be no listener to remove.
    if (!listening_) return;
    if (engine::Button* b = btn.Get())
        b->onClick.RemoveListener(engine::Delegate<void()>::Bind(this, &MagicBookItemUI::OnClickBtn));
    listening_ = false;
}
