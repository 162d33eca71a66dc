/*
 * Checks when a server event counts as open, how an event record maps to and from JSON, and which
 * list EventService holds after a good, bad or pending answer. The window tests build a quest
 * event around kServerNow and ask it directly, with SyncServerClock run first, because an event
 * stays closed until the server time is known. The answer tests feed a status and body straight
 * into HandleSyncAllEvent, so no network takes part. EventService is one shared instance that
 * keeps its list from call to call, so the tests that use it first load a list they know.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/reflect/Serializer.h"
#include "game/online/EventDataConfig.h"
#include "game/online/EventService.h"
#include "game/online/GameClient.h"
#include "harness/ServerEventFixture.h"

namespace {

using hellas::test::ServerEventFixture;

class ServerEventsTest : public ServerEventFixture {};

TEST_F(ServerEventsTest, OpenRuleReadsTheServerClockVersionAndPlatformInOrder) {
    const std::int64_t now = kServerNow;
    struct Case {
        const char* name;
        bool synced;
        GameProviderType platform;
        std::int32_t requireVersion;  // the game is version 5
        std::int64_t start;
        std::int64_t end;
        bool openAndroid;
        bool openIos;
        bool open;
        // Left empty, the row skips the IsValidPlatform check. That half of the rule looks at more
        // than the two flags: it is false a second outside the window and for a required version
        // of 6, yet true for a window of zero length, which only IsOpen refuses.
        std::optional<bool> validPlatform = std::nullopt;
    };
    using P = GameProviderType;
    // Both ends of the window are inclusive: start = now with end = now + 100 is open, and so is
    // start = now - 100 with end = now. A window whose start and end are both now is closed all
    // the same. A start or end of 0 closes the event instead of leaving that side unbounded.
    const Case cases[] = {
        // The device clock (an hour behind) is inside this window, but only the server's counts.
        {"before the time sync", false, P::ANDROID, 0, now - 7200, now + 100, true, true, false},
        {"open window", true, P::ANDROID, 0, now - 100, now + 100, true, true, true, true},
        {"start equals end at now", true, P::ANDROID, 0, now, now, true, true, false, true},
        {"now at the start", true, P::ANDROID, 0, now, now + 100, true, true, true},
        {"now at the end", true, P::ANDROID, 0, now - 100, now, true, true, true},
        {"one second after the end", true, P::ANDROID, 0, now - 100, now - 1, true, true, false, false},
        {"one second before the start", true, P::ANDROID, 0, now + 1, now + 100, true, true, false, false},
        {"no start time", true, P::ANDROID, 0, 0, now + 100, true, true, false},
        {"no end time", true, P::ANDROID, 0, now - 100, 0, true, true, false},
        {"required version equal", true, P::ANDROID, 5, now - 100, now + 100, true, true, true},
        {"required version one above", true, P::ANDROID, 6, now - 100, now + 100, true, true, false, false},
        {"android closed", true, P::ANDROID, 0, now - 100, now + 100, false, true, false, false},
        {"android open, ios closed", true, P::ANDROID, 0, now - 100, now + 100, true, false, true},
        // The android flag is required on iOS too, though the platform half alone passes.
        {"ios without android", true, P::IOS, 0, now - 100, now + 100, false, true, false, true},
        {"ios with both", true, P::IOS, 0, now - 100, now + 100, true, true, true},
        {"ios closed", true, P::IOS, 0, now - 100, now + 100, true, false, false, false},
        {"ios version one above", true, P::IOS, 6, now - 100, now + 100, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartWorld();
        MakeScene(true);
        // Version 5 is the fixed point for the requireVersion rows: 0 and 5 pass, 6 does not.
        setup->SetGameVersion(5);
        setup->SetGameProviderType(c.platform);
        // Skipped for the first row, whose window holds the server time as well; IsOpen must still
        // be false there.
        if (c.synced) SyncServerClock();
        // The event is copied out of the returned pointer so that version and platform flags can
        // be laid over the window.
        EventDataConfig event = *QuestEvent(1, c.start, c.end);
        event.requireVersion = c.requireVersion;
        event.isOpenAndroid = c.openAndroid;
        event.isOpenIOS = c.openIos;
        EXPECT_EQ(event.IsOpen(), c.open);
        if (c.validPlatform) {
            EXPECT_EQ(event.IsValidPlatform(), *c.validPlatform);
        }
    }
}

// One event object is asked three times, so the answer must be worked out from the running server
// clock at each call and not fixed when the event is built.
TEST_F(ServerEventsTest, TheWindowClosesAsTheServerClockPassesTheEnd) {
    SyncServerClock();
    const auto event = QuestEvent(1, kServerNow - 10, kServerNow + 2);
    EXPECT_TRUE(event->IsOpen());
    // The end lies at kServerNow + 2. This step puts the clock exactly on it, which is still open;
    // the next second puts it past the end.
    AdvanceClock(2.0);
    EXPECT_TRUE(event->IsOpen());
    AdvanceClock(1.0);
    EXPECT_FALSE(event->IsOpen());
}

TEST_F(ServerEventsTest, AnEventIsWrittenAndReadAsItsEightMembersInOrder) {
    EventDataConfig event;
    event.id = 2147483647;
    event.type = 0;
    event.name = "Spring";
    event.requireVersion = 12;
    event.startTime = 4102444800;  // past 32 bits
    event.endTime = 4103049600;
    event.isOpenAndroid = true;
    event.isOpenIOS = false;
    const std::string text =
        "{\"id\":2147483647,\"type\":0,\"name\":\"Spring\",\"require_version\":12,\"start_time\":4102444800,"
        "\"end_time\":4103049600,\"open_android\":true,\"open_ios\":false}";
    // Comparing the whole text fixes the key names and their order, not just the values.
    EXPECT_EQ(engine::JsonRecord::ToText(event), text);

    EventDataConfig read;
    engine::JsonRecord::FromText(text, read);
    EXPECT_EQ(engine::JsonRecord::ToText(read), text);
    // Type 0 in the text is what EventType() reports as QuestEvent.
    EXPECT_EQ(read.EventType(), EventType::QuestEvent);
}

TEST_F(ServerEventsTest, TheEventListIsReadFromTheAnswerOrNotAtAll) {
    const std::string first = R"({"id":5,"type":0,"name":"a","require_version":0,"start_time":1,"end_time":2,"open_android":false,"open_ios":false})";
    const std::string second = R"({"id":6,"type":0,"name":"b","require_version":0,"start_time":1,"end_time":9999999999,"open_android":true,"open_ios":true})";
    struct Case {
        const char* name;
        GameClientStatusCode status;
        std::string body;
        GameClientCode code;
        int events;            // -1: no list
        std::int32_t firstId;  // GetEventData(QuestEvent), 0 for none
    };
    using S = GameClientStatusCode;
    // Success needs code 1 and data that is a list or null. One bad element spoils the whole
    // answer: an id of 4294967296 is refused outright, not skipped. Members that are absent do no
    // harm, as the event with just an id and a type shows.
    const Case cases[] = {
        // The first of two quest events is handed out, though it is the closed one.
        {"two quest events", S::SUCCESS, R"({"code":1,"data":[)" + first + "," + second + "]}", GameClientCode::SUCCESS, 2, 5},
        {"an event of another kind first", S::SUCCESS,
         R"({"code":1,"data":[{"id":4,"type":3},)" + second + "]}", GameClientCode::SUCCESS, 2, 6},
        {"null data", S::SUCCESS, R"({"code":1,"data":null})", GameClientCode::SUCCESS, 0, 0},
        {"empty list", S::SUCCESS, R"({"code":1,"data":[]})", GameClientCode::SUCCESS, 0, 0},
        {"the server's failure code", S::SUCCESS, R"({"code":15,"data":[]})", GameClientCode::ERROR_PARAM, -1, 0},
        {"a 404 page", S::NOT_FOUND, "<html><body>404</body></html>", GameClientCode::ERROR_PARAM, -1, 0},
        {"no answer", S::INTERNAL_SERVER_ERROR, GameClient::NoResponseData(), GameClientCode::ERROR_PARAM, -1, 0},
        {"not JSON", S::SUCCESS, "abc", GameClientCode::ERROR_PARAM, -1, 0},
        {"success without data", S::SUCCESS, R"({"code":1})", GameClientCode::ERROR_PARAM, -1, 0},
        {"data not a list", S::SUCCESS, R"({"code":1,"data":{"id":5}})", GameClientCode::ERROR_PARAM, -1, 0},
        {"an id that is no number", S::SUCCESS, R"({"code":1,"data":[{"id":"x","type":0}]})", GameClientCode::ERROR_PARAM, -1, 0},
        {"an id past 32 bits", S::SUCCESS, R"({"code":1,"data":[{"id":4294967296,"type":0}]})", GameClientCode::ERROR_PARAM, -1, 0},
    };
    EventService& service = EventService::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A list from before must not survive a failed answer.
        service.HandleSyncAllEvent(S::SUCCESS, R"({"code":1,"data":[{"id":99,"type":0}]})", {});
        int calls = 0;
        // FAIL is a value that no row expects, so a callback that never ran could not pass for a
        // result.
        GameClientCode code = GameClientCode::FAIL;
        std::size_t handed = 0;
        service.HandleSyncAllEvent(c.status, c.body, [&](GameClientCode got, const EventService::EventList& list) {
            ++calls;
            code = got;
            handed = list.size();
        });
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(code, c.code);
        // An empty list still counts as synced, so 0 events expects true and -1 expects false.
        EXPECT_EQ(service.IsSyncEvent(), c.events >= 0);
        // A failed answer also calls back, with an empty list, so -1 and 0 both hand over zero
        // events.
        EXPECT_EQ(static_cast<int>(handed), std::max(c.events, 0));
        const auto got = service.GetEventData(EventType::QuestEvent);
        EXPECT_EQ(got ? got->Id() : 0, c.firstId);
    }
}

// Starting a download drops the loaded list at once, and a failed download does not bring it back:
// event 3 is there first, gone during the call and still gone afterwards.
TEST_F(ServerEventsTest, NothingIsHandedOutWhileADownloadRuns) {
    EventService& service = EventService::Instance();
    service.HandleSyncAllEvent(GameClientStatusCode::SUCCESS, R"({"code":1,"data":[{"id":3,"type":0}]})", {});
    ASSERT_NE(service.GetEventData(EventType::QuestEvent), nullptr);
    int calls = 0;
    // Starts at SUCCESS so that the expected ERROR_PARAM can only come from the callback.
    GameClientCode code = GameClientCode::SUCCESS;
    service.SyncAllEvent(false, [&](GameClientCode got, const EventService::EventList&) {
        ++calls;
        code = got;
    });
    EXPECT_EQ(service.GetEventData(EventType::QuestEvent), nullptr);
    EXPECT_FALSE(service.IsSyncEvent());
    // The two checks above must run before these steps, while the download is still pending; the
    // callback is counted only after them.
    Step(3);
    // No server answers in this test.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(code, GameClientCode::ERROR_PARAM);
    EXPECT_EQ(service.GetEventData(EventType::QuestEvent), nullptr);
}

}  // namespace
