#pragma once
#include <cstdint>
#include <string>

#include "engine/reflect/TypeBuilder.h"
#include "game/online/EventType.h"

// One timed event as the game server describes it, and whether it is open now for this build and
// platform on the server clock.
class EventDataConfig {
public:
    HELLAS_RECORD(EventDataConfig)
    static void Reflect(engine::TypeBuilder<EventDataConfig>& t);

    std::int32_t id = 0;
    std::int32_t type = 0;
    std::string name;  // staff label only
    std::int32_t requireVersion = 0;
    std::int64_t startTime = 0;  // seconds since 1970-01-01 00:00 UTC
    std::int64_t endTime = 0;
    bool isOpenAndroid = false;
    bool isOpenIOS = false;

    std::int32_t Id() const { return id; }
    void SetId(std::int32_t value) { id = value; }
    ::EventType EventType() const { return static_cast<::EventType>(type); }
    std::int64_t StartTime() const { return startTime; }
    void SetStartTime(std::int64_t value) { startTime = value; }
    std::int64_t EndTime() const { return endTime; }
    void SetEndTime(std::int64_t value) { endTime = value; }

    // Closed until the server clock has synchronised; "open_android" is required on every platform.
    bool IsOpen() const;
    // The version, platform flag and time-window half of IsOpen.
    bool IsValidPlatform() const;
};
