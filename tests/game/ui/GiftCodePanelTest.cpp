#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/Serializer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/InputField.h"
#include "game/data/DataUtility.h"
#include "game/data/PlayerRoammingData.h"
#include "game/frame/GameLocalize.h"
#include "game/online/GameClient.h"
#include "game/panels/PanelController.h"
#include "game/panels/PopupMessage.h"
#include "game/ui/MenuUIController.h"
#include "game/ui/PanelGiftCode.h"
#include "harness/FakeHttpTransport.h"
#include "harness/InputScript.h"
#include "harness/MenuFixture.h"
#include "harness/OnlineFixture.h"
#include "harness/SideGallery.h"
#include "harness/TutorialFixture.h"

namespace {

const std::string kPanel = "GiftCodeCanvas/PanelGiftCode/";
const std::string kField = kPanel + "Box/Field";
const std::string kClaim = kPanel + "Box/Button - Claim";
std::string NotFound() {
    return "<b>" + GameLocalize::GetText("ui/notice") + "</b>\n" + GameLocalize::GetText("ui/gift_code_not_found");
}

// The shipped menu with the gift-code server in the test's hands: every request waits until the
// test answers it. The panel is opened as the settings open it and used with clicks and typing.
class GiftCodePanelTest : public hellas::test::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        hellas::test::ServeNoTutorial();
        GameClient::Instance().SetTransport(&server);
        OpenMenu();
        // what the menu's start-up asked for goes unanswered
        while (server.InFlight() > 0) server.Abort();
        input = std::make_unique<hellas::test::InputScript>(world(), fixedDt);
        MenuUIController* menu = MenuUIController::Instance();
        ASSERT_NE(menu, nullptr);
        panel = dynamic_cast<PanelGiftCode*>(menu->panelGiftCode.Get());
        ASSERT_NE(panel, nullptr) << "the menu controller holds the gift-code panel";
        popup = PanelController::Instance()->PopupMessage();
        ASSERT_NE(popup, nullptr);
    }
    void TearDown() override {
        hellas::test::RefuseShippedServers();
        hellas::test::ForgetTutorialSteps();
        MenuFixture::TearDown();
    }
    void OpenPanel() {
        panel->Open();
        StepSeconds(0.5);
        ASSERT_TRUE(Shown(kField));
    }
    // Types the code into the field and presses claim; the panel closes before anything is sent.
    void Claim(const std::string& code) {
        ASSERT_TRUE(input->Click(kField));
        input->Type(code);
        ASSERT_TRUE(input->Click(kClaim));
        StepSeconds(0.5);
        ASSERT_FALSE(Shown(kField)) << "the panel closes first";
    }
    std::size_t Claims() const {
        std::size_t n = 0;
        for (const auto& r : server.sent()) n += r.url.ends_with("claim-gift") ? 1 : 0;
        return n;
    }
    void Answer(const std::string& itemsText) {
        ASSERT_EQ(server.InFlight(), 1u);
        ASSERT_TRUE(server.Answer(200, R"({"code":1,"data":{"data":")" + itemsText + R"("}})"));
        StepSeconds(0.5);
    }
    std::vector<std::string> ShownItems() {
        std::vector<std::string> shown;
        for (const auto& slot : popup->itemsUI)
            if (slot && slot->gameObject()->activeSelf()) shown.push_back(slot->quantityLb ? slot->quantityLb->text : "");
        return shown;
    }

    hellas::test::FakeHttpTransport server;
    std::unique_ptr<hellas::test::InputScript> input;
    PanelGiftCode* panel = nullptr;
    PopupMessage* popup = nullptr;
};

// Whatever goes wrong ends in the one not-found notice, with nothing granted; a code the server
// is never asked about (empty or too long) sends nothing at all.
TEST_F(GiftCodePanelTest, EveryFailedClaimEndsInTheNotFoundNoticeAndGrantsNothing) {
    struct Case {
        const char* what;
        std::string typed;
        std::string sent;
        int status;  // 0: nothing is sent
        std::string body;
    };
    const std::vector<Case> cases = {
        {"an empty field", "", "", 0, ""},
        {"a code the server does not know", "NOPE", "NOPE", 404, hellas::test::FixtureServer::kNotFoundPage},
        // the field holds the longest code the server takes
        {"a code typed past 30 characters", std::string(31, 'A'), std::string(30, 'A'), 404, "Not Found"},
        {"a refusal", "USED", "USED", 200, R"({"code":15,"data":""})"},
        {"an answer that is not JSON", "ODD", "ODD", 200, "<html>"},
    };
    const std::int64_t coins = Record().Money();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = Claims();
        OpenPanel();
        Claim(c.typed);
        if (c.status == 0) {
            EXPECT_EQ(Claims(), before) << "no request";
            EXPECT_EQ(server.InFlight(), 0u);
        } else {
            ASSERT_EQ(Claims(), before + 1);
            EXPECT_EQ(server.sent().back().fields.front().value, c.sent);
            ASSERT_TRUE(server.Answer(c.status, c.body));
            StepSeconds(0.5);
        }
        ASSERT_TRUE(popup->gameObject()->activeSelf());
        EXPECT_EQ(popup->ShownText(), NotFound());
        EXPECT_FALSE(popup->giftsGo->activeSelf());
        popup->ClickButton();
        StepSeconds(0.5);
    }
    EXPECT_EQ(Record().Money(), coins);
}

