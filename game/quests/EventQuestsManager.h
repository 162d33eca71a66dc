#pragma once
#include <memory>

#include "game/frame/UnloadableSingleton.h"
#include "game/online/EventDataConfig.h"

// The seven-day event quests of the scene.
class EventQuestsManager : public UnloadableSingleton<EventQuestsManager> {
    HELLAS_COMPONENT(EventQuestsManager)
public:
    // Binds the server's quest event; nothing more for none or an event that is not open.
    void Init(std::shared_ptr<EventDataConfig> eventData, bool canCleanQuest);
    // True while a server event is bound and open.
    bool IsOpen() const { return eventData_ != nullptr; }

private:
    std::shared_ptr<EventDataConfig> eventData_;
};
