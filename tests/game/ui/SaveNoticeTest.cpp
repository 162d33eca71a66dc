#include <gtest/gtest.h>

#include "engine/platform/FileSystem.h"
#include "engine/render/Screen.h"
#include "game/data/DataUtility.h"
#include "game/frame/Log.h"
#include "game/panels/PanelController.h"
#include "game/panels/PopupMessage.h"
#include "harness/EngineFixture.h"
#include "harness/InputScript.h"
#include "harness/TutorialFixture.h"

namespace {

// The menu scene as the game boots it, over a data folder a test prepares.
class SaveNoticeTest : public hellas::test::EngineFixture {
protected:
    // A record an earlier test left loaded would hide this test's save file.
    void SetUp() override {
        EngineFixture::SetUp();
        hellas::test::ServeNoTutorial();  // the screens' own tests, not the lessons
        DataUtility::Unload();
    }
    void TearDown() override {
        DataUtility::Unload();
        Log::isShowLog = true;
        hellas::test::ForgetTutorialSteps();
        EngineFixture::TearDown();
    }
    std::string SavePath() const { return dataDir() + "/PlayerRoammingData.json"; }
    PopupMessage* Popup() const {
        PanelController* panels = PanelController::Instance();
        return panels ? panels->PopupMessage() : nullptr;
    }
};

TEST_F(SaveNoticeTest, TheMenuShowsOnceWhereADamagedSaveIsKept) {
    ASSERT_TRUE(engine::FileSystem::WriteAllTextAtomic(SavePath(), R"({"money":500,"units":[{"prefab)"));
    ASSERT_TRUE(LoadScene("Menu")) << engine::SceneManager::LastError();
    Step(2);
    PopupMessage* popup = Popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->gameObject()->activeSelf()) << static_cast<int>(DataUtility::SaveFileProblem()) << " loaded "
                                                   << (DataUtility::LoadedRoammingData() != nullptr);
    EXPECT_EQ(popup->ShownText().rfind("<b>Save file damaged</b>\n", 0), 0u) << popup->ShownText();
    EXPECT_NE(popup->ShownText().find(SavePath() + ".damaged"), std::string::npos) << popup->ShownText();
    EXPECT_EQ(popup->ShownCaption(), "CLOSE");
    // It is a real box on screen: its text shows the message and its button closes it.
    ASSERT_TRUE(popup->textMsg);
    EXPECT_EQ(popup->textMsg->text, popup->ShownText());
    hellas::test::InputScript input(world(), fixedDt);
    StepSeconds(1.1);  // the menu's short loading panel covers the popup until it closes
    // The record left is a new player's, so the first-run intro plays over the box; a click skips it.
    input.Tap(engine::Screen::size() * 0.5f);
    StepSeconds(3.1);
    ASSERT_TRUE(input.Click("PanelController/PopupMessage/Box/Button"));
    input.Frames(30);  // the box shrinks away before the popup closes
    EXPECT_FALSE(popup->gameObject()->activeSelf());

    // Coming back to the menu in the same run says nothing more.
    ASSERT_TRUE(LoadScene("Battle"));
    Step(2);
    ASSERT_TRUE(LoadScene("Menu"));
    Step(2);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_FALSE(Popup()->gameObject()->activeSelf());
}

TEST_F(SaveNoticeTest, AGoodSaveOpensNoPopup) {
    ASSERT_TRUE(engine::FileSystem::WriteAllTextAtomic(SavePath(), R"({"money":500})"));
    ASSERT_TRUE(LoadScene("Menu"));
    Step(2);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_FALSE(Popup()->gameObject()->activeSelf());
    EXPECT_EQ(DataUtility::RoammingData().Money(), 500);
}

}  // namespace
