/*
 * Stateless helpers through which skills find a target, grade area damage, apply buffs, play
 * effects and sounds, and build the arguments of upgrade texts. The effect and sound helpers do
 * nothing when the name or list is empty or the manager is absent, so skills call them without
 * checks of their own.
 */
#include "game/abilities/SkillShapes.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/abilities/VisualFXManager.h"
#include "game/frame/ConfigConstants.h"
#include "game/frame/GameAudioManager.h"
#include "game/units/Troop.h"
#include "game/units/UnitManager.h"

float SkillShapes::FalloffAt(const Troop* x, const engine::Vector3& from, float radius, float percent) {
    // A value of 1 makes the result a bare factor, which the skill multiplies with its own damage.
    return Falloff(1.0f, engine::Vector3::Distance(x->Position(), from), radius, percent);
}

bool SkillShapes::ShakeCameraIfSeen(const engine::Vector3& point) {
    // True is returned only when a shake was started; an unseen point or a missing main camera
    // gives false.
    if (!UnitManager::InfiniteCameraCanSeePoint(point)) return false;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    engine::Tweens::ShakePosition(camera->transform(), 0.25f, 0.25f, 10, 45.0f, true);
    return true;
}

void SkillShapes::TimedBuff(Unit* target, TroopSpellBuff buff, float value, bool isPercent, float duration,
                            const std::string& vfxOnBody) {
    if (!target) return;
    // Applied before the effect is considered, so a buff without an effect name still works.
    target->TakeSpellBuff(buff, value, isPercent, duration);
    if (vfxOnBody.empty()) return;
    if (VisualFXManager* fx = VisualFXManager::Instance())
        fx->SpawnVisualFX(vfxOnBody, target->gameObject(), target->Position(), engine::Quaternion::identity,
                          duration);
}

void SkillShapes::PlayRandomSound(const std::vector<std::string>& clips, const engine::Vector3& point) {
    if (clips.empty()) return;
    if (GameAudioManager* audio = GameAudioManager::Current()) audio->PlayRandomSFX(clips, point);
}

void SkillShapes::SpawnFacing(const std::string& vfx, const engine::Vector3& point, const engine::Vector3& direction) {
    if (vfx.empty()) return;
    VisualFXManager* fx = VisualFXManager::Instance();
    if (!fx) return;
    // This is a squared length: directions of 1e-4 or shorter count as zero, as when caster and
    // target share a spot, and get no turn.
    const engine::Quaternion look = direction.sqrMagnitude() > 1e-8f ? engine::Quaternion::LookRotation(direction)
                                                                     : engine::Quaternion::identity;
    fx->SpawnVisualFX(vfx, nullptr, point, look);
}

void SkillShapes::SpawnAt(const std::string& vfx, const engine::Vector3& point) {
    if (vfx.empty()) return;
    if (VisualFXManager* fx = VisualFXManager::Instance())
        fx->SpawnVisualFX(vfx, nullptr, point, engine::Quaternion::identity);
}

std::vector<std::any> SkillTexts::FloatStep(std::int32_t level, const std::vector<float>& list) {
    // The sign is tested before the cast, which would turn a negative level into a huge index. An
    // empty list also ends here.
    if (level < 0 || static_cast<std::size_t>(level) + 1 >= list.size()) return LastLevel();
    const auto l = static_cast<std::size_t>(level);
    // The size of the step without its sign, so a value falling from 12 to 10 shows 2.
    return {std::fabs(list[l + 1] - list[l]), StepsPerLevel()};
}

std::vector<std::any> SkillTexts::LastLevel() { return {std::int32_t{0}, std::int32_t{0}}; }

std::int32_t SkillTexts::Nearest(float x) {
    // Casting NaN or infinity to an integer is undefined in C++.
    if (!std::isfinite(x)) return 0;
    // Ties go to the even number: 2.5 becomes 2 and 3.5 becomes 4.
    return static_cast<std::int32_t>(engine::Mathf::RoundHalfEven(x));
}

std::int32_t SkillTexts::StepsPerLevel() { return ConfigConstants::NumberUpgradeSkillPerLevel; }

Troop* SkillShapes::StrikeTarget(Troop* owner) {
    // The cast yields null both for no enemy and for a unit that is not a troop, so callers need a
    // single check.
    return owner ? dynamic_cast<Troop*>(owner->NearestEnemyInAtkRange()) : nullptr;
}
