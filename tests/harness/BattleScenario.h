#pragma once
// A whole headless battle: both castles on their anchors, dead deer on both halves, troops of
// each side spawned through the team managers and ordered to attack, stepped at a fixed 1/60 s
// with a seeded random source. The battle benchmark and the determinism tests both build it, so
// their figures and hashes describe the same fight. Header-only: it needs no test framework.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/resources/Resources.h"
#include "game/battle/BattlefieldController.h"
#include "game/data/StageScenarioScriptableObject.h"
#include "game/frame/EventDispatcher.h"
#include "game/units/Castle.h"
#include "game/units/CastlePool.h"
#include "game/units/DeadDeer.h"
#include "game/units/DeadDeerPool.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"
#include "game/units/TroopHunter.h"
#include "game/units/TroopPool.h"
#include "game/units/UnitManager.h"
#include "harness/BattleGround.h"

namespace hellas::sim {

struct BattleScenarioOptions {
    int perSide = 25;
    std::uint32_t seed = 1;
    // The kinds each side fields, in turn.
    std::vector<AllTroopName> kinds{AllTroopName::SwordMan, AllTroopName::Bowman, AllTroopName::Hoplite};
    int deer = 6;
    float deerFood = 1000.0f;
    float castleHitPoint = 3000.0f;
    // Both sides start face to face in the middle instead of at their gates.
    bool dense = false;
    ArmyState order = ArmyState::Attack;
};

class BattleScenario {
public:
    static constexpr float kDt = 1.0f / 60.0f;

    // Builds the battle in the current world (the caller owns the world). The resource root
    // must be set to the game's resources.
    explicit BattleScenario(const BattleScenarioOptions& options) : opts(options) {
        engine::Random::InitState(opts.seed);

        test::AddSideCamera({0, 8, -34});
        test::AddGround(140, 2 * opts.perSide + 64);

        // The battle's screens listen to these; counted here instead.
        bus = engine::GameObject::Create("EventDispatcher")->AddComponent<EventDispatcher>();
        for (EventID id : {EventID::PopulationChange, EventID::BuildTroop, EventID::TroopKill})
            bus->RegisterListener(id, EventCallback::Bind(this, &BattleScenario::OnEvent));

        auto* pools = engine::GameObject::Create("Pools");
        pools->SetActive(false);
        pools->AddComponent<TroopPool>()->resourcesPath = "UnitsPrefabs";
        pools->AddComponent<CastlePool>()->resourcesPath = "Castles";
        pools->AddComponent<DeadDeerPool>()->resourcesPath = "DeadDeer";
        units = pools->AddComponent<UnitManager>();
        pools->SetActive(true);

        test::AddEffectPools();

        auto* flow = engine::GameObject::Create("BattlefieldController");
        flow->SetActive(false);
        controller = flow->AddComponent<BattlefieldController>();
        flow->SetActive(true);
        player = MakeTeam("PlayerTeam", BattlefieldController::PLAYER_TEAM, {-30, 0, 0});
        bot = MakeTeam("BotTeam", BattlefieldController::BOT_TEAM, {30, 0, 0});
        controller->PlayerTeamManager.Reset(player);
        controller->BotTeamManager.Reset(bot);
    }

    // The castles, deer and troops; called once the world has taken its first frame, so the
    // pools and the navigation mesh are ready.
    void Populate() {
        player->InitializeUnitsData({});
        bot->InitializeUnitsData({});
        player->InitializeCastle("OstrelHorse", opts.castleHitPoint, 0, {});
        bot->InitializeCastle("EnemyCastle_Ch1", opts.castleHitPoint, 0, {});
        const float deerX[] = {-12, 12, -18, 18, -24, 24};
        for (int i = 0; i < opts.deer; ++i) {
            const float z = -4.0f + 8.0f * engine::Random::value();
            units->SpawnDeadDeer({deerX[i % 6] * (1.0f + static_cast<float>(i / 6) * 0.15f), 0, z},
                                 engine::Quaternion::identity, opts.deerFood);
        }
        for (int i = 0; i < opts.perSide; ++i)
            for (TeamManager* team : {player, bot}) {
                const AllTroopName kind = opts.kinds[static_cast<std::size_t>(i) % opts.kinds.size()];
                Troop* t = team->SpawnTroop(kind, true);
                if (!t) continue;
                if (opts.dense) {
                    const float side = team == player ? -1.0f : 1.0f;
                    const int rows = 12;
                    t->JumpToPosition({side * (1.0f + 0.9f * static_cast<float>(i / rows)), 0,
                                       -6.0f + 1.1f * static_cast<float>(i % rows)});
                }
                troops.push_back(t);
            }
        player->SetArmyState(opts.order, true);
        bot->SetArmyState(opts.order, true);
    }

    // A castle has fallen.
    bool Finished() const {
        const Castle* a = player->MainCastle();
        const Castle* b = bot->MainCastle();
        return (a && !a->IsAlive()) || (b && !b->IsAlive());
    }

    // Places, hit points, behaviours and the food stocks, in pool order (spawn order), so two
    // runs of one seed agree frame for frame.
    std::uint64_t StateHash() {
        std::uint64_t h = 1469598103934665603ull;
        auto mix = [&](const void* data, std::size_t n) {
            const auto* b = static_cast<const unsigned char*>(data);
            for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
        };
        scratch.clear();
        units->GetAllUnitActive(scratch);
        for (const Unit* u : scratch) {
            const engine::Vector3 p = u->Position();
            const float v[] = {p.x, p.y, p.z, u->RuntimeBattleStats().hitPoint};
            mix(v, sizeof v);
            if (const auto* t = dynamic_cast<const Troop*>(u)) {
                const int b[] = {static_cast<int>(t->CurrentBehaviour()), static_cast<int>(t->CurrentState)};
                mix(b, sizeof b);
            }
            if (const auto* c = dynamic_cast<const Castle*>(u)) mix(&c->ManufacturedFoods, sizeof c->ManufacturedFoods);
        }
        return h;
    }

    BattleScenarioOptions opts;
    UnitManager* units = nullptr;
    BattlefieldController* controller = nullptr;
    TeamManager* player = nullptr;
    TeamManager* bot = nullptr;
    std::vector<Troop*> troops;
    EventDispatcher* bus = nullptr;
    int posts = 0;  // population changes, builds and kills heard

    // A campaign fight: the stage record on the controller and both castles as the record names
    // them (none for an empty enemy castle name), with no troops yet. Called once the world has
    // taken its first frame.
    void UseStage(std::shared_ptr<const StageScenarioScriptableObject> stage, std::int32_t playerFood = 0) {
        controller->SetStageData(stage);
        player->InitializeUnitsData({});
        bot->InitializeUnitsData({});
        player->InitializeCastle("OstrelHorse", opts.castleHitPoint, playerFood, {});
        bot->InitializeCastle(stage->castleTemplate, stage->castleHitPoint, stage->botDefaultFoods, {});
    }

    BattleScenario(const BattleScenario&) = delete;
    BattleScenario& operator=(const BattleScenario&) = delete;

private:
    void OnEvent(engine::Component*, const EventParam&) { ++posts; }

    static TeamManager* MakeTeam(const char* name, std::uint8_t team, const engine::Vector3& at) {
        auto* go = engine::GameObject::Create(name);
        go->SetActive(false);
        go->transform().SetLocalPosition(at);
        go->transform().LookAt(at + BattlefieldController::TeamDirection(team));
        auto* m = go->AddComponent<TeamManager>();
        m->TeamIndex = team;
        go->SetActive(true);
        return m;
    }

    std::vector<Unit*> scratch;
};

}  // namespace hellas::sim
