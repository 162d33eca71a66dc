#include "harness/MenuFixture.h"

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/data/BaseData.h"
#include "game/data/DataUtility.h"
#include "game/frame/Log.h"
#include "game/ui/PanelChest.h"
#include "game/ui/TreasureChestButton.h"

namespace hellas::test {

namespace {

void ForgetMenuState() {
    DataUtility::Unload();
    BaseData::Instance().objectDataCache.ClearCache();
    PanelChest::CurrentLuckyPoint = 0;
    TreasureChestButton::dailyReward.reset();
}

}  // namespace

void MenuFixture::SetUp() {
    EngineFixture::SetUp();
    ForgetMenuState();
}

void MenuFixture::TearDown() {
    ForgetMenuState();
    EngineFixture::TearDown();
}

PlayerRoammingData& MenuFixture::Record() { return DataUtility::RoammingData(); }

void MenuFixture::OpenMenu() {
    // Past the tutorial, so no step holds the screens back, and back for more, so the first
    // run's intro does not lie over them.
    Record().SetCompleteTutorial(25);
    if (Record().totalTimePlayed <= 0.0) Record().totalTimePlayed = 60.0;
    ASSERT_TRUE(LoadScene("Menu")) << engine::SceneManager::LastError();
    Step();
    StepSeconds(1.1);
    Log::isShowLog = true;  // the menu's start-up object turns it off
}

bool MenuFixture::Shown(const std::string& path) const {
    engine::GameObject* go = Find(path);
    return go && go->activeInHierarchy();
}

std::string MenuFixture::TextAt(const std::string& path) const {
    engine::GameObject* go = Find(path);
    engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<no text at " + path + ">";
}

}  // namespace hellas::test
