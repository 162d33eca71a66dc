#pragma once
#include <any>
// ---- h19c ----
#include <initializer_list>
// ---- end h19c ----
#include <memory>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "game/data/UnitBattleStats.h"
#include "game/defs/TroopClothSets.h"
#include "game/data/StageScenarioScriptableObject.h"
#include "game/defs/DifficultyType.h"
#include "game/units/IFormationGrid.h"
#include "harness/EngineFixture.h"
#include "engine/core/Routine.h"
#include "game/defs/UnitEnums.h"
// ---- h22b ----
#include "game/data/HellModeScriptableObject.h"
#include "game/frame/EventDispatcher.h"
#include "game/units/Unit.h"
// ---- end h22b ----

class Troop;
class TroopPool;
class CastlePool;
class VisualFXPool;
class VisualFXManager;
class BattleHUDManager;
class EventDispatcher;
class Castle;
class BattlefieldController;
class TeamManager;
class DeadDeer;
class DeadDeerPool;
class UnitManager;
// ---- h19a ----
class TroopInputController;
class SlingCamera;
class JoystickArea;
// ---- end h19a ----
// ---- h19c ----
class SpecialArtifact;
class MagicBookItemUI;
// ---- end h19c ----
class PopupMagicBook;
class PanelMagicShop;
namespace engine {
class NavMeshSurface;
// ---- h19a ----
class Button;
// ---- end h19a ----
}

namespace hellas::test {

// A minimal battle: a ground with a navigation surface, the troop, effect, bar and text pools
// (effects, bars and texts from the game's own templates), and a side-view main camera. Tests
// spawn bare units from a template with the stats and side they need, step frames and read the
// units' state. Later work adds its own templates through AddUnitTemplates.
class BattleFixture : public EngineFixture {
protected:
    void SetUp() override;

    // The troop pool's own templates; the default is "BareUnit": a troop with a capsule 2 high
    // and nothing else. Each new child must be an inactive object carrying a Troop.
    virtual void AddUnitTemplates(engine::GameObject* troopPool);
    // A template child of the troop pool, inactive, with a Troop and a capsule collider.
    static engine::GameObject* MakeUnitTemplate(engine::GameObject* troopPool, const std::string& name);
    // The same with the given troop kind in place of the plain troop.
    template <class Kind>
    static engine::GameObject* MakeKindTemplate(engine::GameObject* troopPool, const std::string& name) {
        engine::GameObject* t = MakeCapsuleTemplate(troopPool, name);
        t->AddComponent<Kind>();
        return t;
    }
    // An inactive child of the pool with the 2-high capsule and no troop yet.
    static engine::GameObject* MakeCapsuleTemplate(engine::GameObject* troopPool, const std::string& name);

    // Taken from the troop pool and prepared as a spawn does: side, talent levels, base stats and
    // Init while still inactive, then activated.
    Troop* SpawnUnit(const UnitBattleStats& stats, std::uint8_t team, const engine::Vector3& position = {},
                     std::span<const std::int32_t> talentLevels = {}, const std::string& templateName = "BareUnit");
public:
    // A plain troop's stats, shared by the fixtures that spawn troops of their own.
    static UnitBattleStats Stats(float hitPoint, float attackDamage = 10.0f, float damageBlock = 0.0f,
                                 float baseAttackTime = 1.0f);

protected:

    float Hp(const Troop* unit) const;
    // One of the player's troop kinds from "UnitsPrefabs", spawned as the battle does: side,
    // costume, talents, stats and Init while still inactive.
    Troop* SpawnKind(const std::string& kind, std::uint8_t team, const engine::Vector3& position = {},
                     TroopClothSets set = TroopClothSets::None, const UnitBattleStats& stats = Stats(100));
    // A castle of that side, not pooled, standing at the position.
    Castle* AddCastle(std::uint8_t team, float hitPoint, const engine::Vector3& position);
    // Posts of TroopKill on the fixture's bus since the test began (as the unit manager posts
    // them when a spawned troop's hit points first reach zero).
    int troopKills = 0;
    // A digest of what can be seen of the troops this frame: place, hit points, state, clip and
    // whether each is on the field. Equal digests frame by frame mean the same fight.
    static std::uint64_t StateHash(std::span<Troop* const> troops);
    // Set before SetUp to have troops spawned by SpawnUnit post TroopKill (the unit manager's
    // hook is taken off again otherwise).
    bool postTroopKills = false;
    // A static box standing on the ground (an obstacle for walking and steering); the
    // navigation mesh is built again around it.
    engine::GameObject* AddWall(const engine::Vector3& center, const engine::Vector3& size);
    // "AnimatedUnit": a troop whose model child carries an animator, with the troop clips in
    // every slot of its animation set (Idle, Walk, Run, Attack1, ... Death).
    static engine::GameObject* MakeAnimatedTemplate(engine::GameObject* troopPool, const std::string& name);

