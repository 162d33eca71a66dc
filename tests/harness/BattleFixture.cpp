/*
 * Builds small battles for tests. BattleFixture lays out ground, pools, managers and camera by
 * hand and has helpers that add troops, castles, deer and UI. CampaignFightFixture wraps a ready
 * scenario, and OlympusFightFixture adds its mode on top. BattleSceneFixture and HellBattleFixture
 * load the game's Battle scene from a copy of the resources. Many objects are created inactive,
 * filled in and then activated, so that their components start with final values. Stage data is
 * planted in the object cache under the path the game reads.
 */
#include "harness/BattleFixture.h"

#include "engine/core/Time.h"
#include "game/data/StageScenarioScriptableObject.h"
#include "harness/BattleScenario.h"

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
// ---- h19a ----
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/OverlayPanel.h"
#include "game/battle/SlingCamera.h"
#include "game/panels/JoystickArea.h"
#include "game/units/TroopInputController.h"
// ---- end h19a ----
// ---- h19c ----
#include <algorithm>
#include <fstream>

#include "engine/render/Screen.h"
#include "game/data/DataUtility.h"
#include "game/abilities/ArtifactPower.h"
#include "game/data/BaseData.h"
#include "game/data/ConvertData.h"
#include "game/data/MagicBookScriptableObject.h"
#include "game/frame/PathObjectConstants.h"
#include "game/ui/MagicBookItemUI.h"
// ---- end h19c ----
// ---- h19b ----
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/panels/PanelController.h"
#include "game/ui/PanelMagicShop.h"
#include "game/ui/PopupMagicBook.h"
// ---- end h19b ----
// ---- h20d ----
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/platform/FileSystem.h"
// ---- end h20d ----

