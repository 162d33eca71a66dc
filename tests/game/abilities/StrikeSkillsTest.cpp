/*
 * Fires seven troop skills directly on a spawned striker and checks the damage, statuses, effects
 * and texts that come out. The striker stands at the origin facing +X with enemies of side 2
 * around it; Cast runs the sight scan that picks its target and then calls the skill's event
 * handler. HitLog keeps the damage as handed to a victim, while CbOnTakeDamage and hit points show
 * what landed. Loops that fight several cases deactivate their troops and step once, so that the
 * pool has them back before the next pass. The template tests and the closing melee run on the
 * game's own units instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Contexts.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/tween/Tweens.h"
#include "game/abilities/BeatenToDeath.h"
#include "game/abilities/ChainsOfLight.h"
#include "game/abilities/CripplingStrikes.h"
#include "game/abilities/RagingRoar.h"
#include "game/abilities/RazorFocus.h"
#include "game/abilities/ShieldAttack.h"
#include "game/abilities/SkillShapes.h"
#include "game/abilities/SolidDefense.h"
#include "game/abilities/Talent.h"
#include "game/units/VisualFXBehaviour.h"
#include "game/abilities/VisualFXPool.h"
#include "game/units/Castle.h"
#include "game/units/Troop.h"
#include "game/units/UnitManager.h"
#include "harness/BattleFixture.h"

// Records the damage value each hit hands its victim, before block, critical and the random
// minimum change it.
class HitLog : public Ability {
    HELLAS_COMPONENT(HitLog)
public:
    HitLog() { SetJustOneAtSameTime(false); }
    std::vector<float> damages;
    // Returning false lets the hit carry on: in the single-target test 40 is logged here and 52
    // still lands once the critical is in.
    bool ApplyDamageTakenModifier(Unit*, float damage) override {
        damages.push_back(damage);
        return false;
    }
};
HELLAS_REGISTER_COMPONENT(HitLog, Ability)

namespace hellas::test {
namespace {

class StrikeSkillsTest : public BattleFixture {
protected:
    // "Striker": an animated troop with the seven skills at their defaults, in this order.
    // "Victim", "Tall" (1.2 times its height) and "Giant" (twice): animated troops that log the
    // damage handed to them. "Chained": a striker whose one talent raises its chains' fall-off
    // by 50 a level.
    void AddUnitTemplates(engine::GameObject* pool) override {
        BattleFixture::AddUnitTemplates(pool);
        AddSkills(MakeAnimatedTemplate(pool, "Striker"));
        engine::GameObject* chained = MakeAnimatedTemplate(pool, "Chained");
        AddSkills(chained);
        // This is the one talent on the template, so the first entry of the levels given at spawn
        // is its level. Level 2 therefore gives the chains a bonus of 2 * 50 = 100.
        SetElements(chained->AddComponent<Talent>(), 50);
        const std::pair<const char*, float> victims[] = {{"Victim", 2.0f}, {"Tall", 2.4f}, {"Giant", 4.0f}};
        for (const auto& [name, height] : victims) {
            engine::GameObject* t = MakeAnimatedTemplate(pool, name);
            // Crippling Strikes decides by height whether its victim falls, so the controller's
            // height is what sets these three templates apart.
            t->GetComponent<engine::CharacterController>()->height = height;
            t->AddComponent<HitLog>();
        }
    }
    static void AddSkills(engine::GameObject* t) {
        t->AddComponent<BeatenToDeath>();
        t->AddComponent<ChainsOfLight>();
        t->AddComponent<CripplingStrikes>();
        t->AddComponent<RagingRoar>();
        t->AddComponent<RazorFocus>();
        t->AddComponent<ShieldAttack>();
        t->AddComponent<SolidDefense>();
    }
    // Fills the list through the reflected field's reader, from the same kind of JSON a template
    // holds. The function has to return void because ASSERT_NE leaves it with a plain return; a
    // missing field then fails the test instead of being read through a null pointer.
    static void SetElements(Talent* talent, float perLevel) {
        const engine::FieldInfo* field = Talent::StaticType().FindField("elements");
        ASSERT_NE(field, nullptr);
        engine::ReadContext ctx;
        field->read(talent,
                    engine::Json::array({{{"typeOfBuff", static_cast<int>(TalentElementBuffType::ChainsOfLight)},
                                          {"valuePerLevel", perLevel},
                                          {"valueIsPercent", false}}}),
                    ctx);
    }

    // The attack of 40 is the base of every expected damage in the striker tests, so changing it
    // here moves all of them. The range of 2 puts targets placed at 1.5 within reach.
    static UnitBattleStats StrikerStats() {
        UnitBattleStats s = Stats(1000, 40);
        s.attackRange = 2.0f;
        return s;
    }
    // The striker of side 1 at the origin facing +X.
    Troop* Striker(const std::string& name = "Striker", std::span<const std::int32_t> talents = {}) {
        // SpawnTroop is called directly because the facing matters: the cone of Beaten to Death is
        // judged from the owner's forward direction, and the enemies are laid out along +X to suit
        // it.
        Troop* t = unitManager->SpawnTroop(name, 1, {}, engine::Quaternion::LookRotation(engine::Vector3::right),
                                           StrikerStats(), talents, -1, {}, 0.0f, false, false, false);
        EXPECT_NE(t, nullptr);
        return t;
    }
    Troop* Enemy(const engine::Vector3& at, const std::string& name = "Victim") {
        return SpawnUnit(Stats(1000), 2, at, {}, name);
    }
    // The owner's sight scan, as its next frame would run it, without the frame's own fighting.
    static void Aim(Troop* owner) {
        // Troops spawned or moved since the last physics step are not yet where the queries look
        // for them, so the transforms must be pushed to physics before the scan.
        engine::Physics::SyncTransforms();
        owner->ScanNearestEnemyInSight();
    }
    // Calls the skill's event handler straight after aiming, with no clip, cooldown or cast chance
    // in between. The outcome can be read on the next line, before a step moves anyone or runs a
    // status down.
    template <class S>
    static void Cast(Troop* owner) {
        Aim(owner);
        owner->GetComponent<S>()->OnEventEmit("");
    }
    static const std::vector<float>& Hits(Troop* t) { return t->GetComponent<HitLog>()->damages; }
    // The -100 stands for "never hit". Some cases expect a hit of exactly 0, so 0 could not tell a
    // weakened hit from a missing one.
    static float Last(Troop* t) { return Hits(t).empty() ? -100.0f : Hits(t).back(); }
    template <class S>
    static S* Skill(Troop* t) {
        return t->GetComponent<S>();
    }
    // Matches by the start of the name, so an instance whose name carries a suffix still counts.
    // Handles whose effect is gone give null and are skipped.
    int ActiveEffects(const std::string& name) const {
        int n = 0;
        for (const auto& h : fxPool->AllActiveObjects)
            if (VisualFXBehaviour* fx = h.Get(); fx && fx->gameObject()->name().rfind(name, 0) == 0) ++n;
        return n;
    }
};

// Damage and stun fall in a straight line to 20 % at the radius of 2. One unit from the target
// leaves 1 - 1/2 * 0.8 = 0.6, so 40 becomes 24 and a stun of 3 s becomes 1.8 s; at 2 units 0.2 is
// left, which gives 8 and 0.6 s.
TEST_F(StrikeSkillsTest, ABeatenToDeathBlowHitsAndStunsLessWithDistanceFromTheTarget) {
    Troop* owner = Striker();
    Troop* target = Enemy({1.0f, 0, 0});
    struct Case {
        const char* name;
        engine::Vector3 at;
        bool found;
        float damage, stun;
    } cases[] = {
        {"one away from the target", {2.0f, 0, 0}, true, 24.0f, 1.8f},
        {"at the radius: 20 % left", {1.0f, 0, 2.0f}, true, 8.0f, 0.6f},
        {"near the target but behind the owner: outside the cone", {-0.3f, 0, 1.2f}, false, 0, 0},
        {"beyond the radius", {3.7f, 0, 0}, false, 0, 0},
    };
    // The target must stay the enemy nearest to the owner, or the scan aims elsewhere and the
    // distances in the table no longer hold. It stands at 1.0; the closest of the others, the one
    // behind the owner, is about 1.24 away and 1.77 from the target, so the cone and not the
    // radius leaves it out.
    std::vector<Troop*> others;
    for (const Case& c : cases) others.push_back(Enemy(c.at));
    Cast<BeatenToDeath>(owner);

    EXPECT_FLOAT_EQ(Last(target), 40.0f);
    EXPECT_EQ(target->TakenStatus, TroopStatus::Stun);
    EXPECT_FLOAT_EQ(target->statusAffectRemain, 3.0f);
    for (std::size_t i = 0; i < others.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        Troop* x = others[i];
        if (!cases[i].found) {
            EXPECT_TRUE(Hits(x).empty());
            EXPECT_EQ(x->TakenStatus, TroopStatus::None);
            continue;
        }
        ASSERT_EQ(Hits(x).size(), 1u);
        EXPECT_NEAR(Last(x), cases[i].damage, 1e-4);
        EXPECT_EQ(x->TakenStatus, TroopStatus::Stun);
        EXPECT_NEAR(x->statusAffectRemain, cases[i].stun, 1e-5);
    }
    // The target lies at the centre of its own blast, so this makes sure it is not struck a second
    // time as one of the neighbours.
    EXPECT_EQ(Hits(target).size(), 1u);
}

TEST_F(StrikeSkillsTest, ABeatenToDeathBlowShakesTheCameraOnlyWhenSeenAndHitsEitherWay) {
    for (bool seen : {true, false}) {
        SCOPED_TRACE(seen ? "on screen" : "off screen");
        // A shake still running from the first pass would make the off-screen pass see a tween, so
        // all tweens are ended before each blow.
        engine::Tweens::KillAll();
        camera->transform().SetLocalPosition(seen ? engine::Vector3{0, 4, -16} : engine::Vector3{0, 4, 500});
        Troop* owner = Striker();
        Troop* target = Enemy({1.5f, 0, 0});
        Cast<BeatenToDeath>(owner);
        EXPECT_EQ(engine::Tweens::IsTweening(camera->gameObject()), seen);
        EXPECT_FLOAT_EQ(Last(target), 40.0f);
        // Both troops leave the field before the next pass, otherwise the next striker could aim
        // at the old target standing on the same spot.
        owner->SetActive(false);
        target->SetActive(false);
        Step(1);
    }
}

// The far troop stands 1.0 from the target, which is the default reach, so it takes the whole
// fall-off. That is 50 % plus the talent's bonus: 40 becomes 20 at level 0 and 0 at level 1, and
// at level 2 the 150 % has to be held at 0 instead of going negative.
TEST_F(StrikeSkillsTest, ChainsOfLightThrowsDownAroundTheTargetAndItsFallOffStopsAtNothing) {
    struct Case {
        const char* name;
        std::int32_t talentLevel;
        float farDamage;  // a troop at the chains' reach from the target
    } cases[] = {
        {"no talent: half at the reach", 0, 20.0f},
        {"talent +50: nothing at the reach", 1, 0.0f},
        // A fall-off past 100 % must not turn into the attacker's full damage.
        {"talent +100: still nothing", 2, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t levels[] = {c.talentLevel};
        Troop* owner = Striker("Chained", levels);
        Troop* target = Enemy({1.5f, 0, 0});
        Troop* far = Enemy({1.5f, 0, 1.0f});
        Troop* outside = Enemy({1.5f, 0, -1.6f});
        // Checked before the cast, so that a talent that was not applied shows up here and not as
        // a puzzling damage value further down.
        EXPECT_FLOAT_EQ(Skill<ChainsOfLight>(owner)->BonusAOEAffectPercent, 50.0f * static_cast<float>(c.talentLevel));
        Cast<ChainsOfLight>(owner);
        EXPECT_FLOAT_EQ(Last(target), 40.0f);
        // An expected 0 still means that a hit arrived, since Last gives -100 for a troop that was
        // never hit. The fall checked below confirms that a hit without damage still knocks down.
        EXPECT_NEAR(Last(far), c.farDamage, 1e-4);
        EXPECT_EQ(target->TakenStatus, TroopStatus::Fall);
        EXPECT_EQ(far->TakenStatus, TroopStatus::Fall);
        EXPECT_TRUE(Hits(outside).empty());
        for (Troop* t : {owner, target, far, outside}) t->SetActive(false);
        Step(1);
        // Back in the pool the talent bonus is gone, to be given again by the next spawn.
        EXPECT_FLOAT_EQ(Skill<ChainsOfLight>(owner)->BonusAOEAffectPercent, 0.0f);
    }
}

// Each case compares two stages of one hit: the log holds the plain 40, and the callback reports
// it after the critical, 40 * 1.3 = 52 for Razor Focus and 40 * 1.75 = 70 for Shield Attack.
// Crippling Strikes has no bonus, so its cases differ only in the victim's height.
TEST_F(StrikeSkillsTest, SingleTargetStrikesHitWithTheirCriticalAndKnockDownAsTheirRuleSays) {
    struct Case {
        const char* name;
        void (*cast)(Troop*);
        const char* victim;
        float dealt;  // 40 of attack with the skill's critical, no block
        bool falls;
    } cases[] = {
        {"razor focus: +30 %", [](Troop* o) { Cast<RazorFocus>(o); }, "Victim", 52.0f, false},
        {"shield attack: +75 % and a fall", [](Troop* o) { Cast<ShieldAttack>(o); }, "Victim", 70.0f,
         true},
        {"crippling strikes on an equal: falls", [](Troop* o) { Cast<CripplingStrikes>(o); },
         "Victim", 40.0f, true},
        {"crippling strikes on one 1.2 times as tall: falls",
         [](Troop* o) { Cast<CripplingStrikes>(o); }, "Tall", 40.0f, true},
        {"crippling strikes on a giant: keeps its feet", [](Troop* o) { Cast<CripplingStrikes>(o); },
         "Giant", 40.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Troop* owner = Striker();
        Troop* target = Enemy({1.5f, 0, 0}, c.victim);
        // Starts at a value no hit can give, so a callback that never ran fails the comparison.
        float dealt = -1.0f;
        target->CbOnTakeDamage.Add(UnitCallback<Unit*, float>::Handler::Lambda(target, this,
                                                                             [&](Unit*, float d) { dealt = d; }));
        c.cast(owner);
        EXPECT_FLOAT_EQ(Last(target), 40.0f);  // the hit carries the owner's attack damage
        EXPECT_FLOAT_EQ(dealt, c.dealt);
        EXPECT_EQ(target->TakenStatus == TroopStatus::Fall, c.falls);
        owner->SetActive(false);
        target->SetActive(false);
        Step(1);
    }
}

TEST_F(StrikeSkillsTest, StrikesAimedAtACastleOrAtNothingDealNoDamage) {
    Troop* owner = Striker();
    Castle* castle = AddCastle(2, 500, {1.5f, 0, 0});
    Aim(owner);
    // The castle is within the striker's range, yet it does not count as a strike target.
    // Asserting this first makes sure the loop below runs the skills with no target at all.
    ASSERT_EQ(SkillShapes::StrikeTarget(owner), nullptr);
    // Solid Defense is passed over because it puts a block on its owner and strikes nobody.
    for (Ability* a : owner->Abilities())
        if (a != Skill<SolidDefense>(owner)) a->OnEventEmit("");
    EXPECT_FLOAT_EQ(castle->RuntimeBattleStats().hitPoint, 500.0f);
}

// Level entries are percentages added to the base radius: entry 1 is 50, so 2.0 * 1.5 = 3.0. The
// second enemy stands 2.5 from the target, outside the first radius and inside the second, so
// hitting it proves that the blow uses the levelled value.
TEST_F(StrikeSkillsTest, RagingRoarReachesFartherWithItsLevelAndKnocksDownWithACritical) {
    Troop* owner = Striker();
    RagingRoar* roar = Skill<RagingRoar>(owner);
    EXPECT_FLOAT_EQ(roar->SearchRadius(), 2.0f);
    // The list alone changes nothing; Init picks the entry for its level and makes it the working
    // value.
    roar->SetAoeRanges({0, 50});
    roar->Init(1);
    EXPECT_FLOAT_EQ(roar->SearchRadius(), 3.0f);

    Troop* target = Enemy({1.5f, 0, 0});
    Troop* farther = Enemy({4.0f, 0, 0});  // 2.5 from the target: reached only with the level
    float dealt = -1.0f;
    target->CbOnTakeDamage.Add(UnitCallback<Unit*, float>::Handler::Lambda(target, this,
                                                                             [&](Unit*, float d) { dealt = d; }));
    Cast<RagingRoar>(owner);
    EXPECT_FLOAT_EQ(Last(target), 40.0f);
    EXPECT_FLOAT_EQ(dealt, 60.0f);  // critical +50 %
    // Same straight fall-off as Beaten to Death, over the levelled radius of 3: 2.5 / 3 * 0.8
    // takes off two thirds of the 40 and leaves about 13.33.
    EXPECT_NEAR(Last(farther), 40.0f - 2.5f / 3.0f * 40.0f * 0.8f, 1e-3);
    EXPECT_EQ(target->TakenStatus, TroopStatus::Fall);
    EXPECT_EQ(farther->TakenStatus, TroopStatus::Fall);
}

TEST_F(StrikeSkillsTest, SolidDefenseBlocksNinetyPercentForFifteenSecondsWithAnAuraOnTheBody) {
    Troop* owner = Striker();
    SolidDefense* defense = Skill<SolidDefense>(owner);
    // The fixture's effect pool holds the game's effects; the game's own aura is named on the
    // Hoplite template, so a test of the look uses one the pool surely has.
    const engine::FieldInfo* field = SolidDefense::StaticType().FindField("vfxBuffOnBody");
    ASSERT_NE(field, nullptr);
    engine::ReadContext ctx;
    field->read(defense, engine::Json("SolidDefenseAuraBlue"), ctx);
    Cast<SolidDefense>(owner);
    EXPECT_EQ(ActiveEffects("SolidDefenseAuraBlue"), 1);
    Step(1);  // buffs take hold in the troop's step

    // Measures one hit as lost hit points, so that the block is included. The calls add up: 10, 10
    // and then 100 leave the owner well above zero out of its 1000, and no hit is cut short by
    // death.
    auto damageOf = [&](float hit) {
        const float before = owner->RuntimeBattleStats().hitPoint;
        owner->TakeDamage(nullptr, hit, 0.0f);
        return before - owner->RuntimeBattleStats().hitPoint;
    };
    EXPECT_NEAR(damageOf(100.0f), 10.0f, 1e-3);
    // With the single step before it, this stops shortly before the 15 s are over, where block and
    // aura must both still hold.
    StepSeconds(14.5);
    EXPECT_NEAR(damageOf(100.0f), 10.0f, 1e-3);
    EXPECT_EQ(ActiveEffects("SolidDefenseAuraBlue"), 1);
    // Now about 15.5 s have passed since the cast, so the full 100 lands and the aura has to be
    // gone along with the buff.
    StepSeconds(1.0);
    EXPECT_NEAR(damageOf(100.0f), 100.0f, 1e-3);
    EXPECT_EQ(ActiveEffects("SolidDefenseAuraBlue"), 0);
}

// One list serves all seven skills, so a single level gives them one common value: Init(2) takes
// entry 2, which is 30. The levels 0 to 6 are the valid ones for seven entries, which makes 7 the
// first level past the end.
TEST_F(StrikeSkillsTest, LevelsSetEachWorkingValueAndAPooledTroopStartsFromTheTemplate) {
    Troop* owner = Striker();
    const std::vector<float> list{10, 20, 30, 40, 50, 60, 70};
    Skill<BeatenToDeath>(owner)->SetAttackPercents(list);
    Skill<ChainsOfLight>(owner)->SetAoeRanges(list);
    Skill<CripplingStrikes>(owner)->SetCooldowns(list);
    Skill<RagingRoar>(owner)->SetAoeRanges(list);
    Skill<RazorFocus>(owner)->SetCriticalMultipliers(list);
    Skill<ShieldAttack>(owner)->SetBaseDamageBonuss(list);
    Skill<SolidDefense>(owner)->SetBlockBonusPercents(list);
    // Reads the working values in the order in which the lists were set above; the defaults below
    // follow that order too, so a new skill has to be added in all three places.
    auto values = [&] {
        return std::vector<float>{Skill<BeatenToDeath>(owner)->AttackPercent(),
                                  Skill<ChainsOfLight>(owner)->AoeRange(),
                                  Skill<CripplingStrikes>(owner)->Cooldown(),
                                  Skill<RagingRoar>(owner)->BonusAOERangePercent(),
                                  Skill<RazorFocus>(owner)->CriticalMultiplier(),
                                  Skill<ShieldAttack>(owner)->BaseDamageBonus(),
                                  Skill<SolidDefense>(owner)->BlockBonusPercent()};
    };
    const std::vector<float> defaults{100, 1, 1, 0, 30, 75, 90};
    EXPECT_EQ(values(), defaults);
    for (Ability* a : owner->Abilities()) a->Init(2);
    EXPECT_EQ(values(), std::vector<float>(7, 30.0f));
    // A level past the list keeps what the skill has.
    for (Ability* a : owner->Abilities()) a->Init(7);
    EXPECT_EQ(values(), std::vector<float>(7, 30.0f));
    // Back in the pool and out again, for the enemy's side, which takes no player levels.
    owner->SetActive(false);
    // The pool takes the troop back during a step, so without this one the next spawn could not
    // hand out the same object.
    Step(1);
    Troop* again = unitManager->SpawnTroop("Striker", 2, {}, engine::Quaternion::identity, StrikerStats(), {}, -1, {},
                                           0.0f, false, false, false);
    // The lambda still reads through owner. Only if the pool returned that very troop do the
    // values below say anything about the new spawn.
    ASSERT_EQ(again, owner) << "the pool hands out the same troop";
    EXPECT_EQ(values(), defaults);
}

// The texts come as std::any, and any_cast throws unless the stored type matches exactly, so these
// checks fix the argument types as well as the values. A description speaks of the given level,
// the details of the step from it to the next one: 135 - 115 = 20 at level 1.
TEST_F(StrikeSkillsTest, DescriptionAndUpgradeTextsTakeTheirArgumentsFromTheLevelLists) {
    Troop* owner = Striker();
    auto* beaten = Skill<BeatenToDeath>(owner);
    beaten->SetAttackPercents({100, 115, 135});
    auto d = beaten->GetDescriptionParams(1);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_FLOAT_EQ(std::any_cast<float>(d[0]), 3.0f);
    EXPECT_FLOAT_EQ(std::any_cast<float>(d[1]), 115.0f);
    auto details = beaten->GetDetailsParams(1);
    EXPECT_FLOAT_EQ(std::any_cast<float>(details[0]), 20.0f);
    EXPECT_EQ(std::any_cast<std::int32_t>(details[1]), 10);
    // With no next level there is nothing to gain, so both arguments are 0. The first one is then
    // an int32 and not the float it is at the other levels, which a reader of the list has to
    // allow for.
    details = beaten->GetDetailsParams(2);  // the last level
    EXPECT_EQ(std::any_cast<std::int32_t>(details[0]), 0);
    EXPECT_EQ(std::any_cast<std::int32_t>(details[1]), 0);

    auto* roar = Skill<RagingRoar>(owner);
    // A bonus of 0 gives an empty text rather than "0%". The details again hold the gain to the
    // next level, 30 - 10 = 20.
    roar->SetAoeRanges({0, 10, 30});
    EXPECT_EQ(std::any_cast<std::string>(roar->GetDescriptionParams(0)[0]), "");
    EXPECT_EQ(std::any_cast<std::string>(roar->GetDescriptionParams(2)[0]), "30%");
    EXPECT_EQ(std::any_cast<std::int32_t>(roar->GetDetailsParams(1)[0]), 20);

    auto* crippling = Skill<CripplingStrikes>(owner);
    // Both figures are measured against the first entry: (10 - 7.5) / 10 is 25 % at level 2, and
    // the step from 9 to 7.5 is 1.5 / 10 = 15 %, not the share of 9.
    crippling->SetCooldowns({10, 9, 7.5f});
    EXPECT_EQ(std::any_cast<std::string>(crippling->GetDescriptionParams(2)[0]), "25%");
    EXPECT_EQ(std::any_cast<std::int32_t>(crippling->GetDetailsParams(1)[0]), 15);

    auto* chains = Skill<ChainsOfLight>(owner);
    chains->SetAoeRanges({0, 1});  // a zero first entry shows nothing rather than a broken number
    EXPECT_EQ(std::any_cast<std::string>(chains->GetDescriptionParams(1)[0]), "0%");
    EXPECT_EQ(std::any_cast<std::int32_t>(chains->GetDetailsParams(0)[0]), 0);
}

// Compares names in order, so a skill that is missing, added or moved in a template fails here.
// The list sizes at the end cover the level data, which the name check does not see.
TEST_F(StrikeSkillsTest, PlayerTemplatesCarryTheirSkillsInOrderWithSevenLevels) {
    struct Case {
        const char* kind;
        std::vector<std::string> skills;
    } cases[] = {
        {"SwordMan", {"RazorFocus", "CripplingStrikes"}},
        {"Hoplite", {"ShieldAttack", "SolidDefense"}},
        {"Cyclops", {"BeatenToDeath", "RagingRoar"}},
        {"Priest", {"ChainsOfLight"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Troop* t = SpawnKind(c.kind, 1);
        ASSERT_NE(t, nullptr);
        std::vector<std::string> names;
        // These two Priest skills are left out so that the case holds whether or not the template
        // has them; the Bowman and Priest test checks the full list.
        for (Ability* a : t->Abilities())
            if (a->Name() != "SummonClubman" && a->Name() != "Encouragement") names.push_back(a->Name());
        EXPECT_EQ(names, c.skills);
        for (Ability* a : t->Abilities()) {
            EXPECT_NE(a->ClipPerform(), nullptr) << a->Name();
            EXPECT_GT(a->Cooldown(), 0.0f) << a->Name();
        }
    }
    EXPECT_EQ(Skill<BeatenToDeath>(SpawnKind("Cyclops", 1))->AttackPercents().size(), 7u);
    EXPECT_EQ(Skill<RazorFocus>(SpawnKind("SwordMan", 1))->CriticalMultipliers().size(), 7u);
    EXPECT_EQ(Skill<CripplingStrikes>(SpawnKind("SwordMan", 1))->Cooldowns().size(), 7u);
    EXPECT_EQ(Skill<ShieldAttack>(SpawnKind("Hoplite", 1))->BaseDamageBonuss().size(), 7u);
    EXPECT_EQ(Skill<SolidDefense>(SpawnKind("Hoplite", 1))->BlockBonusPercents().size(), 7u);
    EXPECT_EQ(Skill<RagingRoar>(SpawnKind("Cyclops", 1))->AoeRanges().size(), 7u);
    EXPECT_EQ(Skill<ChainsOfLight>(SpawnKind("Priest", 1))->AoeRanges().size(), 7u);
}

// The bowman's and the priest's volley and summoning skills come with their own classes; until
// those are built the generator leaves them out of the templates.
TEST_F(StrikeSkillsTest, BowmenAndPriestsCarryTheirVolleyAndSummoningSkillsInOrder) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"Bowman", {"DoubleStrafe", "HellArrowShower"}},
        {"Priest", {"SummonClubman", "Encouragement", "ChainsOfLight"}},
    };
    for (const auto& [kind, skills] : cases) {
        SCOPED_TRACE(kind);
        Troop* t = SpawnKind(kind, 1);
        ASSERT_NE(t, nullptr);
        std::vector<std::string> names;
        for (Ability* a : t->Abilities()) {
            names.push_back(a->Name());
            EXPECT_NE(a->ClipPerform(), nullptr) << a->Name();
            // Seven levels each: the level list is what the unit view's upgrade text reads.
            const auto details = a->GetDetailsParams(5);
            ASSERT_EQ(details.size(), 2u) << a->Name();
            EXPECT_EQ(std::any_cast<std::int32_t>(details[1]), 10) << a->Name();
        }
        EXPECT_EQ(names, skills);
    }
}

}  // namespace
}  // namespace hellas::test

namespace hellas::test {
namespace {

// The game's own templates in a short melee where every troop casts whenever it may.
class StrikeSkillsBattleTest : public BattleFixture {};

// Lets eight troops, four kinds on each side, fight for 720 steps and then asks whether the skills
// were cast and their effects appeared. Nothing is called by hand here, so clips, cooldowns,
// targeting and effect names have to work together.
TEST_F(StrikeSkillsBattleTest, PlayerKindsFightWithTheirSkillsAndEveryBlowShowsItsEffect) {
    const char* kinds[] = {"SwordMan", "Hoplite", "Cyclops", "Priest"};
    std::vector<Troop*> all;
    // 4000 hit points against an attack of 30 keep the troops alive for well over a hundred plain
    // hits, long enough for the slower skills to get their turn.
    UnitBattleStats stats = Stats(4000, 30);
    stats.attackRange = 2.0f;
    for (std::uint8_t team : {std::uint8_t{1}, std::uint8_t{2}}) {
        for (int i = 0; i < 4; ++i) {
            const float x = team == 1 ? -1.5f : 1.5f;
            Troop* t = SpawnKind(kinds[i], team, {x, 0, -3.0f + 2.0f * static_cast<float>(i)}, TroopClothSets::None,
                                 stats);
            ASSERT_NE(t, nullptr);
            // A chance of 100 takes the luck out of casting, so a skill that never fires points to
            // a real fault in its chain.
            t->SpellCastChance = 100.0f;
            t->SetCurrentBehaviour(TroopBehaviours::Attack);
            all.push_back(t);
        }
    }
    int effectsSeen = 0;
    std::vector<std::string> names;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        Step(1);
        // Effects come and go during the fight, so the active ones have to be looked at after
        // every step; a look at the end would miss those already over. A name is counted the first
        // time it is seen.
        for (const auto& h : fxPool->AllActiveObjects)
            if (VisualFXBehaviour* fx = h.Get()) {
                const std::string& n = fx->gameObject()->name();
                for (const char* own : {"QuakeImpactBrown", "RoarWaveCrimson", "RazorSlashWhite",
                                        "CripplingSlashOrange", "ShieldBashBronze", "SolidDefenseAuraBlue",
                                        "ChainsOfLightBurst"})
                    if (n.rfind(own, 0) == 0 && std::find(names.begin(), names.end(), own) == names.end()) {
                        names.emplace_back(own);
                        ++effectsSeen;
                    }
            }
    }
    // Counts skills with a cast time on record over both sides together. The four kinds have at
    // least seven skills a side, so 7 is a low bar that leaves room for some that got no chance.
    int cast = 0;
    for (Troop* t : all)
        for (Ability* a : t->Abilities())
            if (a->TimeCastSkill() > 0.0f) ++cast;
    EXPECT_GE(cast, 7);
    // Each skill's effect comes from the game's effect templates.
    EXPECT_EQ(effectsSeen, 7) << ::testing::PrintToString(names);
}

}  // namespace
}  // namespace hellas::test