    TroopPool* troopPool = nullptr;
    CastlePool* castlePool = nullptr;
    TroopPool* kindPool = nullptr;  // made by the first SpawnKind
    VisualFXPool* fxPool = nullptr;
    VisualFXManager* fxManager = nullptr;
    BattleHUDManager* hud = nullptr;
    engine::Camera* camera = nullptr;
    engine::GameObject* ground = nullptr;
    engine::NavMeshSurface* surface = nullptr;
    EventDispatcher* bus = nullptr;

    // Unit manager: on the troop pool's object; the castle pool and a deer pool ("DeadDeer", a
    // lying capsule made in code) are found from it. SpawnUnit spawns through it.
    UnitManager* unitManager = nullptr;
    DeadDeerPool* deerPool = nullptr;
    // Castles
    // A castle template laid out as the game's are, written in the same form: "Model" first
    // (boxes and a sphere, each a piece that breaks off), then "Wheel_i", "ArcherPos_i" on the
    // walls, "Gate" (its scale the gate's width and depth), "HitImpact" and "FormationGrid".
    static engine::GameObject* MakeCastleTemplate(engine::GameObject* pool, const std::string& name, int wheels,
                                                  int archerPlaces);
    // Taken from a pool of laid-out templates ("Fortress": 2 wheels, 4 wall places; "Keep": no
    // wheels, 6 wall places), made on first use, which then is the scene's castle pool.
    Castle* SpawnLaidOutCastle(std::uint8_t team, float hitPoint, const engine::Vector3& position,
                               std::int32_t food = 0, const std::string& templateName = "Fortress",
                               const engine::Quaternion& rotation = engine::Quaternion::identity);
    CastlePool* laidOutCastlePool = nullptr;

private:
    void AddUnitManager();

    void OnTroopKill(engine::Component*, const std::any&) { ++troopKills; }

public:
    // Warriors and gods
    // Templates like MakeUnitTemplate's with a warrior or a god in place of the plain troop.
    static engine::GameObject* MakeWarriorTemplate(engine::GameObject* troopPool, const std::string& name);
    static engine::GameObject* MakeGodTemplate(engine::GameObject* troopPool, const std::string& name);
    // Spawned like SpawnUnit, facing its side's direction (side 1 along +X, side 2 along -X).
    Troop* SpawnFacingFront(const UnitBattleStats& stats, std::uint8_t team, const engine::Vector3& position,
                            const std::string& templateName);
    // A battle controller with both sides' team managers: side 1's anchor at x = -40 facing +X,
    // side 2's at x = 40 facing -X.
    BattlefieldController* AddBattlefield();
    TeamManager* playerSide = nullptr;
    TeamManager* botSide = nullptr;
    // Dead deer and hunters
protected:
    // A dead deer from the fixture's deer pool (the unit manager's "DeadDeer" template of capsule
    // radius 0.5), prepared as a spawn does: hit points = food, every other stat 0.
    DeadDeer* SpawnDeer(const engine::Vector3& position, float food);
    // An animated troop carrying a TroopHunter, with "LeftHand" and "RightHand" bones, a "Meat"
    // piece in its right hand (left shown, for the hunter to hide; offset 0.2 forward and 0.1 up,
    // rolled 30 degrees) and carry clips of its own.
    // The caller adds its hunting skill.
    static engine::GameObject* MakeHunterTemplate(engine::GameObject* troopPool, const std::string& name);

