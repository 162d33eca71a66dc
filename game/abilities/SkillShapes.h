#pragma once
#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "game/defs/UnitEnums.h"
#include "game/units/UnitSearches.h"

class Troop;
class Unit;

// The shapes skills share: an area hit with fall-off inside a cone, the camera shake of a heavy
// blow, and a timed buff shown by an effect on the body.
struct SkillShapes {
    // value at the centre, (100 - percent) % of it at the radius; never below 0, since a
    // negative damage would be read as the attacker's full damage.
    static float Falloff(float value, float distance, float radius, float percent) {
        return UnitSearches::CalculateAOEVal(value, distance, radius, percent);
    }

    // Calls hit(troop, factor) for each troop of the side filter within radius of centre (and
    // within coneAngle degrees of the owner's forward; 0 for any direction), in search order.
    // factor is the fall-off of 1 at the troop's distance from distanceFrom. The found list is
    // the caller's, so that a warm skill allocates nothing.
    template <class Hit>
    static void AreaHit(const Unit* owner, const engine::Vector3& centre, const engine::Vector3& distanceFrom,
                        float radius, float falloffPercent, float coneAngle, FindTeamFilt filt,
                        std::vector<Troop*>& found, Hit&& hit) {
        UnitSearches::FindTroopsQuick(owner, centre, radius, filt, 0, coneAngle, found);
        for (Troop* x : found) hit(x, FalloffAt(x, distanceFrom, radius, falloffPercent));
    }

    // The owner's nearest enemy in attack range when it is a troop: castles take no strike.
    static Troop* StrikeTarget(Troop* owner);

    // A short heavy shake of the main camera, only when the point is on screen.
    static bool ShakeCameraIfSeen(const engine::Vector3& point);

    // The buff on the target for duration seconds, with the effect riding on its body as long.
    static void TimedBuff(Unit* target, TroopSpellBuff buff, float value, bool isPercent, float duration,
                          const std::string& vfxOnBody);

    // One random clip of the list at the point; nothing for an empty list.
    static void PlayRandomSound(const std::vector<std::string>& clips, const engine::Vector3& point);

    // The effect at the point, looking along the direction (no turn for a zero direction).
    static void SpawnFacing(const std::string& vfx, const engine::Vector3& point, const engine::Vector3& direction);
    static void SpawnAt(const std::string& vfx, const engine::Vector3& point);

private:
    static float FalloffAt(const Troop* x, const engine::Vector3& from, float radius, float percent);
};

// The format arguments of the leveled skills' upgrade texts.
struct SkillTexts {
    // [|list[l+1] - list[l]| as float, steps per level] below the last level, else [0, 0].
    static std::vector<std::any> FloatStep(std::int32_t level, const std::vector<float>& list);
    // [nearest(step) as int, steps per level] below the last level, else [0, 0]; step is given
    // the two neighbouring entries.
    template <class Step>
    static std::vector<std::any> IntStep(std::int32_t level, const std::vector<float>& list, Step&& step) {
        if (level < 0 || static_cast<std::size_t>(level) + 1 >= list.size()) return LastLevel();
        const auto l = static_cast<std::size_t>(level);
        return {Nearest(step(list[l], list[l + 1])), StepsPerLevel()};
    }
    static std::vector<std::any> LastLevel();
    static std::int32_t Nearest(float x);
    static std::int32_t StepsPerLevel();
};
