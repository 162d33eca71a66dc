/*
 * Checks how talents turn saved levels into stat bonuses, on bare unit objects, pooled troops and
 * a castle. Elements are written through reflection as a template would hold them, the unit is
 * given its talent levels and then its spawn stats, and the base stats read back must contain the
 * bonuses. The other half of the contract is that bonuses belong to one life: leaving the field
 * clears them, and the next spawn starts again from its own stats and levels.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/reflect/Contexts.h"
#include "engine/reflect/TypeInfo.h"
#include "game/abilities/Talent.h"
#include "game/units/Castle.h"
#include "game/units/Troop.h"
#include "harness/BattleFixture.h"

namespace {

using hellas::test::BattleFixture;

// Authors a talent's elements as its template would.
void SetElements(Talent* talent, const engine::Json& elements) {
    // Going through the reader tests the same path as loading a template. The assert needs a void
    // function, and it stops here if the field name no longer exists.
    const engine::FieldInfo* field = Talent::StaticType().FindField("elements");
    ASSERT_NE(field, nullptr);
    engine::ReadContext ctx;
    field->read(talent, elements, ctx);
}

// The kind is stored as its number, so these tests follow the enum's values and not its names.
engine::Json Element(TalentElementBuffType kind, float perLevel, bool percent) {
    return {{"typeOfBuff", static_cast<int>(kind)}, {"valuePerLevel", perLevel}, {"valueIsPercent", percent}};
}

class TalentTest : public BattleFixture {
protected:
    // Two talents: hit points +10 % a level and attack +2 a level.
    void AddUnitTemplates(engine::GameObject* pool) override {
        BattleFixture::AddUnitTemplates(pool);
        // The order of the two talents matters, because saved levels are matched to talents by
        // position.
        engine::GameObject* t = MakeUnitTemplate(pool, "TalentedUnit");
        SetElements(t->AddComponent<Talent>(),
                    engine::Json::array({Element(TalentElementBuffType::HitPoint, 10, true)}));
        SetElements(t->AddComponent<Talent>(),
                    engine::Json::array({Element(TalentElementBuffType::AttackDamage, 2, false)}));
    }

    // A unit object outside any pool with one talent of these elements at this level.
    UnitBattleStats BaseWith(const engine::Json& elements, int level, const UnitBattleStats& spawn) {
        engine::GameObject* go = engine::GameObject::Create("Probe");
        // Switched off before the components go on, so that the unit is not started as a live
        // troop on the field.
        go->SetActive(false);
        auto* unit = go->AddComponent<Troop>();
        SetElements(go->AddComponent<Talent>(), elements);
        const std::int32_t levels[] = {level};
        // The levels go in before the spawn stats, the same order the pooled spawns use, so that
        // the base stats are worked out with the bonuses known.
        unit->SetTalentsLevel(levels);
        unit->SetBattleBaseStats(spawn);
        // Taken as a copy, since the unit and its stats are gone after the next line.
        UnitBattleStats base = unit->BaseBattleStats();
        engine::GameObject::DestroyImmediate(go);
        return base;
    }
};

// Percentages are taken from the spawn value and grow with the level: 200 + 3 * 10 % is 260, and 3
// * 10 flat is 230. Two elements of 10 % at level 1 give 200 + 20 + 20 = 240, not the 242 of
// compounding. Level 7 gives the same 260 as level 3, which is the cap.
TEST_F(TalentTest, BonusesGrowByLevelFromTheSpawnStats) {
    using K = TalentElementBuffType;
    struct Case {
        const char* what;
        engine::Json elements;
        int level;
        float hp, attack, block, speed, attackTime;
    };
    // Spawn: 200 hit points, attack 10, block 4, speed 3, attack time 1.
    const Case cases[] = {
        {"10 % hit points a level at level 3", engine::Json::array({Element(K::HitPoint, 10, true)}), 3, 260, 10, 4, 3, 1},
        {"a flat 10 a level at level 3", engine::Json::array({Element(K::HitPoint, 10, false)}), 3, 230, 10, 4, 3, 1},
        {"level 0 gives nothing", engine::Json::array({Element(K::HitPoint, 10, true)}), 0, 200, 10, 4, 3, 1},
        {"attack, block and speed", engine::Json::array({Element(K::AttackDamage, 50, true), Element(K::DamageBlock, 1, false),
                                                         Element(K::MovementSpeed, 10, true)}),
         2, 200, 20, 6, 3.6f, 1},
        {"two elements of one kind add, both from the spawn value",
         engine::Json::array({Element(K::HitPoint, 10, true), Element(K::HitPoint, 10, true)}), 1, 240, 10, 4, 3, 1},
        {"attack speed changes nothing", engine::Json::array({Element(K::AttackSpeed, 20, true)}), 3, 200, 10, 4, 3, 1},
        {"skills the unit lacks are ignored", engine::Json::array({Element(K::HuntingRate, 10, true),
                                                                   Element(K::HorseArcherDamage, 5, false)}),
         3, 200, 10, 4, 3, 1},
        {"a level above the cap counts as the cap", engine::Json::array({Element(K::HitPoint, 10, true)}), 7, 260, 10, 4, 3, 1},
    };
    // The expected columns below are worked out from these numbers, so the two have to change
    // together.
    UnitBattleStats spawn = Stats(200, 10, 4, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const UnitBattleStats base = BaseWith(c.elements, c.level, spawn);
        EXPECT_FLOAT_EQ(base.hitPoint, c.hp);
        EXPECT_FLOAT_EQ(base.attackDamage, c.attack);
        EXPECT_FLOAT_EQ(base.damageBlock, c.block);
        EXPECT_FLOAT_EQ(base.movementSpeed, c.speed);
        EXPECT_FLOAT_EQ(base.baseAttackTime, c.attackTime);
        EXPECT_FLOAT_EQ(base.sightRange, spawn.sightRange) << "untouched fields keep the spawn value";
    }
}

// Level 3 goes to the first talent and the second falls back to 0, so hit points rise to 260 while
// attack stays at 10. A list shorter than the number of talents is therefore valid input.
TEST_F(TalentTest, SpawnedUnitsTakeTheirSavedLevelsAndLoseThemInThePool) {
    const std::int32_t levels[] = {3};  // the second talent has no saved level
    Troop* u = SpawnUnit(Stats(200, 10), 1, {}, levels, "TalentedUnit");
    ASSERT_NE(u, nullptr);
    std::vector<Talent*> talents = u->Talents();
    ASSERT_EQ(talents.size(), 2u);
    EXPECT_EQ(talents[0]->Level(), 3);
    EXPECT_EQ(talents[1]->Level(), 0);
    EXPECT_FLOAT_EQ(u->BaseBattleStats().hitPoint, 260);
    EXPECT_FLOAT_EQ(u->RuntimeBattleStats().hitPoint, 260) << "a unit starts at full hit points";
    EXPECT_FLOAT_EQ(u->BaseBattleStats().attackDamage, 10);

    u->SetActive(false);
    // The pool resets the talents during this step.
    Step(1);
    EXPECT_EQ(talents[0]->Level(), 0);
    // With levels 1 and 2 the same troop gets 200 + 20 = 220 hit points and 10 + 2 * 2 = 14
    // attack. Anything left from its first life would show as a higher value.
    const std::int32_t both[] = {1, 2};
    Troop* again = SpawnUnit(Stats(200, 10), 1, {}, both, "TalentedUnit");
    ASSERT_EQ(again, u);
    EXPECT_FLOAT_EQ(again->BaseBattleStats().hitPoint, 220);
    EXPECT_FLOAT_EQ(again->BaseBattleStats().attackDamage, 14);
}

// Both elements count as flat amounts per level, although the first is flagged as a percentage: 2
// * 5 + 2 * 2.5 = 15.
TEST_F(TalentTest, CastleArcherBonusIsAddedOncePerSpawnWhateverThePercentFlag) {
    engine::GameObject* go = engine::GameObject::Create("Fortress");
    go->SetActive(false);
    auto* castle = go->AddComponent<Castle>();
    SetElements(go->AddComponent<Talent>(),
                engine::Json::array({Element(TalentElementBuffType::HorseArcherDamage, 5, true),
                                     Element(TalentElementBuffType::HorseArcherDamage, 2.5f, false)}));
    // The second round looks for a bonus added on top of the old one: it must be 15 again, not 30.
    for (int life = 0; life < 2; ++life) {
        SCOPED_TRACE(life);
        const std::int32_t levels[] = {2};
        castle->SetTalentsLevel(levels);
        castle->SetBattleBaseStats(Stats(5000, 0, 0, 0));
        go->SetActive(true);
        EXPECT_FLOAT_EQ(castle->BonusArcherDamageMult, 15.0f);
        // The attack time of these stats is 0, so the estimate has to come out as 0 and not as the
        // result of a division by it.
        EXPECT_EQ(castle->EstimatedStrength(), 0) << "a castle has no attack time";
        go->SetActive(false);
        EXPECT_FLOAT_EQ(castle->BonusArcherDamageMult, 0.0f);
    }
}

}  // namespace
