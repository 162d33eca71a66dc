#include "harness/BattleFixture.h"

#include "engine/math/Random.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/CharacterController.h"
#include "game/battle/BattlefieldController.h"
#include "game/units/Castle.h"
#include "game/units/CastlePool.h"
#include "game/units/DeadDeer.h"
#include "game/units/DeadDeerPool.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"
#include "game/units/TroopPool.h"
#include "game/units/UnitManager.h"
#include "harness/BattleGround.h"

namespace hellas::test {

void BattleFixture::SetUp() {
    EngineFixture::SetUp();
    engine::Random::InitState(12345);

    camera = AddSideCamera({0, 4, -16});
    surface = AddGround(120);
    ground = surface->gameObject();

    bus = engine::GameObject::Create("EventDispatcher")->AddComponent<EventDispatcher>();
    bus->RegisterListener(EventID::TroopKill, EventCallback::Bind(this, &BattleFixture::OnTroopKill));

    auto* units = engine::GameObject::Create("TroopPool");
    units->SetActive(false);
    AddUnitTemplates(units);
    troopPool = units->AddComponent<TroopPool>();
    if (gameTroopKinds) troopPool->resourcesPath = "UnitsPrefabs";
    units->SetActive(true);

    auto* castles = engine::GameObject::Create("CastlePool");
    castles->SetActive(false);
    auto* castleTemplate = engine::GameObject::Create("Castle", castles);
    castleTemplate->SetActive(false);
    auto* wall = castleTemplate->AddComponent<engine::CharacterController>();
    wall->radius = 2.0f;
    wall->height = 4.0f;
    wall->center = {0, 2, 0};
    castleTemplate->AddComponent<Castle>();
    castlePool = castles->AddComponent<CastlePool>();
    castles->SetActive(true);

    const EffectPools effects = AddEffectPools();
    fxPool = effects.fxPool;
    fxManager = effects.fxManager;
    hud = effects.hud;

    AddUnitManager();
}

void BattleFixture::AddUnitTemplates(engine::GameObject* pool) {
    MakeUnitTemplate(pool, "BareUnit");
    MakeAnimatedTemplate(pool, "AnimatedUnit");
}

// The unit manager, with a deer pool of its own made in code.
void BattleFixture::AddUnitManager() {
    auto* deer = engine::GameObject::Create("DeadDeerPool");
    deer->SetActive(false);
    auto* deerTemplate = engine::GameObject::Create("DeadDeer", deer);
    deerTemplate->SetActive(false);
    auto* body = deerTemplate->AddComponent<engine::CharacterController>();
    body->radius = 0.5f;
    body->height = 1.0f;
    body->center = {0, 0.5f, 0};
    deerTemplate->AddComponent<DeadDeer>();
    deerPool = deer->AddComponent<DeadDeerPool>();
    deer->SetActive(true);
    unitManager = troopPool->gameObject()->AddComponent<UnitManager>();
}

engine::GameObject* BattleFixture::AddWall(const engine::Vector3& center, const engine::Vector3& size) {
    return hellas::test::AddWall(surface, center, size);
}

Troop* BattleFixture::SpawnUnit(const UnitBattleStats& stats, std::uint8_t team, const engine::Vector3& position,
                                std::span<const std::int32_t> talentLevels, const std::string& templateName) {
    Troop* t = unitManager->SpawnTroop(templateName, team, position, engine::Quaternion::identity, stats, talentLevels,
                                       -1, {}, 0.0f, false, false, false);
    if (t && !postTroopKills)
        t->CbOnHitPointZero.Remove(
            UnitCallback<Unit*>::Handler::Bind(unitManager, &UnitManager::HandleCbOnHitPointZero));
    return t;
}

Troop* BattleFixture::SpawnKind(const std::string& kind, std::uint8_t team, const engine::Vector3& position,
                                TroopClothSets set, const UnitBattleStats& stats) {
    if (!kindPool) {
        auto* go = engine::GameObject::Create("KindPool");
        go->SetActive(false);
        kindPool = go->AddComponent<TroopPool>();
        kindPool->resourcesPath = "UnitsPrefabs";
        go->SetActive(true);
    }
    return kindPool->Pool(kind, position, engine::Quaternion::identity, {}, [&](Troop* t) {
        t->SetTeamIndex(team);
        t->SetEquipmentClothSet(set, true);
        t->SetTalentsLevel({});
        t->SetBattleBaseStats(stats);
        t->Init();
    });
}

Troop* BattleFixture::SpawnFacingFront(const UnitBattleStats& stats, std::uint8_t team,
                                       const engine::Vector3& position, const std::string& templateName) {
    const engine::Quaternion facing = engine::Quaternion::LookRotation(BattlefieldController::TeamDirection(team));
    return troopPool->Pool(templateName, position, facing, {}, [&](Troop* t) {
        t->SetTeamIndex(team);
        t->SetTalentsLevel({});
        t->SetBattleBaseStats(stats);
        t->Init();
    });
}

float BattleFixture::Hp(const Troop* unit) const { return unit->RuntimeBattleStats().hitPoint; }

DeadDeer* BattleFixture::SpawnDeer(const engine::Vector3& position, float food) {
    UnitBattleStats s;
    s.hitPoint = food;
    return deerPool->Pool("DeadDeer", position, engine::Quaternion::identity, {},
                          [&](DeadDeer* d) { d->SetBattleBaseStats(s); });
}

Castle* BattleFixture::AddCastle(std::uint8_t team, float hitPoint, const engine::Vector3& position) {
    UnitBattleStats s;
    s.hitPoint = hitPoint;
    return castlePool->Pool("Castle", position, engine::Quaternion::identity, {}, [&](Castle* c) {
        c->SetTeamIndex(team);
        c->SetBattleBaseStats(s);
    });
}

Castle* BattleFixture::SpawnLaidOutCastle(std::uint8_t team, float hitPoint, const engine::Vector3& position,
                                          std::int32_t food, const std::string& templateName,
                                          const engine::Quaternion& rotation) {
    if (!laidOutCastlePool) {
        auto* go = engine::GameObject::Create("LaidOutCastlePool");
        go->SetActive(false);
        MakeCastleTemplate(go, "Fortress", 2, 4);
        MakeCastleTemplate(go, "Keep", 0, 6);
        laidOutCastlePool = go->AddComponent<CastlePool>();
        go->SetActive(true);
    }
    UnitBattleStats s;
    s.hitPoint = hitPoint;
    return laidOutCastlePool->Pool(templateName, position, rotation, {}, [&](Castle* c) {
        c->SetTeamIndex(team);
        c->ManufacturedFoods = food;
        c->SetBattleBaseStats(s);
    });
}

BattlefieldController* BattleFixture::AddBattlefield() {
    auto* go = engine::GameObject::Create("BattlefieldController");
    auto* battle = go->AddComponent<BattlefieldController>();
    auto side = [&](std::uint8_t team, float x) {
        auto* s = engine::GameObject::Create(team == 1 ? "PlayerTeamManager" : "BotTeamManager");
        s->transform().SetPosition({x, 0, 0});
        s->transform().SetRotation(engine::Quaternion::LookRotation(BattlefieldController::TeamDirection(team)));
        auto* manager = s->AddComponent<TeamManager>();
        manager->TeamIndex = team;
        return manager;
    };
    playerSide = side(1, -40.0f);
    botSide = side(2, 40.0f);
    battle->PlayerTeamManager.Reset(playerSide);
    battle->BotTeamManager.Reset(botSide);
    return battle;
}

engine::Vector2 BattleFixture::ScreenOf(const engine::Vector3& world) const {
    const engine::Vector3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
}

}  // namespace hellas::test
