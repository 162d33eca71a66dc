#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIEvent.h"

namespace engine {


// An on/off control. Setting isOn from code or by a click runs onValueChanged only when the
// value changes. In a group, switching a toggle on switches the others off first, so the old
// one's listeners (false) run before the new one's (true); the group may forbid switching its
// last toggle off. `graphic` (the check mark) is shown while on.
class Toggle : public Selectable, public IPointerClickHandler {
    HELLAS_COMPONENT(Toggle)
public:
    Handle<Graphic> graphic;
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& data) override;

    static void Reflect(TypeBuilder<Toggle>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
    Handle<ToggleGroup> group_;
};

}  // namespace engine
