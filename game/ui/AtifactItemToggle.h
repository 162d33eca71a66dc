#pragma once
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

// One costume set of the unit view's artifact tab: its icon for the viewed unit kind, a lock mark
// and an equipped mark.
class AtifactItemToggle : public engine::Component {
    HELLAS_COMPONENT(AtifactItemToggle)
public:
    static void Reflect(engine::TypeBuilder<AtifactItemToggle>& t) {
        t.Field("imageLock", &AtifactItemToggle::imageLock)
            .Field("imageUnlocked", &AtifactItemToggle::imageUnlocked)
            .Field("iconImg", &AtifactItemToggle::iconImg)
            .Field("artifactIcons", &AtifactItemToggle::artifactIcons)
            .Field("toggle", &AtifactItemToggle::toggle);
    }

    engine::Handle<engine::Image> imageLock;
    engine::Handle<engine::Image> imageUnlocked;
    engine::Handle<engine::Image> iconImg;
    // Indexed by UnitType number.
    std::vector<std::shared_ptr<engine::Sprite>> artifactIcons;
    engine::Handle<engine::Toggle> toggle;

    bool Locked() const;
    // The lock mark and the equipped mark are never shown together.
    void SetLocked(bool value);
    bool Equiped() const;
    void SetEquiped(bool value);

    void SetData(int unitType, bool isLocked, bool isEquiped);
};
