/*
 * Turns a click into a run of the onClick listeners, whether it comes from the pointer or from
 * Press.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(Button, Selectable)

void Button::OnPointerClick(PointerEventData&) {
    // Checked here because EventSystem::Click only rejects a destroyed or inactive object.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::Press() { EventSystem::Current().Click(gameObject()); }

Text* Button::caption() const { return GetComponentInChildren<Text>(true); }

}  // namespace engine
