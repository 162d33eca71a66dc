/*
 * Spawns troops in costume sets and reads the effects off the units: perk numbers, visible model
 * pieces, texture paths, stat bonuses, on-hit perks and timed healing. A typical case spawns a
 * wearer, overwrites numbers on its ClothSet(), then triggers the perk through DealDamage or
 * SetBattleBaseStats and compares the wearer or its victim. The overwriting has to follow the
 * spawn, since a fresh troop already carries the values of the costume data. GameSetup::IsInBattle
 * is global state shared between tests, so the fixture resets it on teardown.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/ModelRenderer.h"
#include "game/frame/GameSetup.h"
#include "game/units/Troop.h"
#include "game/units/TroopClothSet.h"
#include "harness/BattleFixture.h"

namespace hellas::test {
namespace {

class TroopClothSetTest : public BattleFixture {
protected:
    void TearDown() override {
        // The flag is static and outlives the fixture. Without this reset, a test that leaves it
        // true would let battle-only perks run in whichever test comes next.
        GameSetup::IsInBattle = false;
        BattleFixture::TearDown();
    }
    // The renderer is dereferenced unchecked, so the troop's kind needs a model. The part itself
    // may be null for an unknown name, which Shown() tests for and direct callers must rule out
    // themselves.
    static engine::MeshPart* Part(Troop* t, const std::string& name) {
        return t->GetComponentInChildren<engine::ModelRenderer>(true)->FindPart(name);
    }
    // A piece counts as hidden when it is absent or when it or any parent object is inactive, so
    // this also turns false once the whole troop is switched off.
    static bool Shown(Troop* t, const std::string& name) {
        engine::MeshPart* p = Part(t, name);
        return p && p->gameObject()->activeInHierarchy();
    }
    // A melee wearer whose perk always (chance 1) or never (0) triggers.
    Troop* Wearer(TroopClothSets set, float chance) {
        Troop* t = SpawnKind("SwordMan", 1, {0, 0, 0}, set, Stats(1000, 10));
        // Replaces the chance from the costume data on this one instance, which takes the
        // randomness out of the hit perks. Only the melee chance is changed; a ranged wearer would
        // still roll with random_range.
        t->ClothSet()->random_melee = chance;
        return t;
    }
};

TEST_F(TroopClothSetTest, TheNumbersComeFromTheCostumeDataAndAMissingSetReadsZero) {
    Troop* t = SpawnKind("SwordMan", 1, {}, TroopClothSets::Achlys);
    TroopClothSet* cs = t->ClothSet();
    ASSERT_NE(cs, nullptr);
    EXPECT_FLOAT_EQ(cs->random_range, 0.2f);
    EXPECT_FLOAT_EQ(cs->random_melee, 0.25f);
    EXPECT_FLOAT_EQ(cs->attack_speed_percent, 0.3f);
    Troop* plain = SpawnKind("SwordMan", 1, {3, 0, 0}, TroopClothSets::None);
    // A troop without a costume still has a ClothSet() to ask, and it reads zero there, so callers
    // need no null check for plain troops.
    EXPECT_FLOAT_EQ(plain->ClothSet()->random_melee, 0.0f);
    EXPECT_FLOAT_EQ(plain->ClothSet()->health_percent, 0.0f);
}

TEST_F(TroopClothSetTest, EachSetShowsItsOwnPiecesOnTheModel) {
    for (TroopClothSets set : {TroopClothSets::None, TroopClothSets::Ares, TroopClothSets::Hades,
                               TroopClothSets::JoanofArc}) {
        SCOPED_TRACE(ToString(set));
        Troop* t = SpawnKind("SwordMan", 2, {}, set);
        EXPECT_TRUE(Shown(t, "TorsoCommon"));
        EXPECT_TRUE(Shown(t, "TeamHelmetCommon"));
        // "Roman" is in this list but not among the sets worn, so its pieces must stay hidden in
        // all four rounds. With the set None, no name matches and all eight pieces must be hidden.
        for (const char* other : {"Ares", "Hades", "JoanofArc", "Roman"}) {
            const bool worn = ToString(set) == other;
            EXPECT_EQ(Shown(t, std::string("Crest_") + other), worn) << other;
            EXPECT_EQ(Shown(t, std::string("Mantle_") + other), worn) << other;
        }
        if (set != TroopClothSets::None) {
            // Only worn sets have a crest to look up. The colours count as different as soon as
            // one channel differs, so a set may share one or two channels with the side colour.
            auto colour = Part(t, "Crest_" + ToString(set))->sharedMaterial()->color;
            auto torso = Part(t, "TorsoCommon")->sharedMaterial()->color;
            EXPECT_FALSE(colour.r == torso.r && colour.g == torso.g && colour.b == torso.b)
                << "the crest wears the set's colour";
        }
        t->SetActive(false);
        Step(1);
        // The pointer stays readable after the troop is switched off because units are pooled
        // rather than destroyed. A set left on here would show up on the next troop to use the
        // instance.
        EXPECT_EQ(t->ClothSet()->SetType(), TroopClothSets::None) << "taken off with the troop";
    }
}

TEST_F(TroopClothSetTest, TexturePathsFollowTheSetTheSideAndTheEnamel) {
    Troop* demeter = SpawnKind("Hunter", 1, {}, TroopClothSets::Demeter);
    // The number at the end is the side: 01 for side 1 here, 02 for the side 2 hunter below.
    // Passing false leaves the set name out but keeps the side, and an enamel replaces both the
    // set and the side.
    EXPECT_EQ(demeter->ClothSet()->TexturePath(TroopEnamelStyle::None, true), "UnitsPrefabs/Hunter_Demeter_01");
    EXPECT_EQ(demeter->ClothSet()->TexturePath(TroopEnamelStyle::None, false), "UnitsPrefabs/Hunter_01");
    EXPECT_EQ(demeter->ClothSet()->TexturePath(TroopEnamelStyle::Stonned, true), "UnitsPrefabs/Stoned/skin_stone_Hunter");
    EXPECT_EQ(demeter->ClothSet()->TexturePath(TroopEnamelStyle::Golded, true), "UnitsPrefabs/Golded/hunter_golded");
    Troop* plain = SpawnKind("Hunter", 2, {3, 0, 0});
    EXPECT_EQ(plain->ClothSet()->TexturePath(TroopEnamelStyle::None, true), "UnitsPrefabs/Hunter_02");
    // A custom name takes the place of the kind and the side number together: "Hunter_02" becomes
    // "HunterBoss", not "HunterBoss_02".
    plain->troopTextureNameEnemy = "HunterBoss";
    EXPECT_EQ(plain->ClothSet()->TexturePath(TroopEnamelStyle::None, true), "UnitsPrefabs/HunterBoss");
}

TEST_F(TroopClothSetTest, StoneCoversTheBodyAndTheColoursComeBack) {
    Troop* t = SpawnKind("SwordMan", 1);
    engine::MeshPart* helmet = Part(t, "TeamHelmetCommon");
    // Kept as a copy, since the material's colour turns to plain white under the stone and the old
    // value is needed for the comparison at the end.
    const engine::Color side = helmet->sharedMaterial()->color;
    ASSERT_TRUE(t->TakeStatus(nullptr, TroopStatus::Stoned, 1));
    ASSERT_NE(helmet->sharedMaterial()->mainTexture, nullptr);
    EXPECT_EQ(helmet->sharedMaterial()->mainTexture->path, "UnitsPrefabs/Stoned/skin_stone_SwordMan");
    EXPECT_FLOAT_EQ(helmet->sharedMaterial()->color.b, 1.0f) << "the stone shows untinted";
    // The status was given for 1 second, so 1.3 seconds leaves a margin for it to run out and the
    // original look to be restored.
    StepSeconds(1.3);
    ASSERT_NE(helmet->sharedMaterial()->mainTexture, nullptr);
    EXPECT_EQ(helmet->sharedMaterial()->mainTexture->path, "UnitsPrefabs/SwordMan_01");
    EXPECT_FLOAT_EQ(helmet->sharedMaterial()->color.r, side.r) << "the side colour is back";
    EXPECT_FLOAT_EQ(helmet->sharedMaterial()->color.b, side.b);
}

TEST_F(TroopClothSetTest, ChronosRaisesAttackCutsAttackTimeAndSpeedsUp) {
    Troop* t = SpawnKind("SwordMan", 1, {}, TroopClothSets::Chronos);
    TroopClothSet* cs = t->ClothSet();
    cs->attack_percent = 0.1f;
    cs->attack_speed_percent = 0.2f;
    cs->move_speed_percent = 0.05f;
    UnitBattleStats s = Stats(100, 20, 0, 1.0f);
    s.movementSpeed = 3;
    // The bonuses are applied when base stats are set, so the changed percentages need this second
    // call. Attack becomes 20 * 1.1 = 22, attack time 1.0 * (1 - 0.2) = 0.8 and speed 3 * 1.05 =
    // 3.15, while health keeps its 100.
    t->SetBattleBaseStats(s);
    EXPECT_FLOAT_EQ(t->BaseBattleStats().attackDamage, 22);
    EXPECT_FLOAT_EQ(t->BaseBattleStats().baseAttackTime, 0.8f);
    EXPECT_FLOAT_EQ(t->BaseBattleStats().movementSpeed, 3.15f);
    EXPECT_FLOAT_EQ(t->BaseBattleStats().hitPoint, 100);
    Troop* other = Wearer(TroopClothSets::Ares, 0);
    EXPECT_FLOAT_EQ(other->BaseBattleStats().attackDamage, 10) << "no bonus from other sets";
}

TEST_F(TroopClothSetTest, EachHitPerkDoesItsOwnThing) {
    // The victim stands in reach; each case looks at it after one hit of 10.
    Troop* victim = nullptr;
    // Switches the last victim off and puts a new one on the same spot, so damage, buffs and
    // status start from nothing. It writes to the captured variable, which is why the checks after
    // DealDamage(fresh(), 0) can read victim.
    auto fresh = [&] {
        if (victim) victim->SetActive(false);
        victim = SpawnKind("SwordMan", 2, {0, 0, 1.2f}, TroopClothSets::None, Stats(1000));
        return victim;
    };
    {
        SCOPED_TRACE("Achlys slows and the hit goes on");
        Troop* a = Wearer(TroopClothSets::Achlys, 1);
        a->DealDamage(fresh(), 0);
        ASSERT_EQ(victim->TakenBuffs().size(), 1u);
        EXPECT_EQ(victim->TakenBuffs()[0].buff, TroopSpellBuff::ChangeSpeed);
        EXPECT_FLOAT_EQ(victim->TakenBuffs()[0].value, -30);
        EXPECT_GE(victim->TakenBuffs()[0].duration, 2.0f);
        EXPECT_LE(victim->TakenBuffs()[0].duration, 3.0f);
        EXPECT_FLOAT_EQ(victim->AllDamageTaken, 10);
        a->SetActive(false);
    }
    {
        SCOPED_TRACE("Ares stuns and turns the hit into one critical");
        Troop* a = Wearer(TroopClothSets::Ares, 1);
        a->ClothSet()->time = 2;
        a->ClothSet()->crit_rate_percent = 0.5f;
        // The critical deals 10 * (1 + 0.5) = 15. If the normal hit also went on, the total would
        // be 25.
        a->DealDamage(fresh(), 0);
        EXPECT_EQ(victim->TakenStatus, TroopStatus::Stun);
        EXPECT_FLOAT_EQ(victim->statusAffectRemain, 2);
        EXPECT_FLOAT_EQ(victim->AllDamageTaken, 15) << "one critical hit, no normal one";
        a->SetActive(false);
    }
    {
        SCOPED_TRACE("Ares that never triggers leaves a normal hit");
        Troop* a = Wearer(TroopClothSets::Ares, 0);
        a->DealDamage(fresh(), 0);
        EXPECT_EQ(victim->TakenStatus, TroopStatus::None);
        EXPECT_FLOAT_EQ(victim->AllDamageTaken, 10);
        a->SetActive(false);
    }
    {
        SCOPED_TRACE("Hades heals its wearer and knocks down");
        Troop* a = Wearer(TroopClothSets::Hades, 1);
        a->ClothSet()->damage_percent = 0.5f;
        // Wounds the wearer first, so that the heal has room below full health. The perk then
        // gives back half of the 10 dealt, which is 5.
        a->TakeDamage(nullptr, 100, 0);
        const float before = a->RuntimeBattleStats().hitPoint;
        a->DealDamage(fresh(), 0);
        EXPECT_FLOAT_EQ(a->RuntimeBattleStats().hitPoint, before + 5);
        EXPECT_EQ(victim->TakenStatus, TroopStatus::Fall);
        EXPECT_FLOAT_EQ(victim->AllDamageTaken, 10);
        a->SetActive(false);
    }
    {
        SCOPED_TRACE("Roman burns and strikes twice");
        Troop* a = Wearer(TroopClothSets::Roman, 1);
        a->ClothSet()->burn_damage = 3;
        a->ClothSet()->time = 4;
        a->DealDamage(fresh(), 0);
        // Two strikes of 10. No time is stepped after the hit, so the burn is only listed as a
        // buff and has added no damage yet.
        EXPECT_FLOAT_EQ(victim->AllDamageTaken, 20);
        ASSERT_EQ(victim->TakenBuffs().size(), 1u);
        EXPECT_EQ(victim->TakenBuffs()[0].buff, TroopSpellBuff::LeakBloodPS);
        EXPECT_FLOAT_EQ(victim->TakenBuffs()[0].value, 3);
        EXPECT_FALSE(victim->TakenBuffs()[0].isPercent);
        EXPECT_FLOAT_EQ(victim->TakenBuffs()[0].duration, 4);
        a->SetActive(false);
    }
    {
        SCOPED_TRACE("a Roman extra hit that kills leaves no second hit on the dead");
        Troop* a = Wearer(TroopClothSets::Roman, 1);
        Troop* weak = fresh();
        // Leaves 5 of 1000 health, so the first strike of 10 is already fatal. The expected total
        // works out at exactly 1000: neither the excess 5 nor a second strike of 10 may be
        // counted.
        weak->TakeDamage(nullptr, 995, 0);
        const float taken = weak->AllDamageTaken;
        ASSERT_LE(Hp(weak), 10.0f);
        a->DealDamage(weak, 0);
        EXPECT_LE(Hp(weak), 0.0f);
        EXPECT_FLOAT_EQ(weak->AllDamageTaken, taken + (1000 - taken)) << "only what it had left";
        a->SetActive(false);
    }
}

TEST_F(TroopClothSetTest, JoanOfArcHealsOnlyInBattle) {
    for (bool inBattle : {false, true}) {
        SCOPED_TRACE(inBattle ? "in battle" : "in the menu");
        // Set before the spawn, so the troop lives its whole life under the same flag.
        GameSetup::IsInBattle = inBattle;
        // The data heals 5 % every 8 to 12 seconds.
        Troop* t = SpawnKind("SwordMan", 1, {}, TroopClothSets::JoanofArc, Stats(1000));
        t->TakeDamage(nullptr, 500, 0);
        const float hurt = Hp(t);
        // 7.9 seconds is just short of the earliest heal at 8. The next wait brings the total to
        // 12.1, past the latest first heal at 12 but before a second could come at 16, so exactly
        // one heal of 5 % of 1000 = 50 is due.
        StepSeconds(7.9);
        EXPECT_FLOAT_EQ(Hp(t), hurt);
        StepSeconds(4.2);
        EXPECT_FLOAT_EQ(Hp(t), inBattle ? hurt + 50 : hurt);
        t->SetActive(false);
        Step(1);
    }
}

}  // namespace
}  // namespace hellas::test
