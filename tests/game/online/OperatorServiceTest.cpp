/*
 * Sends the staff requests for events and gift codes to a local fixture server and checks both
 * directions: the exact form that goes out, and the code and event list that come back. Every test
 * goes through Send, which starts one request and steps frames until its callback has run. The
 * server records what it received, so a test first serves an answer, then sends, then reads the
 * record. Failure cases point the setup at a port that refuses connections, and the last test
 * reads the captured log for the token.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/frame/GameSetup.h"
#include "game/online/OperatorService.h"
#include "harness/OnlineFixture.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kToken = "tok-3f9a-SECRET";
// Two events that differ from the one the tests send, so that a list read from the answer cannot
// be mistaken for an echo of the request. The second has an empty name and a required version of
// 2.
constexpr const char* kTwoEvents =
    R"({"code":1,"data":[{"id":4,"type":0,"name":"Hunt","require_version":0,"start_time":10,"end_time":20,)"
    R"("open_android":true,"open_ios":false},{"id":5,"type":0,"name":"","require_version":2,"start_time":30,)"
    R"("end_time":40,"open_android":true,"open_ios":true}]})";

// The staff requests against a fixture server that stands for both servers.
class OperatorServiceTest : public hellas::test::OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        setup = &MakeGameSetup();
    }

    // Both entries of both address lists get the same base, so it does not matter which one a
    // request picks.
    void PointAt(const std::string& base) {
        setup->serverUrlProductions = {base, base};
        setup->serverGiftCodeProduction = {base, base};
    }

    // Runs one request to its answer: its code, and the event list it brought.
    enum class Request { VerifyEvent, VerifyGift, CreateEvent, EditEvent, DeleteEvent, CreateGift };
    // The callbacks write into locals by reference, so this must not return while an answer can
    // still arrive.
    std::pair<GameClientCode, std::vector<EventDataConfig>> Send(Request r, const EventDataConfig& event = {},
                                                                 const GiftCodeItem& gift = {}) {
        // Empty means not answered yet, which no value of the code itself could say.
        std::optional<GameClientCode> code;
        std::vector<EventDataConfig> events;
        auto onCode = [&](GameClientCode c) { code = c; };
        auto onEvents = [&](GameClientCode c, const std::vector<EventDataConfig>& list) {
            code = c;
            events = list;
        };
        OperatorService& s = OperatorService::Instance();
        switch (r) {
            case Request::VerifyEvent: s.VerifyEventOperator("staff-ann", kToken, true, onCode); break;
            case Request::VerifyGift: s.VerifyGiftCodeOperator("staff-ann", kToken, true, onCode); break;
            case Request::CreateEvent: s.CreateEvent("staff-ann", kToken, true, event, onEvents); break;
            case Request::EditEvent: s.EditEvent("staff-ann", kToken, true, event, onEvents); break;
            case Request::DeleteEvent: s.DeleteEvent("staff-ann", kToken, true, event, onEvents); break;
            case Request::CreateGift: s.CreateGiftCode("staff-ann", kToken, gift, true, onCode); break;
        }
        // An EXPECT rather than an ASSERT, because the function returns a value and ASSERT works
        // only in functions that return nothing. After a time-out the code falls back to FAIL,
        // which no test here expects, so the caller's check fails too.
        EXPECT_TRUE(StepUntil([&] { return code.has_value(); }));
        return {code.value_or(GameClientCode::FAIL), events};
    }

    GameSetup* setup = nullptr;
};

TEST_F(OperatorServiceTest, EventRequestsSendTheWholeEventThenTheCredentials) {
    EventDataConfig event;
    event.id = 9;
    event.type = 0;
    event.requireVersion = 3;
    event.startTime = 1767225600;
    event.endTime = 1767830400;
    event.isOpenAndroid = true;  // the name stays empty, open_ios unset
    // A list of pairs, so the comparison covers the order as well as the values. Fields left at
    // their defaults are sent too, and flags are written as True and False with a capital. The
    // credentials come last here, while the gift form puts them first.
    const Fields expected = {{"id", "9"},
                             {"type", "0"},
                             {"name", ""},
                             {"require_version", "3"},
                             {"start_time", "1767225600"},
                             {"end_time", "1767830400"},
                             {"open_android", "True"},
                             {"open_ios", "False"},
                             {"operator_auth_token", kToken},
                             {"operator_account_name", "staff-ann"}};
    // All three endpoints get the same full form; even a delete sends the whole event and not just
    // its id.
    const std::pair<Request, const char*> requests[] = {{Request::CreateEvent, "create-event"},
                                                        {Request::EditEvent, "edit-event"},
                                                        {Request::DeleteEvent, "delete-event"}};
    for (const auto& [request, endpoint] : requests) {
        SCOPED_TRACE(endpoint);
        server.ClearRequests();
        server.Serve(endpoint, 200, kTwoEvents);
        const auto [code, events] = Send(request, event);
        EXPECT_EQ(code, GameClientCode::SUCCESS);
        ASSERT_EQ(events.size(), 2u) << "the server's list comes back";
        // The request carried id 9, so a 4 here can only come from the served list.
        EXPECT_EQ(events[0].id, 4);
        EXPECT_EQ(events[1].requireVersion, 2);
        const auto sent = server.RequestsTo(endpoint);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].fields, expected);
        // Looks at the raw body as well: the name stands in the middle of the form, so an empty
        // value is followed directly by the next separator.
        EXPECT_NE(sent[0].body.find("name=&"), std::string::npos) << "an empty name is sent, as empty";
    }
}

TEST_F(OperatorServiceTest, CreateGiftSendsItsFormInOrderWithTheRewardsAsOneCompactJsonText) {
    for (const bool multi : {true, false}) {
        SCOPED_TRACE(multi ? "multi-claim" : "single claim");
        server.ClearRequests();
        server.Serve("create-gift", 200, R"({"code":1,"data":{"data":"[]"}})");
        GiftCodeItem gift;
        gift.SetCode("SUMMER 2026");
        gift.SetQuantity(5000000000LL);  // past 32 bits
        // Each reward becomes an object with its id, number and type under 00, 01 and 02. The two
        // items give 0, 500, 0 for the coins and 3, 2, 2 for the books, without spaces.
        gift.SetData({BaseItem(0, 500, ItemType::Coin), BaseItem(3, 2, ItemType::MagicBook)});
        gift.SetIsMultiClaim(multi);
        EXPECT_EQ(Send(Request::CreateGift, {}, gift).first, GameClientCode::SUCCESS);
        const auto sent = server.RequestsTo("create-gift");
        ASSERT_EQ(sent.size(), 1u);
        // The type and game_id values are not set on the gift in this test, so they do not depend
        // on what the caller fills in. The staff name is sent twice, as the operator and as
        // account_created.
        const Fields expected = {{"operator_auth_token", kToken},
                                 {"operator_account_name", "staff-ann"},
                                 {"quantity", "5000000000"},
                                 {"type", "10"},
                                 {"code", "SUMMER 2026"},
                                 {"data", R"([{"00":0,"01":500,"02":0},{"00":3,"01":2,"02":2}])"},
                                 {"account_created", "staff-ann"},
                                 {"game_id", "7"},
                                 {"is_multi_claim", multi ? "True" : "False"}};
        EXPECT_EQ(sent[0].fields, expected);
    }
}

TEST_F(OperatorServiceTest, EachAnswerMapsToTheCodeTheCallerGets) {
    struct Row {
        const char* what;
        Request request;
        const char* endpoint;
        int status;
        std::string body;
        // When set, the request goes to the refusing port, and the row's status and body are not
        // used.
        bool noServer;
        GameClientCode expected;
        std::size_t events;
    };
    // Two families of rules. Verify and create-gift pass the server's code through, so 14 becomes
    // EXIST, and no server gives SERVER_MAINTAIN. The event requests need code 1 and a readable
    // list; anything else, even the same 14 or no server, becomes ERROR_PARAM with an empty list.
    // An unreadable body is ERROR_PARAM in both. The HTTP status decides nothing: 403 and 500 with
    // a good body count as answers.
    const std::vector<Row> rows = {
        {"verify: success", Request::VerifyEvent, "verify-operator", 200, R"({"code":1,"data":"ok"})", false,
         GameClientCode::SUCCESS, 0},
        {"verify: the code as it came", Request::VerifyEvent, "verify-operator", 200, R"({"code":27,"data":"ok"})",
         false, GameClientCode::IS_OPERATOR, 0},
        {"verify: the status is not looked at", Request::VerifyGift, "verify-operator", 403,
         R"({"code":27,"data":""})", false, GameClientCode::IS_OPERATOR, 0},
        {"verify: an HTML page", Request::VerifyEvent, "verify-operator", 404,
         hellas::test::FixtureServer::kNotFoundPage, false, GameClientCode::ERROR_PARAM, 0},
        {"verify: no server", Request::VerifyGift, "verify-operator", 0, "", true, GameClientCode::SERVER_MAINTAIN, 0},
        {"create-event: a refusal gives no list", Request::CreateEvent, "create-event", 200,
         R"({"code":14,"data":[]})", false, GameClientCode::ERROR_PARAM, 0},
        {"create-event: not JSON", Request::CreateEvent, "create-event", 200, "abc", false,
         GameClientCode::ERROR_PARAM, 0},
        {"edit-event: a success whose data is no list", Request::EditEvent, "edit-event", 200,
         R"({"code":1,"data":"x"})", false, GameClientCode::ERROR_PARAM, 0},
        {"delete-event: no server", Request::DeleteEvent, "delete-event", 0, "", true, GameClientCode::ERROR_PARAM, 0},
        {"delete-event: the list", Request::DeleteEvent, "delete-event", 500, kTwoEvents, false,
         GameClientCode::SUCCESS, 2},
        {"create-gift: the code as it came", Request::CreateGift, "create-gift", 200, R"({"code":14,"data":""})",
         false, GameClientCode::EXIST, 0},
        {"create-gift: an HTML page", Request::CreateGift, "create-gift", 404,
         hellas::test::FixtureServer::kNotFoundPage, false, GameClientCode::ERROR_PARAM, 0},
        {"create-gift: no server", Request::CreateGift, "create-gift", 0, "", true, GameClientCode::SERVER_MAINTAIN,
         0},
    };
    hellas::test::RefusingPort refusing;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        server.ClearRequests();
        if (!row.noServer) server.Serve(row.endpoint, row.status, row.body);
        // Set for every row, because a row without a server leaves the setup pointing at the
        // refusing port.
        PointAt(row.noServer ? refusing.BaseUrl() : server.BaseUrl());
        const auto [code, events] = Send(row.request);
        EXPECT_EQ(code, row.expected);
        EXPECT_EQ(events.size(), row.events);
        // Exactly one request for a served row also rules out a hidden retry.
        EXPECT_EQ(server.RequestsTo(row.endpoint).size(), row.noServer ? 0u : 1u);
    }
}

TEST_F(OperatorServiceTest, TheTokenReachesTheServerAndNoLogLine) {
    hellas::test::LogCapture log;
    server.Serve("verify-operator", 200, R"({"code":1,"data":"ok"})");
    // The answers are mixed on purpose: a success, an HTML page and an error code each take a
    // different way through the handling, and each may log.
    server.Serve("create-event", 404, hellas::test::FixtureServer::kNotFoundPage);
    server.Serve("create-gift", 200, R"({"code":22,"data":""})");
    Send(Request::VerifyEvent);
    Send(Request::CreateEvent);
    Send(Request::CreateGift);
    hellas::test::RefusingPort refusing;
    PointAt(refusing.BaseUrl());
    Send(Request::VerifyGift);

    // Four requests were sent, but the last one went to the refusing port.
    ASSERT_EQ(server.RequestCount(), 3u);
    for (const auto& request : server.Requests()) EXPECT_EQ(request.Field("operator_auth_token"), kToken);
    // Without any log lines the search below would pass without having checked anything.
    ASSERT_FALSE(log.lines().empty()) << "the requests were logged";
    for (const auto& [level, line] : log.lines()) EXPECT_EQ(line.find(kToken), std::string::npos) << line;
}

}  // namespace
