#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Text;

// A pressable control: a click on it (real or from Press) runs its listeners once, when it is
// shown and can be used.
class Button : public Selectable, public IPointerClickHandler {
    HELLAS_COMPONENT(Button)
public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& data) override;
    // A click as the player makes it: pointer down, up and click on this button.
    void Press();
    // The caption: the first text among its children.
    Text* caption() const;

    static void Reflect(TypeBuilder<Button>&) {}
};

}  // namespace engine
