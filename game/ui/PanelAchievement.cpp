/*
 * Fills a recycled list with the quests the player may see and pays out a quest when its cell is
 * pressed. Enabling copies quest pointers from the manager into two vectors: one filtered and
 * sorted for display, one unfiltered to recognise a rebuild later. The list then calls back for
 * the count, the size and the cells. Both a cell request and a press check for a rebuild before
 * they use a stored pointer, because the manager owns the quests.
 */
#include "game/ui/PanelAchievement.h"

#include <algorithm>
#include <string>

#include "game/data/DataUtility.h"
#include "game/online/AnalyticsConstants.h"
#include "game/online/GameAnalytics.h"
#include "game/frame/GameLocalize.h"
#include "game/quests/QuestManager.h"
#include "game/quests/QuestOrder.h"

HELLAS_REGISTER_COMPONENT(PanelAchievement, Panel)

void PanelAchievement::OnEnable() {
    Panel::OnEnable();
    if (engine::Text* title = textTitle.Get()) title->SetText(GameLocalize::GetText("ACHIEVEMENTS_TITLE"));
    LoadQuests();
    GameAnalytics::Instance().SelectContent(AnalyticsConstants::popup_achievement);
}

void PanelAchievement::LoadQuests() {
    TakeQuests();
    engine::RecyclingListView* list = scroller.Get();
    if (!list) return;
    if (list->dataSource() != this) list->SetDataSource(this);
    list->ReloadData(0.0f);
}

void PanelAchievement::TakeQuests() {
    quests.clear();
    taken_.clear();
    if (const QuestManager* manager = QuestManager::Instance()) {
        for (const auto& quest : manager->Quests()) {
            // Empty slots and hidden quests are recorded too, because QuestsRebuilt compares slot
            // by slot with the manager's list.
            taken_.push_back(quest.get());
            if (quest && quest->CanShow()) quests.push_back(quest.get());
        }
    }
    std::stable_sort(quests.begin(), quests.end(), [](const IQuest* a, const IQuest* b) { return QuestShowOrder(*a, *b); });
}

bool PanelAchievement::QuestsRebuilt() const {
    const QuestManager* manager = QuestManager::Instance();
    const std::size_t count = manager ? manager->Quests().size() : 0;
    if (count != taken_.size()) return true;
    for (std::size_t i = 0; i < count; ++i)
        if (manager->Quests()[i].get() != taken_[i]) return true;
    return false;
}

void PanelAchievement::HandleOnClick(UIAchievementItem& cell) {
    // The list under the press is gone: show the new one and let the player press again.
    if (QuestsRebuilt()) {
        LoadQuests();
        return;
    }
    IQuest* quest = cell.Quest();
    if (!quest || !quest->CanReceive()) return;
    // The quest is marked before the rewards are added, and the save is requested at the end, when
    // both are in the data.
    quest->SetReceived(true);
    const std::vector<BaseItem> rewards = quest->Rewards();
    DataUtility::AddData(rewards, std::string(AnalyticsConstants::achievement), true);
    cell.ReloadData();
    EventDispatcher::UpdateBadge(this, BadgeType::Achievement,
                                 DataUtility::RoammingData().QuestUserRoamingData().CanReceive() ? 1 : 0);
    DataUtility::RequestSaveRoamingData(true);
}

int PanelAchievement::GetNumberOfCells(engine::RecyclingListView&) { return static_cast<int>(quests.size()); }

float PanelAchievement::GetCellViewSize(engine::RecyclingListView&, int) { return CellSize; }

engine::ListCellView* PanelAchievement::GetCellView(engine::RecyclingListView& list, int dataIndex, int) {
    auto* cell = dynamic_cast<UIAchievementItem*>(list.GetCellView(cellPrefab.Get()));
    if (!cell) return nullptr;
    // Asked while the list lays itself out, so only the quests are taken again here.
    if (QuestsRebuilt()) TakeQuests();
    // Taking the quests again can leave fewer than the list was told of; an index past the end
    // gives the cell no quest.
    IQuest* quest = dataIndex >= 0 && dataIndex < static_cast<int>(quests.size()) ? quests[static_cast<std::size_t>(dataIndex)] : nullptr;
    // The cell may keep the callback longer than the panel lives, so the callback holds a handle
    // and asks it at the press.
    engine::Handle<PanelAchievement> self(this);
    cell->SetData(quest, [self](UIAchievementItem& pressed) {
        if (PanelAchievement* panel = self.Get()) panel->HandleOnClick(pressed);
    });
    return cell;
}