namespace hellas::test {

// The order matters: the event bus comes before the pools and managers, and AddUnitManager comes
// last because it puts the manager on the troop pool's object. AddUnitTemplates is virtual, so a
// derived fixture's templates go in at the same point.
void BattleFixture::SetUp() {
    EngineFixture::SetUp();
    // A fixed seed makes the draws from engine::Random repeat from run to run.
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
    // The box is 1 high and centred at y = -0.5, so its top is at y = 0. The surface's centre
    // lifts the walkable plane to the same height: -0.5 + 0.5 = 0. The field spans x from -60 to
    // 60 and z from -15 to 15.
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
    // The templates become children before the pool component is added, so they are in place when
    // the object is activated.
    AddUnitTemplates(units);
    troopPool = units->AddComponent<TroopPool>();
    // ---- h19b ----
    if (gameTroopKinds) troopPool->resourcesPath = "UnitsPrefabs";
    // ---- end h19b ----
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

// Height 2 around a centre at y = 1 puts the feet at the object's own position, so a spawn point
// on the ground needs no offset.
engine::GameObject* BattleFixture::MakeCapsuleTemplate(engine::GameObject* troopPool, const std::string& name) {
    auto* t = engine::GameObject::Create(name, troopPool);
    t->SetActive(false);
    auto* capsule = t->AddComponent<engine::CharacterController>();
    capsule->radius = 0.4f;
    capsule->height = 2.0f;
    capsule->center = {0, 1, 0};
    return t;
}

// An override should call this too, or BareUnit and AnimatedUnit are missing from the pool.
void BattleFixture::AddUnitTemplates(engine::GameObject* pool) {
    MakeUnitTemplate(pool, "BareUnit");
    MakeAnimatedTemplate(pool, "AnimatedUnit");
}

// Adds a child with an Animator and loads clips into the animation set, for tests that need a
// troop's animations to run.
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
    // The slots must stand in the order of TroopAnimationSet::SlotNames, because the loop pairs
    // slot i with name i. A clip added to the set needs its entry at the matching index, or later
    // clips load into the wrong slots.
    TroopAnimationSet::Clip* slots[] = {&set.clipIdle, &set.clipIdleInjured, &set.clipWalk, &set.clipWalkInjured,
                                        &set.clipRun, &set.clipHit, &set.clipAttack1, &set.clipAttack2,
                                        &set.clipCritical, &set.clipKnockdown, &set.clipStandup, &set.clipDeath,
                                        &set.clipAbility1, &set.clipAbility2, &set.clipAbility3, &set.clipStunned};
    for (std::size_t i = 0; i < TroopAnimationSet::SlotCount; ++i)
        *slots[i] = engine::AnimationClip::Load("Animations/Clips/Troop/" + std::string(TroopAnimationSet::SlotNames[i]));
    return t;
}

// Adds a static obstacle during a test. Physics transforms are synced before the navmesh is
// rebuilt, so the rebuild works from the wall's current place. Each further wall costs another
// rebuild.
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

// Spawns through the unit manager, while SpawnKind and SpawnFacingFront take a troop straight from
// a pool.
Troop* BattleFixture::SpawnUnit(const UnitBattleStats& stats, std::uint8_t team, const engine::Vector3& position,
                                std::span<const std::int32_t> talentLevels, const std::string& templateName) {
    Troop* t = unitManager->SpawnTroop(templateName, team, position, engine::Quaternion::identity, stats, talentLevels,
                                       -1, {}, 0.0f, false, false, false);
    // Unhooks the manager's handler for zero hit points, so that deaths do not pass through it
    // unless the fixture set postTroopKills. Bind has to name the same object and method as the
    // hooked handler to match it.
    if (t && !postTroopKills)
        t->CbOnHitPointZero.Remove(
            UnitCallback<Unit*>::Handler::Bind(unitManager, &UnitManager::HandleCbOnHitPointZero));
    return t;
}

// Takes a kind from the game's own prefabs. The pool is made on first use, so tests that do
// without it skip that work. Team, clothes, talents and stats are set before Init, which runs last
// so that it can work from them.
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

// Ranges and speed are fixed so that tests can reckon with them: reach 1.5, sight 8 and 3 units
// per second. Walking the whole sight range takes about 2.7 seconds.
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

// Folds the troops into one number, byte by byte with XOR and multiply, so that two runs can be
// compared. The result depends on the order of the span and on exact float bits: a position that
// differs in its last bit changes the hash. Entries must not be null.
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
        // Values go into plain arrays of one type, so no padding bytes with chance content get
        // into the hash.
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

// Turns the troop the way its side faces and takes it from the fixture's own pool. Init runs after
// side, talents and stats are set.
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

// Adds the controller and both team managers, 80 units apart at x = -40 and x = 40, each facing
// along its side's direction. Call it before using playerSide or botSide, which are set here.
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

// A hunter gets more than the other templates: two hands, a Meat object under the right one, and
// clips for walking and idling with meat. Those two clips are created in code, while the common
// ones are loaded.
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
    // Same order as TroopAnimationSet::SlotNames, for the same reason as in MakeAnimatedTemplate;
    // both lists must change together.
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
    // The manager goes on the troop pool's object, so troopPool must be set before this method is
    // called.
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
    // The Castle component refers to its wheels and archer places by name, so the names are
    // collected while the children are made.
    Json wheelRefs = Json::array(), placeRefs = Json::array();
    for (int i = 0; i < wheels; ++i) {
        const std::string n = "Wheel_" + std::to_string(i);
        // Even wheels stand on the left at x = -1.8 and odd ones on the right at 1.8; from the
        // third wheel on the positions repeat.
        children.push_back({{"name", n}, {"position", {i % 2 ? 1.8 : -1.8, 0.5, 0}}});
        wheelRefs.push_back(n);
    }
    for (int i = 0; i < archerPlaces; ++i) {
        const std::string n = "ArcherPos_" + std::to_string(i);
        // Spreads the places evenly from x = -1.5 to 1.5. Four places have a step of 3 / 3 = 1 and
        // stand at -1.5, -0.5, 0.5 and 1.5; six have a step of 0.6. The divisor is at least 1, so
        // a single place lands at -1.5 without a division by zero.
        children.push_back({{"name", n}, {"position", {-1.5 + i * (3.0 / std::max(1, archerPlaces - 1)), 3.2, 0}}});
        placeRefs.push_back(n);
    }
    // Gate and HitImpact must keep these names, since the Castle component below refers to them.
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
    // The pool gets an instance of its own, because the loaded object is held by a shared pointer
    // local to this method.
    engine::GameObject* copy = engine::GameObject::Instantiate(loaded.get(), pool);
    // Castles are requested from the pool by template name, so the instance must carry exactly
    // that name.
    copy->SetName(name);
    copy->SetActive(false);
    return copy;
}

// Gives a castle with archer places, a gate and a formation grid, which the plain one from
// AddCastle lacks. templateName must be Fortress, with 2 wheels and 4 archer places, or Keep, with
// no wheels and 6 places.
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

// ---- h19a ----

