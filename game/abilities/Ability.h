#pragma once
#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/defs/UnitEnums.h"
#include "game/units/ITroopSkill.h"

class Troop;
class Unit;
namespace engine {
class Sprite;
}

// The base of every troop and monster skill, a component beside its troop: component order is
// the ability index. The troop counts it down, casts it and fires its effect on the cast
// animation's action event; skills of one class and side share one running cooldown.
class Ability : public engine::Component, public ITroopSkill {
    HELLAS_COMPONENT(Ability)
public:
    static void Reflect(engine::TypeBuilder<Ability>& t);

    // One ability's running cooldown and side, shared with the process-wide registry so that
    // the registry can still read and write it once the ability and its troop are gone.
    using CooldownCell = SkillCooldown;
    using Registry = std::map<std::string, std::vector<std::shared_ptr<CooldownCell>>, std::less<>>;
    // Keyed by skill class name; lives for the whole process and is never pruned.
    static Registry& CommonCooldownBufferList();

    ~Ability() override;

    virtual void ResetCooldownCounter() { cell->counter = cooldown; }
    bool CheckIsReady() override { return true; }
    bool ApplyAttackModifier(Unit* victim, float damage) override;
    bool ApplyDamageTakenModifier(Unit* sender, float damage) override;
    Unit* DetermineTarget() override;
    void OnOwnerUpdate(float) override {}
    void OnStart() override {}
    void OnUpdate(float) override {}
    void OnEventEmit(const std::string&) override {}
    void OnEnd() override {}
    void Init(std::int32_t) override {}
    virtual std::vector<std::any> GetDescriptionParams(std::int32_t) { return {}; }
    virtual std::vector<std::any> GetDetailsParams(std::int32_t) { return {}; }
    bool CanCastSkill(float timeCurrent) const override;
    // Back to the template's leveled values, before a spawn applies the player's levels: a
    // pooled troop must not keep the levels of its previous owner. A new copy is prepared
    // before it wakes, so the first call keeps the template's values rather than restoring.
    void RestoreTemplateValues() override;

    static void StartCooldownCounter(Ability* ability);
    static void SyncCooldownCounter(Ability* ability);
    void StartCooldownCounter() override { StartCooldownCounter(this); }
    void SyncCooldownCounter() override { SyncCooldownCounter(this); }
    void SetCooldownCounterReady() override { cell->counter = 0.0f; }
    void SetTimeCastSkill(float time) override { timeCastSkill = time; }
    // The troop went back to its pool: it belongs to no side until its next spawn, and its next
    // life starts ready unless its side runs a cooldown then.
    void ReleaseSide() override {
        cell->team = 0;
        cell->counter = 0.0f;
    }
    void MoveCooldownTo(std::shared_ptr<CooldownCell> to) override;

    // Final: the troop's frame reads and counts down the cell itself.
    float CooldownCounterdown() const final { return cell->counter; }
    void SetCooldownCounterdown(float v) final { cell->counter = v; }
    float TimeCastSkill() const { return timeCastSkill; }
    // The template's icon, else the one drawn for the skill's class ("Icons/skills/<class>").
    const std::shared_ptr<engine::Sprite>& IconHUD() const;
    // The skill's name as the player reads it: its class name in words ("Double Strafe").
    std::string DisplayName() const;
    const std::string& Description() const { return description; }
    const std::shared_ptr<engine::AnimationClip>& ClipPerform() const override { return performClip; }
    float Cooldown() const { return cooldown; }
    bool IsPassive() const override { return passive; }
    float SpeedScale() const override { return speedScale; }
    // 0 or less stands for the owner's current attack range.
    float CastRange() const override;
    bool CanShowUI() const { return canShowUI; }
    void SetCanShowUI(bool v) { canShowUI = v; }
    bool JustOneAtSameTime() const { return justOneAtSameTime; }
    // The concrete class's short name: the registry key.
    std::string Name() const;

    Troop* owner = nullptr;
    Ability* AsAbility() override { return this; }
    void SetOwner(Troop* troop) override { owner = troop; }

    // Settings for code and tests (templates set them through the field table).
    void SetCooldown(float v) { cooldown = templateCooldown = v; }
    void SetPassive(bool v) { passive = v; }
    void SetSpeedScale(float v) { speedScale = v; }
    void SetCastRange(float v) { castRange = v; }
    void SetJustOneAtSameTime(bool v) { justOneAtSameTime = v; }
    void SetClipPerform(std::shared_ptr<engine::AnimationClip> c) { performClip = std::move(c); }

    // Entry `skillLevel` of `values`, or `defaultValue` outside the list.
    static float GetValue(std::int32_t skillLevel, const std::vector<float>& values, float defaultValue);
    // How far `currentValue` is from `defaultValue`, in percent of it; 0 when the default is 0.
    static float GetPercent(float defaultValue, float currentValue);
    // The rounded percent text of the description ("30%").
    static std::string PercentText(float value);

protected:
    void Awake() override;
    void OnDisable() override { OnEnd(); }

    // Copies each leveled working value to its template keeper (Keep) or back (Restore).
    struct TemplateCopy {
        bool keep = true;
        template <class V>
        void operator()(V& working, V& kept) const {
            if (keep) kept = working;
            else working = kept;
        }
    };
    // Overrides call the base first and then copy their own leveled values.
    virtual void CopyTemplateValues(const TemplateCopy& copy) { copy(cooldown, templateCooldown); }
    // Once per instance: at the first spawn's set-up or at wake, whichever comes first.
    void KeepTemplateValues();

    // Looked up by class only when a button first asks for it, not for every pooled troop.
    mutable std::shared_ptr<engine::Sprite> iconHUD;
    mutable bool iconLookedUp = false;
    std::string description;
    std::shared_ptr<engine::AnimationClip> performClip;
    float cooldown = 1.0f;
    bool passive = false;
    float speedScale = 1.0f;
    float castRange = 0.0f;
    bool justOneAtSameTime = true;
    bool canShowUI = true;
    float timeCastSkill = 0.0f;
    float templateCooldown = 1.0f;
    bool templateKept = false;
    std::shared_ptr<CooldownCell> cell = std::make_shared<CooldownCell>();
};
