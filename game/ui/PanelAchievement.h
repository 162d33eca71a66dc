#pragma once
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Text.h"
#include "game/panels/Panel.h"
#include "game/ui/UIAchievementItem.h"

class IQuest;

// The achievements: every quest the player may see, in a scrolling list, where the complete ones
// are claimed. Each opening takes the quests afresh and sorts them; a claim leaves them in place.
class PanelAchievement : public Panel, public engine::IListViewDataSource {
    HELLAS_COMPONENT(PanelAchievement)
public:
    static void Reflect(engine::TypeBuilder<PanelAchievement>& t) {
        t.Field("cellPrefab", &PanelAchievement::cellPrefab)
            .Field("scroller", &PanelAchievement::scroller)
            .Field("textTitle", &PanelAchievement::textTitle);
    }

    static constexpr float CellSize = 273.2f;

    engine::Handle<UIAchievementItem> cellPrefab;
    engine::Handle<engine::RecyclingListView> scroller;
    engine::Handle<engine::Text> textTitle;
    // On show, in the list's order; owned by the quest manager.
    std::vector<IQuest*> quests;

    // The claim of the cell's quest.
    void HandleOnClick(UIAchievementItem& cell);

    int GetNumberOfCells(engine::RecyclingListView& list) override;
    float GetCellViewSize(engine::RecyclingListView& list, int dataIndex) override;
    engine::ListCellView* GetCellView(engine::RecyclingListView& list, int dataIndex, int cellIndex) override;

protected:
    void OnEnable() override;

private:
    // The manager's quests that may be shown, sorted, and the list shown from the top.
    void LoadQuests();
    void TakeQuests();
    // Whether the manager has built its quests again since they were taken: the ones on show are
    // gone then.
    bool QuestsRebuilt() const;

    // The manager's whole list when it was taken, to tell a rebuild.
    std::vector<const IQuest*> taken_;
};