namespace {
engine::RectTransform* MakeRect(engine::GameObject* parent, const std::string& name, engine::Vector2 centre,
                                engine::Vector2 size) {
    auto* g = engine::GameObject::Create(name, parent);
    auto* rt = g->AddComponent<engine::RectTransform>();
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(centre);
    return rt;
}
engine::Image* MakeImage(engine::GameObject* parent, const std::string& name, engine::Vector2 centre,
                         engine::Vector2 size, engine::Color color) {
    auto* img = MakeRect(parent, name, centre, size)->gameObject()->AddComponent<engine::Image>();
    img->color = color;
    return img;
}
// The image gives the pointer something to hit; a button without a graphic would get no clicks.
engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, engine::Vector2 centre) {
    engine::Image* img = MakeImage(parent, name, centre, {140, 140}, {0.5f, 0.4f, 0.2f, 1});
    return img->gameObject()->AddComponent<engine::Button>();
}
// Anchors at opposite corners with a zero sizeDelta make the rect follow its parent's size.
void FullScreen(engine::RectTransform* rt) {
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    rt->SetAnchoredPosition({0, 0});
}
}  // namespace

// Builds the chain from a pointer to the troops: canvas, overlay panel, a HUD button and the input
// controller. With withBattleCamera it also adds the sling camera with a joystick, attack and
// release buttons and three spell buttons; without it the controller is given no sling camera.
BattleFixture::InputPath BattleFixture::AddInputPath(bool withBattleCamera) {
    InputPath path;
    path.ui = engine::GameObject::Create("BattleUI");
    path.ui->AddComponent<engine::RectTransform>();
    auto* canvas = path.ui->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 50;
    path.ui->AddComponent<engine::CanvasScaler>();

    engine::Image* overlay = MakeImage(path.ui, "OverlayPanel", {0, 0}, {0, 0}, {0, 0, 0, 0});
    FullScreen(overlay->rectTransform());
    overlay->gameObject()->AddComponent<OverlayPanel>();
    path.overlay = overlay->gameObject();
    path.hudButton = MakeButton(path.ui, "HudButton", {600, 300});

    if (withBattleCamera) {
        engine::RectTransform* steering = MakeRect(path.ui, "Steering", {0, 0}, {0, 0});
        FullScreen(steering);
        engine::Image* area = MakeImage(steering->gameObject(), "Joystick", {-700, -300}, {400, 400}, {1, 1, 1, 0.1f});
        path.joystick = area->gameObject()->AddComponent<JoystickArea>();
        path.joystick->joystickArea.Reset(area->rectTransform());
        path.joystick->joystickOuter.Reset(MakeImage(area->gameObject(), "Ring", {0, 0}, {200, 200}, {1, 1, 1, 0.5f}));
        path.joystick->joystickInner.Reset(MakeImage(area->gameObject(), "Knob", {0, 0}, {80, 80}, {1, 1, 1, 1}));

        path.sling = camera->gameObject()->AddComponent<SlingCamera>();
        path.sling->NormalizedPosition = 0.5f;
        path.sling->miscLayer.Reset(steering->gameObject());
        path.sling->joyStickArea.Reset(path.joystick);
        path.sling->buttonAttack.Reset(MakeButton(steering->gameObject(), "Attack", {750, -350}));
        path.sling->buttonDropSelection.Reset(MakeButton(steering->gameObject(), "Release", {750, -150}));
        for (int i = 0; i < 3; ++i) {
            engine::Button* spell = MakeButton(steering->gameObject(), "Spell" + std::to_string(i),
                                               {300.0f + 160.0f * static_cast<float>(i), -400});
            MakeImage(spell->gameObject(), "Icon", {0, 0}, {120, 120}, {1, 1, 1, 1});
            engine::Image* fill = MakeImage(spell->gameObject(), "Fill", {0, 0}, {140, 140}, {0, 0, 0, 0.5f});
            fill->type = engine::Image::Type::Filled;
            // The fill covers the whole button, so it must let the pointer through.
            fill->raycastTarget = false;
            path.sling->buttonCastSpell.emplace_back(spell);
        }
    }

    auto* inputGo = engine::GameObject::Create("TroopInputController");
    // Inactive until the sling camera is set, so the controller does not start without it.
    inputGo->SetActive(false);
    path.input = inputGo->AddComponent<TroopInputController>();
    path.input->mouseEnsureRadius = 0.02f;
    if (path.sling) path.input->slingCamera.Reset(path.sling);
    inputGo->SetActive(true);
    return path;
}

// Drops the depth and keeps the pixel position. The point should lie in front of the camera, since
// the depth that would tell is lost.
engine::Vector2 BattleFixture::ScreenOf(const engine::Vector3& world) const {
    const engine::Vector3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
}

