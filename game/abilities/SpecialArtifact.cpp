/*
 * Offers magicBookItemUI as a template field and gives fixed answers: not active, not ready, and
 * open to any costume set. Init, the setters and the cooldown calls leave stack and stackCurrent
 * as they are.
 */
#include "game/abilities/SpecialArtifact.h"

HELLAS_REGISTER_COMPONENT(SpecialArtifact, engine::Component)

void SpecialArtifact::Reflect(engine::TypeBuilder<SpecialArtifact>& t) {
    t.Field("magicBookItemUI", &SpecialArtifact::magicBookItemUI);
}

void SpecialArtifact::Init() {}
bool SpecialArtifact::IsActive() const { return false; }
bool SpecialArtifact::IsReady() const { return false; }
bool SpecialArtifact::CanActive(TroopClothSets troopCloth) const {
    (void)troopCloth;
    // The same answer for each costume set.
    return true;
}
void SpecialArtifact::SetActive(bool value) { (void)value; }
void SpecialArtifact::ResetCooldown(float cooldown, float fillAmount) {
    (void)cooldown;
    (void)fillAmount;
}
void SpecialArtifact::ReduceCooldown(float value) { (void)value; }
void SpecialArtifact::ImplementMagicBook() {}