    // ---- h19a ----
public:
    // The tap-and-steer path over the fixture's camera: a HUD canvas "BattleUI" whose full-screen,
    // see-through "OverlayPanel" catches taps on the battlefield, a "HudButton" over it, and a
    // TroopInputController with a small ring of rays. With the battle camera, a SlingCamera
    // (strip -30..30, standing at x = 0) on the main camera with its "Steering" controls:
    // "Joystick" (with "Ring" and "Knob"), "Attack", "Release" and "Spell0".."Spell2" (each an
    // "Icon" and a "Fill").
    struct InputPath {
        TroopInputController* input = nullptr;
        SlingCamera* sling = nullptr;
        JoystickArea* joystick = nullptr;
        engine::GameObject* ui = nullptr;
        engine::GameObject* overlay = nullptr;
        engine::Button* hudButton = nullptr;
    };
    InputPath AddInputPath(bool withBattleCamera);
    // Where the fixture's camera shows a world point, in screen pixels.
    engine::Vector2 ScreenOf(const engine::Vector3& world) const;
    // ---- end h19a ----
    // ---- h19c ----
public:
    // The battle scene's HUD canvas ("BattleUI", with its canvas and scaler) holding only the
    // listed children as the scene file lays them out, and with `withPanels` the scene's shared
    // panels ("PanelController"), added to the test's scene at a 1920x1080 screen.
    engine::GameObject* AddBattleHud(std::initializer_list<std::string> children, bool withPanels = true);
    // The player's record (made anew) with the first `count` of the six troop records wearing
    // `set`; the hunter is always one of them.
    static void WearSet(TroopClothSets set, int count);
protected:
    // ---- end h19c ----
    // ---- h19b ----
public:
    // Set before SetUp: the troop pool also holds the game's own troop kinds ("UnitsPrefabs"), so
    // the unit manager spawns real bowmen, hunters and gods by name.
    bool gameTroopKinds = false;
    // The battle HUD's book bag and book popup as the battle scene has them ("BattleUI/MagicBook",
    // the popup closed) on a canvas "BattleUI" of the battle's reference size, with a panel
    // controller whose magic shop is closed. The bag wakes at once, so the first cooldowns run.
    PopupMagicBook* AddMagicBookUI();
    PanelMagicShop* magicShop = nullptr;
    // ---- end h19b ----
    // ---- h20d ----
public:
    // The battle scene's HUD canvas "BattleUI" as the scene file lays it out, with only the
    // named children of it (such as "SpawnBar"), so its objects keep their paths
    // ("BattleUI/SpawnBar/..."). None, with a test failure, when the file or a child is missing.
    engine::GameObject* LoadBattleUI(const std::vector<std::string>& children);
    // ---- end h20d ----
};

// Warriors and gods: a formation grid whose answers a test sets, counting the leaders it is asked
// to place.
class StubFormationGrid : public engine::Component, public IFormationGrid {
    HELLAS_COMPONENT(StubFormationGrid)
public:
    void CalculateWarriorsDefPos(const std::vector<engine::PooledHandle<TroopWarrior>>&) override {}
    bool ArrangeForLeader(Troop*) override {
        ++arrangeCalls;
        return arrangeResult;
    }
    engine::Transform* InstanceTransform() override { return &transform(); }
    FormationBox FormationBounds() const override { return bounds; }
    engine::Vector2 Spacing() const override { return spacing; }
    void SetSpacing(const engine::Vector2& s) override { spacing = s; }

    bool arrangeResult = false;
    int arrangeCalls = 0;
    FormationBox bounds;
    engine::Vector2 spacing;
};

// ---- h19c ----
// A battle with the scene's artifact button and shared panels, troop deaths posted, the player's
// record made anew and the power records read fresh; the gods "Godhades" and "Venus" and a
// hunter kind "Hunter" are among the troop templates.
class ArtifactFixture : public BattleFixture {
protected:
    static constexpr const char* kButtonPath = "BattleUI/Artifact/Button - Artifact";
    ArtifactFixture() { postTroopKills = true; }
    void SetUp() override;
    void TearDown() override;
    void AddUnitTemplates(engine::GameObject* pool) override;
    // One stat of the set's power record, changed in a copy that the game then reads (added
    // when missing).
    static void SetStat(TroopClothSets set, const std::string& key, float value, bool isPercent = false);
    // The set worn in full, Init and the overlay's first 0.1 s.
    void ShowFor(TroopClothSets set);
    // A troop of that side and population that falls at once.
    Troop* KillTroop(std::uint8_t team, int population, const engine::Vector3& at = {});

    SpecialArtifact* artifact = nullptr;
    MagicBookItemUI* button = nullptr;
};
// ---- end h19c ----
// ---- h20b ----
}  // namespace hellas::test
namespace hellas::sim {
class BattleScenario;
}
class StageScenarioScriptableObject;
namespace hellas::test {

// A campaign fight driven by the battle controller: the whole-battle scenario (the game's own
// troop and castle templates) with a stage record on the controller and both castles as the
// record names them. Tests start the controller's routines and step game time.
class CampaignFightFixture : public EngineFixture {
public:
    CampaignFightFixture();
    ~CampaignFightFixture() override;

protected:
    void SetUp() override;
    void TearDown() override;

