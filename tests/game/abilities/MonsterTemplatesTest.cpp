/*
 * Spawns each listed monster kind from the unit templates and checks that it is complete, from its
 * stats file and animation slots to its skills, their effects and its visible body parts. One
 * table of expected values drives the template test and two of the gallery tests, so a new row
 * there is covered by all three. The fixture adds a troop pool of its own, and the gallery tests
 * reuse it to pose the figures, take pictures and count drawn pixels where each figure should
 * stand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "game/abilities/ChimeraHornAttack.h"
#include "game/abilities/ChimeraSnakeBite.h"
#include "game/abilities/GhoulClawnAttack.h"
#include "game/abilities/GolemComboHeavy.h"
#include "game/abilities/HarpyRoar.h"
#include "game/abilities/HydraRoar.h"
#include "game/abilities/VisualFXManager.h"
#include "game/units/TroopPool.h"
#include "game/units/TroopWarrior.h"
#include "harness/SideGallery.h"
#include "harness/BattleFixture.h"

namespace hellas::test {
namespace {

// The name serves as pool key, as stats file name under Units/ and as part of the close-up
// picture's file name, so it must match the assets exactly.
struct Kind {
    const char* name;
    std::vector<std::string> skills;  // the abilities' class names, in slot order
    // Applies to slot 0 alone; a skill in a later slot is expected to have exactly one such event.
    // Zero for kinds without skills, where it is never read.
    int beats;                        // effect events of the first skill's clip
};
const Kind kKinds[] = {
    {"Golem", {"GolemComboHeavy"}, 2},
    {"Chimera", {"ChimeraHornAttack", "ChimeraSnakeBite"}, 1},
    {"Chimera4Leg", {"ChimeraHornAttack", "ChimeraSnakeBite"}, 1},
    {"Ghoul", {"GhoulClawnAttack"}, 1},
    {"Hydra", {"HydraRoar"}, 1},
    {"Harpy", {"HarpyRoar"}, 1},
    {"HarpyFly", {"HarpyRoar"}, 1},
    {"Clubman", {}, 0},
    {"DemonWolf", {}, 0},
};

class MonsterTemplatesTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        auto* go = engine::GameObject::Create("MonsterPool");
        // Kept inactive until resourcesPath is set, so the pool already has its path when the
        // object becomes active.
        go->SetActive(false);
        units = go->AddComponent<TroopPool>();
        units->resourcesPath = "UnitsPrefabs";
        go->SetActive(true);
    }
    // Team 1 looks right and any other team left, so opposing figures face each other. Team and
    // stats are set before Init runs, so Init works on the final values.
    Troop* Spawn(const std::string& name, std::uint8_t team, const engine::Vector3& at = {}) {
        const engine::Vector3 facing = team == 1 ? engine::Vector3::right : engine::Vector3::left;
        return units->Pool(name, at, engine::Quaternion::LookRotation(facing), {}, [&](Troop* t) {
            t->SetTeamIndex(team);
            t->SetBattleBaseStats(Stats(1000));
            t->Init();
        });
    }
    // An empty name counts as a missing effect without a file lookup, so an unset effect field
    // fails the check.
    static bool HasEffect(const std::string& name) {
        return !name.empty() && !engine::Resources::FindFile("Effects/" + name, {".prefab"}).empty();
    }
    TroopPool* units = nullptr;
};

TEST_F(MonsterTemplatesTest, EveryMonsterIsAWholeFormationTroopWithItsSkills) {
    // A set of part-name sets: kinds with identical part names collapse into one entry, so its
    // size is the number of distinct looks.
    std::set<std::set<std::string>> looks;
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        EXPECT_FALSE(engine::Resources::FindFile(std::string("Units/") + k.name, {".json"}).empty()) << "stats file";
        Troop* t = Spawn(k.name, 2);
        ASSERT_NE(t, nullptr);
        EXPECT_NE(dynamic_cast<TroopWarrior*>(t), nullptr) << "it stands in its side's formation";
        EXPECT_NE(t->GetComponent<engine::CharacterController>(), nullptr);
        EXPECT_NE(t->Heart(), nullptr) << "effects on it have a place to sit";
        for (std::string_view slot : TroopAnimationSet::SlotNames)
            EXPECT_GT(t->AnimatorOverride()->GetClipLength(slot), 0.0f) << slot;
        // One event of either name is enough, so melee and shooting attacks both pass.
        bool action = false;
        for (const auto& e : t->AnimatorOverride()->GetClip("Attack1")->events)
            action |= e.functionName == "Hit" || e.functionName == "Shoot";
        EXPECT_TRUE(action);

        const std::vector<Ability*> abilities = t->GetComponents<Ability>();
        // Fatal on a mismatch, because the loop below indexes k.skills by ability position.
        ASSERT_EQ(abilities.size(), k.skills.size());
        for (std::size_t i = 0; i < abilities.size(); ++i) {
            EXPECT_EQ(abilities[i]->Name(), k.skills[i]);
            ASSERT_NE(abilities[i]->ClipPerform(), nullptr);
            const auto& events = abilities[i]->ClipPerform()->events;
            const auto beats = std::count_if(events.begin(), events.end(),
                                             [](const auto& e) { return e.functionName == "ActivateEffect"; });
            // For Chimera, slot 0 is compared with its table value 1 and slot 1 with the fixed 1;
            // for Golem, slot 0 must have 2.
            EXPECT_EQ(beats, i == 0 ? k.beats : 1) << k.skills[i];
            EXPECT_GT(abilities[i]->Cooldown(), 0.0f);
        }
        // This and the following blocks are skipped for kinds without the component; a skill
        // missing from its kind is caught by the count and name checks above.
        if (auto* s = t->GetComponent<GolemComboHeavy>()) {
            EXPECT_TRUE(HasEffect(s->vfxImpactAOE));
        }
        if (auto* s = t->GetComponent<ChimeraHornAttack>()) {
            EXPECT_NE(s->psChargeFX.Get(), nullptr);
        }
        if (auto* s = t->GetComponent<ChimeraSnakeBite>()) {
            EXPECT_NE(s->snakeHead.Get(), nullptr);
            EXPECT_NE(s->psSnakeHead.Get(), nullptr);
            EXPECT_TRUE(HasEffect(s->vfxPoisonBuff));
        }
        if (auto* s = t->GetComponent<HydraRoar>()) {
            ASSERT_EQ(s->headTransform.size(), 3u);
            for (const auto& h : s->headTransform) EXPECT_NE(h.Get(), nullptr);
            EXPECT_TRUE(HasEffect(s->vfxFlameThrow));
            EXPECT_TRUE(HasEffect(s->vfxBurningBody));
        }
        if (auto* s = t->GetComponent<HarpyRoar>()) {
            EXPECT_NE(s->headTransform.Get(), nullptr);
            EXPECT_TRUE(HasEffect(s->vfxBigRay));
        }
        std::set<std::string> parts;
        for (engine::MeshPart* p : t->GetComponentInChildren<engine::ModelRenderer>(true)->Parts()) {
            parts.insert(p->gameObject()->name());
            EXPECT_TRUE(p->gameObject()->activeInHierarchy()) << p->gameObject()->name() << " shows";
        }
        // Counts distinct names, so parts that share a name add only one.
        EXPECT_GE(parts.size(), 8u);
        looks.insert(parts);
    }
    // The two harpies and the two chimeras share a body and differ in how they stand.
    EXPECT_GE(looks.size(), std::size(kKinds) - 1);
}

// Side views of the monsters for a person to look at; each figure must be drawn.
class MonsterGalleryTest : public SideGallery<MonsterTemplatesTest> {};

// Here x is the right edge of the row so far, and each figure stands half its width beyond it.
// Golem (4 wide) stands at 2 and Chimera at 6, then Chimera4Leg (5 wide) at 10.5.
TEST_F(MonsterGalleryTest, MonstersStandInARowFacingThePlayer) {
    std::vector<float> xs;
    float x = 0;
    for (const Kind& k : kKinds) {
        const std::string name = k.name;
        const float width = name == "Hydra" || name == "Chimera4Leg" ? 5.0f : name == "Golem" || name == "Chimera" ? 4.0f : 2.6f;
        x += width / 2;
        ASSERT_NE(Spawn(name, 2, {x, 0, 0}), nullptr) << name;
        xs.push_back(x);
        x += width / 2;
    }
    // Half the row plus a margin of 0.5 at each end: the widths add up to 31, so the view is
    // centred on 15.5 and reaches from -0.5 to 31.5.
    const float half = x / 2 + 0.5f;
    Frame(x / 2, half);
    Step(3);
    auto shot = Shoot("gallery_monsters.png");
    ASSERT_TRUE(shot);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        // Maps a world position to a pixel column: Golem at 2 lies 2.5 into a view 32 wide, about
        // 8 % of the picture's width.
        const int px = static_cast<int>((xs[i] - (x / 2 - half)) / (2 * half) * kW);
        EXPECT_GT(Drawn(*shot, px - 10, px + 10), 150) << kKinds[i].name;
    }
}

// Each monster on its own, the player's and the enemy's side facing each other.
TEST_F(MonsterGalleryTest, EachMonsterCloseUpOnBothSides) {
    for (const Kind& k : kKinds) {
        // Clears the previous kind's pair first, since leftover figures would add to the pixel
        // counts of this one.
        units->ReleaseAll();
        Step(1);
        ASSERT_NE(Spawn(k.name, 1, {-2.5f, 0, 0}), nullptr);
        ASSERT_NE(Spawn(k.name, 2, {2.5f, 0, 0}), nullptr);
        // Centred on 0, so the picture's middle column separates the two sides and each half is
        // counted for one figure.
        Frame(0, 7.5f);
        Step(3);
        auto shot = Shoot(std::string("gallery_monster_") + k.name + ".png");
        ASSERT_TRUE(shot);
        EXPECT_GT(Drawn(*shot, 0, kW / 2), 2000) << k.name;
        EXPECT_GT(Drawn(*shot, kW / 2, kW), 2000) << k.name;
    }
}

TEST_F(MonsterGalleryTest, MonsterSkillEffectsSideBySide) {
    const char* effects[] = {"GolemSlamDust", "PoisonBuffGreen", "HydraFlameThrow", "BurningBodyOrange",
                             "HarpyShriekRay"};
    // Spaced 3 apart, the five stand at 0 to 12, inside the view from -2 to 14. The bound must
    // follow the length of the effects array.
    for (int i = 0; i < 5; ++i)
        ASSERT_NE(fxManager->SpawnVisualFX(effects[i], nullptr, {i * 3.0f, 0.5f, 0}, engine::Quaternion::identity, 3.0f),
                  nullptr)
            << effects[i];
    Frame(6.0f, 8.0f);
    Step(12);
    // Checks only that a picture was made; whether the effects look right is left to the person
    // viewing it.
    ASSERT_TRUE(Shoot("gallery_monster_effects.png"));
}

}  // namespace
}  // namespace hellas::test
