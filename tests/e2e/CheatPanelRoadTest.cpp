/*
 * Takes a returning player through a gift code claim on the menu, then uses the cheat panel it
 * reveals to unlock the units. A local server stands in for the gift code service, so its reply
 * and the settings that point to it are in place before the save and the scene load. The unlock
 * reloads Menu, and the checks after it read the new scene's line-up and the roaming data.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/SceneManager.h"
#include "game/data/DataUtility.h"
#include "game/devtools/CheatUI.h"
#include "game/panels/PanelController.h"
#include "game/panels/PopupMessage.h"
#include "game/ui/HighlightingCamera.h"
#include "game/ui/MenuUIController.h"
#include "game/units/Troop.h"
#include "harness/CheatPanel.h"
#include "harness/FixtureServer.h"
#include "harness/PlayerRoadFixture.h"

namespace {

using hellas::test::CheatPanel;

const std::string kGiftCode = "GiftCodeCanvas/PanelGiftCode/Box/";
const std::string kRewardButton = "PanelController/PopupMessage/Box/Button";

// A tester types the gift code that unlocks the test build, and the cheat panel does the rest.
class CheatPanelRoadTest : public hellas::test::PlayerRoadFixture {
protected:
    hellas::test::FixtureServer server;
};

TEST_F(CheatPanelRoadTest, ATestCodeShowsThePanelAndUnlockAllBringsEveryUnitToTheLineUp) {
    // The inner data is JSON text inside a JSON string, hence the escaped quotes: decoded once, it
    // reads [{"00":0,"01":1,"02":8}].
    server.Serve("claim-gift", 200, R"({"code":1,"data":{"data":"[{\"00\":0,\"01\":1,\"02\":8}]"}})");
    std::ofstream(configDir() + "/settings.json") << R"({"serverGiftCodeProduction": [")" << server.BaseUrl()
                                                  << R"(", ")" << server.BaseUrl() << R"("]})";
    SaveABackPlayer();
    ASSERT_TRUE(LoadScene("Menu")) << engine::SceneManager::LastError();
    input->Frames(1);
    ASSERT_TRUE(Until([&] { return !LoadingShown(); }, 2.0));
    EXPECT_FALSE(Shown(CheatPanel::Content)) << "no panel for a player";

    MenuUIController::Instance()->panelGiftCode->Open();
    ASSERT_TRUE(Until([&] { return Shown(kGiftCode + "Field"); }, 1.0));
    ASSERT_TRUE(input->Click(kGiftCode + "Field"));
    input->Type("TESTER");
    ASSERT_TRUE(input->Click(kGiftCode + "Button - Claim"));
    PopupMessage* popup = PanelController::Instance()->PopupMessage();
    // The claim is a real request to the server, so this wait has to cover its answer and not only
    // the popup's frames.
    ASSERT_TRUE(UntilAnswered([&] { return popup->gameObject()->activeSelf(); }));
    ASSERT_EQ(server.RequestsTo("claim-gift").size(), 1u);
    EXPECT_TRUE(Shown(CheatPanel::Open)) << "shown as soon as the code is granted";
    EXPECT_FALSE(Shown(CheatPanel::List));
    ASSERT_TRUE(input->Click(kRewardButton));
    input->Frames(30);

    // the panel lies over the reward popup's dimmed screen and everything else
    ASSERT_TRUE(input->Click(CheatPanel::Open));
    ASSERT_TRUE(Shown(CheatPanel::List));
    CheatPanel::ScrollToEnd(*input, *Find(CheatPanel::List));
    // Kept only to be compared with the new instance. The wait below also asks for a non-null
    // instance, because a null one between two scenes would already differ from this pointer.
    CheatUI* before = CheatUI::Instance();
    ASSERT_TRUE(input->Click(CheatPanel::Row("UnlockAll")));
    ASSERT_TRUE(Until([&] { return CheatUI::Instance() && CheatUI::Instance() != before; }, 2.0)) << "Menu loads again";
    EXPECT_EQ(ActiveScene(), "Menu");
    ASSERT_TRUE(Until([&] { return !LoadingShown(); }, 2.0));
    EXPECT_FALSE(Shown(CheatPanel::Content)) << "a granted test mode ends with its scene";
    input->Frames(180);

    HighlightingCamera* lineUp = HighlightingCamera::Instance();
    ASSERT_NE(lineUp, nullptr);
    int troops = 0;
    for (const auto& unit : lineUp->spawnedUnits) {
        auto* troop = dynamic_cast<Troop*>(unit.Get());
        if (!troop) continue;
        SCOPED_TRACE(troop->Name());
        ++troops;
        // Both halves must hold for a statue: a Stoned status whose remaining time has run down to
        // 0 passes.
        EXPECT_FALSE(troop->TakenStatus == TroopStatus::Stoned && troop->statusAffectRemain > 0.0f)
            << "an unlocked unit stands as itself, not as a statue";
    }
    // Without this count the loop above would pass on an empty line-up.
    EXPECT_EQ(troops, 6);
    for (const auto& unit : *DataUtility::RoammingData().units) EXPECT_TRUE(unit->isUnlocked) << unit->prefabName;
}

}  // namespace
