#include "game/quests/EventQuestsManager.h"

#include <algorithm>

#include "game/battle/BattlefieldController.h"
#include "game/data/BaseData.h"
#include "game/data/DataUtility.h"
#include "game/data/PlayerRoammingData.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/GameSetup.h"
#include "game/frame/PathObjectConstants.h"
#include "game/frame/TimeManager.h"
#include "game/online/GameServicesWrapper.h"

HELLAS_REGISTER_COMPONENT(EventQuestsManager, engine::Component)

void DayQuest::SetData(const DayQuestData& dayData, std::shared_ptr<EventQuestDayUserData> dayUserData) {
    m_listEventQuest = dayData.EventQuests();
    userData = std::move(dayUserData);
}

bool DayQuest::CanReceive() const { return false; }

void EventQuestsManager::Init(std::shared_ptr<EventDataConfig> eventData_, bool canCleanQuest) {
    eventData = std::move(eventData_);
    if (!IsOpen()) return;
    (void)canCleanQuest;
}

void EventQuestsManager::InitQuests() {}
void EventQuestsManager::RegisterEventQuest(std::int32_t) {}
void EventQuestsManager::RemoveEventQuest(std::int32_t) {}
void EventQuestsManager::RefreshEventQuestCurrent() {}

bool EventQuestsManager::IsOpen() const { return eventData && eventData->IsOpen(); }
bool EventQuestsManager::IsOpenQuest() const { return IsOpen() && IsValidIndexDay(); }
bool EventQuestsManager::IsValidIndexDay() const { return indexDayCurrent >= 0 && indexDayCurrent < sumDay; }

EventQuestList EventQuestsManager::GetListQuest(std::int32_t) { return {}; }

std::shared_ptr<DayQuest> EventQuestsManager::GetDayQuestShow(std::int32_t day) const {
    if (day < 0 || day >= static_cast<std::int32_t>(m_listDayQuest.size())) return nullptr;
    return m_listDayQuest[static_cast<std::size_t>(day)];
}

void EventQuestsManager::CheckInit() {
    if (m_listDayQuest.empty()) Init(eventData, false);
}

bool EventQuestsManager::IsSelectOldDay(std::int32_t day) const { return day < indexDayCurrent; }

bool EventQuestsManager::CanReceive(std::int32_t day) const {
    auto d = GetDayQuestShow(day);
    return d && d->CanReceive();
}

bool EventQuestsManager::CanReceive() const {
    return std::any_of(m_listDayQuest.begin(), m_listDayQuest.end(), [](const auto& d) { return d && d->CanReceive(); });
}

void EventQuestsManager::HandleOnComplete(IQuest&) {
    if (GameServicesWrapper::Instance()) BattlefieldController::needSaveWhenPause = true;
    EventDispatcher::UpdateBadge(this, BadgeType::EventQuest, 1);
    DataUtility::RequestSaveRoamingData(true);
}
