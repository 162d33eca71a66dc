/*
 * Spawns the game's troops by name through the unit manager and checks that each is complete and
 * that no two look the same. Names come from the AllTroopName list, from Roster with two more
 * added, or from the stage scenarios. Look boils a troop down to a set of part names and heights,
 * and that set is the key of a map, so a second troop with the same set is caught on insertion.
 * Troops are deactivated and a step is run before others take their place. The last test draws the
 * roster in rows and joins them into one picture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/render/ModelRenderer.h"
#include "engine/render/Texture.h"
#include "game/abilities/SummonDemonWolf.h"
#include "game/data/BaseData.h"
#include "game/data/StageScenarioScriptableObject.h"
#include "game/frame/PathObjectConstants.h"
#include "game/units/Troop.h"
#include "game/units/TroopPool.h"
#include "game/units/TroopWarrior.h"
#include "game/units/UnitManager.h"
#include "harness/BattleFixture.h"
#include "harness/SideGallery.h"

namespace hellas::test {
namespace {

// Every troop the game names, taken through the unit manager from the game's own templates.
class TroopRosterTest : public BattleFixture {
protected:
    // Set in the constructor because GoogleTest calls SetUp after construction, so the base finds
    // the flag already on when it builds the templates.
    TroopRosterTest() { gameTroopKinds = true; }
    Troop* Spawn(const std::string& name, std::uint8_t team, const engine::Vector3& at = {}) {
        const engine::Vector3 facing = team == 1 ? engine::Vector3::right : engine::Vector3::left;
        return unitManager->SpawnTroop(name, team, at, engine::Quaternion::LookRotation(facing), {}, 0, {}, 0.0f,
                                       true, false);
    }
    // What a player sees of a troop: its parts by name and height, so two troops built alike
    // (a harpy on the ground and one in the air) still differ.
    static std::set<std::string> Look(Troop* t) {
        // Heights are world heights rounded to tenths: a part at y 1.24 is stored with "@12".
        // Troops must therefore be spawned at the same height to be compared, and two parts with
        // equal name and height count once.
        std::set<std::string> look;
        for (engine::MeshPart* p : t->GetComponentInChildren<engine::ModelRenderer>(true)->Parts())
            look.insert(p->gameObject()->name() + "@" +
                        std::to_string(std::lround(p->gameObject()->transform().position().y * 10.0f)));
        return look;
    }
    static std::vector<std::string> Roster() {
        std::vector<std::string> names = AllNames<AllTroopName>();
        // These two must not also be in the enum's list: a name that came twice would be reported
        // as looking like itself.
        names.push_back("Achiles");
        names.push_back("Zeus");
        return names;
    }
};

TEST_F(TroopRosterTest, EveryTroopNameSpawnsWholeThroughTheUnitManager) {
    for (const std::string& name : AllNames<AllTroopName>()) {
        SCOPED_TRACE(name);
        Troop* t = Spawn(name, 2, {0, 0, 0});
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Name(), name);
        EXPECT_GT(t->BaseBattleStats().hitPoint, 0.0f) << "its stats file was read";
        EXPECT_NE(t->Heart(), nullptr) << "hits show their blood at its heart";
        EXPECT_NE(t->ProjectileLaunchOrigin(), nullptr);
        ASSERT_NE(t->GetAnimator(), nullptr);
        for (std::string_view slot : TroopAnimationSet::SlotNames)
            EXPECT_GT(t->AnimatorOverride()->GetClipLength(slot), 0.0f) << slot;
        // Six different name and height pairs at least, so a troop with missing parts does not
        // pass as whole.
        EXPECT_GE(Look(t).size(), 6u);
        if (name.starts_with("Werewolf")) {
            EXPECT_NE(dynamic_cast<TroopWarrior*>(t), nullptr) << "the pack takes a warrior's defence point";
            EXPECT_NE(t->GetComponent<SummonDemonWolf>(), nullptr);
        }
        t->SetActive(false);
        Step();
    }
}

TEST_F(TroopRosterTest, NoTwoTemplatesLookAlike) {
    std::map<std::set<std::string>, std::string> seen;
    for (const std::string& name : Roster()) {
        Troop* t = Spawn(name, 2);
        ASSERT_NE(t, nullptr) << name;
        // When the look is already known, emplace adds nothing and returns the earlier entry,
        // which lets the message name both troops.
        const auto [at, added] = seen.emplace(Look(t), name);
        EXPECT_TRUE(added) << name << " looks like " << at->second;
        t->SetActive(false);
        Step();
    }
}

// The enemy troops of chapters 2 to 4, each named by its own template (no troop plays another).
TEST_F(TroopRosterTest, TheEnemiesOfChaptersTwoToFourAreAllDistinct) {
    // A set, since the same troop turns up in many stages and must be spawned and compared only
    // once.
    std::set<AllTroopName> named;
    // Stages 13 to 53 are 41 per difficulty, so 123 scenarios are read. Names are gathered from
    // the bot's troops, the waves, the reinforcements and both boss lists.
    for (DifficultyType d : {DifficultyType::EASY, DifficultyType::NORMAL, DifficultyType::HARD})
        for (int stage = 13; stage <= 53; ++stage) {
            auto s = BaseData::Instance().GetDataFromResources<StageScenarioScriptableObject>(
                PathObjectConstants::GetCampaignStage(d, stage), true);
            ASSERT_NE(s, nullptr) << stage;
            for (const auto& line : s->botTroopSet) named.insert(line.troop);
            for (const auto& wave : s->waveScenarios) named.insert(wave.troops.begin(), wave.troops.end());
            named.insert(s->botReinforcementTroops.begin(), s->botReinforcementTroops.end());
            for (const auto& boss : s->bosses) named.insert(boss.troopName);
            for (const auto& boss : s->battleBosses) named.insert(boss.troopName);
        }
    // The comparison below would pass on an empty set; this lower bound keeps it meaningful.
    EXPECT_GE(named.size(), 25u) << "the later chapters field their own armies";
    std::map<std::set<std::string>, std::string> seen;
    for (AllTroopName troop : named) {
        Troop* t = Spawn(ToString(troop), 2);
        ASSERT_NE(t, nullptr) << ToString(troop);
        const auto [at, added] = seen.emplace(Look(t), ToString(troop));
        EXPECT_TRUE(added) << ToString(troop) << " looks like " << at->second;
        t->SetActive(false);
        Step();
    }
}

// Every troop template side by side, in rows, for a person to look at: "troops.png" (the
// picture in docs/ is this one).
class TroopRosterGallery : public SideGallery<TroopRosterTest> {};

TEST_F(TroopRosterGallery, EveryTemplateSideBySide) {
    const std::vector<std::string> names = Roster();
    constexpr int kPerRow = 8;
    constexpr float kSlot = 3.2f;
    // Rounds up so that a part-filled last row is drawn too: 17 names give (17 + 7) / 8 = 3 rows.
    const int rows = static_cast<int>((names.size() + kPerRow - 1) / kPerRow);
    auto sheet = engine::Texture::Create(kW, kH * rows);
    for (int row = 0; row < rows; ++row) {
        std::vector<Troop*> shown;
        for (int i = 0; i < kPerRow; ++i) {
            const std::size_t n = static_cast<std::size_t>(row * kPerRow + i);
            if (n >= names.size()) break;
            // Each troop stands in the middle of its slot: x is 1.6 for the first and 24 for the
            // eighth, in a row 25.6 wide.
            Troop* t = Spawn(names[n], 1, {kSlot * (static_cast<float>(i) + 0.5f), 0, 0});
            ASSERT_NE(t, nullptr) << names[n];
            shown.push_back(t);
        }
        Frame(kSlot * kPerRow / 2, kSlot * kPerRow / 2);
        Step(3);
        auto shot = Shoot("troops_row" + std::to_string(row) + ".png");
        ASSERT_TRUE(shot);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // The same slot centre in pixels, which fits only while the picture spans exactly the
            // row's width. A strip 24 pixels wide around it must hold more than 100 drawn ones, so
            // an invisible troop fails.
            const int px = static_cast<int>((static_cast<float>(i) + 0.5f) * kW / kPerRow);
            EXPECT_GT(Drawn(*shot, px - 12, px + 12), 100) << names[static_cast<std::size_t>(row * kPerRow) + i];
        }
        // Rows lie one after another in memory at 4 bytes a pixel, so row 2 starts after two whole
        // pictures. The picture must be kW by kH for this copy to fit.
        std::copy(shot->data(), shot->data() + static_cast<std::size_t>(kW) * kH * 4,
                  sheet->data() + static_cast<std::size_t>(row) * kW * kH * 4);
        // The next row uses the same positions, so these must be gone before it is drawn.
        for (Troop* t : shown) t->SetActive(false);
        Step();
    }
    std::string error;
    EXPECT_TRUE(sheet->WritePng("troops.png", &error)) << error;
}

}  // namespace
}  // namespace hellas::test