// ---- end h19a ----
// ---- h19c ----
engine::GameObject* BattleFixture::AddBattleHud(std::initializer_list<std::string> children, bool withPanels) {
    // A fixed resolution is set before loading, so the HUD is laid out at the same size on
    // whatever machine runs the test.
    engine::Screen::SetResolution(1920, 1080, false);
    const std::string file = GameResources() + "/Scenes/Battle.scene";
    std::ifstream in(file);
    const engine::Json scene = engine::Json::parse(in);
    // Cuts the scene down to BattleUI with the wanted children, plus the panel controller if asked
    // for. A name that matches no child is passed over without a message, and the children keep
    // the scene's order, not the list's.
    engine::Json objects = engine::Json::array();
    for (const engine::Json& object : scene.at("objects")) {
        const std::string name = object.value("name", "");
        if (name == "PanelController" && withPanels) objects.push_back(object);
        if (name != "BattleUI") continue;
        engine::Json hud = object;
        // The HUD's own controller points at children a test may have left out.
        engine::Json kept = engine::Json::array();
        for (const engine::Json& c : object.at("components"))
            if (c.value("$type", "") != "BattlefieldUIController") kept.push_back(c);
        hud["components"] = kept;
        engine::Json picked = engine::Json::array();
        for (const engine::Json& child : object.at("children"))
            if (std::find(children.begin(), children.end(), child.value("name", "")) != children.end())
                picked.push_back(child);
        hud["children"] = picked;
        objects.push_back(hud);
    }
    engine::SceneLoader::LoadScene(engine::Json{{"objects", objects}}, file, *world().ActiveScene());
    return Find("BattleUI");
}

// The hunter comes first and wears the set even with count 0. The counter moves on just for
// records that exist; with all six present, count 2 dresses the hunter and the sword man.
void BattleFixture::WearSet(TroopClothSets set, int count) {
    DataUtility::Unload();
    PlayerRoammingData& record = DataUtility::RoammingData();
    const UnitType kinds[] = {UnitType::Hunter, UnitType::SwordMan, UnitType::Bowman,
                              UnitType::Hoplite, UnitType::Priest,  UnitType::Cyclops};
    int n = 0;
    for (UnitType kind : kinds)
        if (UnitRoammingData* unit = record.GetUnitData(kind))
            unit->SetEquipedCostumeType(n++ < count || kind == UnitType::Hunter ? set : TroopClothSets::None);
}

void ArtifactFixture::SetUp() {
    BattleFixture::SetUp();
    DataUtility::Unload();
    BaseData::Instance().objectDataCache.ClearCache();
    SpecialArtifact::isShowPopup = false;
    AddBattleHud({"Artifact"});
    Step();
    artifact = SpecialArtifact::Instance();
    ASSERT_NE(artifact, nullptr);
    button = dynamic_cast<MagicBookItemUI*>(artifact->magicBookItemUI.Target());
    ASSERT_NE(button, nullptr);
}

void ArtifactFixture::TearDown() {
    DataUtility::Unload();
    BaseData::Instance().objectDataCache.ClearCache();
    SpecialArtifact::isShowPopup = false;
    BattleFixture::TearDown();
}

void ArtifactFixture::AddUnitTemplates(engine::GameObject* pool) {
    BattleFixture::AddUnitTemplates(pool);
    MakeGodTemplate(pool, "Godhades");
    MakeGodTemplate(pool, "Venus");
    MakeKindTemplate<TroopHunter>(pool, "Hunter");
}

void ArtifactFixture::SetStat(TroopClothSets set, const std::string& key, float value, bool isPercent) {
    BaseData& data = BaseData::Instance();
    const std::string path = PathObjectConstants::GetMagicBookData();
    auto loaded = data.GetDataFromResources<MagicBookScriptableObject>(path, true);
    ASSERT_NE(loaded, nullptr);
    auto copy = std::make_shared<MagicBookScriptableObject>(*loaded);
    const MagicBookType power = ConvertData::GetMagicBookType(set);
    for (MagicBookItem& item : copy->bookItems) {
        if (item.MagicBookType != power) continue;
        if (!item.stats) item.stats.emplace();
        auto it = std::find_if(item.stats->begin(), item.stats->end(), [&](const StatValue& v) { return v.key == key; });
        if (it == item.stats->end()) item.stats->emplace_back(key, value, isPercent);
        else *it = StatValue(key, value, isPercent);
    }
    BaseData::BaseObjectCache::Entry entry;
    entry.kind = typeid(MagicBookScriptableObject);
    entry.recordType = &MagicBookScriptableObject::StaticType();
    entry.object = copy;
    data.objectDataCache.mapObjectCache.insert_or_assign(path, std::move(entry));
}

void ArtifactFixture::ShowFor(TroopClothSets set) {
    WearSet(set, 6);
    artifact->Init();
    StepSeconds(0.2);
}

