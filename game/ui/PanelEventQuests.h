#pragma once
#include <memory>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/RecyclingListView.h"
#include "game/panels/Panel.h"
#include "game/quests/IQuest.h"
#include "game/ui/UIMissionDay.h"

// The event screen's panel and the list of one day's quests in it: claimable ones first, then
// those still counting, then the claimed. A complete quest of a past day can still be claimed.
class PanelEventQuests : public Panel, public engine::IListViewDataSource {
    HELLAS_COMPONENT(PanelEventQuests)
public:
    static void Reflect(engine::TypeBuilder<PanelEventQuests>& t);
    static constexpr float CellSize = 90.0f;

    engine::Handle<UIMissionDay> cellTemplate;
    engine::Handle<engine::RecyclingListView> scroller;
    std::vector<std::shared_ptr<IQuest>> quests;
    bool isSelectOldDay = false;

    void RefeshMissionDay(int indexDay);
    void HandleOnClick(UIMissionDay& cell);

    int GetNumberOfCells(engine::RecyclingListView& list) override;
    float GetCellViewSize(engine::RecyclingListView& list, int dataIndex) override;
    engine::ListCellView* GetCellView(engine::RecyclingListView& list, int dataIndex, int cellIndex) override;

private:
    // The day on show.
    int indexDay_ = -1;
};
