#include "game/quests/EventQuestsManager.h"

HELLAS_REGISTER_COMPONENT(EventQuestsManager, engine::Component)

void EventQuestsManager::Init(std::shared_ptr<EventDataConfig>, bool) {
    // Whether an event is open is measured on the server clock against the event's window,
    // which comes with the event records; until then no event counts as open.
    eventData_.reset();
}
