/*
 * Maps an event's JSON keys to its fields and decides whether it is open from the clock, the time
 * window, the build version and the platform flags. IsOpen adds the clock-sync and sanity checks
 * to IsValidPlatform, which on its own trusts whatever time the clock gives.
 */
#include "game/online/EventDataConfig.h"

#include "game/frame/GameSetup.h"

HELLAS_REGISTER_RECORD(EventDataConfig)

void EventDataConfig::Reflect(engine::TypeBuilder<EventDataConfig>& t) {
    t.Field("id", &EventDataConfig::id)
        .Field("type", &EventDataConfig::type)
        .Field("name", &EventDataConfig::name)
        .Field("require_version", &EventDataConfig::requireVersion)
        .Field("start_time", &EventDataConfig::startTime)
        .Field("end_time", &EventDataConfig::endTime)
        .Field("open_android", &EventDataConfig::isOpenAndroid)
        .Field("open_ios", &EventDataConfig::isOpenIOS);
}

bool EventDataConfig::IsOpen() const {
    GameSetup* setup = GameSetup::Instance();
    if (!setup || !setup->TimeUTC().IsSyncedTime()) return false;
    // A time missing from the data stays 0 and closes the event, as do equal or reversed times.
    if (startTime <= 0 || endTime <= 0 || startTime >= endTime) return false;
    if (!isOpenAndroid) return false;
    return IsValidPlatform();
}

bool EventDataConfig::IsValidPlatform() const {
    GameSetup* setup = GameSetup::Instance();
    if (!setup) return false;
    if (setup->GameVersion() < requireVersion) return false;
    switch (setup->GameProviderType()) {
        case GameProviderType::IOS:
            if (!isOpenIOS) return false;
            break;
        case GameProviderType::ANDROID:
            if (!isOpenAndroid) return false;
            break;
    }
    const std::int64_t now = setup->TimeUTC().NowInSeconds();
    // Both ends count: for 100 to 200, seconds 100 and 200 are open and 201 is closed.
    return now >= startTime && now <= endTime;
}
