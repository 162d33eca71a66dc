/*
 * Shows a costume set's state by switching marks on and off, and reads it back from whether those
 * marks are active in the hierarchy, so an item under an inactive parent reports neither locked
 * nor equipped.
 */
#include "game/ui/AtifactItemToggle.h"

HELLAS_REGISTER_COMPONENT(AtifactItemToggle, engine::Component)

bool AtifactItemToggle::Locked() const { return imageLock && imageLock->gameObject()->activeInHierarchy(); }

void AtifactItemToggle::SetLocked(bool value) {
    if (imageLock) imageLock->gameObject()->SetActive(value);
    // Unlocking turns the equipped mark on, so a set that is not worn needs SetEquiped(false)
    // afterwards.
    if (imageUnlocked) imageUnlocked->gameObject()->SetActive(!value);
}

bool AtifactItemToggle::Equiped() const { return imageUnlocked && imageUnlocked->gameObject()->activeInHierarchy(); }

void AtifactItemToggle::SetEquiped(bool value) {
    if (imageUnlocked) imageUnlocked->gameObject()->SetActive(value);
}

void AtifactItemToggle::SetData(int unitType, bool isLocked, bool isEquiped) {
    // A number outside the icon list leaves the former sprite in place.
    if (engine::Image* icon = iconImg.Get(); icon && unitType >= 0 && static_cast<std::size_t>(unitType) < artifactIcons.size())
        icon->sprite = artifactIcons[static_cast<std::size_t>(unitType)];
    if (imageLock) imageLock->gameObject()->SetActive(isLocked);
    SetEquiped(isEquiped);
}
