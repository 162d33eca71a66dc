#include "harness/BattleFixture.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "game/abilities/BattleHUDManager.h"
#include "game/abilities/HUDHealthBarPool.h"
#include "game/abilities/HUDTextPool.h"
#include "game/abilities/VisualFXManager.h"
#include "game/abilities/VisualFXPool.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/LayerConstants.h"
#include "game/units/Castle.h"
#include "game/units/CastlePool.h"
#include "game/battle/BattlefieldController.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"
#include "game/units/TroopGod.h"
#include "game/units/DeadDeer.h"
#include "game/units/DeadDeerPool.h"
#include "game/units/TroopHunter.h"
#include "game/units/TroopPool.h"
#include "game/units/TroopWarrior.h"
#include "game/units/DeadDeer.h"
#include "game/units/DeadDeerPool.h"
#include "game/units/UnitManager.h"
#include "engine/core/SceneLoader.h"
#include "engine/reflect/TypeInfo.h"

namespace hellas::test {

void BattleFixture::SetUp() {
    EngineFixture::SetUp();
    engine::Random::InitState(12345);

    auto* camGo = engine::GameObject::Create("Main Camera");
    camGo->transform().SetLocalPosition({0, 4, -16});
    camGo->transform().SetEulerAngles({12, 0, 0});
    camera = camGo->AddComponent<engine::Camera>();
    camera->fieldOfView = 40;

    ground = engine::GameObject::Create("Ground");
    ground->SetActive(false);
    ground->layer = LayerConstants::Environment;
    ground->isStatic = true;
    ground->transform().SetLocalPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->size = {120, 1, 30};
    surface = ground->AddComponent<engine::NavMeshSurface>();
    surface->size = {120, 0, 30};
    surface->center = {0, 0.5f, 0};
    surface->cellSize = 0.5f;
    ground->SetActive(true);

    bus = engine::GameObject::Create("EventDispatcher")->AddComponent<EventDispatcher>();
    bus->RegisterListener(EventID::TroopKill, EventCallback::Bind(this, &BattleFixture::OnTroopKill));

    auto* units = engine::GameObject::Create("TroopPool");
    units->SetActive(false);
    AddUnitTemplates(units);
    troopPool = units->AddComponent<TroopPool>();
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

    auto* fx = engine::GameObject::Create("VisualFXManager");
    fx->SetActive(false);
    fxPool = fx->AddComponent<VisualFXPool>();
    fxPool->resourcesPath = "Effects";
    fxManager = fx->AddComponent<VisualFXManager>();
    fx->SetActive(true);

    auto* hudGo = engine::GameObject::Create("BattleHUDManager");
    hudGo->SetActive(false);
    hud = hudGo->AddComponent<BattleHUDManager>();
    hudGo->AddComponent<HUDHealthBarPool>()->resourcesPath = "HUD";
    hudGo->AddComponent<HUDTextPool>()->resourcesPath = "HUD";
    hudGo->SetActive(true);

    AddUnitManager();
}

engine::GameObject* BattleFixture::MakeUnitTemplate(engine::GameObject* troopPool, const std::string& name) {
    return MakeKindTemplate<Troop>(troopPool, name);
}

engine::GameObject* BattleFixture::MakeCapsuleTemplate(engine::GameObject* troopPool, const std::string& name) {
    auto* t = engine::GameObject::Create(name, troopPool);
    t->SetActive(false);
    auto* capsule = t->AddComponent<engine::CharacterController>();
    capsule->radius = 0.4f;
    capsule->height = 2.0f;
    capsule->center = {0, 1, 0};
    return t;
}

void BattleFixture::AddUnitTemplates(engine::GameObject* pool) {
    MakeUnitTemplate(pool, "BareUnit");
    MakeAnimatedTemplate(pool, "AnimatedUnit");
}

engine::GameObject* BattleFixture::MakeAnimatedTemplate(engine::GameObject* troopPool, const std::string& name) {
    auto* t = engine::GameObject::Create(name, troopPool);
    t->SetActive(false);
    auto* capsule = t->AddComponent<engine::CharacterController>();
    capsule->radius = 0.4f;
    capsule->height = 2.0f;
    capsule->center = {0, 1, 0};
    auto* model = engine::GameObject::Create("Model", t);
    model->AddComponent<engine::Animator>();
    auto* troop = t->AddComponent<Troop>();
    TroopAnimationSet& set = troop->AnimationSet();
    TroopAnimationSet::Clip* slots[] = {&set.clipIdle, &set.clipIdleInjured, &set.clipWalk, &set.clipWalkInjured,
                                        &set.clipRun, &set.clipHit, &set.clipAttack1, &set.clipAttack2,
                                        &set.clipCritical, &set.clipKnockdown, &set.clipStandup, &set.clipDeath,
                                        &set.clipAbility1, &set.clipAbility2, &set.clipAbility3, &set.clipStunned};
    for (std::size_t i = 0; i < TroopAnimationSet::SlotCount; ++i)
        *slots[i] = engine::AnimationClip::Load("Animations/Clips/Troop/" + std::string(TroopAnimationSet::SlotNames[i]));
    return t;
}

engine::GameObject* BattleFixture::AddWall(const engine::Vector3& center, const engine::Vector3& size) {
    auto* wall = engine::GameObject::Create("Wall");
    wall->SetActive(false);
    wall->layer = LayerConstants::Environment;
    wall->isStatic = true;
    wall->transform().SetLocalPosition(center);
    wall->AddComponent<engine::BoxCollider>()->size = size;
    wall->SetActive(true);
    engine::Physics::SyncTransforms();
    surface->BuildNavMesh();
    return wall;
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

Castle* BattleFixture::AddCastle(std::uint8_t team, float hitPoint, const engine::Vector3& position) {
    UnitBattleStats s;
    s.hitPoint = hitPoint;
    return castlePool->Pool("Castle", position, engine::Quaternion::identity, {}, [&](Castle* c) {
        c->SetTeamIndex(team);
        c->SetBattleBaseStats(s);
    });
}

UnitBattleStats BattleFixture::Stats(float hitPoint, float attackDamage, float damageBlock, float baseAttackTime) {
    UnitBattleStats s;
    s.hitPoint = hitPoint;
    s.attackDamage = attackDamage;
    s.damageBlock = damageBlock;
    s.baseAttackTime = baseAttackTime;
    s.attackRange = 1.5f;
    s.sightRange = 8.0f;
    s.movementSpeed = 3.0f;
    return s;
}

std::uint64_t BattleFixture::StateHash(std::span<Troop* const> troops) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* data, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    for (const Troop* t : troops) {
        const engine::Vector3 p = t->Position();
        const float v[] = {p.x, p.y, p.z, t->RuntimeBattleStats().hitPoint};
        mix(v, sizeof v);
        const int state[] = {static_cast<int>(t->CurrentState), t->gameObject()->activeSelf() ? 1 : 0};
        mix(state, sizeof state);
        mix(t->choosenClipToAtk.data(), t->choosenClipToAtk.size());
    }
    return h;
}

float BattleFixture::Hp(const Troop* unit) const { return unit->RuntimeBattleStats().hitPoint; }

// Warriors and gods
engine::GameObject* BattleFixture::MakeWarriorTemplate(engine::GameObject* pool, const std::string& name) {
    return MakeKindTemplate<TroopWarrior>(pool, name);
}

engine::GameObject* BattleFixture::MakeGodTemplate(engine::GameObject* pool, const std::string& name) {
    return MakeKindTemplate<TroopGod>(pool, name);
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

HELLAS_REGISTER_COMPONENT(StubFormationGrid, engine::Component)

// Dead deer and hunters

DeadDeer* BattleFixture::SpawnDeer(const engine::Vector3& position, float food) {
    UnitBattleStats s;
    s.hitPoint = food;
    return deerPool->Pool("DeadDeer", position, engine::Quaternion::identity, {},
                          [&](DeadDeer* d) { d->SetBattleBaseStats(s); });
}

engine::GameObject* BattleFixture::MakeHunterTemplate(engine::GameObject* troopPool, const std::string& name) {
    auto* t = engine::GameObject::Create(name, troopPool);
    t->SetActive(false);
    auto* capsule = t->AddComponent<engine::CharacterController>();
    capsule->radius = 0.4f;
    capsule->height = 2.0f;
    capsule->center = {0, 1, 0};
    auto* model = engine::GameObject::Create("Model", t);
    model->AddComponent<engine::Animator>();
    auto* left = engine::GameObject::Create("LeftHand", model);
    left->transform().SetLocalPosition({0, 1.2f, 0.3f});
    auto* right = engine::GameObject::Create("RightHand", model);
    right->transform().SetLocalPosition({0, 1.2f, -0.3f});
    engine::GameObject::Create("Meat", right);
    auto* hunter = t->AddComponent<TroopHunter>();
    TroopAnimationSet& set = hunter->AnimationSet();
    TroopAnimationSet::Clip* slots[] = {&set.clipIdle, &set.clipIdleInjured, &set.clipWalk, &set.clipWalkInjured,
                                        &set.clipRun, &set.clipHit, &set.clipAttack1, &set.clipAttack2,
                                        &set.clipCritical, &set.clipKnockdown, &set.clipStandup, &set.clipDeath,
                                        &set.clipAbility1, &set.clipAbility2, &set.clipAbility3, &set.clipStunned};
    for (std::size_t i = 0; i < TroopAnimationSet::SlotCount; ++i)
        *slots[i] = engine::AnimationClip::Load("Animations/Clips/Troop/" + std::string(TroopAnimationSet::SlotNames[i]));
    hunter->clipTransportMeat = engine::AnimationClip::Create("WalkWithMeat", 1.0f, true);
    hunter->clipIdleWithMeat = engine::AnimationClip::Create("IdleWithMeat", 1.0f, true);
    hunter->meatOffsetPos = {0, 0.1f, 0.2f};
    hunter->meatOffsetRot = {0, 0, 30};
    return t;
}

// Unit manager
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

// Castles

engine::GameObject* BattleFixture::MakeCastleTemplate(engine::GameObject* pool, const std::string& name, int wheels,
                                                     int archerPlaces) {
    using engine::Json;
    auto piece = [](const char* n, Json position, int shape, Json size) {
        return Json{{"name", n},
                    {"position", position},
                    {"components", Json::array({Json{{"$type", "MeshPart"}, {"shape", shape}, {"size", size}}})}};
    };
    Json model = {{"name", "Model"},
                  {"children", Json::array({piece("WallLeft", {-1.5, 1.5, 0}, 0, {1, 3, 1}),
                                            piece("WallRight", {1.5, 1.5, 0}, 0, {1, 3, 1}),
                                            piece("Keep", {0, 2, -0.5}, 0, {2, 4, 1}),
                                            piece("Dome", {0, 4.5, -0.5}, 1, {1.5, 1.5, 1.5})})}};
    Json children = Json::array({model});
    Json wheelRefs = Json::array(), placeRefs = Json::array();
    for (int i = 0; i < wheels; ++i) {
        const std::string n = "Wheel_" + std::to_string(i);
        children.push_back({{"name", n}, {"position", {i % 2 ? 1.8 : -1.8, 0.5, 0}}});
        wheelRefs.push_back(n);
    }
    for (int i = 0; i < archerPlaces; ++i) {
        const std::string n = "ArcherPos_" + std::to_string(i);
        children.push_back({{"name", n}, {"position", {-1.5 + i * (3.0 / std::max(1, archerPlaces - 1)), 3.2, 0}}});
        placeRefs.push_back(n);
    }
    children.push_back({{"name", "Gate"}, {"position", {0, 0, 2.6}}, {"scale", {3, 1, 2}}});
    children.push_back({{"name", "HitImpact"}, {"components", Json::array({Json{{"$type", "ParticleSystem"}, {"main", {{"playOnAwake", false}}}}})}});
    children.push_back({{"name", "FormationGrid"},
                        {"position", {0, 0, 6}},
                        {"components", Json::array({Json{{"$type", "RectangleFormationGrid"}}})}});
    Json doc = {{"name", name},
                {"active", false},
                {"components", Json::array({Json{{"$type", "CharacterController"},
                                                 {"radius", 2.5},
                                                 {"height", 5.0},
                                                 {"center", {0, 2.5, 0}}},
                                            Json{{"$type", "Castle"},
                                                 {"material", 1},
                                                 {"wheels", wheelRefs},
                                                 {"archerPositions", placeRefs},
                                                 {"gatePosition", "Gate"},
                                                 {"psHitImpact", "HitImpact"},
                                                 {"headHUDOffset", {0, 0.5, 0}},
                                                 {"limitPopulation", 50},
                                                 {"troopImportCd", 0.1}}})},
                {"children", children}};
    const std::shared_ptr<engine::GameObject> loaded =
        engine::SceneLoader::LoadTemplate(doc, "fixture castle " + name, "Castles/" + name);
    engine::GameObject* copy = engine::GameObject::Instantiate(loaded.get(), pool);
    copy->SetName(name);
    copy->SetActive(false);
    return copy;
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

}  // namespace hellas::test

// ---- h20a ----
#include <filesystem>

#include "game/battle/PopupStageIntro.h"
#include "game/data/BaseData.h"
#include "game/frame/PathObjectConstants.h"

namespace hellas::test {

void BattleSceneFixture::SetUp() {
    EngineFixture::SetUp();
    namespace fs = std::filesystem;
    resources = std::make_unique<TempDir>();
    // A copy: the resources refuse files that resolve outside their root.
    fs::copy(GameResources(), resources->path(), fs::copy_options::recursive);
    resources->Write("Scenes/Level_02.scene", R"({"objects": [
  {"name": "EnvCamera", "components": [{"$type": "Camera"}]},
  {"name": "EnvRock", "components": [{"$type": "BoxCollider", "size": [2, 2, 2]}]},
  {"name": "EnvDecor", "components": []}
]})");
    UseResources(resources->path());
    BaseData::Instance().objectDataCache.ClearCache();
}

void BattleSceneFixture::TearDown() {
    BattlefieldController::ModeIndex = -1;
    BattlefieldController::StageIndex = -1;
    BattlefieldController::DifficultyIndex = -1;
    BaseData::Instance().objectDataCache.ClearCache();
    EngineFixture::TearDown();
}

StageScenarioScriptableObject BattleSceneFixture::ShippedStage() {
    auto shipped = BaseData::Instance().GetDataFromResources<StageScenarioScriptableObject>(
        PathObjectConstants::GetCampaignStage(DifficultyType::NORMAL, 1), false);
    return shipped ? *shipped : StageScenarioScriptableObject{};
}

BattlefieldController* BattleSceneFixture::OpenStage(const StageScenarioScriptableObject& stage, int index,
                                                     DifficultyType difficulty) {
    BaseData::BaseObjectCache::Entry entry;
    entry.object = std::make_shared<StageScenarioScriptableObject>(stage);
    entry.kind = typeid(StageScenarioScriptableObject);
    entry.recordType = &StageScenarioScriptableObject::StaticType();
    BaseData::Instance().objectDataCache.mapObjectCache.insert_or_assign(
        PathObjectConstants::GetCampaignStage(difficulty, index), entry);
    BattlefieldController::ModeIndex = 0;
    BattlefieldController::StageIndex = index;
    BattlefieldController::DifficultyIndex = static_cast<int>(difficulty);
    if (!LoadScene("Battle")) return nullptr;
    Step(1);
    return BattlefieldController::Instance();
}

bool BattleSceneFixture::StepUntilIntro(int frames) {
    for (int i = 0; i < frames; ++i) {
        auto* popup = FindObject<PopupStageIntro>(true);
        if (popup && popup->gameObject()->activeInHierarchy()) return true;
        Step(1);
    }
    return false;
}

}  // namespace hellas::test
// ---- end h20a ----
