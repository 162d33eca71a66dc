#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/frame/Singleton.h"
#include "game/online/EventDataConfig.h"
#include "game/online/GameClientCode.h"
#include "game/online/GameClientStatusCode.h"

// Downloads the server's timed events once per start-up and hands out the event of a kind.
class EventService : public Singleton<EventService> {
public:
    using EventList = std::vector<std::shared_ptr<EventDataConfig>>;
    using Callback = std::function<void(GameClientCode, const EventList&)>;

    // Drops the list first, so nothing is handed out while the download runs. Any failure
    // answers ERROR_PARAM with no list; the server's own failure code is not passed on.
    void SyncAllEvent(bool canShowLoading, Callback callback);
    // The first event of that kind in the server's order, open or not; none when the list was not
    // downloaded or holds no such event.
    std::shared_ptr<EventDataConfig> GetEventData(EventType eventType) const;
    // The last download succeeded.
    bool IsSyncEvent() const { return isSyncEvent; }

    // Reads one "get-event" answer as the download's completion does.
    void HandleSyncAllEvent(GameClientStatusCode status, const std::string& data, const Callback& callback);
    // Forgets the list, as at process start.
    void Reset();

private:
    std::optional<EventList> events;
    bool isSyncEvent = false;
};
