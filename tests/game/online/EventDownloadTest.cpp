/*
 * Checks EventService's download of the event list against a local fixture server. Download starts
 * a sync, steps the engine until the callback has run and returns the code and list size it
 * received. The test runs one successful and then one broken download on the same service, so the
 * second also shows what happens to the events of the first.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/online/EventService.h"
#include "harness/FixtureServer.h"
#include "harness/OnlineFixture.h"

namespace {

class EventDownloadTest : public hellas::test::OnlineFixture {
protected:
    struct Result {
        GameClientCode code = GameClientCode::FAIL;
        std::size_t events = 0;
    };
    void SetUp() override {
        OnlineFixture::SetUp();
        MakeGameSetup();
    }
    // One download from the fixture, waited for.
    std::optional<Result> Download() {
        // Stays empty until the callback runs, so a download that is never answered differs from
        // one that failed.
        std::optional<Result> result;
        EventService::Instance().SyncAllEvent(false, [&](GameClientCode code, const EventService::EventList& list) {
            result = Result{code, list.size()};
        });
        StepUntil([&] { return result.has_value(); });
        return result;
    }
};

TEST_F(EventDownloadTest, TheServersEventsArriveAsPostedAndAFailedDownloadLeavesNone) {
    server.Serve("get-event", 200,
                 R"({"code":1,"data":[{"id":11,"type":0,"name":"Spring","require_version":0,"start_time":1,)"
                 R"("end_time":2,"open_android":true,"open_ios":true},{"id":12,"type":0}]})");
    const auto ok = Download();
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(ok->code, GameClientCode::SUCCESS);
    // The second entry carries only an id and a type and is still accepted. Both have type 0, and
    // the lookup below returns the first, with id 11.
    EXPECT_EQ(ok->events, 2u);
    EXPECT_TRUE(EventService::Instance().IsSyncEvent());
    const auto event = EventService::Instance().GetEventData(EventType::QuestEvent);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->Id(), 11);
    EXPECT_EQ(event->name, "Spring");
    const auto sent = server.RequestsTo("get-event");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].body, "");

    hellas::test::ScriptedAnswer dropped;
    // The connection breaks without an answer. The caller gets ERROR_PARAM, and the earlier two
    // events are dropped instead of kept as a stale list.
    dropped.dropConnection = true;
    server.Serve("get-event", dropped);
    const auto offline = Download();
    ASSERT_TRUE(offline.has_value());
    EXPECT_EQ(offline->code, GameClientCode::ERROR_PARAM);
    EXPECT_EQ(offline->events, 0u);
    EXPECT_FALSE(EventService::Instance().IsSyncEvent());
    EXPECT_EQ(EventService::Instance().GetEventData(EventType::QuestEvent), nullptr);
}

}  // namespace