Troop* ArtifactFixture::KillTroop(std::uint8_t team, int population, const engine::Vector3& at) {
    Troop* troop = SpawnUnit(Stats(100), team, at);
    troop->population = population;
    troop->TakeDamage(nullptr, 1000, 0);
    return troop;
}
// ---- end h19c ----
// ---- h19b ----
PopupMagicBook* BattleFixture::AddMagicBookUI() {
    auto* panels = engine::GameObject::Create("PanelController");
    // Inactive until the shop reference is set. The shop object is inactive itself, so it stays
    // closed when the controller starts.
    panels->SetActive(false);
    auto* shopGo = engine::GameObject::Create("PanelMagicShop", panels);
    shopGo->SetActive(false);
    magicShop = shopGo->AddComponent<PanelMagicShop>();
    panels->AddComponent<PanelController>()->magicShop.Reset(magicShop);
    panels->SetActive(true);

    auto* ui = engine::GameObject::Create("BattleUI");
    ui->AddComponent<engine::Canvas>()->sortingOrder = 50;
    auto* scaler = ui->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 0.5f;
    // The book comes from its own template, not from the scene. The result is null if the template
    // or its PopupMagicBook child is not found, so a test should assert on it.
    engine::GameObject* source = engine::Resources::LoadTemplate("UI/BattleMagicBook");
    if (!source) return nullptr;
    engine::GameObject* book = engine::GameObject::Instantiate(source, ui);
    book->SetName("MagicBook");
    engine::GameObject* popup = book->Find("PopupMagicBook");
    return popup ? popup->GetComponent<PopupMagicBook>() : nullptr;
}
// ---- end h19b ----
// ---- h20d ----

engine::GameObject* BattleFixture::LoadBattleUI(const std::vector<std::string>& children) {
    // Unlike AddBattleHud, this reports what it cannot find as a test failure. A missing file or
    // BattleUI object ends in null; a missing child is reported and the others are still loaded.
    const std::string file = GameResources() + "/Scenes/Battle.scene";
    std::string text;
    if (!engine::FileSystem::ReadAllText(file, text)) {
        ADD_FAILURE() << "cannot read " << file;
        return nullptr;
    }
    engine::Json scene = engine::Json::parse(text);
    engine::Json* ui = nullptr;
    for (engine::Json& o : scene["objects"])
        if (o.value("name", "") == "BattleUI") ui = &o;
    if (!ui) {
        ADD_FAILURE() << "no BattleUI in " << file;
        return nullptr;
    }
    engine::Json kept = engine::Json::array();
    // The outer loop runs over the wanted names, so the children come out in the caller's order,
    // and a name listed twice is added twice.
    for (const std::string& name : children) {
        bool found = false;
        for (const engine::Json& c : (*ui)["children"])
            if (c.value("name", "") == name) {
                kept.push_back(c);
                found = true;
            }
        if (!found) ADD_FAILURE() << "no BattleUI/" << name << " in " << file;
    }
    // Its other references point at objects left out.
    engine::Json canvas = {{"name", "BattleUI"}, {"children", kept}, {"components", engine::Json::array()}};
    for (const engine::Json& c : (*ui)["components"])
        if (c.value("$type", "") != "BattlefieldUIController") canvas["components"].push_back(c);
    engine::Json doc = {{"objects", engine::Json::array({canvas})}};
    engine::SceneLoader::LoadScene(doc, file, *engine::SceneManager::GetActiveScene());
    return Find("BattleUI");
}
// ---- end h20d ----
// ---- h20b ----
CampaignFightFixture::CampaignFightFixture() = default;
// Deleting the scenario held by battle needs the full BattleScenario type, which this source file
// includes.
CampaignFightFixture::~CampaignFightFixture() = default;

// Starts from a scenario with no troops on either side and no deer, so a test sees what it adds
// itself. controller, player and bot point into that scenario and must not be used once TearDown
// has destroyed it.
void CampaignFightFixture::SetUp() {
    EngineFixture::SetUp();
    sim::BattleScenarioOptions opts;
    opts.perSide = 0;
    opts.deer = 0;
    battle = std::make_unique<sim::BattleScenario>(opts);
    controller = battle->controller;
    player = battle->player;
    bot = battle->bot;
    Step();
}

void CampaignFightFixture::TearDown() {
    // The scenario is destroyed before the engine fixture it was built on is taken down.
    battle.reset();
    EngineFixture::TearDown();
}

std::shared_ptr<StageScenarioScriptableObject> CampaignFightFixture::Stage() {
    auto stage = std::make_shared<StageScenarioScriptableObject>();
    stage->castleTemplate = "EnemyCastle_Ch1";
    stage->castleHitPoint = 1000.0f;
    return stage;
}

void CampaignFightFixture::StartStage(std::shared_ptr<const StageScenarioScriptableObject> stage,
                                      std::int32_t playerFood) {
    battle->UseStage(std::move(stage), playerFood);
    Step();
}

