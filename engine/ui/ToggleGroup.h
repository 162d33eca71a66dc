#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

class Toggle;

// At most one of its toggles is on; with allowSwitchOff false, exactly one once any is on.
class ToggleGroup : public Component {
    HELLAS_COMPONENT(ToggleGroup)
public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Switches every other toggle off (with or without their listeners).
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Turns the first toggle on when none is and switching off is not allowed; keeps only the
    // first of several that are on.
    void EnsureValidState();
    std::vector<Toggle*> toggles() const;

    static void Reflect(TypeBuilder<ToggleGroup>& t);

protected:
    void Start() override;

private:
    std::vector<Handle<Toggle>> toggles_;
};

}  // namespace engine
