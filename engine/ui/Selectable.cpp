/*
 * Works out which state a control is in and writes the matching colour to its target graphic.
 * Pointer events, enabling, disabling and SetInteractable apply the tint at once, and LateUpdate
 * applies it again each frame, which catches changes that come with no call, such as those to a
 * canvas group, the public colours or `selected_`.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

HELLAS_REGISTER_RECORD(ColorBlock)
HELLAS_REGISTER_COMPONENT(Selectable, Component)

void ColorBlock::Reflect(TypeBuilder<ColorBlock>& t) {
    t.Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("selectedColor", &ColorBlock::selectedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier)
        .Field("fadeDuration", &ColorBlock::fadeDuration);
}

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable_)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("transition", &Selectable::transition)
        .Field("colors", &Selectable::colors);
}

void Selectable::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
    // A target that was already set is kept; otherwise the graphic on the same object is used.
    if (!targetGraphic) targetGraphic.Reset(GetComponent<Graphic>());
}

void Selectable::OnEnable() { ApplyState(); }

void Selectable::OnDisable() {
    // A control disabled while held must not come back pressed.
    pressed_ = false;
    ApplyState();
}

void Selectable::LateUpdate() { ApplyState(); }

void Selectable::SetInteractable(bool value) {
    interactable_ = value;
    ApplyState();
}

bool Selectable::IsInteractable() const {
    return interactable_ && groups_.Effective(gameObject()).interactable;
}

Selectable::State Selectable::currentState() const {
    // The order sets the priority: disabled hides pressed, and pressed hides selected.
    if (!IsInteractable()) return State::Disabled;
    if (pressed_) return State::Pressed;
    return selected_ ? State::Selected : State::Normal;
}

void Selectable::ApplyState() {
    Graphic* g = targetGraphic.Get();
    // The other transitions leave the graphic's tint untouched.
    if (!g || transition != Transition::ColorTint) return;
    Color c = colors.normalColor;
    switch (currentState()) {
        case State::Disabled: c = colors.disabledColor; break;
        case State::Pressed: c = colors.pressedColor; break;
        case State::Highlighted: c = colors.highlightedColor; break;
        case State::Selected: c = colors.selectedColor; break;
        case State::Normal: break;
    }
    float m = colors.colorMultiplier;
    // The multiplier scales alpha as well, so an alpha of 0.5 with a multiplier of 0.5 gives 0.25.
    g->tint = Color(c.r * m, c.g * m, c.b * m, c.a * m);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Done even when the control is not interactable, so one switched off during a press does not
    // stay pressed.
    pressed_ = false;
    ApplyState();
}

}  // namespace engine
