#pragma once
#include "engine/core/Routine.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/data/MagicBookScriptableObject.h"
#include "game/frame/TroopClothSets.h"
#include "game/frame/UnloadableSingleton.h"
#include "game/ui/MagicBookItemUI.h"

// The power of a costume set worn in full: one HUD button that charges with the population of
// the enemy troops that die and, once charged, fires the set's power.
class SpecialArtifact : public UnloadableSingleton<SpecialArtifact> {
    HELLAS_COMPONENT(SpecialArtifact)
public:
    static void Reflect(engine::TypeBuilder<SpecialArtifact>& t);

    engine::Handle<MagicBookItemUI> magicBookItemUI;

    // Reads the worn set and shows or hides the button; the battle calls it once its stage has loaded.
    void Init();
    bool IsActive() const;
    bool IsReady() const;
    bool CanActive(TroopClothSets troopCloth) const;
    void SetActive(bool value);
    void ResetCooldown(float cooldown, float fillAmount);
    void ReduceCooldown(float value);
    void ImplementMagicBook();

    float Stack() const { return stack; }
    float StackCurrent() const { return stackCurrent; }

protected:
    MagicBookItem magicBookData;
    float stack = 0.0f;
    float stackCurrent = 0.0f;
};
