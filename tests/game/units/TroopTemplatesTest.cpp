/*
 * Takes player troop templates out of a pool by name and checks that they are complete, coloured
 * by side and moved by their clips. The tests get their troops through Spawn, which sets side,
 * talents and stats before Init, then read the clips, mesh parts and joint angles of the spawned
 * copy. The walking and striking test needs the fixture's steps to advance time, while the pose
 * test calls the puppet directly and steps nothing. Troops that are compared stand alive side by
 * side.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/render/ModelRenderer.h"
#include "game/units/AnimationEventListener.h"
#include "game/units/Troop.h"
#include "game/units/TroopPool.h"
#include "game/units/TroopPuppet.h"
#include "harness/BattleFixture.h"

namespace hellas::test {
namespace {

// The player's troop templates, taken from a pool over their resource folder.
class TroopTemplatesTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        auto* go = engine::GameObject::Create("PlayerTroops");
        // The object stays inactive until resourcesPath is set, so the pool is switched on with
        // its folder already known.
        go->SetActive(false);
        players = go->AddComponent<TroopPool>();
        players->resourcesPath = "UnitsPrefabs";
        go->SetActive(true);
    }
    Troop* Spawn(const std::string& name, std::uint8_t team, const engine::Vector3& at = {}) {
        // The preparation is handed to the pool as a callback, and Init comes last in it so that
        // it runs with side, talents and stats in place.
        return players->Pool(name, at, engine::Quaternion::identity, {}, [&](Troop* t) {
            t->SetTeamIndex(team);
            t->SetTalentsLevel({});
            t->SetBattleBaseStats(Stats(100, 10, 0, 1));
            t->Init();
        });
    }
    static std::set<std::string> PartNames(Troop* t) {
        // A set drops repeated names, so its size is the number of differently named parts and not
        // the number of meshes.
        std::set<std::string> names;
        for (engine::MeshPart* p : t->GetComponentInChildren<engine::ModelRenderer>(true)->Parts())
            names.insert(p->gameObject()->name());
        return names;
    }
    TroopPool* players = nullptr;
    const std::vector<std::string> kinds{"Hunter", "SwordMan", "Bowman", "Hoplite", "Priest", "Cyclops", "OstrelHorse"};
};

TEST_F(TroopTemplatesTest, EveryPlayerKindIsAWholeTroopWithALookOfItsOwn) {
    // A set of name sets: two kinds with the same parts would collapse into one entry, leaving six
    // looks for the seven kinds and failing the last check.
    std::set<std::set<std::string>> looks;
    for (const std::string& kind : kinds) {
        SCOPED_TRACE(kind);
        Troop* t = Spawn(kind, 1);
        ASSERT_NE(t, nullptr);
        EXPECT_NE(t->GetComponent<engine::CharacterController>(), nullptr);
        EXPECT_NE(t->NavAgent(), nullptr);
        ASSERT_NE(t->GetAnimator(), nullptr);
        EXPECT_NE(t->EventListener(), nullptr);
        EXPECT_NE(t->ProjectileLaunchOrigin(), nullptr);
        EXPECT_FALSE(t->Talents().empty());
        EXPECT_NE(t->GetUnitType(), UnitType::None);
        for (std::string_view slot : TroopAnimationSet::SlotNames)
            EXPECT_GT(t->AnimatorOverride()->GetClipLength(slot), 0.0f) << slot;
        const auto death = t->AnimatorOverride()->GetClip("Death");
        EXPECT_FALSE(death->loop);
        // One FalldownLanding event anywhere in the clip is enough; the flag gathers over the
        // loop.
        bool landing = false;
        for (const auto& e : t->AnimatorOverride()->GetClip("Knockdown")->events) landing |= e.functionName == "FalldownLanding";
        EXPECT_TRUE(landing);
        // Either event name is accepted, so the same check serves every kind in the list.
        bool action = false;
        for (const auto& e : t->AnimatorOverride()->GetClip("Attack1")->events)
            action |= e.functionName == "Hit" || e.functionName == "Shoot";
        EXPECT_TRUE(action);
        const auto parts = PartNames(t);
        EXPECT_GE(parts.size(), 6u);
        looks.insert(parts);
    }
    EXPECT_EQ(looks.size(), kinds.size()) << "no two kinds are built of the same parts";
}

TEST_F(TroopTemplatesTest, TheSideShowsInTheTeamColouredParts) {
    Troop* ally = Spawn("SwordMan", 1);
    Troop* enemy = Spawn("SwordMan", 2, {5, 0, 0});
    // Both colours are read after both spawns. One material object used by the two troops would
    // fail, as its blue cannot be above 0.8 and below 0.3 at once.
    auto colorOf = [](Troop* t) {
        return t->GetComponentInChildren<engine::ModelRenderer>(true)->FindPart("TeamHelmetCommon")->sharedMaterial()->color;
    };
    EXPECT_GT(colorOf(ally).b, 0.8f);
    EXPECT_GT(colorOf(enemy).r, 0.8f);
    EXPECT_LT(colorOf(enemy).b, 0.3f);
}

TEST_F(TroopTemplatesTest, PartsMoveWithTheClips) {
    Troop* t = Spawn("SwordMan", 1);
    auto* puppet = t->GetComponentInChildren<TroopPuppet>(true);
    ASSERT_NE(puppet, nullptr);
    engine::GameObject* leg = t->gameObject()->Find("Model/LegL");
    ASSERT_NE(leg, nullptr);
    t->MoveToPosition({-15, 0, 0}, 0);
    float lowest = 0, highest = 0;
    for (int i = 0; i < 90; ++i) {
        Step();
        const float z = leg->transform().localEulerAngles().z;
        // Euler angles come back as 0 to 360, so a leg swung backwards reads as 350; taking off
        // 360 turns that into -10 and lets the two extremes be compared around zero.
        const float a = z > 180 ? z - 360 : z;
        lowest = std::min(lowest, a);
        highest = std::max(highest, a);
    }
    EXPECT_LT(lowest, -15.0f) << "the legs stride while walking";
    EXPECT_GT(highest, 15.0f);

    // A move to the place where it already stands ends the walk, and the half second lets the
    // stride die down before the swing is measured.
    t->MoveToPosition(t->Position(), 0);
    StepSeconds(0.5);
    t->choosenClipToAtk = "Attack1";
    float up = 0, down = 0;
    for (int i = 0; i < 60; ++i) {
        Step();
        up = std::max(up, puppet->WeaponAngle());
        down = std::min(down, puppet->WeaponAngle());
    }
    EXPECT_GT(up, 80.0f) << "wound up";
    EXPECT_LT(down, -80.0f) << "struck through";
}

// A pose is a function of its state and time alone: whatever was posed before, and on a copy of
// a posed troop, every joint ends as a fresh model posed once would have it.
TEST_F(TroopTemplatesTest, APoseDependsOnlyOnItsStateAndTime) {
    Troop* fresh = Spawn("SwordMan", 1);
    Troop* used = Spawn("SwordMan", 1, {3, 0, 0});
    auto* freshPuppet = fresh->GetComponentInChildren<TroopPuppet>(true);
    auto* usedPuppet = used->GetComponentInChildren<TroopPuppet>(true);
    ASSERT_NE(freshPuppet, nullptr);
    ASSERT_NE(usedPuppet, nullptr);
    const char* const joints[] = {"Model", "Model/Body", "Model/Body/Head", "Model/LegL", "Model/LegR",
                                  "Model/Body/ArmWeapon", "Model/Body/ArmShield"};
    auto expectSame = [&](Troop* a, Troop* b, const char* what) {
        for (const char* j : joints) {
            engine::GameObject* ja = a->gameObject()->Find(j);
            engine::GameObject* jb = b->gameObject()->Find(j);
            if (!ja || !jb) continue;
            const engine::Quaternion qa = ja->transform().localRotation(), qb = jb->transform().localRotation();
            // Compared component by component with no tolerance, so even a tiny drift left by an
            // earlier pose fails.
            EXPECT_TRUE(qa.x == qb.x && qa.y == qb.y && qa.z == qb.z && qa.w == qb.w) << what << ": " << j;
        }
    };
    struct Case {
        const char* state;
        float time;
        bool loop;
    };
    // Lying down and standing again, a swing, a walk: each pose after all the others before it.
    const Case history[] = {{"Death", 1.0f, false}, {"Idle", 0.0f, true},      {"Attack1", 0.3f, false},
                            {"WalkOrRun", 0.25f, true}, {"Knockdown", 0.2f, false}, {"Idle", 0.5f, true}};
    for (const Case& c : history) {
        usedPuppet->Pose(c.state, c.time, c.loop);
        freshPuppet->Pose(c.state, c.time, c.loop);
    }
    const Case last{"Standup", 0.3f, false};
    // Posed twice on purpose: a pose that added to the current joint angles would end somewhere
    // else the second time.
    for (int i = 0; i < 2; ++i) usedPuppet->Pose(last.state, last.time, last.loop);
    // Spawned after the history and posed by the test once, so it is the reference for the troop
    // that went through all the earlier poses.
    Troop* other = Spawn("SwordMan", 1, {6, 0, 0});
    other->GetComponentInChildren<TroopPuppet>(true)->Pose(last.state, last.time, last.loop);
    expectSame(used, other, "after a history");

    // A copy of a posed troop starts with its original's joints, then poses as any other.
    auto* copy = engine::GameObject::Instantiate(used->gameObject());
    auto* copyPuppet = copy->GetComponentInChildren<TroopPuppet>(true);
    ASSERT_NE(copyPuppet, nullptr);
    // The copy comes here from Standup at 0.3, the other troop from Idle at 0.5; the same pose
    // must bring both to equal joints.
    copyPuppet->Pose("Idle", 0.0f, true);
    freshPuppet->Pose("Idle", 0.0f, true);
    Troop* copied = copy->GetComponent<Troop>();
    ASSERT_NE(copied, nullptr);
    expectSame(copied, fresh, "a copy");
}

}  // namespace
}  // namespace hellas::test