// The routine becomes the controller's coroutine, so it moves on as the test steps the world.
engine::RoutineHandle CampaignFightFixture::Launch(engine::Routine routine) {
    return controller->StartCoroutine(std::move(routine));
}

// The condition is checked before each step, so one that already holds costs no frame. The limit
// counts game time, not wall time. After the last step the condition is asked once more, which
// catches one met in that step and turns a limit of 0 into a plain check.
bool CampaignFightFixture::StepUntil(const std::function<bool()>& done, double seconds) {
    const double end = Now() + seconds;
    while (Now() < end) {
        if (done()) return true;
        Step();
    }
    return done();
}

std::vector<Troop*> CampaignFightFixture::SideTroops(std::uint8_t team) const {
    std::vector<Troop*> out;
    UnitManager::FindTroopsAll(team, out);
    return out;
}

// Any team number other than the player's counts as the bot's side.
Troop* CampaignFightFixture::Recruit(std::uint8_t team, AllTroopName name) {
    TeamManager* side = team == BattlefieldController::PLAYER_TEAM ? player : bot;
    return side->SpawnTroop(name, true);
}

Castle* CampaignFightFixture::BotCastle() const { return bot->MainCastle(); }

double CampaignFightFixture::Now() const { return engine::Time::time(); }
// ---- end h20b ----

}  // namespace hellas::test

// ---- h20a ----
#include <filesystem>

#include "game/battle/PopupStageIntro.h"
#include "game/data/BaseData.h"
#include "game/frame/PathObjectConstants.h"

namespace hellas::test {

// Works on a private copy of the resources, so the level can be replaced without touching the real
// files. The copy must be complete before UseResources switches to it, and the cache is cleared
// last so that nothing read from the earlier root is used.
void BattleSceneFixture::SetUp() {
    EngineFixture::SetUp();
    namespace fs = std::filesystem;
    resources = std::make_unique<TempDir>();
    // A copy: the resources refuse files that resolve outside their root.
    fs::copy(GameResources(), resources->path(), fs::copy_options::recursive);
    // A tiny environment takes the place of the level: one object with a camera, one with a
    // collider and one with no components.
    resources->Write("Scenes/Level_02.scene", R"({"objects": [
  {"name": "EnvCamera", "components": [{"$type": "Camera"}]},
  {"name": "EnvRock", "components": [{"$type": "BoxCollider", "size": [2, 2, 2]}]},
  {"name": "EnvDecor", "components": []}
]})");
    UseResources(resources->path());
    BaseData::Instance().objectDataCache.ClearCache();
}

// The three indices are static and outlive the scene, so they go back to -1. The cache is cleared
// because OpenStage plants stages in it.
void BattleSceneFixture::TearDown() {
    BattlefieldController::ModeIndex = -1;
    BattlefieldController::StageIndex = -1;
    BattlefieldController::DifficultyIndex = -1;
    BaseData::Instance().objectDataCache.ClearCache();
    EngineFixture::TearDown();
}

// Returns a copy of the normal stage with index 1, so a test can change it and pass it to
// OpenStage while the cached one stays as read. If it cannot be loaded, the result is a default
// stage.
StageScenarioScriptableObject BattleSceneFixture::ShippedStage() {
    auto shipped = BaseData::Instance().GetDataFromResources<StageScenarioScriptableObject>(
        PathObjectConstants::GetCampaignStage(DifficultyType::NORMAL, 1), false);
    return shipped ? *shipped : StageScenarioScriptableObject{};
}

// Plants the stage under the campaign path for this difficulty and index and sets the static
// choice to match, so the scene finds it when it looks up the chosen stage. Both must happen
// before LoadScene. An entry already under that path is replaced, and null means the scene did not
// load.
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

// The popup may be found while it is inactive, so activeInHierarchy decides whether it shows.
// Looking comes before stepping, so a popup already open costs no frame.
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

// ---- h22b ----
#include "engine/input/Input.h"
#include "game/data/DataUtility.h"
#include "game/panels/PanelController.h"
#include "game/panels/PopupMessage.h"
#include "game/panels/Tutorial.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"

