/*
 * Loads the shipped menu scene over a player record and checks the line-up of units that
 * HighlightingCamera sets out there. Each test changes the record first and opens the menu after,
 * since the units are placed from it during opening. The same index runs through the record's
 * units, the places and the spawned units, with the castle at 0 and the troops from 1 to 6. The
 * tests then step game time and look at poses, highlighting, the timed release of a newly unlocked
 * kind, and the swapping of troops for other cloth sets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/abilities/SummonClubman.h"
#include "game/units/VisualFXBehaviour.h"
#include "game/abilities/VisualFXPool.h"
#include "game/data/DataUtility.h"
#include "game/panels/PanelController.h"
#include "game/ui/HighlightingCamera.h"
#include "game/units/Castle.h"
#include "game/units/Troop.h"
#include "game/units/TroopWarrior.h"
#include "game/player/PlayerDataFixture.h"
#include "harness/LineUpSummons.h"

namespace {

using hellas::test::LogCapture;

constexpr int kPlaces = 7;

// The menu scene as shipped, over the record the test prepares before it opens.
class ArmyLineUpTest : public hellas::test::PlayerDataFixture {
protected:
    PlayerRoammingData& Record() { return DataUtility::RoammingData(); }
    // Goes through a pointer to the list and then a pointer to the unit, and returns the live
    // record, so a change made before OpenMenu is what the scene sees. The index is not checked.
    UnitRoammingData& Unit(int i) { return *(*Record().units)[static_cast<std::size_t>(i)]; }

    // Can be called twice in a test to leave the scene and come back. It fetches the showcase
    // afresh each time, so troops taken from the earlier opening should not be used after it.
    void OpenMenu() {
        ASSERT_TRUE(LoadScene("Menu")) << engine::SceneManager::LastError();
        Step();
        showcase = HighlightingCamera::Instance();
        ASSERT_NE(showcase, nullptr);
        ASSERT_EQ(showcase->unitPositions.size(), static_cast<std::size_t>(kPlaces));
    }
    // Null when the place holds something other than a Troop, so callers assert before use.
    Troop* TroopAt(int i) const { return dynamic_cast<Troop*>(showcase->spawnedUnits[static_cast<std::size_t>(i)].Get()); }
    engine::GameObject* Place(int i) const { return showcase->unitPositions[static_cast<std::size_t>(i)].Get(); }
    // A scene without the overlay counts as not shown.
    bool OverlayShown() const { return showcase->invisibleOverlay && showcase->invisibleOverlay->activeSelf(); }
    // Matches by the start of the name, so an object with something after the effect's name still
    // counts. Inactive objects are left out.
    int ActiveEffects(const std::string& name) {
        int n = 0;
        for (const auto& fx : FindObject<VisualFXPool>()->AllActiveObjects)
            if (fx && fx->gameObject()->activeSelf() && fx->gameObject()->name().starts_with(name)) ++n;
        return n;
    }

    // Null until OpenMenu has run; borrowed from the scene, not owned.
    HighlightingCamera* showcase = nullptr;
};

TEST_F(ArmyLineUpTest, NewPlayerSeesThreeKindsAsTheyAreAndFourStatuesThatStayPut) {
    OpenMenu();
    ASSERT_EQ(showcase->spawnedUnits.size(), static_cast<std::size_t>(kPlaces));
    // Place 0 is the castle, the first of the three kinds a new player has; Hunter and SwordMan
    // are the other two.
    auto* fortress = dynamic_cast<Castle*>(showcase->spawnedUnits[0].Get());
    ASSERT_NE(fortress, nullptr);
    EXPECT_EQ(fortress->ManufacturedFoods, 0);
    EXPECT_EQ(fortress->TeamIndex(), 1);

    const struct {
        int index;
        const char* name;
        bool stone;
    } troops[] = {{1, "Hunter", false}, {2, "SwordMan", false}, {3, "Bowman", true},
                  {4, "Hoplite", true}, {5, "Priest", true},    {6, "Cyclops", true}};
    // Time enough for a troop that wanted to march to leave its place, and for a stone that wears
    // off to do so.
    StepSeconds(3.0);
    for (const auto& c : troops) {
        SCOPED_TRACE(c.name);
        Troop* troop = TroopAt(c.index);
        ASSERT_NE(troop, nullptr);
        EXPECT_EQ(troop->Name(), c.name);
        EXPECT_EQ(troop->TeamIndex(), 1);
        EXPECT_FALSE(troop->IsLeader);
        EXPECT_EQ(troop->SpellCastChance, 0.0f);
        // A statue needs both the status and time left on it, since the status alone does not say
        // that the effect still runs.
        EXPECT_EQ(troop->TakenStatus == TroopStatus::Stoned && troop->statusAffectRemain > 0.0f, c.stone);
        // No enemy, no march: each stands where it was put.
        EXPECT_LT(engine::Vector3::Distance(troop->Position(), Place(c.index)->transform().position()), 0.05f);
        EXPECT_EQ(showcase->IndexOfUnit(troop), c.index);
    }
    EXPECT_TRUE(std::isinf(TroopAt(3)->statusAffectRemain)) << "a locked kind is a statue for good";
    EXPECT_FALSE(OverlayShown());
    ASSERT_NE(PanelController::Instance(), nullptr);
    EXPECT_FALSE(PanelController::Instance()->CanShowEffectUnlockTroop());
}

TEST_F(ArmyLineUpTest, AnUnlockedArmyStandsIdleInItsPlacesWithNoBattleToFight) {
    // Starts at 1 because place 0 is the castle, not a troop.
    for (int i = 1; i < kPlaces; ++i) Unit(i).isUnlocked = true;
    OpenMenu();
    StepSeconds(10.0);
    for (int i = 1; i < kPlaces; ++i) {
        SCOPED_TRACE(i);
        Troop* troop = TroopAt(i);
        ASSERT_NE(troop, nullptr);
        const engine::Transform& place = Place(i)->transform();
        EXPECT_LT(engine::Vector3::Distance(troop->Position(), place.position()), 0.05f);
        // Side-on to the camera as placed: the pictures are drawn in profile.
        EXPECT_LT(engine::Vector3::Angle(troop->transform().forward(), place.forward()), 1.0f);
        EXPECT_EQ(troop->CurrentState, TroopState::Idle);
        EXPECT_EQ(troop->LastChoice().state, "Idle");
    }
    // The priest never casts by itself here, so no clubman walks off.
    SummonClubman* summon = TroopAt(5)->GetComponent<SummonClubman>();
    ASSERT_NE(summon, nullptr);
    // An entry may exist as long as its handle is empty; an empty list passes as well.
    for (const auto& clubman : summon->Summoneds()) EXPECT_FALSE(clubman);
}

TEST_F(ArmyLineUpTest, TheMainCameraIsTheLineUpsAndItsRaysFindEachUnit) {
    OpenMenu();
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera, showcase->camera.Get());
    // The scene pitches it 12 degrees down; the line-up tilts it 5 up.
    EXPECT_NEAR(showcase->defaultRot.eulerAngles().x, 7.0f, 0.01f);
    for (int i = 0; i < kPlaces; ++i) {
        SCOPED_TRACE(i);
        DynamicUnit* unit = showcase->spawnedUnits[static_cast<std::size_t>(i)].Get();
        ASSERT_NE(unit, nullptr);
        // One unit above the position, so the ray aims at the body and not at the ground under it.
        const engine::Vector3 chest = unit->Position() + engine::Vector3{0.0f, 1.0f, 0.0f};
        const engine::Vector3 viewport = camera->WorldToViewportPoint(chest);
        EXPECT_TRUE(camera->CanSee(chest));
        engine::RaycastHit hit;
        // Goes from world to viewport and back to a ray, as a tap on the screen would. Hitting
        // this very unit shows that it can be picked and that nothing stands in front of it.
        ASSERT_TRUE(engine::Physics::Raycast(camera->ViewportPointToRay(viewport), hit));
        EXPECT_EQ(hit.gameObject(), unit->gameObject());
    }
    EXPECT_EQ(showcase->IndexOfUnit(nullptr), -1);
}

TEST_F(ArmyLineUpTest, HighlightingClampsWrapsAndCallsBackOnlyOnAChangeToAPlace) {
    OpenMenu();
    std::vector<int> told;
    // Records the index of each unit the callback is given, so a row can check both how often it
    // ran and for whom.
    showcase->CbOnChangedHighlightUnit = [&](DynamicUnit* u) { told.push_back(showcase->IndexOfUnit(u)); };
    const struct {
        const char* what;
        std::function<void()> act;
        int index;
        std::vector<int> told;
    } steps[] = {
        {"9 is the last place", [&] { showcase->SetHighlightingUnitIndex(9); }, 6, {6}},
        {"the same value again", [&] { showcase->SetHighlightingUnitIndex(6); }, 6, {}},
        {"Next at the last", [&] { showcase->Next(); }, 0, {0}},
        {"Prev at 0", [&] { showcase->Prev(); }, 6, {6}},
        {"-1 is the overview", [&] { showcase->SetHighlightingUnitIndex(-1); }, -1, {}},
        {"below -1 is the overview", [&] { showcase->SetHighlightingUnitIndex(-4); }, -1, {}},
        {"Prev from the overview", [&] { showcase->Prev(); }, 6, {6}},
        {"Next in the middle", [&] { showcase->SetHighlightingUnitIndex(2); showcase->Next(); }, 3, {2, 3}},
        {"a unit by itself", [&] { showcase->SetHighlightingUnit(TroopAt(5)); }, 5, {5}},
        {"no unit", [&] { showcase->SetHighlightingUnit(nullptr); }, -1, {}},
    };
    // The rows share one showcase and each starts where the one before ended, so their order
    // matters. Next goes from 6 to 0, and Prev goes to 6 from 0 and from the overview alike. The
    // row that sets 2 and then calls Next reports both 2 and 3, while going to the overview
    // reports nothing.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        // Emptied before each action, so a row sees only its own calls.
        told.clear();
        s.act();
        EXPECT_EQ(showcase->HighlightingUnitIndex(), s.index);
        EXPECT_EQ(told, s.told);
    }
    EXPECT_EQ(showcase->HighlightingUnit(), nullptr);
    EXPECT_EQ(showcase->GetParentOfPos(0), Place(0)->parent());
    // 7 is one past the last place and gives null, not a clamped result.
    EXPECT_EQ(showcase->GetParentOfPos(7), nullptr);
}

TEST_F(ArmyLineUpTest, TheCameraGlidesToTheAnchorAndBackToTheOverview) {
    OpenMenu();
    engine::Camera* camera = showcase->camera.Get();
    ASSERT_NE(camera, nullptr);
    // Read before anything is highlighted, as the value the camera has to come back to.
    const float overviewFov = camera->fieldOfView;
    showcase->SetHighlightingUnitIndex(4);
    // The first child of a place marks where the camera goes for a close view of it.
    engine::GameObject* anchor = Place(4)->children().front().get();
    const float before = engine::Vector3::Distance(showcase->transform().position(), anchor->transform().position());
    Step();
    const float after = engine::Vector3::Distance(showcase->transform().position(), anchor->transform().position());
    // One frame moves 7/60 of the way.
    EXPECT_NEAR(after, before * (1.0f - 7.0f / 60.0f), before * 0.01f);
    // Each frame leaves 53/60 of the gap, so 120 frames leave less than a millionth of it.
    StepSeconds(2.0);
    EXPECT_LT(engine::Vector3::Distance(showcase->transform().position(), anchor->transform().position()), 0.01f);
    EXPECT_NEAR(camera->fieldOfView, HighlightingCamera::CloseFieldOfView, 0.01f);
    EXPECT_LT(engine::Quaternion::Angle(showcase->transform().rotation(), anchor->transform().rotation()), 0.1f);

    showcase->SetHighlightingUnitIndex(-1);
    StepSeconds(2.0);
    EXPECT_LT(engine::Vector3::Distance(showcase->transform().position(), showcase->defaultPos), 0.01f);
    EXPECT_NEAR(camera->fieldOfView, overviewFov, 0.01f);
}

TEST_F(ArmyLineUpTest, AReleasedKindBreaksItsStoneOnceAndLeavesTheSavedList) {
    Unit(3).isUnlocked = true;
    // The entry is the unit's index in the record, and the unit is unlocked as well: the list only
    // asks for the show.
    Record().lastUnitsReleased = std::vector<std::int32_t>{3};
    // Created before the menu opens, because the message is logged during the opening.
    LogCapture log;
    OpenMenu();
    Troop* bowman = TroopAt(3);
    ASSERT_NE(bowman, nullptr);
    EXPECT_TRUE(log.Contains("Delayed release Bowman"));
    EXPECT_TRUE(PanelController::Instance()->CanShowEffectUnlockTroop());

    StepSeconds(1.9);
    EXPECT_EQ(bowman->TakenStatus, TroopStatus::Stoned);
    EXPECT_GT(bowman->statusAffectRemain, 0.0f);
    EXPECT_TRUE(OverlayShown());
    EXPECT_EQ(ActiveEffects(HighlightingCamera::ReleaseEffect), 0);

    StepSeconds(0.15);  // 2.05 s: the burst, the stone still on
    EXPECT_EQ(ActiveEffects(HighlightingCamera::ReleaseEffect), 1);
    EXPECT_GT(bowman->statusAffectRemain, 0.0f);
    StepSeconds(0.15);  // 2.2 s: the troop as it is
    EXPECT_LE(bowman->statusAffectRemain, 0.0f);

    StepSeconds(0.7);  // 2.9 s: input still blocked, the entry still there
    EXPECT_TRUE(OverlayShown());
    EXPECT_EQ(*Record().lastUnitsReleased, std::vector<std::int32_t>{3});
    StepSeconds(0.2);  // 3.1 s
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(Record().lastUnitsReleased->empty());
    StepSeconds(0.35);  // the save queue's next write
    // The saved file must hold an empty list, not merely lack the old entry.
    EXPECT_EQ(SavedJson()["lastUnitsReleased"], engine::Json::array());
    // Nothing lowers the flag again in this scene.
    EXPECT_TRUE(PanelController::Instance()->CanShowEffectUnlockTroop());

    // Without this the message from the first opening would still be found below.
    log.Clear();
    OpenMenu();
    // Longer than a whole release, so a repeated one would have shown itself.
    StepSeconds(3.5);
    EXPECT_FALSE(log.Contains("Delayed release"));
    EXPECT_EQ(ActiveEffects(HighlightingCamera::ReleaseEffect), 0);
    EXPECT_FALSE(PanelController::Instance()->CanShowEffectUnlockTroop());
    EXPECT_NE(TroopAt(3)->TakenStatus, TroopStatus::Stoned);
}

TEST_F(ArmyLineUpTest, LeavingBeforeTheReleaseEndsKeepsTheEntryForNextTime) {
    Unit(4).isUnlocked = true;
    Record().lastUnitsReleased = std::vector<std::int32_t>{4};
    OpenMenu();
    // The stone is already gone by now, but the entry is removed only at about 3 s, so leaving
    // here must not lose it.
    StepSeconds(2.5);
    OpenMenu();
    EXPECT_EQ(*Record().lastUnitsReleased, std::vector<std::int32_t>{4});
    // The second opening starts the release from the beginning, so it needs its full time again.
    StepSeconds(3.1);
    EXPECT_TRUE(Record().lastUnitsReleased->empty());
}

TEST_F(ArmyLineUpTest, TryingOnASetKeepsTheTroopUnlessTheSetHasItsOwnTemplate) {
    OpenMenu();
    Troop* hunter = TroopAt(1);
    ASSERT_NE(hunter, nullptr);
    // No troop in gives no troop out, whatever the set.
    EXPECT_EQ(showcase->RefreshSpawnUnit(nullptr, 6), nullptr);
    // Ares and None use the hunter's own template, so the same object comes back. Callers must go
    // on with the returned pointer, since other sets return a new troop.
    EXPECT_EQ(showcase->RefreshSpawnUnit(hunter, static_cast<int>(TroopClothSets::Ares)), hunter);
    EXPECT_EQ(showcase->RefreshSpawnUnit(hunter, static_cast<int>(TroopClothSets::None)), hunter);

    Troop* china = showcase->RefreshSpawnUnit(hunter, static_cast<int>(TroopClothSets::China));
    ASSERT_NE(china, nullptr);
    EXPECT_NE(china, hunter);
    EXPECT_EQ(china->Name(), "China_Hunter");
    // The replaced troop is switched off, and its place in the line-up passes to the new one.
    EXPECT_FALSE(hunter->gameObject()->activeSelf());
    EXPECT_EQ(showcase->IndexOfUnit(china), 1);
    EXPECT_EQ(showcase->IndexOfUnit(hunter), -1);
    EXPECT_LT(engine::Vector3::Distance(china->Position(), Place(1)->transform().position()), 0.01f);
    // The gone troop is no longer in the line-up: asked again, it is handed back as it is.
    EXPECT_EQ(showcase->RefreshSpawnUnit(hunter, static_cast<int>(TroopClothSets::Spain)), hunter);

    // Back to the plain template: the China troop makes way for a plain hunter again.
    Troop* plain = showcase->RefreshSpawnUnit(china, static_cast<int>(TroopClothSets::None));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Name(), "Hunter");
    EXPECT_EQ(showcase->IndexOfUnit(plain), 1);

    // A locked kind stays a statue in any set.
    Troop* cyclops = showcase->RefreshSpawnUnit(TroopAt(6), static_cast<int>(TroopClothSets::Roman));
    ASSERT_NE(cyclops, nullptr);
    EXPECT_EQ(cyclops->Name(), "Roman_Cyclops");
    EXPECT_EQ(cyclops->TakenStatus, TroopStatus::Stoned);
}

TEST_F(ArmyLineUpTest, APriestsClubmenGoWithIt) {
    Unit(5).isUnlocked = true;
    OpenMenu();
    Troop* priest = TroopAt(5);
    ASSERT_NE(priest, nullptr);
    SummonClubman* summon = priest->GetComponent<SummonClubman>();
    ASSERT_NE(summon, nullptr);
    // A line-up priest does not cast by itself, so the helper brings the clubmen out, stepping
    // frames through the callback.
    ASSERT_TRUE(hellas::test::SummonEscort(*priest, *summon, [this] { Step(); }));
    // A copy of the handles, so the clubmen can still be checked after the priest that summoned
    // them is replaced.
    std::vector<engine::PooledHandle<TroopWarrior>> clubmen = summon->Summoneds();
    ASSERT_FALSE(clubmen.empty());
    ASSERT_TRUE(clubmen.front());

    Troop* same = showcase->RefreshSpawnUnit(priest, static_cast<int>(TroopClothSets::Hades));
    EXPECT_EQ(same, priest);
    EXPECT_TRUE(clubmen.front()) << "a look change keeps the escort";

    Troop* fresh = showcase->RefreshSpawnUnit(priest, static_cast<int>(TroopClothSets::Germany));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Name(), "Germany_Priest");
    // An empty handle and a switched-off clubman both count as gone.
    for (const auto& c : clubmen) EXPECT_FALSE(c && c->gameObject()->activeSelf());
}

TEST_F(ArmyLineUpTest, ARecordWithMoreUnitsThanPlacesFillsThePlacesAndWarns) {
    auto& units = *Record().units;
    // Deep copies make separate records; with two added to the seven there are 9 units, the extra
    // ones at indices 7 and 8.
    units.push_back(Unit(1).DeepCopy());
    units.push_back(Unit(2).DeepCopy());
    // Points at the last extra unit, which has no place, so no release may start for it.
    Record().lastUnitsReleased = std::vector<std::int32_t>{8};
    LogCapture log;
    OpenMenu();
    StepSeconds(3.5);
    EXPECT_EQ(showcase->spawnedUnits.size(), static_cast<std::size_t>(kPlaces));
    EXPECT_TRUE(log.Contains("9 units but the line-up has 7 places"));
    EXPECT_FALSE(log.Contains("Delayed release"));
    // The clamp follows the places, not the record: 8 is a valid unit index here and still becomes
    // 6.
    showcase->SetHighlightingUnitIndex(8);
    EXPECT_EQ(showcase->HighlightingUnitIndex(), 6);
}

}  // namespace
