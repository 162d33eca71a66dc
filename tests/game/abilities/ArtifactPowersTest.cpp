/*
 * Fires artifact powers in a small simulated battle and checks what they do to units, effects and
 * the power's button. A test typically places its units, then calls Fire, which writes the set's
 * stats, shows the button for that set and triggers the power; stepping the fixture's clock lets
 * the result play out. Outcomes are read back from the live units and pools, by name and active
 * state. The order matters: units spawned after the press stand for late arrivals, and several
 * tests recycle a pooled troop in mid-power to prove that an old target is not confused with the
 * instance's new user.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Camera.h"
#include "game/abilities/ProjectileFXBehaviour.h"
#include "game/abilities/ArtifactPower.h"
#include "game/units/VisualFXBehaviour.h"
#include "game/abilities/VisualFXPool.h"
#include "game/battle/BattlefieldController.h"
#include "game/battle/BattlefieldUIController.h"
#include "game/battle/CommandButtonGroup.h"
#include "game/battle/SlingCamera.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"
#include "game/units/TroopGod.h"
#include "game/units/TroopPool.h"
#include "game/units/UnitManager.h"
#include "game/data/DataUtility.h"
#include "game/data/PlayerRoammingData.h"
#include "game/data/UnitRoammingData.h"
#include "harness/ArtifactFixture.h"

namespace hellas::test {
namespace {

class ArtifactPowersTest : public ArtifactFixture {
protected:
    // The set's power fired as a press of the charged button does, with the given stats.
    void Fire(TroopClothSets set, std::initializer_list<std::pair<const char*, float>> stats,
              std::initializer_list<std::pair<const char*, float>> percents = {}) {
        // Both lists go through the same setter; the extra true marks the second list's values as
        // percentages. They are written before ShowFor, so the button is shown with the stats
        // already in place.
        for (const auto& [key, value] : stats) SetStat(set, key, value);
        for (const auto& [key, value] : percents) SetStat(set, key, value, true);
        ShowFor(set);
        // A failed assertion here leaves Fire but not the calling test, which goes on without the
        // power having been triggered.
        ASSERT_TRUE(artifact->IsActive());
        artifact->ImplementMagicBook();
    }
    // Collects the effects now showing under a template name. The pool's list is filtered by
    // handle and by active state, so an entry that no longer resolves or has been switched off is
    // not counted.
    std::vector<VisualFXBehaviour*> Effects(const std::string& name) const {
        std::vector<VisualFXBehaviour*> out;
        for (const auto& h : fxPool->AllActiveObjects)
            if (VisualFXBehaviour* fx = h.Get(); fx && fx->gameObject()->activeSelf() && fx->gameObject()->name() == name)
                out.push_back(fx);
        return out;
    }
    // Gives the first active troop of that name in the pool's list order, or null when there is
    // none; with several of one name the others are not reported.
    Troop* ActiveTroop(const std::string& name) const {
        for (const auto& h : unitManager->TroopPool()->AllActiveObjects)
            if (Troop* t = h.Get(); t && t->gameObject()->activeSelf() && t->gameObject()->name() == name) return t;
        return nullptr;
    }
    // Finds the unit's first buff of the kind, or null. The pointer goes into the unit's buff
    // list, so read it at once and look it up again after stepping.
    static const RuntimeSpellBuff* BuffOf(const Unit* unit, TroopSpellBuff kind) {
        for (const RuntimeSpellBuff& b : unit->TakenBuffs())
            if (b.buff == kind) return &b;
        return nullptr;
    }
};

// One buff power with its input and expected outcome. The stat put in and the buff value that
// comes out are separate because the sign can differ: Achlys is given 40 and must produce -40.
struct BuffCase {
    const char* name;
    TroopClothSets set;
    const char* key;
    float percent;
    float time;
    TroopSpellBuff kind;
    float value;
    const char* effect;  // none for the castle's buff
    int side;            // 0: the player's main castle
};

class ArtifactBuffTest : public ArtifactPowersTest, public ::testing::WithParamInterface<BuffCase> {};

// Sorts the units into those the power must reach and those it must spare, then checks both groups
// right after the press and the targets again once the time is over.
TEST_P(ArtifactBuffTest, BuffsTheUnitsOfItsSideForTheTime) {
    const BuffCase& c = GetParam();
    Castle* castle = AddCastle(1, 1000, {-30, 0, 0});
    // The side 0 case expects its buff on this castle, so it has to be registered as the player's
    // main castle before the press.
    AddBattlefield()->PlayerTeamManager->SetMainCastle(castle);
    std::vector<Troop*> allies = {SpawnUnit(Stats(100), 1, {-5, 0, 0}), SpawnUnit(Stats(100), 1, {-3, 0, 2})};
    std::vector<Troop*> enemies = {SpawnUnit(Stats(100), 2, {5, 0, 0}), SpawnUnit(Stats(100), 2, {7, 0, -2})};
    Fire(c.set, {{"time", c.time}}, {{c.key, c.percent}});
    // Joins the enemy side after the press. For a power aimed at side 2 this shows that the buff
    // goes to the units present at the press and not to later arrivals.
    Troop* late = SpawnUnit(Stats(100), 2, {9, 0, 0});
    Step();

    std::vector<Unit*> targets, others;
    if (c.side == 0) targets.push_back(castle);
    // With side 0 both loops send their troops to the others, leaving the castle as the lone
    // target; with side 1 or 2 just the matching pair becomes targets.
    for (Troop* t : allies) (c.side == 1 ? targets : others).push_back(t);
    for (Troop* t : enemies) (c.side == 2 ? targets : others).push_back(t);
    others.push_back(late);
    for (Unit* u : targets) {
        const RuntimeSpellBuff* b = BuffOf(u, c.kind);
        ASSERT_NE(b, nullptr) << u->gameObject()->name();
        EXPECT_NEAR(b->value, c.value, 1e-3f);
        EXPECT_TRUE(b->isPercent);
        EXPECT_FLOAT_EQ(b->duration, c.time);
    }
    for (Unit* u : others) EXPECT_EQ(BuffOf(u, c.kind), nullptr) << "not for " << u->gameObject()->name();
    // A speed buff must also reach the unit's working multiplier: -40 gives 1 - 40 / 100 = 0.6.
    if (c.kind == TroopSpellBuff::ChangeSpeed) {
        for (Unit* u : targets) EXPECT_NEAR(u->SpeedMultiplier(), 1.0f + c.value / 100.0f, 1e-3f);
    }
    // One effect per target, so two for a pair of troops, lasting as long as the buff. The
    // castle's case has no effect name and skips this.
    if (c.effect) {
        const auto shown = Effects(c.effect);
        EXPECT_EQ(shown.size(), targets.size());
        for (VisualFXBehaviour* fx : shown) EXPECT_FLOAT_EQ(fx->ManualDuration(), c.time);
    }

    // The extra 0.2 seconds carries the clock clearly past the end, so the check does not hang on
    // the exact step in which the buff is removed.
    StepSeconds(c.time + 0.2);
    for (Unit* u : targets) EXPECT_EQ(BuffOf(u, c.kind), nullptr) << "over after the time";
}

// The name of a case becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Powers, ArtifactBuffTest,
    ::testing::Values(
        BuffCase{"Demeter", TroopClothSets::Demeter, "increase_spawn_time_percent", 30, 6,
                 TroopSpellBuff::ReduceSpawnTimePercent, 30, nullptr, 0},
        BuffCase{"Achlys", TroopClothSets::Achlys, "reduce_attack_speed_percent", 40, 5, TroopSpellBuff::ChangeSpeed,
                 -40, "SparklePurple", 2},
        BuffCase{"Spain", TroopClothSets::Spain, "kill_percent", 10, 4, TroopSpellBuff::AttackKillPercent, 10,
                 "RegenerateRed", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The foremost enemy is the one with the smallest x, here 10 and not 15. The glow is expected 5
// short of it, at x = 5, and jumping allies land between 5 and 7 short, at x = 3 to 5.
TEST_F(ArtifactPowersTest, ChronosJumpsTheArmyShortOfTheForemostEnemy) {
    SpawnUnit(Stats(100), 2, {15, 0, 0});
    SpawnUnit(Stats(100), 2, {10, 0, 3});
    // The four allies cover the different outcomes: one far behind that jumps, one already beyond
    // the landing band, a hunter that is exempt, and one that dies before the jump.
    Troop* far = SpawnUnit(Stats(100), 1, {-20, 0, 1});
    Troop* ahead = SpawnUnit(Stats(100), 1, {6, 0, -1});
    Troop* hunter = SpawnUnit(Stats(100), 1, {-10, 0, 0}, {}, "Hunter");
    Troop* fallen = SpawnUnit(Stats(100), 1, {-15, 0, -2});
    Fire(TroopClothSets::Chronos, {{"time", 4}});
    Step();
    const auto glow = Effects("GlowZoneYellow");
    ASSERT_EQ(glow.size(), 1u);
    EXPECT_NEAR(glow[0]->transform().position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(glow[0]->transform().position().y, 0.1f, 1e-3f);
    // The glow sits on z = 0 although the foremost enemy stands at z = 3, so only the enemy's x
    // counts for its place.
    EXPECT_NEAR(glow[0]->transform().position().z, 0.0f, 1e-3f);
    // The glow lasts a fixed 2 seconds and does not follow the time stat of 4.
    EXPECT_FLOAT_EQ(glow[0]->ManualDuration(), 2.0f);

    // Its slot is taken over by an enemy before the jumps: that one is not the ally met at the press.
    fallen->TakeDamage(nullptr, 1000, 0);
    // The dead troop must be back in the pool, with a step taken, before the next spawn can
    // receive the same instance.
    fallen->TryDeactive();
    Step();
    Troop* reused = SpawnUnit(Stats(100), 2, {-15, 0, -2});
    ASSERT_EQ(reused, fallen) << "the pool hands out the same instance";

    // Two single steps and 0.8 seconds after the press are still short of a second; the further
    // 0.4 seconds takes the clock past it, when the jump is due.
    StepSeconds(0.8);
    EXPECT_LT(far->Position().x, -19.0f) << "nothing moves in the first second";
    StepSeconds(0.4);
    EXPECT_GE(far->Position().x, 3.0f);
    EXPECT_LE(far->Position().x, 5.0f);
    // The jump changes x alone, so the ally keeps the lane at z = 1 it started in.
    EXPECT_NEAR(far->Position().z, 1.0f, 0.2f);
    EXPECT_NEAR(ahead->Position().x, 6.0f, 0.3f) << "already past the band";
    EXPECT_NEAR(hunter->Position().x, -10.0f, 0.3f) << "hunters stay";
    EXPECT_NEAR(reused->Position().x, -15.0f, 0.3f);
}

// With no enemy to measure from, x = 25 takes its place: the same 5 to 7 short gives a landing
// between 18 and 20.
TEST_F(ArtifactPowersTest, ChronosWithoutAnEnemyHeadsForTwentyFive) {
    Troop* ally = SpawnUnit(Stats(100), 1, {-20, 0, 0});
    Fire(TroopClothSets::Chronos, {{"time", 4}});
    StepSeconds(1.2);
    EXPECT_GE(ally->Position().x, 18.0f);
    EXPECT_LE(ally->Position().x, 20.0f);
}

// Needs the army-order buttons and the battle camera's zone move of the HUD work.
TEST_F(ArtifactPowersTest, ChronosOrdersTheAttackAndMovesTheCamera) {
    BattlefieldController* battle = AddBattlefield();
    AddBattleHud({"CommandGroup", "TopBar"}, false);
    auto* hud = Find("BattleUI")->AddComponent<BattlefieldUIController>();
    // The order and the camera move go through these objects, so the HUD, its command group and
    // the sling camera are wired up before the power is fired.
    hud->commandGroup.Reset(Find("BattleUI/CommandGroup")->GetComponent<CommandButtonGroup>());
    battle->uiController.Reset(hud);
    camera->gameObject()->AddComponent<SlingCamera>();
    // Taken before the press, since the check is on the direction of the camera's move and not on
    // where it ends.
    const float startX = camera->transform().position().x;
    SpawnUnit(Stats(100), 2, {10, 0, 0});
    SpawnUnit(Stats(100), 1, {-20, 0, 0});
    Fire(TroopClothSets::Chronos, {{"time", 4}});
    StepSeconds(2.0);
    EXPECT_EQ(playerSide->CurrentArmyState, ArmyState::Attack);
    EXPECT_GT(camera->transform().position().x, startX) << "towards x = 10";
}

// The side the recycled troop comes back on. Both are needed: a check of the team alone would
// spare the ally but still hit the new enemy.
struct ReuseCase {
    const char* name;
    std::uint8_t reusedSide;
};

class AresReuseTest : public ArtifactPowersTest, public ::testing::WithParamInterface<ReuseCase> {};

TEST_P(AresReuseTest, MissilesSparedATroopThatTookTheTargetsSlot) {
    // Enough hit points to outlast the missiles, so the target dies exactly when the test kills it
    // and not earlier.
    Troop* target = SpawnUnit(Stats(100000), 2, {5, 0, 0});
    Fire(TroopClothSets::Ares, {{"time", 0.3f}, {"min_damage", 40}, {"max_damage", 80}});
    // Most of the 0.3 seconds of firing is over here while missiles are still in the air, which is
    // the moment the target has to disappear.
    StepSeconds(0.25);
    ASSERT_FALSE(Effects("SpikeMissileRed").empty()) << "missiles in flight";
    target->TakeDamage(nullptr, 1e7f, 0);
    target->TryDeactive();
    Step();
    Troop* reused = SpawnUnit(Stats(500), GetParam().reusedSide, {5, 0, 0});
    ASSERT_EQ(reused, target);
    // Long enough for the missiles in flight to finish; the new troop must still have its full 500
    // hit points.
    StepSeconds(2.0);
    EXPECT_FLOAT_EQ(Hp(reused), 500.0f);
}

INSTANTIATE_TEST_SUITE_P(Ares, AresReuseTest,
                         ::testing::Values(ReuseCase{"AsAnAlly", 1}, ReuseCase{"AsAnotherEnemy", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Follows the enemy's hit points step by step, because the size of a single missile's damage can
// be seen only in the drop between two steps.
TEST_F(ArtifactPowersTest, AresRainsMissilesOfItsDamageRangeOnEnemiesOnly) {
    Troop* enemy = SpawnUnit(Stats(100000), 2, {5, 0, 0});
    Troop* ally = SpawnUnit(Stats(1000), 1, {-5, 0, 0});
    Fire(TroopClothSets::Ares, {{"time", 2}, {"min_damage", 40}, {"max_damage", 80}});
    float last = Hp(enemy);
    // Starts above any possible drop. It would stay there and pass the lower bound if nothing hit,
    // so the check on the number of hits has to go with it.
    float smallest = 1e9f;
    int hits = 0;
    for (int f = 0; f < 60 * 3; ++f) {
        Step();
        const float now = Hp(enemy);
        // Several missiles may land in one step and add up, for example to 160. A drop is
        // therefore good for checking the minimum of 40 but not the maximum of 80.
        if (now < last) {
            smallest = std::min(smallest, last - now);
            ++hits;
        }
        last = now;
    }
    EXPECT_GT(hits, 10);
    EXPECT_GE(smallest, 40.0f - 1e-3f);
    // The maximum is checked on the sum instead: 2 seconds at one missile per 0.02 seconds is 100
    // missiles, at most 80 * 100 = 8000 damage.
    const float total = 100000.0f - Hp(enemy);
    EXPECT_LE(total, 80.0f * 100) << "at most one missile per 0.02 s";
    EXPECT_FLOAT_EQ(Hp(ally), 1000.0f);
}

// A set, the name its god is found by in the troop pool, and the effect shown when that god
// leaves.
struct GodCase {
    const char* name;
    TroopClothSets set;
    const char* god;
    const char* slam;
};

class ArtifactGodTest : public ArtifactPowersTest, public ::testing::WithParamInterface<GodCase> {};

TEST_P(ArtifactGodTest, TheGodFightsForTheTimeThenVanishesUnderItsSlam) {
    const GodCase& c = GetParam();
    // Moved before the press because the god's landing place is taken from the camera; x = 12 is
    // then a place it would not reach by chance.
    camera->transform().SetLocalPosition({12, 4, -16});
    Fire(c.set, {{"time", 12}});
    Troop* god = ActiveTroop(c.god);
    ASSERT_NE(god, nullptr);
    EXPECT_EQ(god->TeamIndex(), 1);
    StepSeconds(1.0);
    EXPECT_NEAR(god->Position().x, 12.0f, 1.0f) << "landed under the camera";
    // Brings the clock to 11.8 of the 12 seconds, with the god still there and no slam. The next
    // 0.4 seconds reaches 12.2, so the two checks enclose the expiry.
    StepSeconds(10.8);
    EXPECT_TRUE(god->gameObject()->activeSelf());
    EXPECT_TRUE(Effects(c.slam).empty());
    StepSeconds(0.4);
    EXPECT_FALSE(god->gameObject()->activeSelf());
    const auto slam = Effects(c.slam);
    ASSERT_EQ(slam.size(), 1u);
    EXPECT_FLOAT_EQ(slam[0]->ManualDuration(), 2.0f);
}

// Kills the god early and spawns another in the same instance. The first god's expiry then falls
// due while the second one is using the object, and must not remove it.
TEST_P(ArtifactGodTest, ALaterSpawnInTheGodsSlotIsLeftAlone) {
    const GodCase& c = GetParam();
    Fire(c.set, {{"time", 6}});
    Troop* god = ActiveTroop(c.god);
    ASSERT_NE(god, nullptr);
    StepSeconds(1.0);
    god->TakeDamage(nullptr, 1e9f, 0);
    god->TryDeactive();
    Step();
    TroopGod* next = unitManager->SpawnGod(c.god, 1, {0, 0, 0});
    // Without the same instance the rest would prove nothing, so the test stops here if the pool
    // hands out another one.
    ASSERT_EQ(next, god);
    // Together with the first second this passes the 6 seconds at which the first god would have
    // gone.
    StepSeconds(5.5);
    EXPECT_TRUE(next->gameObject()->activeSelf());
    EXPECT_TRUE(Effects(c.slam).empty());
}

INSTANTIATE_TEST_SUITE_P(Gods, ArtifactGodTest,
                         ::testing::Values(GodCase{"Hades", TroopClothSets::Hades, "Godhades", "GroundSlamRed"},
                                           GodCase{"Roman", TroopClothSets::Roman, "Venus", "GroundSlamPink"}),
                         [](const auto& info) { return std::string(info.param.name); });

class ArtifactWithoutGodsTest : public ArtifactPowersTest {
protected:
    // Calls BattleFixture's version directly, bypassing ArtifactFixture, so that the pool has no
    // god template for the power to spawn from.
    void AddUnitTemplates(engine::GameObject* pool) override { BattleFixture::AddUnitTemplates(pool); }
};

TEST_F(ArtifactWithoutGodsTest, NoGodMeansNoExpiryAndNoSlam) {
    Fire(TroopClothSets::Roman, {{"time", 1}});
    // Covers both moments of interest for a time of 1: the expiry at 1 second and the button's
    // return at 2.
    StepSeconds(2.5);
    EXPECT_TRUE(Effects("GroundSlamPink").empty());
    EXPECT_FALSE(artifact->IsHiding()) << "the button is back after time + 1";
}

TEST_F(ArtifactPowersTest, ChinaTornadoesSweepToFiftyKnockingDownEnemiesOnTheirPath) {
    AddCastle(1, 1000, {-30, 0, 0});
    // Points on the three lines from (-30, 0, 0) to (50, 0, 0), (50, 0, -4.5) and (50, 0, 4.5).
    const std::string kind = "AnimatedUnit";  // a troop with the clips of a fall
    // The lines run 80 along x. At x = 10 half of that is covered, so the outer line is at 4.5 / 2
    // = 2.25; at x = 30 it is three quarters, 4.5 * 0.75 = 3.375. This puts one enemy on each
    // line.
    std::vector<Troop*> onPath = {SpawnUnit(Stats(1000), 2, {10, 0, 0}, {}, kind),
                                  SpawnUnit(Stats(1000), 2, {10, 0, 2.25f}, {}, kind),
                                  SpawnUnit(Stats(1000), 2, {30, 0, -3.375f}, {}, kind)};
    // At z = 8 this enemy is well outside the outermost line, while the ally stands right on the
    // middle one and is spared for its side alone.
    Troop* aside = SpawnUnit(Stats(1000), 2, {10, 0, 8}, {}, kind);
    Troop* ally = SpawnUnit(Stats(1000), 1, {0, 0, 0}, {}, kind);
    Fire(TroopClothSets::China, {{"time", 5}});
    StepSeconds(0.4);
    // A multiset keeps duplicates, so the comparison fails on a missing tornado, an extra one, or
    // two sharing a line.
    std::multiset<float> zs;
    for (VisualFXBehaviour* fx : Effects("IceTornado")) {
        auto* tornado = dynamic_cast<ProjectileFXBehaviour*>(fx);
        ASSERT_NE(tornado, nullptr);
        EXPECT_NEAR(tornado->TargetPosition.x, 50.0f, 1e-3f);
        EXPECT_NEAR(tornado->TargetPosition.y, 0.0f, 1e-3f);
        zs.insert(tornado->TargetPosition.z);
    }
    EXPECT_EQ(zs, (std::multiset<float>{-4.5f, 0.0f, 4.5f}));

    // A fall is a passing state that may be over before the sweep ends, so each troop seen falling
    // after any step is remembered.
    std::set<Troop*> fell;
    for (int f = 0; f < 60 * 15; ++f) {
        Step();
        for (Troop* t : {onPath[0], onPath[1], onPath[2], aside, ally})
            if (t->TakenStatus == TroopStatus::Fall) fell.insert(t);
    }
    for (Troop* t : onPath) EXPECT_TRUE(fell.count(t)) << t->Position().x << "," << t->Position().z;
    EXPECT_FALSE(fell.count(aside));
    EXPECT_FALSE(fell.count(ally));
    for (Troop* t : onPath) EXPECT_FLOAT_EQ(Hp(t), 1000.0f) << "tornadoes deal no damage";
}

TEST_F(ArtifactPowersTest, GermanySpikesRandomEnemiesSixToFifteenTimesInThreeSeconds) {
    Troop* enemy = SpawnUnit(Stats(1e6f), 2, {5, 0, 0}, {}, "AnimatedUnit");
    // Stands close to the enemy, so damage spilling over from a spike would show in its hit
    // points.
    Troop* ally = SpawnUnit(Stats(1000), 1, {5.5f, 0, 1}, {}, "AnimatedUnit");
    Fire(TroopClothSets::Germany, {{"time", 3}, {"min_damage", 50}, {"max_damage", 100}});
    // The pool can reuse an object for a later spike. Pairing it with its spawn generation counts
    // that as a new spike, while the same spike seen over many steps is counted once.
    std::set<std::pair<engine::GameObject*, std::uint32_t>> spikes;
    auto count = [&] {
        for (VisualFXBehaviour* fx : Effects("SpikeWaveIce"))
            spikes.insert({fx->gameObject(), fx->gameObject()->spawnGeneration});
    };
    // Counted before any step, which shows that the first spike comes with the press itself.
    count();
    EXPECT_EQ(spikes.size(), 1u) << "the first spike at once";
    EXPECT_EQ(enemy->TakenStatus, TroopStatus::Fall);
    // Runs a second beyond the power's 3 seconds, so spikes appearing after its end would be
    // counted too. Between 6 and 15 spikes means an average gap of 0.5 to 0.2 seconds.
    for (int f = 0; f < 60 * 4; ++f) {
        Step();
        count();
    }
    EXPECT_GE(spikes.size(), 6u);
    EXPECT_LE(spikes.size(), 15u);
    const float lost = 1e6f - Hp(enemy);
    // Ties damage to the count: each spike must hit the one enemy once for 50 to 100. Six spikes,
    // for example, must cost it between 300 and 600.
    EXPECT_GE(lost, 50.0f * spikes.size() - 1e-2f);
    EXPECT_LE(lost, 100.0f * spikes.size() + 1e-2f);
    EXPECT_FLOAT_EQ(Hp(ally), 1000.0f);
}

// The share is taken from base hit points. For 500 it is 100, but just 50 are missing, so healing
// stops at 500; for 1000 it is 200, which lifts 500 to 700.
TEST_F(ArtifactPowersTest, JoanOfArcHealsAlliesByAShareOfTheirBaseUnderAGreenBeam) {
    Troop* nearlyWhole = SpawnUnit(Stats(500), 1, {-5, 0, 0});
    Troop* halfDown = SpawnUnit(Stats(1000), 1, {-3, 0, 0});
    Troop* enemy = SpawnUnit(Stats(500), 2, {5, 0, 0});
    nearlyWhole->TakeDamage(nullptr, 50, 0);
    halfDown->TakeDamage(nullptr, 500, 0);
    enemy->TakeDamage(nullptr, 50, 0);
    Step();
    ASSERT_FLOAT_EQ(Hp(nearlyWhole), 450.0f);
    Fire(TroopClothSets::JoanofArc, {{"time", 3}}, {{"health_percent", 20}});
    Step();
    EXPECT_FLOAT_EQ(Hp(nearlyWhole), 500.0f) << "no more than it missed";
    EXPECT_FLOAT_EQ(Hp(halfDown), 700.0f);
    EXPECT_FLOAT_EQ(Hp(enemy), 450.0f);
    const auto beams = Effects("BeamupCylinderGreen");
    // One beam for each of the two allies, and none for the wounded enemy.
    EXPECT_EQ(beams.size(), 2u);
    for (VisualFXBehaviour* fx : beams) EXPECT_FLOAT_EQ(fx->ManualDuration(), 3.0f);
}

// The sets with troops of their own: worn on all six kinds, each kind's troop spawns as the
// set's template, dressed in the set, and the set's power can be fired.
class OwnTemplateSetTest : public ArtifactPowersTest, public ::testing::WithParamInterface<TroopClothSets> {
protected:
    // Set in the constructor because it runs before SetUp, so the flag is in place when the
    // fixture is built up.
    OwnTemplateSetTest() { gameTroopKinds = true; }
};

TEST_P(OwnTemplateSetTest, EachKindSpawnsAsTheSetsTroopAndThePowerFires) {
    const TroopClothSets set = GetParam();
    Castle* castle = AddCastle(1, 1000, {-30, 0, 0});
    TeamManager* side = AddBattlefield()->PlayerTeamManager.Get();
    ASSERT_NE(side, nullptr);
    side->SetMainCastle(castle);
    SpawnUnit(Stats(1e6f), 2, {10, 0, 0}, {}, "AnimatedUnit");  // an enemy for the power to find
    // Called directly instead of through Fire: the set has to be on before the records are copied
    // and the troops spawn, while the power is triggered at the end.
    ShowFor(set);
    PlayerRoammingData& record = DataUtility::RoammingData();
    std::vector<UnitRoammingData> units;  // as the battle hands the player's side its records
    // Copies the records as they are after ShowFor; changes made to the originals later would not
    // reach the side's own list.
    for (const auto& unit : *record.units)
        if (unit) units.push_back(*unit);
    side->InitializeUnitsData(std::move(units));
    for (UnitType kind : {UnitType::Hunter, UnitType::SwordMan, UnitType::Bowman, UnitType::Hoplite,
                          UnitType::Priest, UnitType::Cyclops}) {
        SCOPED_TRACE(ToString(kind));
        UnitRoammingData* unit = record.GetUnitData(kind);
        ASSERT_NE(unit, nullptr);
        const std::string name = ToString(set) + "_" + ToString(kind);
        EXPECT_EQ(unit->PrefabName(), name);
        // For these kinds AllTroopName is numbered one below UnitType, so a kind with value 3
        // spawns as troop name 2. The cast relies on both enums keeping the same order.
        Troop* troop = side->SpawnTroop(static_cast<AllTroopName>(static_cast<int>(kind) - 1), false);
        ASSERT_NE(troop, nullptr) << "no \"Not found prefab name\" and no refund";
        EXPECT_EQ(troop->Name(), name);
        // The crest is looked up by the set's name below the head, so a troop wearing another
        // set's crest fails as well.
        engine::GameObject* crest = troop->gameObject()->Find("Model/Body/Head/Crest_" + ToString(set));
        ASSERT_NE(crest, nullptr);
        EXPECT_TRUE(crest->activeSelf()) << "it wears its set";
    }
    ASSERT_TRUE(artifact->IsActive());
    artifact->ImplementMagicBook();
    Step();
    EXPECT_TRUE(artifact->IsHiding()) << "the power was fired and its button waits for the next";
}

INSTANTIATE_TEST_SUITE_P(Sets, OwnTemplateSetTest,
                         ::testing::Values(TroopClothSets::China, TroopClothSets::Germany, TroopClothSets::Spain,
                                           TroopClothSets::Roman, TroopClothSets::JoanofArc),
                         [](const auto& info) { return ToString(info.param); });

}  // namespace
}  // namespace hellas::test