namespace hellas::test {

void HellBattleFixture::SetUp() {
    BattleSceneFixture::SetUp();
    DataUtility::Unload();
    BattlefieldController::needSaveWhenPause = false;
}

void HellBattleFixture::TearDown() {
    // Process-wide: a chest found here must not ask later tests' pauses for a save.
    BattlefieldController::needSaveWhenPause = false;
    BattleSceneFixture::TearDown();
}

// Makes nights of one wave each, with delays of 0.1 so that the waves come almost at once. Night n
// takes troops[n] and the last kind repeats: three nights from two kinds use kinds 0, 1 and 1.
// With one or more nights the list must not be empty, since size() - 1 would wrap around.
HellModeScriptableObject HellBattleFixture::Nights(int nights, std::vector<AllTroopName> troops, int perWave,
                                                   float treasureRate) {
    HellModeScriptableObject setting;
    setting.playerTroops = {AllTroopName::SwordMan};
    setting.playertFoods = 500;
    setting.treasureRate = treasureRate;
    for (int n = 0; n < nights; ++n) {
        WaveScenario wave;
        wave.delayedSpawnTime = 0.1f;
        wave.delayedPushTime = 0.1f;
        wave.troops.assign(static_cast<std::size_t>(perWave),
                           troops[std::min(static_cast<std::size_t>(n), troops.size() - 1)]);
        HellModeNight night;
        night.waves.push_back(wave);
        setting.nights.push_back(night);
    }
    return setting;
}

// Works like OpenStage, but the setting has one fixed key whatever the index. The listener is
// added after loading, when the scene's event bus can be found, and before the first step, so an
// early completion event is still caught.
BattlefieldController* HellBattleFixture::OpenHell(const HellModeScriptableObject& setting, int index) {
    BaseData::BaseObjectCache::Entry entry;
    entry.object = std::make_shared<HellModeScriptableObject>(setting);
    entry.kind = typeid(HellModeScriptableObject);
    entry.recordType = &HellModeScriptableObject::StaticType();
    BaseData::Instance().objectDataCache.mapObjectCache.insert_or_assign("HellModeSetting", entry);
    BattlefieldController::ModeIndex = static_cast<int>(GameModeType::Hell);
    BattlefieldController::StageIndex = index;
    BattlefieldController::DifficultyIndex = -1;
    if (!LoadScene("Battle")) return nullptr;
    if (EventDispatcher* bus = EventDispatcher::Instance())
        bus->RegisterListener(EventID::CompleteGame, EventCallback::Bind(this, &HellBattleFixture::OnCompleteGame));
    Step(1);
    battle = BattlefieldController::Instance();
    return battle;
}

// Reads the title before closing the popup through its button. An empty string means that no intro
// came in time or that it has no title.
std::string HellBattleFixture::PassIntro(int frames) {
    if (!StepUntilIntro(frames)) return {};
    auto* intro = FindObject<PopupStageIntro>(true);
    const std::string title = intro->textTitle ? intro->textTitle->text : std::string();
    intro->buttonClose->onClick.Invoke();
    Step(2);
    return title;
}

// Waits until at least count night troops are alive, then kills all that are alive at that moment,
// which may be more. The limit is turned into frames: with a step of 0.02, 3 seconds are 150
// frames. When they run out, it returns false and kills none.
bool HellBattleFixture::KillNight(std::size_t count, double seconds) {
    // Gathers the troops in a new list, so killing them does not disturb a loop over the
    // controller's own list. Handles that no longer resolve are skipped.
    auto alive = [this] {
        std::vector<Troop*> out;
        for (const auto& h : battle->NightTroops())
            if (Troop* t = h.Get(); t && t->IsAlive()) out.push_back(t);
        return out;
    };
    for (int frames = static_cast<int>(seconds / fixedDt); alive().size() < count; --frames) {
        if (frames <= 0) return false;
        Step(1);
    }
    for (Troop* t : alive()) Fell(t);
    return true;
}

// Goes through TakeDamage instead of writing the hit points, so the unit's usual handling of
// damage runs.
void HellBattleFixture::Fell(Unit* unit) { unit->TakeDamage(nullptr, 1.0e9f, 0.0f); }

Castle* HellBattleFixture::PlayerCastle() const {
    return battle && battle->PlayerTeamManager ? battle->PlayerTeamManager->MainCastle() : nullptr;
}

void HellBattleFixture::CloseMessage(bool byEscape) {
    ::PopupMessage* popup = PanelController::Instance()->PopupMessage();
    if (!byEscape) {
        popup->ClickButton();
        return;
    }
    // The key stays down for one step so that the game can read it, and is released afterwards so
    // that later frames do not see it as held.
    engine::Input::InjectKey(engine::KeyCode::Escape, true);
    Step(1);
    engine::Input::InjectKey(engine::KeyCode::Escape, false);
}

}  // namespace hellas::test
// ---- end h22b ----
// ---- h22a ----
#include "engine/ui/Text.h"
#include "game/battle/BattlefieldUIController.h"
#include "game/defs/GameModeType.h"
#include "game/units/TroopPool.h"

