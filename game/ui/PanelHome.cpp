#include "game/ui/PanelHome.h"

#include "game/quests/EventQuestsManager.h"

HELLAS_REGISTER_COMPONENT(PanelHome, engine::Component)

void PanelHome::ReloadEvent() {
    EventQuestsManager* events = EventQuestsManager::Instance();
    eventButtonShown_ = events && events->IsOpen();
}
