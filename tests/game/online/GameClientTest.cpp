/*
 * Drives GameClient through CreatePOST and checks what goes out, what comes back, and in which
 * order the loading notices and the callback run. Some tests talk to the fixture's server and step
 * the world until the answer arrives; others install a FakeHttpTransport, whose requests end only
 * when the test ends them. Post gathers each outcome in a shared Answer and appends to the same
 * event list the notice listener writes to, so one comparison covers the order of both. A test has
 * to install the fake, and register the listener, before the posts they are meant to observe.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "game/frame/Log.h"
#include "game/online/GameClient.h"
#include "game/online/GameClientStatusCode.h"
#include "harness/FakeHttpTransport.h"
#include "harness/OnlineFixture.h"

namespace {

using hellas::test::FakeHttpTransport;
using hellas::test::FixtureServer;
using hellas::test::RecordedRequest;
using hellas::test::ScriptedAnswer;
using Json = nlohmann::ordered_json;

// Body the callback gets when no usable answer came. It is compared byte for byte, so member order
// and the missing spaces count.
constexpr const char* kNoResponse = R"({"code":28,"data":""})";

// What the callback of one POST has delivered so far. The status starts as SUCCESS, so it means
// nothing until calls is above zero.
struct Answer {
    // Counted rather than flagged, so that a callback run twice can be told from one run once.
    int calls = 0;
    GameClientStatusCode status = GameClientStatusCode::SUCCESS;
    std::string data;
};

// Counts the loading notices into one ordered list shared with the callbacks.
struct NoticeListener : engine::Component {
    // Borrowed from the fixture. ListenToNotices sets it before it binds the delegates, because
    // Show and Hide write through it directly.
    std::vector<std::string>* events = nullptr;
    // Optional: while it is null, Show still records its event but leaves sentAtShow as it was.
    const FakeHttpTransport* fake = nullptr;
    std::size_t sentAtShow = 0;  // what the transport had been handed when the show came
    void Show() {
        events->push_back("show");
        if (fake) sentAtShow = fake->sent().size();
    }
    void Hide() { events->push_back("hide"); }
};

class GameClientTest : public hellas::test::OnlineFixture {
protected:
    // The client is reached through a static Instance and does not belong to the fixture, so the
    // delegates aimed at this test's component come off before the base class tears down. Remove
    // is handed newly bound delegates, which means they have to match by target and method.
    void TearDown() override {
        if (listener_) {
            client().OnShowLoading.Remove(engine::Delegate<void()>::Bind(listener_, &NoticeListener::Show));
            client().OnHideLoading.Remove(engine::Delegate<void()>::Bind(listener_, &NoticeListener::Hide));
        }
        OnlineFixture::TearDown();
    }

    static GameClient& client() { return GameClient::Instance(); }

    // Returns without waiting. The Answer is shared between the caller and the callback, so either
    // may let go of it first; the callback also uses the fixture itself to append to events. A
    // null header adds nothing of the caller's own, and the default owner ties the request to no
    // object.
    std::shared_ptr<Answer> Post(const std::string& url, const Json& parameter, bool loading = false,
                                 engine::Handle<engine::Object> owner = {}, const Json& header = nullptr) {
        auto answer = std::make_shared<Answer>();
        client().CreatePOST(url, header, parameter,
                            [this, answer](GameClientStatusCode status, const std::string& data) {
                                ++answer->calls;
                                answer->status = status;
                                answer->data = data;
                                events.push_back("callback");
                            },
                            loading, std::move(owner));
        return answer;
    }
    // Callers assert on the result before they read the status, since an Answer without a callback
    // still says SUCCESS.
    bool Wait(const Answer& answer) {
        return StepUntil([&] { return answer.calls > 0; });
    }
    // The only request the fixture got.
    RecordedRequest Only() {
        // Waiting first keeps the count below from running ahead of the server. Tests that loop
        // over rows call ClearRequests each time, or the earlier rows' requests would be counted
        // too.
        EXPECT_TRUE(server.WaitForRequests(1));
        const auto all = server.Requests();
        EXPECT_EQ(all.size(), 1u);
        // An empty list has already failed the expectation above; the blank request only keeps
        // front() from being called on an empty vector.
        return all.empty() ? RecordedRequest{} : all.front();
    }
    // Meant to be called once in a test: TearDown takes off only the listener that listener_
    // points at.
    void ListenToNotices() {
        listener_ = engine::GameObject::Create("Notices")->AddComponent<NoticeListener>();
        listener_->events = &events;
        client().OnShowLoading.Add(engine::Delegate<void()>::Bind(listener_, &NoticeListener::Show));
        client().OnHideLoading.Add(engine::Delegate<void()>::Bind(listener_, &NoticeListener::Hide));
    }

    // Order of notices and callbacks. Post writes "callback" here even when no listener is
    // registered.
    std::vector<std::string> events;
    // Null means that no notices were registered and TearDown has nothing to remove.
    NoticeListener* listener_ = nullptr;
};

// The two rows differ in token and provider: an empty token with ANDROID, sent as "0", and "p-9"
// with IOS, sent as "1". Both expect the same client key.
TEST_F(GameClientTest, EveryRequestCarriesTheThreeHeadersAndAnEmptyTokenStillGoesOut) {
    struct Row {
        const char* name;
        std::string token;
        GameProviderType provider;
        const char* endpoint;
        std::string provider_text;
    };
    const std::vector<Row> rows = {
        {"no player id yet", "", GameProviderType::ANDROID, "get-game-config", "0"},
        {"signed-in player on iOS", "p-9", GameProviderType::IOS, "get-event", "1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server.ClearRequests();
        server.Serve(row.endpoint, 200, R"({"code":1,"data":[]})");
        // Set before the post, because the request is expected to carry the values that were
        // current when it was made.
        client().SetHeaderSync(row.token, row.provider, "key-1");
        // A caller's own header goes too; its copy of "auth-token" is overwritten.
        const auto answer = Post(server.BaseUrl() + row.endpoint, nullptr, false, {},
                                 Json{{"x-extra", "1"}, {"auth-token", "forged"}});
        ASSERT_TRUE(Wait(*answer));
        const RecordedRequest r = Only();
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.path, row.endpoint);
        // Presence is checked by itself: in the first row the token is empty, so comparing values
        // alone might not tell an empty header from an absent one.
        EXPECT_TRUE(r.HasHeader("auth-token"));
        EXPECT_EQ(r.Header("auth-token"), row.token);
        EXPECT_EQ(r.Header("auth-provider"), row.provider_text);
        EXPECT_EQ(r.Header("client-key"), "key-1");
        EXPECT_EQ(r.Header("x-extra"), "1");
        // No parameter: an empty body that calls itself nothing.
        EXPECT_EQ(r.body, "");
        EXPECT_EQ(r.contentType, "");
        EXPECT_EQ(answer->status, GameClientStatusCode::SUCCESS);
    }
}

// Covers how each kind of JSON value becomes form text: booleans as True and False, null as empty
// text, numbers in decimal, a nested object as JSON indented by two spaces. It also fixes when the
// form turns from url-encoded to multipart.
TEST_F(GameClientTest, FormsGoOutInMemberOrderUrlEncodedOrMultipartPastTwoHundredFiftySixUnits) {
    server.Serve("form", 200, R"({"code":1,"data":""})");
    const std::string greek200 = [] {
        std::string s;
        for (int i = 0; i < 200; ++i) s += "Ζ";  // 400 bytes, 200 units
        return s;
    }();
    struct Row {
        const char* name;
        Json form;
        bool multipart;
        std::string body;  // expected raw body of a url-encoded form ("" = not checked)
        // The fields as the server decoded them. A vector of pairs also compares their order,
        // which ordered_json keeps as inserted.
        std::vector<std::pair<std::string, std::string>> fields;
    };
    // The rows stand on both sides of the limit: 256 units stay url-encoded and 300 go multipart.
    // The Greek value is 400 bytes but 200 units, so it would land on the wrong side if bytes were
    // counted. One long value is enough to switch the whole form, short fields included.
    const std::vector<Row> rows = {
        {"plain texts of every kind, in member order",
         Json{{"z", "last?"}, {"open_ios", false}, {"flag", true}, {"name", nullptr}, {"n", -42},
              {"quantity", 9000000000LL}},
         false, "z=last%3F&open_ios=False&flag=True&name=&n=-42&quantity=9000000000",
         {{"z", "last?"}, {"open_ios", "False"}, {"flag", "True"}, {"name", ""}, {"n", "-42"}, {"quantity", "9000000000"}}},
        {"a space as %20, UTF-8 percent-encoded", Json{{"code", "SUMMER 2025"}, {"g", "Ζ"}}, false,
         "code=SUMMER%202025&g=%CE%96", {{"code", "SUMMER 2025"}, {"g", "Ζ"}}},
        {"256 units stay url-encoded", Json{{"data", std::string(256, 'a')}}, false, "", {{"data", std::string(256, 'a')}}},
        {"200 two-byte letters are 200 units", Json{{"data", greek200}}, false, "", {{"data", greek200}}},
        {"a 300-character value makes the whole form multipart", Json{{"a", "short"}, {"data", std::string(300, 'x')}},
         true, "", {{"a", "short"}, {"data", std::string(300, 'x')}}},
        {"a nested object as indented JSON", Json{{"o", Json{{"k", 1}}}}, false, "", {{"o", "{\n  \"k\": 1\n}"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server.ClearRequests();
        const auto answer = Post(server.BaseUrl() + "form", row.form);
        ASSERT_TRUE(Wait(*answer));
        const RecordedRequest r = Only();
        EXPECT_EQ(r.multipart, row.multipart);
        // Only the start is compared, since a multipart content type goes on with its boundary.
        if (row.multipart) EXPECT_EQ(r.contentType.rfind("multipart/form-data", 0), 0u) << r.contentType;
        else EXPECT_EQ(r.contentType, "application/x-www-form-urlencoded");
        if (!row.body.empty()) {
            EXPECT_EQ(r.body, row.body);
        }
        // No row has a plus sign in its text, so one in a url-encoded body would mean that a space
        // was written as "+" and not as "%20".
        EXPECT_EQ(r.body.find('+'), std::string::npos);
        EXPECT_EQ(r.fields, row.fields);
    }

    server.ClearRequests();
    // A bare JSON string is no form: it goes out as the body itself, without quotes,
    // percent-encoding or a content type.
    const auto raw = Post(server.BaseUrl() + "form", Json("raw wörds"));
    ASSERT_TRUE(Wait(*raw));
    const RecordedRequest r = Only();
    EXPECT_EQ(r.body, "raw wörds");
    EXPECT_EQ(r.contentType, "");
}

// Status and body reach the callback unchanged, even for 299 and 302. The exception is a body over
// the size limit: exactly kHttpMaxAnswerBytes arrives whole, while one byte more reads as 500 with
// kNoResponse. Among these rows only status 200 is logged as Info.
TEST_F(GameClientTest, WhatTheServerAnswersReachesTheCallbackAsItCameAndNoRedirectIsFollowed) {
    ScriptedAnswer redirect;
    redirect.status = 302;
    redirect.body = "moved";
    redirect.headers = {{"Location", server.BaseUrl() + "target"}};
    server.Serve("moved", redirect);
    server.Serve("target", 200, "followed");
    server.Serve("odd", 299, "odd status");
    server.Serve("ok", 200, R"({"code":1,"data":""})");
    server.Serve("limit", 200, std::string(engine::kHttpMaxAnswerBytes, 'a'));
    server.Serve("huge", 200, std::string(engine::kHttpMaxAnswerBytes + 1, 'a'));

    struct Row {
        const char* path;
        int status;
        std::string data;
        engine::LogLevel level;
        const char* logged;
    };
    // Nothing is served under "missing", so the server replies with its own 404 page.
    const std::vector<Row> rows = {
        {"missing", 404, FixtureServer::kNotFoundPage, engine::LogLevel::Error, "Code=404"},
        {"odd", 299, "odd status", engine::LogLevel::Error, "Code=299"},
        {"ok", 200, R"({"code":1,"data":""})", engine::LogLevel::Info, "Code=200"},
        {"moved", 302, "moved", engine::LogLevel::Error, "Code=302"},
        {"limit", 200, std::string(engine::kHttpMaxAnswerBytes, 'a'), engine::LogLevel::Info, "Code=200"},
        {"huge", 500, kNoResponse, engine::LogLevel::Error, "Request Finished with Error! "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        hellas::test::LogCapture log;
        const auto answer = Post(server.BaseUrl() + row.path, nullptr);
        ASSERT_TRUE(Wait(*answer));
        EXPECT_EQ(static_cast<int>(answer->status), row.status);
        // Sizes are compared first and the contents through a plain bool, because EXPECT_EQ would
        // print both strings on a mismatch, and in the "limit" row they are kHttpMaxAnswerBytes
        // long.
        EXPECT_EQ(answer->data.size(), row.data.size());
        EXPECT_TRUE(answer->data == row.data);
        // The text and the level have to be found on the same line; the same text at another level
        // does not count.
        bool found = false;
        for (const auto& [level, text] : log.lines())
            if (text.find(row.logged) != std::string::npos) found = found || level == row.level;
        EXPECT_TRUE(found) << row.logged;
    }
    // The loop never clears the requests, so this looks back over all the rows, the redirect among
    // them.
    EXPECT_TRUE(server.RequestsTo("target").empty());
}

// A refused connection, a dropped one and a late answer look alike to the caller: status 500 and
// kNoResponse. Only the start of the log line tells the time-out from the other two.
TEST_F(GameClientTest, ARequestThatNeverGetsAnAnswerReads500WithTheMaintainEnvelope) {
    hellas::test::RefusingPort refusing;
    ScriptedAnswer drop;
    drop.dropConnection = true;
    server.Serve("drop", drop);
    ScriptedAnswer slow;
    slow.delay = std::chrono::milliseconds(1500);
    server.Serve("slow", slow);

    struct Row {
        const char* name;
        std::string url;
        double timeOut;
        const char* logStart;
    };
    const std::vector<Row> rows = {
        {"nobody listening", refusing.BaseUrl() + "get-game-config", 2.0, "Request Finished with Error! "},
        {"connection dropped unanswered", server.BaseUrl() + "drop", 2.0, "Request Finished with Error! "},
        {"answer later than the time-out", server.BaseUrl() + "slow", 0.3, "Processing the request Timed Out!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The slow answer is held back for 1500 ms, so 0.3 s is bound to run out first, while 2.0
        // s leaves the other two rows time to fail for their own reason.
        client().SetTimeOuts(row.timeOut, row.timeOut);
        hellas::test::LogCapture log;
        const auto answer = Post(row.url, nullptr);
        ASSERT_TRUE(Wait(*answer));
        EXPECT_EQ(answer->status, GameClientStatusCode::INTERNAL_SERVER_ERROR);
        EXPECT_EQ(answer->data, kNoResponse);
        bool found = false;
        for (const auto& [level, text] : log.lines())
            found = found || (text.rfind(row.logStart, 0) == 0 && level == engine::LogLevel::Error);
        EXPECT_TRUE(found);
        // A few more frames give a stray second callback the chance to show up in the count.
        Step(3);
        EXPECT_EQ(answer->calls, 1);
    }
}

// Walks through the end states the server tests cannot all bring about. For Error the transport's
// text is appended to the log line, and an empty text reads "No Exception".
TEST_F(GameClientTest, EachEndWithoutAnAnswerIsLoggedByItsStateAndReads500) {
    FakeHttpTransport fake;
    client().SetTransport(&fake);
    struct Row {
        engine::HttpState state;
        std::string error;
        const char* logged;
    };
    const std::vector<Row> rows = {
        {engine::HttpState::Aborted, "", "Request Aborted!"},
        {engine::HttpState::ConnectionTimedOut, "", "Connection Timed Out!"},
        {engine::HttpState::TimedOut, "", "Processing the request Timed Out!"},
        {engine::HttpState::Error, "Couldn't connect", "Request Finished with Error! Couldn't connect"},
        {engine::HttpState::Error, "", "Request Finished with Error! No Exception"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.logged);
        hellas::test::LogCapture log;
        const auto answer = Post("http://127.0.0.1:1/get-event", nullptr);
        // Still zero here, so the callback is not run inside CreatePOST. End then runs it within
        // the call, which is why no step is needed before the next checks.
        EXPECT_EQ(answer->calls, 0);
        ASSERT_TRUE(fake.End(row.state, row.error));
        EXPECT_EQ(answer->calls, 1);
        EXPECT_EQ(answer->status, GameClientStatusCode::INTERNAL_SERVER_ERROR);
        EXPECT_EQ(answer->data, kNoResponse);
        EXPECT_TRUE(log.Contains(row.logged));
    }
}

// The notices follow the number of loading requests under way: show comes when it goes from 0 to
// 1, hide when it returns to 0. Here it runs 0, 1, 2, 1, 0 and gives a single show and a single
// hide.
TEST_F(GameClientTest, TheOverlayShowsBeforeSendingHidesBeforeTheCallbackAndStaysWhileAnyRequestRuns) {
    FakeHttpTransport fake;
    client().SetTransport(&fake);
    ListenToNotices();

    // Posted without the loading flag, so neither notice may appear.
    const auto quiet = Post("http://127.0.0.1:1/a", nullptr, false);
    fake.Answer(200, "{}");
    EXPECT_EQ(events, (std::vector<std::string>{"callback"}));

    events.clear();
    // Attached after the quiet request, which the transport already holds. The show then sees 1
    // request; had it come after the first loading request was sent, it would see 2.
    listener_->fake = &fake;
    const auto first = Post("http://127.0.0.1:1/a", nullptr, true);
    const auto second = Post("http://127.0.0.1:1/b", nullptr, true);
    EXPECT_EQ(events, (std::vector<std::string>{"show"}));
    EXPECT_EQ(listener_->sentAtShow, 1u);  // only the quiet request before it

    fake.Answer(200, "{}");  // one of two ends: the overlay stays
    EXPECT_EQ(events, (std::vector<std::string>{"show", "callback"}));
    EXPECT_EQ(client().LoadingCount(), 1);
    // The last loading request brings the overlay down before its own callback runs, so the
    // callback finds it already hidden.
    fake.Answer(200, "{}");
    EXPECT_EQ(events, (std::vector<std::string>{"show", "callback", "hide", "callback"}));
    EXPECT_EQ(client().LoadingCount(), 0);
}

// Two posts to the same address differ in their owner: the one whose object is destroyed loses its
// callback, the other is answered as usual.
TEST_F(GameClientTest, AnAnswerForAScreenThatIsGoneIsLoggedAndDropped) {
    FakeHttpTransport fake;
    client().SetTransport(&fake);
    ListenToNotices();
    auto* screen = engine::GameObject::Create("Screen");
    auto* kept = engine::GameObject::Create("Kept");

    const auto lost = Post("http://127.0.0.1:1/claim-gift", nullptr, true, screen);
    const auto answered = Post("http://127.0.0.1:1/claim-gift", nullptr, false, kept);
    engine::GameObject::Destroy(screen);
    // Gives Destroy a frame to take effect before the answers come in.
    Step();

    // Opened after the posts, so "dropped" has to come from the handling of the answers.
    hellas::test::LogCapture log;
    fake.Answer(200, "{}");
    fake.Answer(200, "{}");
    EXPECT_EQ(lost->calls, 0);
    EXPECT_TRUE(log.Contains("dropped"));
    EXPECT_EQ(answered->calls, 1);
    // The overlay it raised still comes down.
    EXPECT_EQ(events, (std::vector<std::string>{"show", "hide", "callback"}));
}

// Sends secrets by three ways, the standing headers, the form fields and a caller's own header,
// and expects none of their values in the log.
TEST_F(GameClientTest, TheLogLeavesOutStaffTokensGiftCodesAndEveryHeaderValue) {
    server.Serve("claim-gift", 200, R"({"code":1,"data":{"data":"[]"}})");
    client().SetHeaderSync("player-token-123", GameProviderType::ANDROID, "key-456");
    // Has to be open before the post, or the lines about the outgoing request would be missed.
    hellas::test::LogCapture log;
    const auto answer = Post(server.BaseUrl() + "claim-gift",
                             Json{{"code", "GIFT-SECRET"}, {"operator_auth_token", "staff-789"},
                                  {"operator_account_name", "bob"}},
                             false, {}, Json{{"x-custom", "header-value-1"}});
    ASSERT_TRUE(Wait(*answer));
    for (const char* secret : {"player-token-123", "key-456", "staff-789", "GIFT-SECRET", "header-value-1"})
        EXPECT_FALSE(log.Contains(secret)) << secret;
    // These two lines show that the request was logged at all; with an empty log the checks above
    // would pass for nothing. The harmless field's name stays readable.
    EXPECT_TRUE(log.Contains("Url=" + server.BaseUrl() + "claim-gift"));
    EXPECT_TRUE(log.Contains("operator_account_name"));
    // The server still gets the code as typed.
    EXPECT_EQ(Only().Field("code"), "GIFT-SECRET");
}

TEST_F(GameClientTest, ARequestStillInFlightWhenItsWorldEndsCallsNothingAndLeavesNoOverlayCounted) {
    ScriptedAnswer slow;
    slow.delay = std::chrono::milliseconds(1000);
    server.Serve("slow", slow);
    server.Serve("ok", 200, "fine");
    const auto orphan = Post(server.BaseUrl() + "slow", nullptr, true);
    // Waits until the server holds the request, so that the world really ends with it under way
    // and not before it was sent.
    ASSERT_TRUE(StepUntil([&] { return server.RequestCount() == 1; }));
    RestartWorld();
    EXPECT_EQ(orphan->calls, 0);
    // The orphan raised the count when it was posted, and no callback will come to lower it, so
    // ending the world has to do that.
    EXPECT_EQ(client().LoadingCount(), 0);

    // The transport goes on in the next world.
    const auto next = Post(server.BaseUrl() + "ok", nullptr);
    ASSERT_TRUE(Wait(*next));
    EXPECT_EQ(next->data, "fine");
    EXPECT_EQ(orphan->calls, 0);
}

}  // namespace
