/*
 * Loads the game's own scenes and checks that each brings up the managers it needs and leaves out
 * those of the other. A second test reads the scene files as plain JSON, without loading them, to
 * compare the start-up settings stored in each. The last one posts a finished ad on the battle's
 * event bus and watches the count in the player's saved record. After a scene change the
 * singletons must be fetched again, as the earlier pointers belong to the scene that was replaced.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/SceneManager.h"
#include "engine/reflect/TypeInfo.h"
#include "game/abilities/HUDHealthBarPool.h"
#include "game/abilities/HUDTextPool.h"
#include "game/abilities/VisualFXPool.h"
#include "game/battle/BattlefieldController.h"
#include "game/data/DataUtility.h"
#include "game/frame/EventDispatcher.h"
#include "game/online/AdsManager.h"
#include "game/frame/GameSetup.h"
#include "game/frame/Log.h"
#include "game/quests/EventQuestsManager.h"
#include "game/quests/QuestManager.h"
#include "game/ui/MenuUIController.h"
#include "game/panels/PanelController.h"
#include "game/units/CastlePool.h"
#include "game/units/DeadDeerPool.h"
#include "game/units/TroopPool.h"
#include "harness/EngineFixture.h"

namespace {

class GameScenesTest : public hellas::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The switch is static, so TearDown has to set it back to true for the tests that run
        // afterwards.
        Log::isShowLog = false;
    }
    void TearDown() override {
        DataUtility::Unload();  // the menu's save queue loaded the record of this test's data folder
        Log::isShowLog = true;
        EngineFixture::TearDown();
    }
};

TEST_F(GameScenesTest, MenuFirstThenBattleEachWithItsOwnManagers) {
    const auto& list = engine::SceneManager::BuildList();
    // Guards the two index accesses below. More scenes may follow, but the first two places are
    // fixed.
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[0], "Menu");
    EXPECT_EQ(list[1], "Battle");

    ASSERT_TRUE(LoadScene("Menu")) << engine::SceneManager::LastError();
    GameSetup* setup = GameSetup::Instance();
    ASSERT_NE(setup, nullptr);
    // No key of any kind is committed with the scene.
    for (const std::string& key : setup->clientKeys) EXPECT_EQ(key, "");
    for (const std::string& key : setup->ironsourceAds) EXPECT_EQ(key, "");
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix: the committed scene must point at the local machine.
    EXPECT_EQ(setup->ServerUrl().rfind("http://127.0.0.1:", 0), 0u);
    ASSERT_NE(EventDispatcher::Instance(), nullptr);
    ASSERT_NE(MenuUIController::Instance(), nullptr);
    EXPECT_NE(MenuUIController::Instance()->panelHome.Get(), nullptr);
    ASSERT_NE(PanelController::Instance(), nullptr);
    EXPECT_NE(PanelController::Instance()->PopupMessage(), nullptr);
    EXPECT_NE(PanelController::Instance()->MagicShop(), nullptr);
    EXPECT_NE(QuestManager::Instance(), nullptr);
    EXPECT_NE(EventQuestsManager::Instance(), nullptr);
    EXPECT_NE(Find("AutoSaveData"), nullptr);
    // The battle's controller must be absent here, just as the menu's controller must be absent
    // after the battle loads.
    EXPECT_EQ(BattlefieldController::Instance(), nullptr);
    // A few frames let the scene's components run their updates before the scene is replaced.
    Step(3);

    ASSERT_TRUE(LoadScene("Battle")) << engine::SceneManager::LastError();
    // The battle has a start-up object of its own, with the menu's settings.
    ASSERT_NE(GameSetup::Instance(), nullptr);
    // The old pointer serves only as an address to compare with. It must not be dereferenced,
    // since its scene has been replaced.
    EXPECT_NE(GameSetup::Instance(), setup);
    EXPECT_EQ(MenuUIController::Instance(), nullptr);
    ASSERT_NE(EventDispatcher::Instance(), nullptr);
    EXPECT_NE(BattlefieldController::Instance(), nullptr);
    EXPECT_NE(PanelController::Instance(), nullptr);
    EXPECT_NE(Find("AutoSaveData"), nullptr);
    EXPECT_NE(FindObject<TroopPool>(), nullptr);
    EXPECT_NE(FindObject<CastlePool>(), nullptr);
    EXPECT_NE(FindObject<DeadDeerPool>(), nullptr);
    EXPECT_NE(FindObject<VisualFXPool>(), nullptr);
    EXPECT_NE(FindObject<HUDHealthBarPool>(), nullptr);
    EXPECT_NE(FindObject<HUDTextPool>(), nullptr);
    Step(3);

    // Returning from a battle must bring up a start-up object again, not just the first load of
    // the menu.
    ASSERT_TRUE(LoadScene("Menu"));
    EXPECT_NE(GameSetup::Instance(), nullptr);
}

// Both scenes carry one start-up object, written twice: the battle's must not drift from the menu's.
TEST_F(GameScenesTest, TheBattleStartUpObjectHasTheMenuSettings) {
    // Returns the first GameSetup component among the top-level objects of a scene file, or a null
    // value if there is none. Components on child objects are not searched.
    auto settingsOf = [](const std::string& scene) {
        std::ifstream in(GameResources() + "/Scenes/" + scene + ".scene");
        const engine::Json doc = engine::Json::parse(in);
        for (const engine::Json& object : doc.at("objects"))
            for (const engine::Json& c : object.value("components", engine::Json::array()))
                if (c.value("$type", "") == "GameSetup") return c;
        return engine::Json();
    };
    const engine::Json menu = settingsOf("Menu");
    // Without this check, scenes that all lack the component would compare null with null and
    // pass.
    ASSERT_FALSE(menu.is_null());
    EXPECT_EQ(settingsOf("Battle"), menu);
    EXPECT_EQ(settingsOf("Operator"), menu) << "the staff scene talks to the same servers";
}

// Finished interstitials shown in a battle (the result popups and the pause show them) are counted.
TEST_F(GameScenesTest, AFinishedInterstitialInABattleIsCounted) {
    ASSERT_TRUE(LoadScene("Battle")) << engine::SceneManager::LastError();
    // The count is taken as a starting point because the test asks for an increase of one, not for
    // a fixed total.
    const std::int64_t before = DataUtility::RoammingData().Analytics().NumberShowInterAdComplete();
    // The sequence contains two waits of one second each, so 2.5 seconds reach past both of them.
    StepSeconds(2.5);  // the start-up sequence listens from its last step
    EventDispatcher* bus = EventDispatcher::Instance();
    ASSERT_NE(bus, nullptr);
    bus->PostEvent(bus, EventID::AdsShowComplete,
                   AdsManager::AdsCallbackData(AdsPlacementType::DEFAULT, AdsType::StubAds, ShowAdsType::Interstitial,
                                               AdsCallbackType::Finished));
    // No frame is stepped between the post and this check, so the listener must have counted the
    // ad by the time PostEvent returns.
    EXPECT_EQ(DataUtility::RoammingData().Analytics().NumberShowInterAdComplete(), before + 1);
}

}  // namespace
