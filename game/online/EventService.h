#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "game/frame/Singleton.h"
#include "game/online/EventDataConfig.h"
#include "game/online/GameClientCode.h"

// Downloads the server's timed events once per start-up and hands out the event of a kind.
class EventService : public Singleton<EventService> {
public:
    using EventList = std::vector<std::shared_ptr<EventDataConfig>>;

    void SyncAllEvent(bool canShowLoading, std::function<void(GameClientCode, const EventList&)> callback);
    // None when the list was not downloaded or holds no event of that type.
    std::shared_ptr<EventDataConfig> GetEventData(EventType eventType) const;

private:
    EventList events;
};
