/*
 * Plays the staff scene through its own controls, filling fields and clicking buttons, then checks
 * both ends of each exchange: the form fields that reached the fixture server and what the scene
 * shows of the reply. SetUp points the game's settings at that server before any scene loads. A
 * test has to register a reply with Serve before the click that asks for it, and wait with
 * UntilAnswered before it counts requests or reads the outcome. The account and token fields are
 * shared by the event and gift code tools, so the tests type them once.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/data/DataUtility.h"
#include "game/devtools/DataUtilityEditor.h"
#include "game/devtools/EventOperator.h"
#include "game/frame/GameLocalize.h"
#include "game/panels/PanelController.h"
#include "game/panels/PopupMessage.h"
#include "harness/FixtureServer.h"
#include "harness/PlayerRoadFixture.h"

namespace {

// Each prefix ends in a slash, so adding a control's name gives the full path that Click and Find
// take.
const std::string kAccount = "OperatorCanvas/Account/";
const std::string kEvents = "OperatorCanvas/Events/";
const std::string kGifts = "OperatorCanvas/GiftCodes/";
// The second event mirrors the form typed in the first test (Hunt, 100 to 200, Android only), but
// with the id 2 where the form sends 0. The raw strings join into one JSON text.
constexpr const char* kTwoEvents =
    R"({"code":1,"data":[{"id":1,"type":0,"name":"Old","require_version":0,"start_time":1,"end_time":2,)"
    R"("open_android":true,"open_ios":true},{"id":2,"type":0,"name":"Hunt","require_version":0,"start_time":100,)"
    R"("end_time":200,"open_android":true,"open_ios":false}]})";

// A member of staff opens the staff scene, types the operator's account and token and works the
// buttons, against a fixture standing for both servers.
class OperatorRoadTest : public hellas::test::PlayerRoadFixture {
protected:
    // Both entries of each address list name the same fixture, so a request arrives here whichever
    // entry the game picks.
    void SetUp() override {
        PlayerRoadFixture::SetUp();
        std::ofstream(configDir() + "/settings.json") << R"({"serverUrlProductions": [")" << server.BaseUrl()
                                                      << R"(", ")" << server.BaseUrl()
                                                      << R"("], "serverGiftCodeProduction": [")" << server.BaseUrl()
                                                      << R"(", ")" << server.BaseUrl() << R"("]})";
    }
    // The helpers that assert return void because a failed ASSERT returns from the function it
    // stands in.
    void Open() {
        ASSERT_TRUE(LoadScene("Operator")) << engine::SceneManager::LastError();
        input->Frames(2);
    }
    // Type is given no field, so the click has to come first to choose where the text goes.
    void TypeInto(const std::string& field, const std::string& text) {
        ASSERT_TRUE(input->Click(field));
        input->Type(text);
    }
    // Takes one of the path prefixes above. A missing object or component gives an empty string,
    // so a wait on the status goes on polling instead of reading through a null pointer.
    std::string Status(const std::string& tool) {
        engine::GameObject* g = Find(tool + "Text - Status");
        engine::Text* t = g ? g->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "";
    }

    // GoogleTest builds a new fixture object for each test, so the server is up before SetUp asks
    // for its address, and the request counts start from nothing.
    hellas::test::FixtureServer server;
};

TEST_F(OperatorRoadTest, VerifyThenCreateSendTheTypedFormAndKeepTheReturnedList) {
    EXPECT_EQ(engine::SceneManager::BuildIndexOf("Operator"), -1) << "no player's scene list holds the staff scene";
    Open();
    server.Serve("verify-operator", 200, R"({"code":1,"data":"ok"})");
    server.Serve("create-event", 200, kTwoEvents);

    TypeInto(kAccount + "Field - Account", "staff-ann");
    TypeInto(kAccount + "Field - Token", "tok-77");
    TypeInto(kEvents + "Field - Name", "Hunt");
    TypeInto(kEvents + "Field - Start", "100");
    TypeInto(kEvents + "Field - End", "200");
    ASSERT_TRUE(input->Click(kEvents + "Button - Verify"));
    ASSERT_TRUE(UntilAnswered([&] { return Status(kEvents) == "Verify Success"; })) << Status(kEvents);
    const auto verify = server.RequestsTo("verify-operator");
    ASSERT_EQ(verify.size(), 1u);
    // Comparing the whole vector also fixes the order of the fields and rules out extra ones: the
    // token goes before the account.
    EXPECT_EQ(verify[0].fields, (std::vector<std::pair<std::string, std::string>>{
                                    {"operator_auth_token", "tok-77"}, {"operator_account_name", "staff-ann"}}));

    ASSERT_TRUE(input->Click(kEvents + "Button - Create"));
    ASSERT_TRUE(UntilAnswered([&] { return Status(kEvents) == "Create Success"; })) << Status(kEvents);
    const auto create = server.RequestsTo("create-event");
    ASSERT_EQ(create.size(), 1u);
    // Only the name and the two times were typed. The other values are what the untouched form
    // sends: zeros for the numbers, Android on and iOS off, with booleans spelled True and False.
    // The credentials follow the event's own fields.
    EXPECT_EQ(create[0].fields, (std::vector<std::pair<std::string, std::string>>{
                                    {"id", "0"},
                                    {"type", "0"},
                                    {"name", "Hunt"},
                                    {"require_version", "0"},
                                    {"start_time", "100"},
                                    {"end_time", "200"},
                                    {"open_android", "True"},
                                    {"open_ios", "False"},
                                    {"operator_auth_token", "tok-77"},
                                    {"operator_account_name", "staff-ann"}}));
    auto* tool = DataUtilityEditor::FindByTypeFromSceneCurrent<EventOperator>();
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(tool->events.size(), 2u) << "the server's list is kept";
    EXPECT_EQ(tool->events[1].name, "Hunt");
    // The quotes are part of the search, so the list has to show the name in quotation marks.
    engine::Text* list = Find(kEvents + "Text - Events")->GetComponent<engine::Text>();
    EXPECT_NE(list->text.find("\"Hunt\""), std::string::npos) << list->text;

    // a number staff mistype sends nothing
    TypeInto(kEvents + "Field - Id", "x");
    // No request is expected, so there is no answer to wait for; two frames let the click take
    // effect before the status is read.
    ASSERT_TRUE(input->Click(kEvents + "Button - Edit"));
    input->Frames(2);
    EXPECT_TRUE(server.RequestsTo("edit-event").empty());
    EXPECT_NE(Status(kEvents).find("id is not a whole number"), std::string::npos) << Status(kEvents);
}

TEST_F(OperatorRoadTest, ATestClaimShowsTheRewardsAndGrantsNothingAndACreatedCodeIsConfirmed) {
    // The inner data is a JSON array carried as a string, which is why its quotes are escaped.
    server.Serve("claim-gift", 200, R"({"code":1,"data":{"data":"[{\"00\":0,\"01\":100,\"02\":0}]"}})");
    server.Serve("create-gift", 200, R"({"code":1,"data":{"data":"[]"}})");
    Open();
    // Taken before the claim, so the checks below hold whatever amounts the profile starts with.
    const std::int64_t coins = DataUtility::RoammingData().Money(), exp = DataUtility::RoammingData().Exp();

    TypeInto(kGifts + "Field - Test Code", "WIN100");
    ASSERT_TRUE(input->Click(kGifts + "Button - Claim"));
    PopupMessage* popup = PanelController::Instance()->PopupMessage();
    ASSERT_TRUE(UntilAnswered([&] { return popup->gameObject()->activeSelf(); }));
    EXPECT_EQ(server.RequestsTo("claim-gift").at(0).Field("code"), "WIN100");
    EXPECT_EQ(popup->ShownCaption(), GameLocalize::GetText("CLAIM"));
    EXPECT_EQ(DataUtility::RoammingData().Money(), coins) << "a test claim grants nothing";
    EXPECT_EQ(DataUtility::RoammingData().Exp(), exp);
    // The popup has to be closed and seen to be gone, because creating a code shows the same one.
    // Left open, it would satisfy the next wait at once, before the create request was answered.
    ASSERT_TRUE(input->Click("PanelController/PopupMessage/Box/Button"));
    ASSERT_TRUE(Until([&] { return !popup->gameObject()->activeSelf(); }, 2.0));

    TypeInto(kAccount + "Field - Account", "staff-ann");
    TypeInto(kAccount + "Field - Token", "tok-77");
    TypeInto(kGifts + "Field - Code", "NEW1");
    TypeInto(kGifts + "Field - Quantity", "50");
    TypeInto(kGifts + "Field - Rewards", R"([{"00":0,"01":500,"02":0}])");
    // One click is expected to switch the toggle on, which the request carries as is_multi_claim
    // True.
    ASSERT_TRUE(input->Click(kGifts + "Toggle - Multi"));
    ASSERT_TRUE(input->Click(kGifts + "Button - Create"));
    ASSERT_TRUE(UntilAnswered([&] { return popup->gameObject()->activeSelf(); }));
    const auto created = server.RequestsTo("create-gift");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].Field("code"), "NEW1");
    EXPECT_EQ(created[0].Field("quantity"), "50");
    // The rewards go out exactly as typed, as text and not as nested form fields.
    EXPECT_EQ(created[0].Field("data"), R"([{"00":0,"01":500,"02":0}])");
    EXPECT_EQ(created[0].Field("is_multi_claim"), "True");
    EXPECT_EQ(popup->ShownText(), PopupMessage::TitleText(GameLocalize::GetText("ui/notice"),
                                                          GameLocalize::GetText("ui/transaction_success")));
}

TEST_F(OperatorRoadTest, CredentialsFromTheEnvironmentAreSentWhenNoneAreTyped) {
    // Any end to the exchange would do here, since the test is about what was sent. Code 27
    // instead of 1 leads to the status Verify fail, which the wait below looks for.
    server.Serve("verify-operator", 200, R"({"code":27,"data":""})");
    // the game's environment, for this test only
    struct Environment {
        Environment() {
            setenv("HELLAS_OPERATOR_ACCOUNT", "env-ann", 1);
            setenv("HELLAS_OPERATOR_TOKEN", "env-tok", 1);
        }
        // A destructor also runs when an ASSERT leaves the test early, so the variables do not
        // reach later tests in the same process.
        ~Environment() {
            unsetenv("HELLAS_OPERATOR_ACCOUNT");
            unsetenv("HELLAS_OPERATOR_TOKEN");
        }
    } environment;
    // Opened only after the variables are set, so the scene finds them whether it reads them on
    // loading or on the click.
    Open();
    ASSERT_TRUE(input->Click(kGifts + "Button - Verify"));
    ASSERT_TRUE(UntilAnswered([&] { return Status(kGifts) == "Verify fail"; })) << Status(kGifts);
    const auto verify = server.RequestsTo("verify-operator");
    ASSERT_EQ(verify.size(), 1u);
    EXPECT_EQ(verify[0].Field("operator_account_name"), "env-ann");
    EXPECT_EQ(verify[0].Field("operator_auth_token"), "env-tok");
}

}  // namespace
