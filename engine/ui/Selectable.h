#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/reflect/MathCodec.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

// The tints of a selectable's states.
struct ColorBlock {
    HELLAS_RECORD(ColorBlock)
    Color normalColor = Color::white;
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
    static void Reflect(TypeBuilder<ColorBlock>& t);
};

// The base of pressable controls: whether it can be used (its own flag and every canvas group
// above it), and the tint of its target graphic for the state it is in: normal, pressed while
// the pointer holds it, selected while it has the keyboard (a focused text field), or disabled.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
    HELLAS_COMPONENT(Selectable)
public:
    enum class Transition { None, ColorTint, SpriteSwap, Animation };
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    Handle<Graphic> targetGraphic;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // Its own flag and the canvas groups above it.
    bool IsInteractable() const;
    State currentState() const;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    static void Reflect(TypeBuilder<Selectable>& t);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    // Applies the tint of the current state now.
    void ApplyState();

    bool interactable_ = true;
    bool pressed_ = false;
    bool selected_ = false;

private:
    mutable CanvasGroup::Chain groups_;
};

}  // namespace engine
