/*
 * Calls UnitManager's spawns, pause, clearing and queued search in a small battle scene and checks
 * the units after a number of fixed steps. The first fixture adds a Bowman and two god templates
 * to the pool; the second gives six kinds their skills with level lists; the third loads the real
 * Battle scene instead. Much of it turns on pooling: a unit that leaves the field and is followed
 * by a step comes back as the same instance, so the tests look for state carried from one life
 * into the next. God arrivals run over time, and their tests wait for a change of behaviour with
 * StepUntil.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Light.h"
#include "engine/tween/Tweens.h"
#include "game/abilities/BeatenToDeath.h"
#include "game/abilities/ChainsOfLight.h"
#include "game/abilities/CripplingStrikes.h"
#include "game/abilities/DoubleStrafe.h"
#include "game/abilities/Encouragement.h"
#include "game/abilities/HellArrowShower.h"
#include "game/abilities/Hunting.h"
#include "game/abilities/RagingRoar.h"
#include "game/abilities/RazorFocus.h"
#include "game/abilities/ShieldAttack.h"
#include "game/abilities/SolidDefense.h"
#include "game/abilities/SummonClubman.h"
#include "game/abilities/VisualFXManager.h"
#include "game/data/DataUtility.h"
#include "game/data/GameDataUtility.h"
#include "game/data/PlayerRoammingData.h"
#include "game/data/UnitRoammingData.h"
#include "game/units/Castle.h"
#include "game/units/CastlePool.h"
#include "game/units/DeadDeer.h"
#include "game/units/DeadDeerPool.h"
#include "game/units/Troop.h"
#include "game/units/TroopClothSet.h"
#include "game/units/TroopGod.h"
#include "game/units/TroopPool.h"
#include "game/units/UnitManager.h"
#include "harness/BattleFixture.h"

namespace hellas::test {
namespace {

class UnitManagerTest : public BattleFixture {
protected:
    // Set in the constructor because the test framework builds the fixture before it calls SetUp,
    // so the flag already holds while the scene is being made.
    UnitManagerTest() { postTroopKills = true; }
    void AddUnitTemplates(engine::GameObject* pool) override {
        BattleFixture::AddUnitTemplates(pool);
        MakeUnitTemplate(pool, "Bowman");  // a kind with a stats file
        for (const char* god : {"Hermes", "Achiles"}) {
            // A god template is built by hand: it is made inactive, then given its capsule and a
            // Model child with an Animator, and TroopGod is added last, when the parts beside it
            // exist.
            auto* t = engine::GameObject::Create(god, pool);
            t->SetActive(false);
            auto* capsule = t->AddComponent<engine::CharacterController>();
            capsule->radius = 0.4f;
            capsule->height = 2.0f;
            // Half the height of 2 is 1, so a centre at y = 1 puts the foot of the capsule at the
            // object's origin.
            capsule->center = {0, 1, 0};
            engine::GameObject::Create("Model", t)->AddComponent<engine::Animator>();
            t->AddComponent<TroopGod>();
        }
    }
    // Steps until the condition holds; the seconds it took, or -1 past the limit.
    template <class F>
    double StepUntil(F done, double limit = 10.0) {
        double t = 0.0;
        // The condition is tested before the first step, so one that already holds gives 0 and
        // moves no time. Callers that need the event compare the result with 0, which the -1 of a
        // timeout fails.
        while (!done()) {
            if (t > limit) return -1.0;
            Step();
            t += fixedDt;
        }
        return t;
    }
    TroopGod* God(const engine::Vector3& at, std::uint8_t team = 1) {
        return unitManager->SpawnGod("Hermes", team, at);
    }
};

TEST_F(UnitManagerTest, TroopKillIsPostedOncePerDeathAcrossTwoLives) {
    Troop* first = SpawnUnit(Stats(100), 1, {0, 0, 0});
    // The first blow of 500 already kills a troop of 100 hit points; the second lands on a dead
    // one and must not post another kill.
    first->TakeDamage(nullptr, 500, 0);
    first->TakeDamage(nullptr, 500, 0);
    Step(3);
    EXPECT_EQ(troopKills, 1);
    first->TryDeactive();
    Step();
    Troop* second = unitManager->SpawnTroop("BareUnit", 2, {}, engine::Quaternion::identity, Stats(100), {}, -1, {},
                                            0, false, false, false);
    // Without this the second death could belong to another object, and the test would say nothing
    // about a kill flag left over from the first life.
    ASSERT_EQ(second, first) << "the pool hands out the same instance";
    second->TakeDamage(nullptr, 500, 0);
    Step(3);
    EXPECT_EQ(troopKills, 2);
}

TEST_F(UnitManagerTest, TroopsArePreparedWhileInactiveThenShown) {
    bool sawInactive = false;
    std::uint8_t sawTeam = 0;
    float sawHp = 0;
    const std::int32_t talents[] = {2};
    Troop* t = unitManager->SpawnTroop(
        "BareUnit", 2, {1, 0, 0}, engine::Quaternion::identity, Stats(321), talents, -1,
        [&](Troop* x) {
            // The values are recorded inside the callback, so the checks below prove that side and
            // stats were set before the troop became active, and not merely by the time the spawn
            // returned.
            sawInactive = !x->gameObject()->activeSelf();
            sawTeam = x->TeamIndex();
            sawHp = x->BaseBattleStats().hitPoint;
        },
        12.5f, false, false, true);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(sawInactive);
    EXPECT_EQ(sawTeam, 2);
    EXPECT_FLOAT_EQ(sawHp, 321);
    EXPECT_TRUE(t->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(t->SpellCastChance, 12.5f);
    EXPECT_TRUE(t->IsLeader);
    // The spawned copy carries the plain template name, with nothing added to it by the copying.
    EXPECT_EQ(t->gameObject()->name(), "BareUnit");
}

TEST_F(UnitManagerTest, EnamelledTroopsNeverCastByThemselves) {
    struct Case {
        TroopEnamelStyle style;
        // A chance of 30 is passed in each case. The Golded and Stonned troops must come back with
        // -1 instead, and the plain one keeps its 30.
        float chance;
    } cases[] = {{TroopEnamelStyle::Golded, -1}, {TroopEnamelStyle::Stonned, -1}, {TroopEnamelStyle::None, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        Troop* t = unitManager->SpawnTroopStandard("BareUnit", 1, {}, engine::Quaternion::identity, Stats(100), {}, 0,
                                                   30, c.style, true, false);
        ASSERT_NE(t, nullptr);
        EXPECT_FLOAT_EQ(t->SpellCastChance, c.chance);
        EXPECT_EQ(t->ClothSetInstance()->EnamelStyle(), c.style);
    }
    // This overload takes two style flags ahead of the leader flag. With both set, the stone style
    // is the one that wins.
    Troop* stone = unitManager->SpawnTroop("BareUnit", 1, {}, engine::Quaternion::identity, Stats(100), {}, 0, {}, 5,
                                           true, true, false);
    EXPECT_EQ(stone->ClothSetInstance()->EnamelStyle(), TroopEnamelStyle::Stonned);
}

TEST_F(UnitManagerTest, StandardSpawnReadsTheStatsFileAndRefusesATemplateWithout) {
    // This overload takes no stats, so they have to come from the configuration file of the kind.
    Troop* bowman = unitManager->SpawnTroop("Bowman", 1, {}, engine::Quaternion::identity, {}, 0, {}, 0, true, false);
    ASSERT_NE(bowman, nullptr);
    // The expected value is loaded from the same file, so a change of balance doesn't break the
    // test; the check that it is above zero keeps two empty results from passing as equal.
    EXPECT_FLOAT_EQ(bowman->BaseBattleStats().hitPoint,
                    GameDataUtility::LoadCharactersConfig("Bowman").battleStats.hitPoint);
    EXPECT_GT(bowman->BaseBattleStats().hitPoint, 0);

    // Counted before the refused spawn, to show that the refusal leaves no half-prepared troop
    // among the active ones.
    const std::size_t busy = troopPool->AllActiveObjects.size();
    // Capturing has to start before the call and be ended by GetCapturedStderr, which also gives
    // the text back; the framework allows one capture at a time.
    testing::internal::CaptureStderr();
    Troop* bare = unitManager->SpawnTroop("BareUnit", 1, {}, engine::Quaternion::identity, {}, 0, {}, 0, true, false);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(bare, nullptr) << "zero stats would die at once and count as a kill";
    EXPECT_NE(err.find("Units/BareUnit"), std::string::npos) << err;
    EXPECT_EQ(troopPool->AllActiveObjects.size(), busy);
    // Two steps give a death time to be posted, if there were one, before the kills are counted.
    Step(2);
    EXPECT_EQ(troopKills, 0);
}

TEST_F(UnitManagerTest, CastlesAndDeerGetTheirHitPointsAndNothingElse) {
    const std::int32_t talents[] = {1};
    Castle* c = unitManager->SpawnCastle("Castle", 2, {30, 0, 0}, engine::Quaternion::identity, 5000, 120, talents);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->TeamIndex(), 2);
    EXPECT_EQ(c->ManufacturedFoods, 120);
    EXPECT_FLOAT_EQ(c->BaseBattleStats().hitPoint, 5000);
    EXPECT_FLOAT_EQ(c->BaseBattleStats().attackDamage, 0);
    EXPECT_EQ(unitManager->SpawnCastle("NoSuchCastle", 2, {}, engine::Quaternion::identity, 1, 0, {}), nullptr);
    EXPECT_EQ(unitManager->SpawnOstrelHorse(1, {}, engine::Quaternion::identity, {}, 0, {}), nullptr)
        << "this scene has no fortress template";

    ASSERT_TRUE(unitManager->SpawnDeadDeer({5, 0, 0}, engine::Quaternion::identity, 300));
    // SpawnDeadDeer tells only whether it worked, so the new deer is taken from the end of the
    // pool's active list, where the latest one stands.
    DeadDeer* d = deerPool->AllActiveObjects.back().Get();
    EXPECT_FLOAT_EQ(d->BaseBattleStats().hitPoint, 300);
    EXPECT_EQ(d->gameObject()->name(), "DeadDeer");
}

TEST_F(UnitManagerTest, FortressTakesTheMiscStatsAndTheFirstRecordsTalents) {
    // A castle pool on the manager's own object, holding a fortress template.
    engine::GameObject* self = unitManager->gameObject();
    auto* horse = engine::GameObject::Create("OstrelHorse", self);
    horse->SetActive(false);
    horse->AddComponent<engine::CharacterController>()->radius = 2.0f;
    horse->AddComponent<Castle>();
    self->AddComponent<CastlePool>();
    // The manager has to answer the pool on its own object, or the spawn below would look for the
    // fortress in a pool that doesn't hold it.
    ASSERT_EQ(unitManager->CastlePool(), self->GetComponent<CastlePool>());

    std::vector<UnitRoammingData> records(2);
    // Only the first of the two records is given talent levels.
    records[0].talentLevels = std::vector<std::int32_t>{3};
    bool inactive = false;
    Castle* c = unitManager->SpawnOstrelHorse(1, {-30, 0, 0}, engine::Quaternion::identity, records, 250,
                                              [&](Castle* x) { inactive = !x->gameObject()->activeSelf(); });
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(inactive);
    EXPECT_EQ(c->TeamIndex(), 1);
    EXPECT_EQ(c->ManufacturedFoods, 250);
    EXPECT_EQ(c->gameObject()->name(), "OstrelHorse");
    EXPECT_FLOAT_EQ(c->BaseBattleStats().hitPoint,
                    GameDataUtility::LoadMiscObjConfig("OstrelHorse").battleStats.hitPoint);
    EXPECT_GT(c->BaseBattleStats().hitPoint, 0);
}

TEST_F(UnitManagerTest, PauseClearAndTheListOfEveryUnit) {
    Troop* t = SpawnUnit(Stats(100), 1);
    Castle* c = AddCastle(2, 1000, {30, 0, 0});
    ASSERT_TRUE(unitManager->SpawnDeadDeer({5, 0, 0}, engine::Quaternion::identity, 100));
    DeadDeer* d = deerPool->AllActiveObjects.back().Get();
    std::vector<Unit*> all;
    unitManager->GetAllUnitActive(all);
    // Compared as a list and not as a set: troops come first, then castles, then deer.
    EXPECT_EQ(all, (std::vector<Unit*>{t, c, d}));

    EXPECT_FALSE(unitManager->Pause());
    unitManager->SetPause(true);
    EXPECT_TRUE(unitManager->Pause());
    EXPECT_TRUE(troopPool->IsPause() && castlePool->IsPause() && deerPool->IsPause());
    // One pool is resumed while the other two stay paused, and the manager must still report a
    // pause. Its answer is true as soon as one pool is paused, not only when all of them are.
    castlePool->SetIsPause(false);
    EXPECT_TRUE(unitManager->Pause()) << "any paused pool";
    unitManager->SetPause(false);
    EXPECT_FALSE(unitManager->Pause());

    unitManager->ClearAll();
    // Checked before any step: ClearAll switches the units off within the call itself.
    EXPECT_FALSE(t->gameObject()->activeSelf() || c->gameObject()->activeSelf() || d->gameObject()->activeSelf());
    Step();
    // The vector still holds the three units from the first call, so an empty result also shows
    // that GetAllUnitActive clears what it is given.
    unitManager->GetAllUnitActive(all);
    EXPECT_TRUE(all.empty());
}

TEST_F(UnitManagerTest, CameraSeesPointsInsideItsView) {
    struct Case {
        engine::Vector3 at;
        bool seen;
    } cases[] = {{{0, 0, 0}, true}, {{0, 0, -30}, false}, {{200, 0, 0}, false}, {{0, 60, 0}, false}};
    // One point in view and three outside it: 30 back along z, 200 to the side and 60 up.
    for (const Case& c : cases)
        EXPECT_EQ(UnitManager::InfiniteCameraCanSeePoint(c.at), c.seen) << c.at.x << "," << c.at.z;
}

TEST_F(UnitManagerTest, GodFallsInDefenseThenRestsThenDefends) {
    // All three stand in place before the god is spawned, so that his landing meets an enemy 3
    // away, an ally 3 away and an enemy 40 away.
    Troop* enemy = SpawnUnit(Stats(500), 2, {3, 0, 0}, {}, "AnimatedUnit");
    Troop* ally = SpawnUnit(Stats(500), 1, {-3, 0, 0}, {}, "AnimatedUnit");
    Troop* far = SpawnUnit(Stats(500), 2, {40, 0, 0}, {}, "AnimatedUnit");
    TroopGod* god = God({0, 0, 0});
    ASSERT_NE(god, nullptr);
    EXPECT_EQ(god->CurrentBehaviour(), TroopBehaviours::Defense);
    EXPECT_TRUE(god->IsThisEntrenced()) << "hidden while the meteor falls";
    EXPECT_FALSE(god->IsThisValidForAttack());
    EXPECT_EQ(god->ClothSetInstance()->SetType(), TroopClothSets::None);

    // The shortest path is sqrt(15*15 + 4*4), about 15.5, and the longest sqrt(15*15 + 12*12),
    // about 19.2. At 14 a second that is 1.11 to 1.37 seconds, and the bounds leave a little room
    // for whole steps. A timeout gives -1 and fails the lower bound.
    const double fall = StepUntil([&] { return god->CurrentBehaviour() == TroopBehaviours::Passive; });
    // 15 up and 4 to 12 back, at 14 a second.
    EXPECT_GT(fall, 15.5 / 14.0 - 0.05);
    EXPECT_LT(fall, 19.3 / 14.0 + 0.1);
    EXPECT_FALSE(god->IsThisEntrenced());
    // A landing point moved by up to 1 along x and up to 1 along z lies at most sqrt(2), about
    // 1.41, from the point asked for.
    EXPECT_LE(engine::Vector3::Distance(god->Position(), {0, 0, 0}), std::sqrt(2.0f) + 0.01f);
    EXPECT_EQ(enemy->TakenStatus, TroopStatus::Fall);
    EXPECT_EQ(ally->TakenStatus, TroopStatus::None);
    EXPECT_EQ(far->TakenStatus, TroopStatus::None) << "beyond the god's sight";
    EXPECT_TRUE(engine::Tweens::IsTweening(camera->gameObject())) << "seen by the camera: it shakes";

    // Measured from the landing: the god stays Passive for 1 to 3 seconds before he defends, with
    // 0.05 allowed for the length of a step.
    const double rest = StepUntil([&] { return god->CurrentBehaviour() == TroopBehaviours::Defense; });
    EXPECT_GE(rest, 1.0 - 0.05);
    EXPECT_LE(rest, 3.0 + 0.05);

    TroopGod* hero = unitManager->SpawnGod("Achiles", 1, {0, 0, 5});
    ASSERT_NE(hero, nullptr);
    // The cloth set depends on which god it is: Hermes above has None, while this one wears Hades
    // as soon as he is spawned.
    EXPECT_EQ(hero->ClothSetInstance()->SetType(), TroopClothSets::Hades);
}

TEST_F(UnitManagerTest, GodOutOfSightLandsWithoutShakingTheCamera) {
    // The same point that the camera test finds out of view.
    God({200, 0, 0});
    // The god is given time to come down first; looking at the camera during the fall would prove
    // nothing about the landing.
    Step(150);
    EXPECT_FALSE(engine::Tweens::IsTweening(camera->gameObject()));
}

TEST_F(UnitManagerTest, WithoutAMeteorTheGodLandsAtOnce) {
    fxManager->SetIsMute(true);
    TroopGod* god = God({0, 0, 0});
    ASSERT_NE(god, nullptr);
    // No step is made between the spawn and this check. With the effects muted there is no meteor
    // to wait for, so the whole landing happens inside SpawnGod, and a caller can't count on
    // finding the god in Defense when it returns.
    EXPECT_EQ(god->CurrentBehaviour(), TroopBehaviours::Passive);
    EXPECT_FALSE(god->IsThisEntrenced());
}

TEST_F(UnitManagerTest, LightsComeBackToTheirOwnIntensityAfterTheLastArrival) {
    auto* go = engine::GameObject::Create("Sun");
    auto* sun = go->AddComponent<engine::Light>();
    sun->intensity = 0.7f;
    TroopGod* first = God({0, 0, 0});
    Step(10);
    // Ten steps are enough for the light to fade out completely, before the second god is called.
    EXPECT_FLOAT_EQ(sun->intensity, 0.0f);
    Step(20);
    // This arrival begins while the light stands at 0. Had it noted that as the light's own
    // intensity, the sun would stay dark for good; the 0.7 has to come from before the first
    // arrival.
    TroopGod* second = God({0, 0, 6});
    ASSERT_GE(StepUntil([&] { return first->CurrentBehaviour() == TroopBehaviours::Passive; }), 0);
    // Half a second behind, and a fall takes longer than the time between them.
    ASSERT_EQ(second->CurrentBehaviour(), TroopBehaviours::Defense);
    // The first god has given up his share of the dimming and the second still holds his, so the
    // count is 1 and the lights stay down.
    EXPECT_EQ(unitManager->GodArrivalsDimming(), 1);
    Step(12);
    EXPECT_FLOAT_EQ(sun->intensity, 0.0f) << "the second god is still falling";
    ASSERT_GE(StepUntil([&] { return second->CurrentBehaviour() == TroopBehaviours::Passive; }), 0);
    // The light is not back at the moment of landing; these steps cover its return before the
    // exact 0.7 is checked.
    Step(12);
    EXPECT_EQ(unitManager->GodArrivalsDimming(), 0);
    EXPECT_FLOAT_EQ(sun->intensity, 0.7f);
}

TEST_F(UnitManagerTest, ArrivalStopsWhenItsTroopIsRecycled) {
    auto* sun = engine::GameObject::Create("Sun")->AddComponent<engine::Light>();
    sun->intensity = 0.9f;
    TroopGod* god = God({0, 0, 0});
    Step(10);
    // Cleared in mid-fall, with the lights already being dimmed for this arrival.
    unitManager->ClearAll();
    Step();
    // The same instance, now an ordinary spawn: the old arrival must not touch it.
    Troop* again = unitManager->SpawnTroop("Hermes", 1, {0, 0, 0}, engine::Quaternion::identity, {}, 0, {}, 0, true,
                                           false);
    ASSERT_EQ(again, god);
    // An arrival sets Passive on landing and Defense after the rest, so a third behaviour makes
    // any late write from the old one visible.
    again->SetCurrentBehaviour(TroopBehaviours::Attack);
    // Far longer than the longest fall of about 1.4 seconds, so a landing left over from the old
    // life would have shown by now.
    StepSeconds(4);
    EXPECT_EQ(again->CurrentBehaviour(), TroopBehaviours::Attack);
    EXPECT_FALSE(again->IsThisEntrenced());
    // A cut-off arrival must also give back its hold on the lights, or the count would never reach
    // zero and the sun would never return to 0.9.
    EXPECT_EQ(unitManager->GodArrivalsDimming(), 0);
    EXPECT_FLOAT_EQ(sun->intensity, 0.9f);
}

TEST_F(UnitManagerTest, QueuedSearchAnswersOnALaterCall) {
    Troop* finder = SpawnUnit(Stats(100), 1);
    Troop* enemy = SpawnUnit(Stats(100), 2, {4, 0, 0});
    std::vector<Troop*> out;
    unitManager->FindTroopsAllQueue(finder, {}, FindTeamFilt::Enemy, FindSorting::Closest, 0, out);
    // The first call only puts the question in the queue, so it comes back empty although an enemy
    // stands 4 away.
    EXPECT_TRUE(out.empty());
    Step(2);
    unitManager->FindTroopsAllQueue(finder, {}, FindTeamFilt::Enemy, FindSorting::Closest, 0, out);
    EXPECT_EQ(out, std::vector<Troop*>{enemy});
    unitManager->FindTroopsAllQueue(finder, {}, FindTeamFilt::Enemy, FindSorting::Closest, 0, out);
    EXPECT_TRUE(out.empty()) << "collected once, then queued again";
}

// The working value of a skill, as a float.
template <class S, class V>
std::function<float(Ability*)> Reader(V (S::*get)() const) {
    // The cast is not checked at run time: the slot read must really hold an S. For a getter
    // declared in Ability, such as Cooldown, S is Ability itself and the cast changes nothing.
    return [get](Ability* a) { return static_cast<float>((static_cast<S*>(a)->*get)()); };
}

// The player's six kinds, each with its leveled skills in slot order, every list rising from
// the template's value; a saved record enhances them.
class LeveledSpawnTest : public BattleFixture {
protected:
    void AddUnitTemplates(engine::GameObject* pool) override {
        BattleFixture::AddUnitTemplates(pool);
        // Slots follow the order in which skills are added to a template, so RazorFocus is slot 0
        // of SwordMan and CripplingStrikes slot 1. Moving one of these lines shifts the slot
        // numbers in the test's table.
        engine::GameObject* t = Kind(pool, "SwordMan", UnitType::SwordMan);
        t->AddComponent<RazorFocus>()->SetCriticalMultipliers({30, 40, 50, 60, 70, 85, 100});
        auto* crippling = t->AddComponent<CripplingStrikes>();
        crippling->SetCooldown(12);
        crippling->SetCooldowns({12, 11.5f, 11, 10.5f, 10, 9, 8});
        t = Kind(pool, "Hoplite", UnitType::Hoplite);
        t->AddComponent<ShieldAttack>()->SetBaseDamageBonuss({75, 90, 105, 120, 135, 150, 170});
        t->AddComponent<SolidDefense>()->SetBlockBonusPercents({90, 92, 94, 96});
        t = Kind(pool, "Bowman", UnitType::Bowman);
        auto* strafe = t->AddComponent<DoubleStrafe>();
        strafe->SetMaxTarget(2);
        // The last entry is a fraction while the target count is read as 3, so level 3 shows that
        // the fraction is dropped.
        strafe->SetNumberArrows({2, 2, 3, 3.5f});
        t->AddComponent<HellArrowShower>()->SetBurnDurations({3, 3.5f, 4, 4.5f});
        t = Kind(pool, "Priest", UnitType::Priest);
        auto* summon = t->AddComponent<SummonClubman>();
        summon->SetCooldown(20);
        summon->SetCooldowns({20, 19, 18, 17});
        t->AddComponent<Encouragement>()->SetAttackSpeedBuffPercents({50, 55, 60, 65});
        t->AddComponent<ChainsOfLight>()->SetAoeRanges({1, 1.2f, 1.4f, 1.6f});
        t = Kind(pool, "Cyclops", UnitType::Cyclops);
        t->AddComponent<BeatenToDeath>()->SetAttackPercents({100, 110, 120, 130});
        auto* roar = t->AddComponent<RagingRoar>();
        roar->SetBonusAOERangePercent(0);
        roar->SetAoeRanges({0, 10, 20, 30});
        t = Kind(pool, "Hunter", UnitType::Hunter);
        auto* hunting = t->AddComponent<Hunting>();
        hunting->SetFoodPerSec(50);
        hunting->SetFoodPerSecsLevels({50, 55, 60, 65});
    }
    void TearDown() override {
        // The player's record is global and the test enhances it; unloading it keeps those levels
        // out of the tests that run afterwards.
        DataUtility::Unload();
        BattleFixture::TearDown();
    }
    static engine::GameObject* Kind(engine::GameObject* pool, const std::string& name, UnitType type) {
        engine::GameObject* t = MakeUnitTemplate(pool, name);
        // The unit type ties a template to its saved record, so it must be the one the test passes
        // to GetUnitData for that kind.
        t->GetComponent<Troop>()->SetUnitType(type);
        return t;
    }
    Troop* Spawn(const std::string& kind, std::uint8_t team) {
        // No stats are passed, so each kind needs a stats file of its own; without one the spawn
        // is refused and gives null.
        return unitManager->SpawnTroop(kind, team, {}, engine::Quaternion::identity, {}, 0, {}, 0.0f, true, false);
    }
};

TEST_F(LeveledSpawnTest, EveryLifeFightsAtItsSidesLevels) {
    // The leveled values fit a list index of the enhancement divided by ten, rounded down. For
    // SwordMan 30 gives index 3, so 60 out of {30, 40, 50, 60, ...}; for Hoplite slot 1 the 25
    // gives index 2, so 94.
    const struct Case {
        const char* kind;
        UnitType type;
        int slot;
        std::int32_t enhance;
        std::function<float(Ability*)> read;
        float templateValue;
        float leveled;
    } cases[] = {
        {"SwordMan", UnitType::SwordMan, 0, 30, Reader(&RazorFocus::CriticalMultiplier), 30, 60},
        {"SwordMan", UnitType::SwordMan, 1, 30, Reader(&Ability::Cooldown), 12, 10.5f},
        {"Hoplite", UnitType::Hoplite, 0, 60, Reader(&ShieldAttack::BaseDamageBonus), 75, 170},
        {"Hoplite", UnitType::Hoplite, 1, 25, Reader(&SolidDefense::BlockBonusPercent), 90, 94},
        {"Bowman", UnitType::Bowman, 0, 39, Reader(&DoubleStrafe::MaxTarget), 2, 3},
        {"Bowman", UnitType::Bowman, 1, 10, Reader(&HellArrowShower::BurnDuration), 3, 3.5f},
        {"Priest", UnitType::Priest, 0, 30, Reader(&Ability::Cooldown), 20, 17},
        {"Priest", UnitType::Priest, 1, 20, Reader(&Encouragement::AttackSpeedBuffPercent), 50, 60},
        {"Priest", UnitType::Priest, 2, 10, Reader(&ChainsOfLight::AoeRange), 1, 1.2f},
        {"Cyclops", UnitType::Cyclops, 0, 30, Reader(&BeatenToDeath::AttackPercent), 100, 130},
        {"Cyclops", UnitType::Cyclops, 1, 20, Reader(&RagingRoar::BonusAOERangePercent), 0, 20},
        {"Hunter", UnitType::Hunter, 0, 30, Reader(&Hunting::DefaultFoodPerSec), 50, 65},
    };
    DataUtility::Unload();
    // Taken after Unload, since a reference from before it could point at a record that has been
    // dropped.
    PlayerRoammingData& record = DataUtility::RoammingData();
    for (const Case& c : cases) {
        UnitRoammingData* unit = record.GetUnitData(c.type);
        ASSERT_NE(unit, nullptr) << c.kind;
        unit->SetEnhanceSkillLevel(c.slot, c.enhance);
    }
    // The first life is a new copy; the enemy then takes the same instance, and the player after it.
    const struct Life {
        const char* name;
        std::uint8_t team;
        // The middle life is the telling one: it reuses an instance that carried the player's
        // levels and must read the template values again. The third shows that the levels return
        // after that.
        bool leveled;
    } lives[] = {{"first life", 1, true}, {"enemy after the player", 2, false}, {"reused by the player", 1, true}};
    for (const char* kind : {"SwordMan", "Hoplite", "Bowman", "Priest", "Cyclops", "Hunter"}) {
        Troop* instance = nullptr;
        for (const Life& life : lives) {
            Troop* t = Spawn(kind, life.team);
            ASSERT_NE(t, nullptr) << kind;
            // Remembered from the first life, and the later two are held against it.
            if (!instance) instance = t;
            ASSERT_EQ(t, instance) << kind << ": the pool hands out the same instance";
            for (const Case& c : cases) {
                // One side is made a std::string so that the texts are compared and not the
                // addresses of two literals.
                if (std::string(c.kind) != kind) continue;
                // Stops the test before the index below could run past the end of the skills.
                ASSERT_LT(static_cast<std::size_t>(c.slot), t->Abilities().size()) << kind;
                EXPECT_FLOAT_EQ(c.read(t->Abilities()[static_cast<std::size_t>(c.slot)]),
                                life.leveled ? c.leveled : c.templateValue)
                    << kind << " slot " << c.slot << ", " << life.name;
            }
            t->TryDeactive();
            // The step after leaving the field comes before the next spawn, which expects this
            // very instance back.
            Step();
        }
    }
}

}  // namespace
}  // namespace hellas::test

namespace hellas::test {
namespace {

// Built on the plain engine fixture, so that the manager and its pools can only come from the
// loaded scene and not from the test's own setup.
class UnitManagerSceneTest : public EngineFixture {};

TEST_F(UnitManagerSceneTest, TheBattleScenesManagerFindsThePoolsBesideIt) {
    ASSERT_TRUE(LoadScene("Battle")) << engine::SceneManager::LastError();
    // One step runs after loading, before the manager is looked up through its global instance.
    Step();
    UnitManager* m = UnitManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject()->name(), "Pools");
    ASSERT_NE(m->TroopPool(), nullptr);
    ASSERT_NE(m->CastlePool(), nullptr);
    ASSERT_NE(m->DeadDeerPool(), nullptr);
    // The troop and deer pools must be direct children of the manager's object; for the castle
    // pool it is enough that one was found.
    EXPECT_EQ(m->TroopPool()->gameObject()->parent(), m->gameObject());
    EXPECT_EQ(m->DeadDeerPool()->gameObject()->parent(), m->gameObject());
}

}  // namespace
}  // namespace hellas::test
