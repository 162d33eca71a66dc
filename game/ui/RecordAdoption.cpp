#include "game/online/EventService.h"
#include "game/online/GameServicesWrapper.h"
#include "game/panels/Tutorial.h"
#include "game/quests/EventQuestsManager.h"
#include "game/quests/QuestManager.h"

namespace {

// The quests hold the replaced record's items: they are built again on the cloud copy's, and at
// sign-in the tutorial starts over from the copy's checkpoint.
class RecordAdoption : public IRecordAdoption {
public:
    void RecordReplaced(bool restartTutorial) override {
        if (QuestManager* quests = QuestManager::Instance()) quests->Init();
        if (EventQuestsManager* eventQuests = EventQuestsManager::Instance())
            eventQuests->Init(EventService::Instance().GetEventData(EventType::QuestEvent), true);
        if (restartTutorial)
            if (Tutorial* tutorial = Tutorial::Instance()) tutorial->ReloadTutorial();
    }
};

const bool recordAdoptionInstalled = IRecordAdoption::InstallStatic<RecordAdoption>();

}  // namespace
