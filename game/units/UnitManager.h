#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/data/UnitBattleStats.h"
#include "game/data/UnitRoammingData.h"
#include "game/frame/UnloadableSingleton.h"
#include "game/units/UnitEnums.h"
#include "game/units/UnitSearches.h"

class Castle;
class CastlePool;
class DeadDeerPool;
class Troop;
class TroopGod;
class TroopPool;
class Unit;

// The battle scene's one owner of every unit on the field: troops, castles and dead deer come
// from the three pools on this object, each prepared while still inactive. Troops spawned here
// post TroopKill when their hit points first reach zero. The searches are the manager's too.
class UnitManager : public UnloadableSingleton<UnitManager>, public UnitSearches {
    HELLAS_COMPONENT(UnitManager)
public:
    static void Reflect(engine::TypeBuilder<UnitManager>& t);
    using TroopCallback = std::function<void(Troop*)>;
    using CastleCallback = std::function<void(Castle*)>;

    ::TroopPool* TroopPool();
    ::CastlePool* CastlePool();
    ::DeadDeerPool* DeadDeerPool();
    // True when any of the three pools is paused; setting it sets all three.
    bool Pause();
    void SetPause(bool paused);

    // A negative costume set paints the side's texture instead of a costume.
    Troop* SpawnTroop(const std::string& name, std::uint8_t teamIndex, const engine::Vector3& position,
                      const engine::Quaternion& rotation, std::span<const std::int32_t> talentsLevel,
                      std::int32_t defaultClothSet, const TroopCallback& cbOnPreAppear, float spellChance,
                      bool applyTextureCloth, bool isLeader);
    Troop* SpawnTroop(const std::string& name, std::uint8_t teamIndex, const engine::Vector3& position,
                      const engine::Quaternion& rotation, const UnitBattleStats& baseStats,
                      std::span<const std::int32_t> talentsLevel, std::int32_t defaultClothSet,
                      const TroopCallback& cbOnPreAppear, float spellChance, bool isStoned, bool applyTextureCloth,
                      bool isLeader);
    Troop* SpawnTroopStandard(const std::string& name, std::uint8_t team, const engine::Vector3& position,
                              const engine::Quaternion& rotation, const UnitBattleStats& baseStats,
                              std::span<const std::int32_t> talentLvls, std::int32_t clothEquip, float spellChance,
                              TroopEnamelStyle enamelStyle, bool applyTextureCloth, bool isLeader);
    // Falls from the sky as a meteor; none when the template's troop is not a god.
    TroopGod* SpawnGod(const std::string& name, std::uint8_t teamIndex, const engine::Vector3& position);
    Castle* SpawnCastle(const std::string& name, std::uint8_t teamIndex, const engine::Vector3& position,
                        const engine::Quaternion& rotation, float hitPoint, std::int32_t defaultFood,
                        std::span<const std::int32_t> talentLevels);
    Castle* SpawnOstrelHorse(std::uint8_t teamIndex, const engine::Vector3& position,
                             const engine::Quaternion& rotation, std::span<const UnitRoammingData> unitRoammings,
                             std::int32_t availableFood, const CastleCallback& cbOnPreAppear);
    bool SpawnDeadDeer(const engine::Vector3& position, const engine::Quaternion& rotation, float hitPoint);

    void ClearAll();
    // Troops, then castles, then dead deer.
    void GetAllUnitActive(std::vector<Unit*>& out);
    void HandleCbOnHitPointZero(Unit* unit);
    void ChangeTroopTextures(const std::string& name, Troop* troop, int team);
    static bool InfiniteCameraCanSeePoint(const engine::Vector3& point);
};
