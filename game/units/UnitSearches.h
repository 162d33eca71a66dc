#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Vector3.h"

class Unit;
class Troop;
class Castle;
class DeadDeer;

// The side filter of a search, read against the finder's side; a finder of side 0 passes all.
enum class FindTeamFilt : std::int32_t { Any = 0, Ally = 1, Enemy = 2 };
enum class FindSorting : std::int32_t { None = 0, Closest = 1, LeastFollower = 2, LeastHP = 3, PriorityUnit = 4 };

// Every unit search of the battle. Results go into the caller's list, which keeps its room
// between calls, so a search allocates nothing once warm. The unit manager offers them as its own.
struct UnitSearches {
    static bool SideTest(std::uint8_t candidate, std::uint8_t finder, FindTeamFilt filt);

    // Quick searches: the colliders in the sphere, in the physics grid's order; the finder is
    // skipped. limitAmount 0 means no limit; limitAngle 0 or less means no cone.
    static void FindTroopsQuick(const Unit* finder, const engine::Vector3& position, float radius, FindTeamFilt filt,
                                int limitAmount, float limitAngle, std::vector<Troop*>& out);
    static void FindTroopsQuick(std::uint8_t finderTeam, const engine::Vector3& position, float radius,
                                FindTeamFilt filt, int limitAmount, std::vector<Troop*>& out);
    static void FindUnitsQuick(const Unit* finder, const engine::Vector3& position, float radius, FindTeamFilt filt,
                               int limitAmount, float limitAngle, std::vector<Unit*>& out);
    static Unit* FindClosestUnit(const Unit* finder, const engine::Vector3& position, float radius,
                                 FindTeamFilt filt, float limitAngle);
    // The first deer within the finder's attack range that still has food.
    static DeadDeer* AnyDeadDeerBeside(const Unit* finder);

    // Pool searches: active valid troops that still take followers, ordered by sorting.
    static void FindTroopsAll(const Unit* finder, const engine::Vector3& position, FindTeamFilt filt,
                              FindSorting sorting, int limitAmount, std::vector<Troop*>& out);
    // Every active valid troop of that side, in pool order.
    static void FindTroopsAll(int team, std::vector<Troop*>& out);
    // Active troops working on the target: of every kind, or only ranged or only melee ones.
    static int FollowersCountOf(const Unit* target);
    static int FollowersCountOf(const Unit* target, bool ranged);
    static Troop* FindTroopPriority(const Troop* sender, std::span<Troop* const> result);
    static Castle* FindAnyCastle(const Unit* finder, FindTeamFilt filt);
    static Castle* FindAnyCastle(int finderTeamId, FindTeamFilt filt);
    // range 0 or less: the best deer anywhere (near ones first, then the fewest hunters).
    static DeadDeer* FindDeadDeer(const Unit* finder, float range);

    // The splash fall-off: the full value at distance 0, down by percent at the radius.
    static float CalculateAOEVal(float value, float distance, float radius, float percent);
    // A reachable point near a random point of the sphere; false and zero after 30 tries.
    static bool RandomPoint(const engine::Vector3& center, float range, engine::Vector3& result);
};
