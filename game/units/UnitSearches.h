#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

class Unit;
class Troop;
class Castle;

// The side filter of a search, read against the finder's side; a finder of side 0 passes all.
enum class FindTeamFilt : std::int32_t { Any = 0, Ally = 1, Enemy = 2 };
enum class FindSorting : std::int32_t { None = 0, Closest = 1, LeastFollower = 2, LeastHP = 3, PriorityUnit = 4 };

// The unit searches the troops' combat needs. Results go into the caller's list, which keeps
// its room between calls, so a search allocates nothing once warm.
struct UnitSearches {
    static bool SideTest(std::uint8_t candidate, std::uint8_t finder, FindTeamFilt filt);
    // Units in the sphere, in the order of the physics grid; the finder itself is skipped.
    // limitAmount 0 means no limit; limitAngle 0 or less means no cone.
    static void FindUnitsQuick(const Unit* finder, const engine::Vector3& position, float radius, FindTeamFilt filt,
                               int limitAmount, float limitAngle, std::vector<Unit*>& out);
    // Active valid troops of the troop pool that still take followers, ordered by sorting.
    static void FindTroopsAll(const Unit* finder, const engine::Vector3& position, FindTeamFilt filt,
                              FindSorting sorting, int limitAmount, std::vector<Troop*>& out);
    static int FollowersCountOf(const Unit* target, bool ranged);
    static Castle* FindAnyCastle(const Unit* finder, FindTeamFilt filt);
    // The splash fall-off: the full value at distance 0, down by percent at the radius.
    static float CalculateAOEVal(float value, float distance, float radius, float percent);
};
