/*
 * Tests the skills of gods and heroes in two ways. The first fixture puts one skill on each simple
 * animated troop, places units around it by hand and calls the skill's hooks directly: a cast, an
 * owner update, a dealt hit or the clip's event. Positions are chosen against a facing of +Z, and
 * damage is read from the running total AllDamageTaken. The second fixture loads the game's real
 * templates, checks that each god has its skill, clip and effects, and finally lets them fight.
 * After units are placed or moved, physics must be synced before a skill searches the area.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/abilities/Bulwark.h"
#include "game/abilities/EnchantTotem.h"
#include "game/abilities/FeralImpulse.h"
#include "game/abilities/Fervor.h"
#include "game/abilities/HealingSalve.h"
#include "game/abilities/Nimbus.h"
#include "game/abilities/Powershot.h"
#include "game/abilities/Tidebringer.h"
#include "game/abilities/TridentCrush.h"
#include "game/units/VisualFXBehaviour.h"
#include "game/abilities/VisualFXManager.h"
#include "game/units/AnimationEventListener.h"
#include "game/units/Castle.h"
#include "game/units/Troop.h"
#include "game/units/TroopPool.h"
#include "harness/BattleFixture.h"

namespace hellas::test {
namespace {

// Every template skill on an animated troop (so falls and stuns take), each with a 1.5 s cast
// and a glow on its model where the skill has one.
class TemplateSkillsTest : public BattleFixture {
protected:
    void AddUnitTemplates(engine::GameObject* pool) override {
        BattleFixture::AddUnitTemplates(pool);
        With<Tidebringer>(pool, "TideUnit", 10.0f);
        With<Bulwark>(pool, "BulwarkUnit", 0.0f);
        With<FeralImpulse>(pool, "FeralUnit", 1.0f);
        With<EnchantTotem>(pool, "TotemUnit", 0.0f);
        With<HealingSalve>(pool, "SalveUnit", 0.0f);
        With<Powershot>(pool, "ShotUnit", 0.0f);
        With<TridentCrush>(pool, "TridentUnit", 0.0f);
    }
    // Builds a template with S as its skill. The cooldown differs by skill: Tidebringer needs a
    // real one for its recharge check, while most of the others use 0 and can fire again at once.
    template <class S>
    static S* With(engine::GameObject* pool, const std::string& name, float cooldown) {
        engine::GameObject* t = MakeAnimatedTemplate(pool, name);
        engine::GameObject* model = t->Find("Model");
        model->AddComponent<AnimationEventListener>();
        auto* glowObject = engine::GameObject::Create("Glow", t);
        auto* glow = glowObject->AddComponent<engine::ParticleSystem>();
        // Looping and not started by itself, the glow is on exactly while the skill keeps it on,
        // so isPlaying can stand for the skill's own switch.
        glow->main.loop = true;
        glow->main.playOnAwake = false;
        auto* s = t->AddComponent<S>();
        s->SetCooldown(cooldown);
        s->SetClipPerform(engine::AnimationClip::Create(name + "Cast", 1.5f, false));
        // The skills name their glow differently and some have none; the requires checks pick
        // whichever member S has, and a skill with neither still compiles.
        if constexpr (requires { s->particleFx; }) s->particleFx.Reset(glow);
        if constexpr (requires { s->psBuffFX; }) s->psBuffFX.Reset(glow);
        return s;
    }
    template <class S>
    static S* Skill(Troop* t) {
        // Gives null if the first ability is of another type, and at() throws if the troop has
        // none, so a template set up wrongly does not pass unnoticed.
        return dynamic_cast<S*>(t->Abilities().at(0));
    }
    Troop* Unit(const std::string& name, std::uint8_t team, const engine::Vector3& at, float attack = 40.0f,
                float hp = 1000.0f) {
        UnitBattleStats s = Stats(hp, attack);
        s.attackRange = 2.0f;
        Troop* t = SpawnUnit(s, team, at, {}, name);
        EXPECT_NE(t, nullptr) << name;
        return t;
    }
    static void Face(Troop* t, const engine::Vector3& direction) {
        // Tests that need another facing than the +Z of a fresh spawn turn the troop here.
        t->transform().SetRotation(engine::Quaternion::LookRotation(direction));
    }
    static void Sync() { engine::Physics::SyncTransforms(); }
    static bool Glowing(const engine::ParticleSystem* ps) { return ps && ps->isPlaying(); }
};

TEST_F(TemplateSkillsTest, TidebringerChargesWithItsCooldownAndReplacesTheNextHitWithACleave) {
    Troop* owner = Unit("TideUnit", 1, {0, 0, 0});
    auto* tide = Skill<Tidebringer>(owner);
    Castle* castle = AddCastle(2, 500, {0, 0, 3});
    Troop* ahead = Unit("AnimatedUnit", 2, {0, 0, 4});
    Troop* aside = Unit("AnimatedUnit", 2, {3, 0, 3});  // 45 degrees off: on the cone's edge
    Troop* wide = Unit("AnimatedUnit", 2, {4, 0, 1});
    Troop* behind = Unit("AnimatedUnit", 2, {0, 0, -2});
    Troop* far = Unit("AnimatedUnit", 2, {0, 0, 6.5f});
    Troop* ally = Unit("AnimatedUnit", 1, {0, 0, 2});
    Sync();

    EXPECT_FALSE(owner->CastSpell(0)) << "never cast";
    EXPECT_FALSE(tide->IsCharged());
    // A fresh troop has no cooldown running, yet it is still uncharged until its first update.
    tide->OnOwnerUpdate(0.02f);
    ASSERT_TRUE(tide->IsCharged()) << "a spent cooldown charges it";
    EXPECT_TRUE(Glowing(tide->particleFx.Get()));

    owner->DealDamage(castle, 0);
    EXPECT_FLOAT_EQ(castle->AllDamageTaken, 0) << "the hit that fires the cleave is consumed";
    EXPECT_FLOAT_EQ(ahead->AllDamageTaken, 40 * 2.65f);
    EXPECT_FLOAT_EQ(aside->AllDamageTaken, 40 * 2.65f);
    for (Troop* t : {wide, behind, far, ally}) EXPECT_FLOAT_EQ(t->AllDamageTaken, 0);
    EXPECT_FLOAT_EQ(tide->CooldownCounterdown(), 10) << "the cooldown starts again";
    EXPECT_FALSE(tide->IsCharged());
    EXPECT_FALSE(Glowing(tide->particleFx.Get()));

    // This takes 0.02 s off a cooldown of 10, so the skill stays uncharged and the next hit goes
    // to the castle as a plain 40.
    tide->OnOwnerUpdate(0.02f);
    owner->DealDamage(castle, 0);
    EXPECT_FLOAT_EQ(castle->AllDamageTaken, 40) << "uncharged, the hit lands as it is";
    EXPECT_FLOAT_EQ(ahead->AllDamageTaken, 40 * 2.65f);
}

// The guard covers the front half, up to 90 degrees either side. The attacker at (1.5, 0, 0.1) is
// about 86 degrees off and is still turned back, the one behind is not. The attack values differ,
// 30 against 10, so the returned damage shows whose number was used.
TEST_F(TemplateSkillsTest, BulwarkSendsFrontalHitsBackDuringItsCastOnly) {
    struct Case {
        const char* name;
        engine::Vector3 attackerAt;
        bool guarding;
        float ownerTakes, attackerTakes;
    } cases[] = {
        {"from the front: all of it goes back", {0, 0, 1.5f}, true, 0, 30},
        {"from the side, within 90 degrees", {1.5f, 0, 0.1f}, true, 0, 30},
        {"from behind: it lands", {0, 0, -1.5f}, true, 30, 0},
        {"no cast, no guard", {0, 0, 1.5f}, false, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Troop* owner = Unit("BulwarkUnit", 1, {0, 0, 0}, 10);
        auto* guard = Skill<Bulwark>(owner);
        // Without the knock-down the result depends on the reflection alone and no chance is
        // involved.
        guard->chanceToKnock = 0;
        Troop* attacker = Unit("AnimatedUnit", 2, c.attackerAt, 30);
        Sync();
        if (c.guarding) {
            ASSERT_TRUE(owner->CastSpell(0));
        }
        EXPECT_EQ(guard->IsGuarding(), c.guarding);
        attacker->DealDamage(owner, 0);
        EXPECT_FLOAT_EQ(owner->AllDamageTaken, c.ownerTakes);
        EXPECT_FLOAT_EQ(attacker->AllDamageTaken, c.attackerTakes) << "the attacker's own damage, not the owner's 10";
        for (Troop* t : {owner, attacker}) t->SetActive(false);
        Step(1);
    }
}

TEST_F(TemplateSkillsTest, BulwarkGuardEndsWithTheCastAndMayFellTheAttacker) {
    Troop* owner = Unit("BulwarkUnit", 1, {0, 0, 0}, 10);
    auto* guard = Skill<Bulwark>(owner);
    guard->chanceToKnock = 100;
    Troop* attacker = Unit("AnimatedUnit", 2, {0, 0, 1.5f}, 30);
    Sync();
    ASSERT_TRUE(owner->CastSpell(0));
    EXPECT_TRUE(Glowing(guard->psBuffFX.Get()));
    attacker->DealDamage(owner, 0);
    EXPECT_EQ(attacker->TakenStatus, TroopStatus::Fall);
    EXPECT_FLOAT_EQ(owner->AllDamageTaken, 0);

    // The cast clip lasts 1.5 s, so after 2 s the guard and its glow must both have ended.
    StepSeconds(2.0);
    EXPECT_FALSE(guard->IsGuarding()) << "the cast is over";
    EXPECT_FALSE(Glowing(guard->psBuffFX.Get()));
    // The attacker may have landed hits of its own during those 2 s, so only the difference made
    // by the next hit is compared.
    const float before = owner->AllDamageTaken;
    owner->TakeDamage(attacker, 30, 0);
    EXPECT_FLOAT_EQ(owner->AllDamageTaken - before, 30);
}

// Guards against an endless exchange. The first troop's 30 is sent back by the second guard and
// then blocked by the first, which does not return it once more, so neither side takes damage.
TEST_F(TemplateSkillsTest, TwoBulwarksFacingEachOtherBlockButNeverSendAHitBackAgain) {
    Troop* a = Unit("BulwarkUnit", 1, {0, 0, 0}, 30);
    Troop* b = Unit("BulwarkUnit", 2, {0, 0, 1.5f}, 20);
    Face(b, {0, 0, -1});
    for (Troop* t : {a, b}) Skill<Bulwark>(t)->chanceToKnock = 0;
    Sync();
    ASSERT_TRUE(a->CastSpell(0));
    ASSERT_TRUE(b->CastSpell(0));
    a->DealDamage(b, 0);
    b->DealDamage(a, 0);
    EXPECT_FLOAT_EQ(a->AllDamageTaken, 0);
    EXPECT_FLOAT_EQ(b->AllDamageTaken, 0);

    // Turned away, the first guard lets the reflection through: exactly one trip back.
    Face(a, {0, 0, -1});
    // With its back to the other troop, the first one no longer guards against that side, so its
    // own 30 comes back and lands. No step has run since the casts, so both guards are still up.
    a->DealDamage(b, 0);
    EXPECT_FLOAT_EQ(a->AllDamageTaken, 30);
    EXPECT_FLOAT_EQ(b->AllDamageTaken, 0);
}

// A hit of 40 heals 40 * 1.5 = 60 and fells the victim if the spell chance comes up; the hit
// itself lands either way. The skill works on dealt hits, which is why CastSpell has to refuse it.
TEST_F(TemplateSkillsTest, FeralImpulseHealsOneAndAHalfTimesTheHitAtTheSpellChance) {
    struct Case {
        const char* name;
        float chance;
        float healed;
        bool falls;
    } cases[] = {{"always", 100, 60, true}, {"never", 0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Troop* owner = Unit("FeralUnit", 1, {0, 0, 0}, 40);
        owner->SpellCastChance = c.chance;
        // Opens a gap of about 500 hit points first, since a heal on a full troop could not be
        // measured.
        owner->TakeDamage(nullptr, 500, 0);
        const float hurt = Hp(owner);
        Troop* victim = Unit("AnimatedUnit", 2, {0, 0, 1.2f});
        Sync();
        EXPECT_FALSE(owner->CastSpell(0)) << "never cast";
        owner->DealDamage(victim, 0);
        EXPECT_FLOAT_EQ(Hp(owner) - hurt, c.healed);
        EXPECT_FLOAT_EQ(victim->AllDamageTaken, 40) << "the hit is always dealt";
        EXPECT_EQ(victim->TakenStatus == TroopStatus::Fall, c.falls);
        for (Troop* t : {owner, victim}) t->SetActive(false);
        Step(1);
    }

    // The large pools keep a thousand rounds clear of both ends: at most 3 * 1000 is healed into a
    // gap of 50000, and the victim loses about 2000 of its 100000.
    Troop* owner = Unit("FeralUnit", 1, {0, 0, 0}, 2, 100000);
    owner->SpellCastChance = 30;
    owner->TakeDamage(nullptr, 50000, 0);
    Troop* victim = Unit("BareUnit", 2, {0, 0, 1.2f}, 40, 100000);
    int heals = 0;
    const int hits = 1000;
    for (int i = 0; i < hits; ++i) {
        const float before = Hp(owner);
        owner->DealDamage(victim, 0);
        if (Hp(owner) > before) {
            ++heals;
            EXPECT_FLOAT_EQ(Hp(owner) - before, 3);
        }
    }
    // For 1000 draws at 30 % the standard deviation is about 0.0145, so 0.05 is more than three of
    // them and a correct skill very seldom fails here.
    EXPECT_NEAR(heals / static_cast<double>(hits), 0.3, 0.05);
}

// The blast is centred 0.5 ahead of the owner with a radius of 3. A troop at z 3.6 is 3.1 from
// that point and is spared although its collider reaches inside, so the distance to the unit's
// position decides. The one at -2.5 is exactly 3 away: it takes next to nothing but still falls.
TEST_F(TemplateSkillsTest, EnchantTotemBlastsFromJustAheadWithBaseAttackAndFellsWhatItHits) {
    Troop* owner = Unit("TotemUnit", 1, {0, 0, 0}, 40);
    auto* totem = Skill<EnchantTotem>(owner);
    Troop* atPoint = Unit("AnimatedUnit", 2, {0, 0, 0.5f});
    Troop* rim = Unit("AnimatedUnit", 2, {0, 0, -2.5f});  // 3 from the point, 2.5 from the owner
    Troop* outside = Unit("AnimatedUnit", 2, {0, 0, 3.6f});  // its collider reaches 3.2
    // The flat 360 raises the runtime attack from 40 to 400 after one step. A blast that read the
    // runtime value would deal 800 at the centre instead of 80.
    owner->TakeSpellBuff(TroopSpellBuff::ChangeDamage, 360, false, 10);
    Step(1);
    ASSERT_FLOAT_EQ(owner->RuntimeBattleStats().attackDamage, 400) << "a buff the blast does not read";
    Sync();

    owner->EventListener()->ActivateAdditionalEffect();
    EXPECT_TRUE(Glowing(totem->particleFx.Get())) << "the clip's effect cue lights it";
    totem->OnEventEmit("");
    EXPECT_FALSE(Glowing(totem->particleFx.Get()));
    EXPECT_NEAR(atPoint->AllDamageTaken, 80, 0.6) << "base attack plus 100 %";
    EXPECT_EQ(atPoint->TakenStatus, TroopStatus::Fall);
    EXPECT_LE(rim->AllDamageTaken, 4) << "a fall-off of 0: only the damage step's own minimum";
    EXPECT_EQ(rim->TakenStatus, TroopStatus::Fall);
    EXPECT_FLOAT_EQ(outside->AllDamageTaken, 0);
    EXPECT_EQ(outside->TakenStatus, TroopStatus::None);
}

// Readiness depends on the result of the last neighbour scan and on current hit points, so the
// tests hurt different units after one scan and ask again. The owner counts as one of those to
// heal; the ally at 20 is out of sight and the enemy never qualifies.
TEST_F(TemplateSkillsTest, HealingSalveIsReadyWhenSomeoneInSightIsHurtAndHealsTheAlliesInSight) {
    Troop* owner = Unit("SalveUnit", 1, {0, 0, 0}, 25);
    auto* salve = Skill<HealingSalve>(owner);
    Troop* near = Unit("BareUnit", 1, {0, 0, 3});
    Troop* farAway = Unit("BareUnit", 1, {0, 0, 20});
    Troop* enemy = Unit("BareUnit", 2, {0, 0, 2});
    Sync();
    owner->ScanAllNeighborsInSight();
    EXPECT_FALSE(salve->CheckIsReady()) << "nobody hurt";

    farAway->TakeDamage(nullptr, 100, 0);
    enemy->TakeDamage(nullptr, 100, 0);
    EXPECT_FALSE(salve->CheckIsReady()) << "hurt, but not allies in sight";

    owner->TakeDamage(nullptr, 100, 0);
    EXPECT_TRUE(salve->CheckIsReady()) << "the owner alone is hurt";
    // Each use gives 25, the owner's attack, to the allies in sight: the owner goes from 900 to
    // 925 here and to 950 with the second use.
    salve->OnEventEmit("");
    EXPECT_FLOAT_EQ(Hp(owner), 925) << "it stands among the allies it sees";

    near->TakeDamage(nullptr, 100, 0);
    EXPECT_TRUE(salve->CheckIsReady());
    salve->OnEventEmit("");
    EXPECT_FLOAT_EQ(Hp(near), 925);
    EXPECT_FLOAT_EQ(Hp(owner), 950);
    EXPECT_FLOAT_EQ(Hp(farAway), 900);
    EXPECT_FLOAT_EQ(Hp(enemy), 900);
    // Two more heals take the owner from 950 over 975 to exactly its base of 1000.
    salve->OnEventEmit("");
    salve->OnEventEmit("");
    EXPECT_FLOAT_EQ(Hp(owner), 1000) << "never above the base hit points";
}

// Unlike the totem, the salve reads the runtime attack: 25 with a buff of 100 % is 50, so the ally
// goes from 800 to 850, where the base value would give 825.
TEST_F(TemplateSkillsTest, HealingSalveHealsByTheOwnersAttackWithItsBuffs) {
    Troop* owner = Unit("SalveUnit", 1, {0, 0, 0}, 25);
    Troop* near = Unit("BareUnit", 1, {0, 0, 3});
    owner->TakeSpellBuff(TroopSpellBuff::ChangeDamage, 100, true, 10);
    Step();
    ASSERT_FLOAT_EQ(owner->RuntimeBattleStats().attackDamage, 50);
    near->TakeDamage(nullptr, 200, 0);
    Sync();
    owner->ScanAllNeighborsInSight();
    Skill<HealingSalve>(owner)->OnEventEmit("");
    EXPECT_FLOAT_EQ(Hp(near), 850) << "the buffed attack, not the base one";
}

// The shot covers 50 units in 3 s, so each update of 0.02 s moves it by a third of a unit and 150
// updates end the flight. A victim overlaps the path in several updates and must still take its 40
// * 2.5 = 100 once. Troops 0.5 off the line are hit, the one 2 off is not, and z 52 lies past the
// end.
TEST_F(TemplateSkillsTest, PowershotPiercesALineOnceEachAndKeepsFlyingForThreeSeconds) {
    Troop* owner = Unit("ShotUnit", 1, {0, 0, 0}, 40);
    auto* shot = Skill<Powershot>(owner);
    std::vector<Troop*> line;
    for (float z : {3.0f, 6.0f, 9.5f}) line.push_back(Unit("BareUnit", 2, {0.5f, 0, z}));
    Troop* aside = Unit("BareUnit", 2, {2, 0, 5});
    Troop* late = Unit("BareUnit", 2, {4, 0, 30});
    Troop* beyond = Unit("BareUnit", 2, {0, 0, 52});
    Sync();

    owner->EventListener()->ActivateAdditionalEffect();
    EXPECT_TRUE(Glowing(shot->particleFx.Get()));
    shot->OnEventEmit("");
    EXPECT_FALSE(Glowing(shot->particleFx.Get()));
    EXPECT_EQ(shot->Shot(), nullptr) << "no shot effect named: the sweep goes on without one";
    // The limit of 160 lies just above the 150 updates needed, so a shot that never stops fails
    // the check below instead of hanging the test.
    for (int i = 0; i < 160 && shot->IsFlying(); ++i) {
        // By now the shot is at about z 10, so a troop stepping in at z 30 is hit later on. The
        // sweep therefore has to search anew on every update and cannot settle its victims at
        // launch.
        if (i == 30) {
            late->transform().SetPosition({0, 0, 30});  // steps into the path after 0.6 s
            Sync();
        }
        shot->OnOwnerUpdate(0.02f);
    }
    EXPECT_FALSE(shot->IsFlying());
    EXPECT_NEAR(shot->ShotPoint().z, 50, 1e-3);
    for (Troop* t : line) EXPECT_FLOAT_EQ(t->AllDamageTaken, 100) << "attack plus 150 %, once";
    EXPECT_FLOAT_EQ(late->AllDamageTaken, 100);
    EXPECT_FLOAT_EQ(aside->AllDamageTaken, 0);
    EXPECT_FLOAT_EQ(beyond->AllDamageTaken, 0);
}

// Half of the 3 s brings the effect to z 25, half of the 50 units. The pointer is kept from before
// the end, because the effect has to be checked after the flight is over.
TEST_F(TemplateSkillsTest, PowershotMovesItsOwnShotAndStopsItAtTheEnd) {
    Troop* owner = Unit("ShotUnit", 1, {0, 0, 0}, 40);
    auto* shot = Skill<Powershot>(owner);
    shot->vfxProjectile = "PowershotBolt";
    shot->OnEventEmit("");
    VisualFXBehaviour* bolt = shot->Shot();
    ASSERT_NE(bolt, nullptr);
    shot->OnOwnerUpdate(1.5f);
    EXPECT_NEAR(bolt->transform().position().z, 25, 1e-3);
    // An update without time must neither move the shot nor end it.
    shot->OnOwnerUpdate(0.0f);
    EXPECT_TRUE(shot->IsFlying()) << "no time, no flight";
    shot->OnOwnerUpdate(1.5f);
    EXPECT_FALSE(shot->IsFlying());
    EXPECT_TRUE(bolt->IsStopped());

    shot->OnEventEmit("");
    ASSERT_NE(shot->Shot(), nullptr);
    owner->SetActive(false);
    EXPECT_FALSE(shot->IsFlying()) << "an owner that leaves the field takes its shot along";
}

// At distance 1 the fall-off leaves 24 of the 40, and the bonus of 50 % makes it 36. The troop 27
// degrees to the side and the one at 2.5 mark the limits of the cone's width and reach.
TEST_F(TemplateSkillsTest, TridentCrushReachesANarrowConeAndStunsForARandomWhile) {
    Troop* owner = Unit("TridentUnit", 1, {0, 0, 0}, 40);
    auto* trident = Skill<TridentCrush>(owner);
    std::vector<float> stuns;
    for (int i = 0; i < 40; ++i) {
        Troop* ahead = Unit("AnimatedUnit", 2, {0, 0, 1});
        Troop* wide = Unit("AnimatedUnit", 2, {0.5f, 0, 1});  // 27 degrees off
        Troop* far = Unit("AnimatedUnit", 2, {0, 0, 2.5f});
        Sync();
        trident->OnEventEmit("");
        EXPECT_FLOAT_EQ(ahead->AllDamageTaken, 36) << "24 after the fall-off, plus 50 %";
        ASSERT_EQ(ahead->TakenStatus, TroopStatus::Stun);
        // Read before any step runs, so it is the full time drawn and not what is left of it.
        stuns.push_back(ahead->statusAffectRemain);
        for (Troop* t : {wide, far}) EXPECT_EQ(t->TakenStatus, TroopStatus::None);
        for (Troop* t : {ahead, wide, far}) t->SetActive(false);
    }
    float low = 10, high = 0;
    for (float s : stuns) {
        EXPECT_GE(s, 0.5f);
        EXPECT_LT(s, 2.5f);
        low = std::min(low, s);
        high = std::max(high, s);
    }
    // The bounds in the loop would also pass for a constant stun, so this asks for spread. If the
    // draws are even over 0.5 to 2.5, a quarter of them lie below 1.0, and 40 in a row missing
    // that has a chance of about 1 in 100000.
    EXPECT_LT(low, 1.0f);
    EXPECT_GT(high, 2.0f);
}

// The gods and heroes as the game loads them.
class GodSkillTemplatesTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        auto* go = engine::GameObject::Create("Gods");
        // The pool needs its resource path before it wakes up, so the object stays off until the
        // path is set and is switched on last.
        go->SetActive(false);
        gods = go->AddComponent<TroopPool>();
        gods->resourcesPath = "UnitsPrefabs";
        go->SetActive(true);
    }
    // The callback prepares the god on its way out of the pool: side, talent levels and base stats
    // first, then Init, which relies on them being in place.
    Troop* Spawn(const std::string& name) {
        return gods->Pool(name, {}, engine::Quaternion::identity, {}, [&](Troop* t) {
            t->SetTeamIndex(1);
            t->SetTalentsLevel({});
            t->SetBattleBaseStats(Stats(500, 30));
            t->Init();
        });
    }
    TroopPool* gods = nullptr;
};

// The table pairs each god with a check for its skill type, by first ability and, for some, by an
// extra component such as Fervor or Nimbus. Beyond the type, the loop makes sure that the clip and
// the glow references survived loading.
TEST_F(GodSkillTemplatesTest, EachGodCarriesItsSkillsWithTheirLooks) {
    struct Case {
        const char* god;
        std::function<bool(Troop*)> carries;
    } cases[] = {
        {"Hermes", [](Troop* t) { return dynamic_cast<HealingSalve*>(t->Abilities().at(0)) != nullptr; }},
        {"Poseidon", [](Troop* t) { return dynamic_cast<TridentCrush*>(t->Abilities().at(0)) != nullptr; }},
        {"Achiles", [](Troop* t) { return dynamic_cast<Bulwark*>(t->Abilities().at(0)) != nullptr; }},
        {"Zeus", [](Troop* t) {
             return dynamic_cast<Powershot*>(t->Abilities().at(0)) != nullptr && t->GetComponent<Nimbus>();
         }},
        {"Godhades", [](Troop* t) { return dynamic_cast<FeralImpulse*>(t->Abilities().at(0)) != nullptr; }},
        {"Helios", [](Troop* t) {
             return dynamic_cast<Tidebringer*>(t->Abilities().at(0)) != nullptr && t->GetComponent<Fervor>();
         }},
        {"Circe", [](Troop* t) { return dynamic_cast<EnchantTotem*>(t->Abilities().at(0)) != nullptr; }},
        {"Venus", [](Troop* t) { return t->GetComponent<Fervor>() != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.god);
        Troop* t = Spawn(c.god);
        ASSERT_NE(t, nullptr);
        // Venus is checked for a component alone, so an empty ability list is accepted there. For
        // the others it has to stop the test, since their checks read the first entry.
        if (std::string(c.god) != "Venus") {
            ASSERT_FALSE(t->Abilities().empty());
        }
        EXPECT_TRUE(c.carries(t));
        for (Ability* a : t->Abilities()) {
            // Skills that report ready are the ones that get cast and need a clip with events to
            // fire them. Healing Salve is named separately because it reports ready only when
            // someone is hurt, which is not so right after a spawn.
            if (a->CheckIsReady() || dynamic_cast<HealingSalve*>(a)) {
                ASSERT_NE(a->ClipPerform(), nullptr) << a->Name() << " is cast, so it has a clip";
                EXPECT_FALSE(a->ClipPerform()->events.empty());
            }
            if (auto* s = dynamic_cast<Tidebringer*>(a)) {
                EXPECT_NE(s->particleFx.Get(), nullptr);
            }
            if (auto* s = dynamic_cast<Bulwark*>(a)) {
                EXPECT_NE(s->psBuffFX.Get(), nullptr);
            }
            if (auto* s = dynamic_cast<EnchantTotem*>(a)) {
                EXPECT_NE(s->particleFx.Get(), nullptr);
            }
            if (auto* s = dynamic_cast<Powershot*>(a)) {
                EXPECT_NE(s->particleFx.Get(), nullptr);
            }
        }
        t->SetActive(false);
    }
}

// Effects are looked up by name at run time, so a misspelled name in a template would go unnoticed
// until the skill is used. Spawning each one here brings that forward.
TEST_F(GodSkillTemplatesTest, TheEffectsTheGodSkillsNameExist) {
    for (const char* god : {"Hermes", "Poseidon", "Helios", "Circe", "Zeus"}) {
        SCOPED_TRACE(god);
        Troop* t = Spawn(god);
        ASSERT_NE(t, nullptr);
        std::vector<std::string> names;
        for (Ability* a : t->Abilities()) {
            if (auto* s = dynamic_cast<HealingSalve*>(a)) names = {s->vfxHealingSelf, s->vfxHealingAlly};
            if (auto* s = dynamic_cast<TridentCrush*>(a)) names = {s->vfxImpactAOE};
            if (auto* s = dynamic_cast<Tidebringer*>(a)) names = {s->vfxImpact};
            if (auto* s = dynamic_cast<EnchantTotem*>(a)) names = {s->vfxImpactAOE};
            if (auto* s = dynamic_cast<Powershot*>(a)) names = {s->vfxProjectile};
        }
        // An empty list means that the god has none of the five skill types above, and the loop
        // below would then pass without checking anything.
        ASSERT_FALSE(names.empty());
        for (const std::string& n : names) {
            VisualFXBehaviour* fx = fxManager->SpawnVisualFX(n, nullptr, {}, engine::Quaternion::identity);
            EXPECT_NE(fx, nullptr) << n;
        }
        t->SetActive(false);
    }
}

// A full run with nothing called by hand: seven gods at x -3 face twelve enemies in three columns
// from x 3 to 5. A cast chance of 100 and 12 s of fighting should give every skill its turn.
TEST_F(GodSkillTemplatesTest, GodsFightWithTheirSkillsWithoutAFault) {
    std::vector<Troop*> side;
    float z = -4;
    for (const char* god : {"Hermes", "Poseidon", "Achiles", "Zeus", "Godhades", "Helios", "Circe"}) {
        Troop* g = Spawn(god);
        ASSERT_NE(g, nullptr) << god;
        g->transform().SetPositionAndRotation({-3, 0, z}, engine::Quaternion::LookRotation({1, 0, 0}));
        z += 1.3f;
        g->SpellCastChance = 100;
        g->SetCurrentBehaviour(TroopBehaviours::Attack);
        side.push_back(g);
    }
    std::vector<Troop*> enemies;
    for (int i = 0; i < 12; ++i) {
        // Weak blows of 8 against the gods' 500 hit points let them last, while 400 hit points
        // keep enough enemies standing for the slower skills.
        UnitBattleStats s = Stats(400, 8);
        Troop* e = SpawnUnit(s, 2, {3.0f + static_cast<float>(i % 3), 0, -4.0f + static_cast<float>(i / 3) * 2.5f}, {},
                             "AnimatedUnit");
        ASSERT_NE(e, nullptr);
        e->SetCurrentBehaviour(TroopBehaviours::Attack);
        enemies.push_back(e);
    }
    StepSeconds(12.0);
    for (Troop* g : side) {
        SCOPED_TRACE(g->Name());
        EXPECT_GT(g->AllDamageDealed, 0.0f);
        for (Ability* a : g->Abilities()) {
            // The passive skills leave other traces than a cast: a running cooldown shows that
            // Tidebringer has cleaved, and Feral Impulse has no cast time to look at, so for it
            // the damage dealt has to do.
            if (dynamic_cast<Tidebringer*>(a)) {
                EXPECT_GT(a->CooldownCounterdown(), 0.0f) << "it has cleaved";
            } else if (!dynamic_cast<FeralImpulse*>(a)) {
                EXPECT_GT(a->TimeCastSkill(), 0.0f) << "its effect has fired";
            }
        }
    }
}

}  // namespace
}  // namespace hellas::test