// An accepted code pays what the server names, through the checker: a magic book the game does
// not have is left out and the rest is paid and shown under "CLAIM". The code goes as typed,
// once, however often claim is pressed while the panel closes (each press starts the closing
// again, and only the last one's end sends), and the field is empty when the panel opens again.
TEST_F(GiftCodePanelTest, AnAcceptedCodePaysItsGrantableItemsAndShowsThem) {
    const std::int64_t coins = Record().Money();
    const std::int64_t exp = Record().Exp();
    OpenPanel();
    ASSERT_TRUE(input->Click(kField));
    input->Type("Summer 2025");
    ASSERT_TRUE(input->Click(kClaim));
    ASSERT_TRUE(input->Click(*Find(kClaim), 1, "claim again while the panel closes"));
    StepSeconds(0.5);
    ASSERT_EQ(Claims(), 1u);
    const engine::HttpRequest& sent = server.sent().back();
    ASSERT_EQ(sent.fields.size(), 2u);
    EXPECT_EQ(sent.fields[0].name, "code");
    EXPECT_EQ(sent.fields[0].value, "Summer 2025");
    EXPECT_EQ(sent.fields[1].name, "game_id");

    hellas::test::LogCapture log;
    Answer(R"([{\"00\":0,\"01\":100,\"02\":0},{\"00\":2147483647,\"01\":1,\"02\":2},{\"00\":0,\"01\":40,\"02\":1}])");
    EXPECT_TRUE(log.Contains("MagicBook id 2147483647")) << "the skipped item is logged";
    EXPECT_EQ(Record().Money(), coins + 100);
    EXPECT_EQ(Record().Exp(), exp + 40);
    ASSERT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(popup->ShownText(), "<b>" + GameLocalize::GetText("ui/rewards_name") + "</b>");
    EXPECT_EQ(popup->ShownCaption(), "CLAIM");
    EXPECT_EQ(ShownItems().size(), 2u) << "the book the game does not have is not shown";
    popup->ClickButton();
    StepSeconds(0.5);

    OpenPanel();
    EXPECT_EQ(panel->inputField->text(), "");
    EXPECT_TRUE(Shown(kField + "/Text - Hint"));
}

TEST_F(GiftCodePanelTest, AnAcceptedEmptyListShowsAnEmptyRewardPopup) {
    PlayerRoammingData& record = DataUtility::RoammingData();
    const double played = record.totalTimePlayed;
    const std::string before = engine::JsonRecord::ToText(record);
    OpenPanel();
    Claim("EMPTY");
    Answer("[]");
    ASSERT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_TRUE(popup->giftsGo->activeSelf()) << "the reward form";
    EXPECT_TRUE(ShownItems().empty());
    record.totalTimePlayed = played;  // the clock of play goes on
    EXPECT_EQ(engine::JsonRecord::ToText(record), before);
}

// Drawn by the software renderer over the home screen: the field's pale face, the code in dark
// ink and the caret after it; "gift-code.png" is left for a person to see.
TEST_F(GiftCodePanelTest, ThePanelIsDrawnInAWindow) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    auto device = engine::SdlRenderDevice::CreateOffscreen(1280, 720);
    ASSERT_NE(device, nullptr);
    engine::RenderDevice::SetCurrent(device.get());
    engine::Screen::SetResolution(1280, 720, false);
    OpenPanel();
    ASSERT_TRUE(input->Click(kField));
    input->Type("SPRING2026");
    Step();
    device->Clear(engine::Color::black);
    Step();
    auto shot = hellas::test::ShootFrame(*device, dataDir() + "/gift-code.png");
    device->Present();
    ASSERT_NE(shot, nullptr);
    auto at = [&](engine::Vector2 p) {
        return shot->GetPixel(static_cast<int>(p.x), shot->height() - 1 - static_cast<int>(p.y));
    };
    const engine::Rect caret = panel->inputField->caret->rectTransform()->ScreenRect();
    const engine::Color bar = at(caret.center());
    EXPECT_LT(bar.r, 0.4f) << "the caret in dark ink";
    const engine::Rect field = Find(kField)->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_GT(caret.center().x, field.xMin() + field.width * 0.25f) << "after the code";
    const engine::Color face = at({field.xMax() - 30.0f, field.center().y});
    EXPECT_GT(face.r, 0.9f) << "the field's pale face";
    EXPECT_FALSE(Shown(kField + "/Text - Hint"));
    engine::RenderDevice::SetCurrent(nullptr);
    engine::Screen::SetResolution(1920, 1080, false);
}

}  // namespace
