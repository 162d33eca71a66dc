#include "game/ui/PanelEventQuests.h"

#include <algorithm>
#include <string>

#include "game/data/DataUtility.h"
#include "game/frame/EventDispatcher.h"
#include "game/online/AnalyticsConstants.h"
#include "game/quests/EventQuestsManager.h"
#include "game/quests/QuestOrder.h"

HELLAS_REGISTER_COMPONENT(PanelEventQuests, Panel)

void PanelEventQuests::Reflect(engine::TypeBuilder<PanelEventQuests>& t) {
    t.Field("cellTemplate", &PanelEventQuests::cellTemplate).Field("scroller", &PanelEventQuests::scroller);
}

void PanelEventQuests::RefeshMissionDay(int indexDay) {
    indexDay_ = indexDay;
    quests.clear();
    isSelectOldDay = false;
    if (EventQuestsManager* manager = EventQuestsManager::Instance()) {
        manager->CheckInit();
        isSelectOldDay = manager->IsSelectOldDay(indexDay);
        for (const auto& quest : manager->GetListQuest(indexDay))
            if (quest && quest->CanShow()) quests.push_back(quest);
    }
    // Stable: the quests of one group keep the day's own order, since they all carry id 0.
    std::stable_sort(quests.begin(), quests.end(),
                     [](const std::shared_ptr<IQuest>& a, const std::shared_ptr<IQuest>& b) { return QuestShowOrder(*a, *b); });

    engine::RecyclingListView* list = scroller.Get();
    if (!list) return;
    if (list->dataSource() != this) list->SetDataSource(this);
    list->ReloadData(0.0f);
}

void PanelEventQuests::HandleOnClick(UIMissionDay& cell) {
    IQuest* quest = cell.Quest().get();
    // A second press before the cell is redrawn finds it claimed.
    if (!quest || !quest->CanReceive()) return;
    // A list taken before the days were built again (a restored record) may hold quests of saved
    // days the record no longer has: claiming one would pay without keeping the claim. Show the
    // day afresh instead; the player claims on the new list.
    EventQuestsManager* manager = EventQuestsManager::Instance();
    const EventQuestList current = manager ? manager->GetListQuest(indexDay_) : EventQuestList{};
    if (std::find(current.begin(), current.end(), cell.Quest()) == current.end()) {
        RefeshMissionDay(indexDay_);
        return;
    }
    quest->SetReceived(true);
    // A copy: a grant may rebuild what the quest's definition lives in.
    const std::vector<BaseItem> rewards = quest->Rewards();
    DataUtility::AddData(rewards, std::string(AnalyticsConstants::achievement), true);
    cell.ReloadData();
    EventDispatcher::UpdateBadge(this, BadgeType::EventQuest, manager->CanReceive() ? 1 : 0);
    EventDispatcherExtension::PostEvent(this, EventID::EventQuestClaim);
    DataUtility::RequestSaveRoamingData(true);
}

int PanelEventQuests::GetNumberOfCells(engine::RecyclingListView&) { return static_cast<int>(quests.size()); }

float PanelEventQuests::GetCellViewSize(engine::RecyclingListView&, int) { return CellSize; }

engine::ListCellView* PanelEventQuests::GetCellView(engine::RecyclingListView& list, int dataIndex, int) {
    auto* cell = dynamic_cast<UIMissionDay*>(list.GetCellView(cellTemplate.Get()));
    if (!cell || dataIndex < 0 || static_cast<std::size_t>(dataIndex) >= quests.size()) return cell;
    engine::Handle<PanelEventQuests> self(this);
    cell->SetData(quests[static_cast<std::size_t>(dataIndex)], [self](UIMissionDay& pressed) {
        if (PanelEventQuests* panel = self.Get()) panel->HandleOnClick(pressed);
    }, isSelectOldDay);
    return cell;
}