    // A record with the enemy castle "EnemyCastle_Ch1" and no lines, waves or bosses.
    static std::shared_ptr<StageScenarioScriptableObject> Stage();
    // Builds both castles from the record; an empty castle name leaves the enemy without one.
    void StartStage(std::shared_ptr<const StageScenarioScriptableObject> stage, std::int32_t playerFood = 0);
    engine::RoutineHandle Launch(engine::Routine routine);
    // Steps frames until the condition holds or the seconds of game time run out.
    bool StepUntil(const std::function<bool()>& done, double seconds);
    // Active troops of that side, in pool order.
    std::vector<Troop*> SideTroops(std::uint8_t team) const;
    // A troop of that side spawned and registered through its team manager.
    Troop* Recruit(std::uint8_t team, AllTroopName name);
    Castle* BotCastle() const;
    double Now() const;

    std::unique_ptr<sim::BattleScenario> battle;
    BattlefieldController* controller = nullptr;
    TeamManager* player = nullptr;
    TeamManager* bot = nullptr;
};
// ---- end h20b ----
// ---- h20a ----
// The game's own battle scene over a resources root of the test's: a copy of the game's
// resources, plus a stand-in environment scene "Level_02" whose roots carry a camera
// ("EnvCamera"), a collider ("EnvRock") and plain decoration ("EnvDecor").
class BattleSceneFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // Stage 1 on normal as the game ships it: a record whose every template exists.
    static StageScenarioScriptableObject ShippedStage();
    // Serves `stage` as the record of stage `index` at that difficulty, chooses that battle and
    // opens the battle scene; the first frame of the opening has run.
    BattlefieldController* OpenStage(const StageScenarioScriptableObject& stage, int index = 5,
                                     DifficultyType difficulty = DifficultyType::NORMAL);
    // Frames until the stage intro is up (or `frames` have gone); true when it is.
    bool StepUntilIntro(int frames = 600);
    std::unique_ptr<TempDir> resources;
};
// ---- end h20a ----

// ---- h22b ----
// The game's own battle scene opened in the endless mode, with a night table of the test's
// served as "HellModeSetting" and the player's record made anew.
class HellBattleFixture : public BattleSceneFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // `nights` nights, night n (from 1) one wave of `perWave` troops of kind troops[n - 1] (the
    // last kind for the nights past the list), sent and pushed after 0.1 s; 500 food, one
    // swordman, a chest chance of `treasureRate`.
    static HellModeScriptableObject Nights(int nights, std::vector<AllTroopName> troops = {AllTroopName::Ghoul},
                                           int perWave = 1, float treasureRate = 0.0f);
    // Chooses the endless mode at `index` and opens the battle scene; the first frame has run.
    BattlefieldController* OpenHell(const HellModeScriptableObject& setting, int index = 1);
    // Frames until a night intro is up, then closes it with its button: the title it showed, or
    // "" when none came within `frames`.
    std::string PassIntro(int frames = 900);
    // Steps until `count` enemies of the night are on the field (false when they do not come
    // within `seconds`), then fells them.
    bool KillNight(std::size_t count = 1, double seconds = 15.0);
    static void Fell(Unit* unit);
    Castle* PlayerCastle() const;
    // The chest popup's button or, with `byEscape`, the Escape key (the popup made closable by it).
    void CloseMessage(bool byEscape);
    // CompleteGame parameters posted since OpenHell.
    std::vector<EventParam> completeGames;
    BattlefieldController* battle = nullptr;

private:
    void OnCompleteGame(engine::Component*, const EventParam& param) { completeGames.push_back(param); }
};
// ---- end h22b ----
// ---- h22a ----
}  // namespace hellas::test
#include "game/data/OlympusScriptaleObject.h"
namespace engine {
class Text;
}
namespace hellas::test {

// An Olympus fight on the whole-battle scenario: the battle chosen as Olympus stage 0, the
// stages a test serves standing in for "OlympusLevelsData", a picked-coin text on the
// controller's HUD and the player's record made anew. Tests launch LoadOlympusStage themselves.
class OlympusFightFixture : public CampaignFightFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A stage with no intro, the leader "Hermes", no starting troops, 300 food, the given budget
    // (its coinPerDay) and waves.
    static OlympusStage Stage(int budget, std::vector<WaveScenario> waves);
    static WaveScenario Wave(float delay, float push, std::vector<AllTroopName> troops);
    void Serve(std::vector<OlympusStage> stages);
    // The kind's troops take `population` slots until the test ends.
    void SetPopulation(AllTroopName kind, int population);
    // The enemy's living troops but its leader.
    std::vector<Troop*> GoldenTroops() const;
    // A troop of the kind for that side, on no team manager's list, standing at the point.
    Troop* Stand(std::uint8_t team, AllTroopName kind, const engine::Vector3& at);

    engine::Text* pickedGolds = nullptr;

private:
    std::vector<std::pair<engine::Handle<Troop>, int>> changedPopulations;
};
// ---- end h22a ----

}  // namespace hellas::test
