#pragma once
#include <cstdint>
#include <memory>

#include "game/frame/TimeManager.h"
#include "game/online/EventDataConfig.h"
#include "game/player/PlayerDataFixture.h"

namespace hellas::test {

// A player's record, a bus and a start-up object whose server clock can be synchronised to
// kServerNow and moved on by hand; the device's own clock is an hour behind it, so a test sees
// which clock a rule reads.
class ServerEventFixture : public PlayerDataFixture {
protected:
    static constexpr std::int64_t kServerNow = 1767225600;  // 2026-01-01 00:00:00 UTC
    static constexpr std::int64_t kDay = 86400;

    void SetUp() override {
        PlayerDataFixture::SetUp();
        realtime = 0.0;
        TimeManager::SetTimeSource({[] { return realtime; },
                                    [] { return TimeManager::GetDateTimeFromSeconds(kServerNow - 3600); },
                                    [] { return kLocalNow; }});
        MakeScene(true);
    }

    void SyncServerClock(std::int64_t now = kServerNow) {
        setup->TimeUTC().Setup(TimeManager::GetDateTimeFromSeconds(now), true, kDay);
    }
    // Real time passes: the server clock moves on with it.
    static void AdvanceClock(double seconds) { realtime += seconds; }

    // A quest event open on every platform and version from `start` to `end`.
    static std::shared_ptr<EventDataConfig> QuestEvent(std::int32_t id, std::int64_t start, std::int64_t end) {
        auto event = std::make_shared<EventDataConfig>();
        event->id = id;
        event->name = "event " + std::to_string(id);
        event->startTime = start;
        event->endTime = end;
        event->isOpenAndroid = true;
        event->isOpenIOS = true;
        return event;
    }

private:
    static inline double realtime = 0.0;
};

}  // namespace hellas::test
