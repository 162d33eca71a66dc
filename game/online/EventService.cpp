/*
 * Fetches the server's list of events and keeps it for lookup by type. SyncAllEvent drops the old
 * list and posts the request; HandleSyncAllEvent then turns the answer into a new list or, on
 * failure, leaves none. An unset list means not synced, while an empty one means the server
 * answered with no events.
 */
#include "game/online/EventService.h"

#include <exception>
#include <stdexcept>

#include "engine/reflect/Serializer.h"
#include "game/frame/GameSetup.h"
#include "game/frame/Log.h"
#include "game/online/GameClient.h"
#include "game/online/HttpConstants.h"
#include "game/online/HttpDefaultParams.h"

void EventService::Reset() {
    isSyncEvent = false;
    events.reset();
}

void EventService::SyncAllEvent(bool canShowLoading, Callback callback) {
    // Dropped before the request goes out, so lookups return null while it is under way instead of
    // stale events.
    Reset();
    GameSetup* setup = GameSetup::Instance();
    const std::string url = (setup ? setup->ServerUrl() : std::string()) + HttpConstants::GetEvent;
    GameClient::Instance().CreatePOST(
        url, nullptr, nullptr,
        [this, callback](GameClientStatusCode status, const std::string& data) {
            HandleSyncAllEvent(status, data, callback);
        },
        canShowLoading);
}

void EventService::HandleSyncAllEvent(GameClientStatusCode status, const std::string& data,
                                      const Callback& callback) {
    // A bad status, a refused envelope and unreadable data all reach the caller as ERROR_PARAM
    // with an empty list, after the state has been reset.
    auto fail = [&] {
        Reset();
        if (callback) callback(GameClientCode::ERROR_PARAM, {});
    };
    if (status != GameClientStatusCode::SUCCESS) {
        fail();
        return;
    }
    // Events gather in a local list, so an item that throws discards the whole answer and no
    // half-filled list is kept.
    EventList list;
    try {
        const auto envelope = HttpDefaultParams<engine::Json>::Read(data);
        if (!envelope.IsSuccess()) {
            fail();
            return;
        }
        // A success whose "data" is null is an empty list.
        if (!envelope.Data.is_null()) {
            if (!envelope.Data.is_array()) throw std::runtime_error("get-event: \"data\" is not a list of events");
            for (const engine::Json& item : envelope.Data) {
                auto event = std::make_shared<EventDataConfig>();
                engine::JsonRecord::FromJson(item, *event, HttpConstants::GetEvent);
                list.push_back(std::move(event));
            }
        }
    } catch (const std::exception& e) {
        Log::Exception(e);
        fail();
        return;
    }
    // The state is set before the callback runs, so the callback can already use GetEventData.
    events = std::move(list);
    isSyncEvent = true;
    if (callback) callback(GameClientCode::SUCCESS, *events);
}

std::shared_ptr<EventDataConfig> EventService::GetEventData(EventType eventType) const {
    if (!events) return nullptr;
    // When two events share a type the first in the server's order wins. It is returned whether
    // open or not, so the caller has to check IsOpen.
    for (const auto& e : *events)
        if (e && e->EventType() == eventType) return e;
    return nullptr;
}
