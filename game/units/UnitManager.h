#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/PooledHandle.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Light.h"
#include "engine/math/Vector3.h"
#include "game/data/UnitBattleStats.h"
#include "game/data/UnitRoammingData.h"
#include "game/frame/UnloadableSingleton.h"
#include "game/defs/UnitEnums.h"
#include "game/units/UnitSearches.h"

class Castle;
class CastlePool;
class DeadDeerPool;
class Troop;
class TroopGod;
class TroopPool;
class Unit;

// One queued troop search; equal when all four values are.
struct FindQueueItem {
    engine::Vector3 position;
    FindTeamFilt filtTeam = FindTeamFilt::Any;
    FindSorting sorting = FindSorting::None;
    std::int32_t limitAmount = 0;
    bool operator==(const FindQueueItem&) const = default;
};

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

    // The search of FindTroopsAll spread over frames: the first call queues it, a later one
    // collects its result (troops recycled meanwhile are left out); empty until then.
    void FindTroopsAllQueue(Unit* finder, const engine::Vector3& position, FindTeamFilt filtTeam,
                            FindSorting sorting, std::int32_t limitAmount, std::vector<Troop*>& out);
    // Arrivals between their first step and their impact: the scene's lights stay dimmed.
    int GodArrivalsDimming() const { return dimCount; }

protected:
    void Start() override;
    void OnDisable() override;

private:
    template <class P>
    P* FindPool(engine::Handle<P>& cache);
    bool HasStatsFile(const std::string& name);
    void AttachKillHook(Troop* troop);
    engine::Routine IEGodArrival(engine::PooledHandle<Troop> troop, engine::Vector3 spawnPoint);
    engine::Routine IEFindQueue();
    void EndArrival(const engine::PooledHandle<Troop>& troop);
    void DimLights();
    void RestoreLights();

    engine::Handle<::TroopPool> troopPool;
    engine::Handle<::CastlePool> castlePool;
    engine::Handle<::DeadDeerPool> deadDeerPool;
    std::vector<std::pair<std::string, bool>> statsFileKnown;

    struct DimmedLight {
        engine::Handle<engine::Light> light;
        float intensity = 1.0f;  // its own, restored after the last arrival
    };
    std::vector<DimmedLight> dimmedLights;
    int dimCount = 0;

    struct QueuedSearch {
        engine::PooledHandle<Unit> finder;
        FindQueueItem item;
    };
    struct QueuedResult {
        engine::PooledHandle<Unit> finder;
        std::vector<engine::PooledHandle<Troop>> troops;
    };
    // In request order, so the queue runs the same way in every run.
    std::vector<QueuedSearch> findQueueDic;
    std::vector<QueuedResult> findQueueResult;
    std::vector<Troop*> queueScratch;
};