namespace hellas::test {

// Old data is dropped before the base SetUp, so the scenario is built from fresh data. The base
// has already stepped once, which makes the Step here the second frame; the mode is set after it,
// or the opening would find a choice and start by itself.
void OlympusFightFixture::SetUp() {
    DataUtility::Unload();
    BaseData::Instance().objectDataCache.ClearCache();
    CampaignFightFixture::SetUp();
    // The opening reads the choice on its second frame: it finds none and leaves the battle to
    // the test.
    Step();
    BattlefieldController::ModeIndex = static_cast<int>(GameModeType::Olympus);
    BattlefieldController::StageIndex = 0;
    BattlefieldController::DifficultyIndex = -1;
    auto* hudGo = engine::GameObject::Create("BattleUI");
    // A bare UI controller with just the gold label takes the place of the full HUD, and
    // pickedGolds lets tests read what it shows.
    auto* ui = hudGo->AddComponent<BattlefieldUIController>();
    auto* textGo = engine::GameObject::Create("Text - PickedGolds");
    textGo->SetParent(hudGo, false);
    pickedGolds = textGo->AddComponent<engine::Text>();
    ui->textPickedGolds.Reset(pickedGolds);
    controller->uiController.Reset(ui);
}

void OlympusFightFixture::TearDown() {
    for (auto& [troop, population] : changedPopulations)
        if (Troop* t = troop.Get()) t->population = population;
    changedPopulations.clear();
    BattlefieldController::ModeIndex = -1;
    BattlefieldController::StageIndex = -1;
    BattlefieldController::DifficultyIndex = -1;
    CampaignFightFixture::TearDown();
    // Cleared after the battle has closed, so data it touches while closing is not left for the
    // next test.
    BaseData::Instance().objectDataCache.ClearCache();
    DataUtility::Unload();
}

OlympusStage OlympusFightFixture::Stage(int budget, std::vector<WaveScenario> waves) {
    OlympusStage stage;
    stage.leader = "Hermes";
    stage.coinPerDay = budget;
    stage.playerDefaultFood = 300;
    stage.waveScenarios = std::move(waves);
    return stage;
}

WaveScenario OlympusFightFixture::Wave(float delay, float push, std::vector<AllTroopName> troops) {
    WaveScenario w;
    w.delayedSpawnTime = delay;
    w.delayedPushTime = push;
    w.troops = std::move(troops);
    return w;
}

// Plants the stages under the Olympus data path, where a lookup through the cache finds them in
// place of the file. Call it before the battle reads its stage; a later call replaces the whole
// list.
void OlympusFightFixture::Serve(std::vector<OlympusStage> stages) {
    auto data = std::make_shared<OlympusScriptaleObject>();
    data->stages = std::move(stages);
    BaseData::BaseObjectCache::Entry entry;
    entry.object = data;
    entry.kind = typeid(OlympusScriptaleObject);
    entry.recordType = &OlympusScriptaleObject::StaticType();
    BaseData::Instance().objectDataCache.mapObjectCache.insert_or_assign(PathObjectConstants::GetOlympushData(),
                                                                         entry);
}

// Changes the pool's template, found by its name, so call it before spawning: troops already on
// the field are separate objects. FAIL leaves just this method, and the caller runs on after an
// unknown kind.
void OlympusFightFixture::SetPopulation(AllTroopName kind, int population) {
    ::TroopPool* pool = battle->units->TroopPool();
    ASSERT_NE(pool, nullptr);
    for (const auto& handle : pool->Templates())
        if (Troop* t = handle.Get(); t && t->gameObject()->name() == ToString(kind)) {
            changedPopulations.emplace_back(engine::Handle<Troop>(t), t->population);
            t->population = population;
            return;
        }
    FAIL() << "no troop template " << ToString(kind);
}

// The bot's living troops without its gods, which are told apart by their type.
std::vector<Troop*> OlympusFightFixture::GoldenTroops() const {
    std::vector<Troop*> out;
    for (Troop* t : SideTroops(BattlefieldController::BOT_TEAM))
        if (t->IsAlive() && !dynamic_cast<TroopGod*>(t)) out.push_back(t);
    return out;
}

// Puts a troop at a chosen spot, turned the way its side faces, whereas Recruit leaves the place
// to the team manager.
Troop* OlympusFightFixture::Stand(std::uint8_t team, AllTroopName kind, const engine::Vector3& at) {
    return battle->units->SpawnTroop(ToString(kind), team, at,
                                     engine::Quaternion::LookRotation(BattlefieldController::TeamDirection(team)), {},
                                     -1, {}, 0.0f, false, false);
}

}  // namespace hellas::test
// ---- end h22a ----
