#pragma once
#include <string>
#include <vector>

#include "engine/core/InterfaceHandle.h"
#include "engine/core/PooledHandle.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/abilities/IArtifactButton.h"
#include "game/data/MagicBookScriptableObject.h"
#include "game/frame/EventConnection.h"
#include "game/defs/TroopClothSets.h"
#include "game/frame/UnloadableSingleton.h"

class Troop;

// The power of a costume set worn in full: one HUD button that charges with the population of
// the enemy troops that die and, once charged, fires the set's power. The powers' routines run
// on this object, so the button (a child) can hide without stopping them.
class SpecialArtifact : public UnloadableSingleton<SpecialArtifact> {
    HELLAS_COMPONENT(SpecialArtifact)
public:
    static void Reflect(engine::TypeBuilder<SpecialArtifact>& t);

    engine::InterfaceHandle<IArtifactButton> magicBookItemUI;

    // Reads the worn set and shows or hides the button; the battle calls it once its stage has loaded.
    void Init();
    bool IsActive() const;
    bool IsReady() const;
    bool CanActive(TroopClothSets troopCloth) const;
    void SetActive(bool value);
    void ResetCooldown(float cooldown, float fillAmount);
    void ReduceCooldown(float value);
    void ImplementMagicBook();

    void HandleTroopKill(engine::Component* sender, const EventParam& param);
    void HandleOnClick(IArtifactButton* obj);

    float Stack() const { return stack; }
    float StackCurrent() const { return stackCurrent; }
    const MagicBookItem& MagicBookData() const { return magicBookData; }
    bool IsHiding() const { return startCooldownRoutine.IsRunning(); }

    // Set once the not-charged notice has been shown; it is shown once per run of the app.
    static inline bool isShowPopup = false;

    // The powers, each with d = the record's "time".
    void ReduceSpeed(float reducePercent, float time);
    engine::Routine MoveToNearestEnemy();
    engine::Routine SpawnArrowRainning(float minDamage, float maxDamage, float time);
    engine::Routine SpawnTornado();
    void HandleStepMove(const engine::Vector3& position);
    engine::Routine SpawnSpike(float minDamage, float maxDamage, float time);
    engine::Routine IEExpireTimeTroop(engine::PooledHandle<Troop> troop, std::string effectName, float time);
    engine::Routine IEStartCooldown(float time);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    MagicBookItem magicBookData;
    float stack = 0.0f;
    float stackCurrent = 0.0f;
    engine::RoutineHandle startCooldownRoutine;

private:
    void ApplyPower(::MagicBookType type, float d);
    void SpawnGodFor(const std::string& godName, const std::string& effectName, float d);
    void ReachMissile(int slot);
    static void ReachSlot(int slot);
    static void StepMoveAt(const engine::Vector3& position);

    // A missile in flight keeps its target and its damage here, so its callback holds only an
    // index and allocates nothing.
    struct Missile {
        engine::PooledHandle<Troop> target;
        float minDamage = 0.0f;
        float maxDamage = 0.0f;
    };
    std::vector<Missile> missiles;
    std::vector<int> freeMissiles;
    std::vector<Troop*> found;
    std::vector<Troop*> nearby;
    EventConnection troopKill_;
};
