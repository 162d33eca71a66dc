#include "game/online/EventService.h"

#include "game/frame/GameSetup.h"
#include "game/frame/Log.h"
#include "game/online/GameClient.h"
#include "game/online/HttpConstants.h"

void EventService::SyncAllEvent(bool canShowLoading, std::function<void(GameClientCode, const EventList&)> callback) {
    events.clear();
    GameSetup* setup = GameSetup::Instance();
    const std::string url = (setup ? setup->ServerUrl() : std::string()) + HttpConstants::GetEvent;
    GameClient::Instance().CreatePOST(
        url, nullptr, nullptr,
        [callback](GameClientStatusCode status, const std::string&) {
            if (status == GameClientStatusCode::SUCCESS) {
                // The event records are read once the quest events are built; until then an
                // answer cannot be used and counts as a failure.
                Log::Error("[Event] Server events cannot be read yet");
            }
            if (callback) callback(GameClientCode::ERROR_PARAM, {});
        },
        canShowLoading);
}

std::shared_ptr<EventDataConfig> EventService::GetEventData(EventType eventType) const {
    for (const auto& e : events)
        if (e && e->eventType == eventType) return e;
    return nullptr;
}
