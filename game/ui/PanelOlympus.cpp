#include "game/ui/PanelOlympus.h"

#include <algorithm>

#include "game/data/BaseData.h"
#include "game/data/DataUtility.h"
#include "game/frame/PathObjectConstants.h"

HELLAS_REGISTER_COMPONENT(PanelOlympus, Panel)

namespace {
std::shared_ptr<const OlympusScriptaleObject> OlympusData() {
    return BaseData::Instance().GetDataFromResources<OlympusScriptaleObject>(PathObjectConstants::GetOlympushData(), true);
}
}  // namespace

int PanelOlympus::GetMaxCoinDrop(int k) {
    auto data = OlympusData();
    const int full = data && k >= 0 && static_cast<std::size_t>(k) < data->stages.size()
                         ? data->stages[static_cast<std::size_t>(k)].coinPerDay
                         : 0;
    return DataUtility::RoammingData().MapUserRomaingData().GetCoinRemainOlympus(k, full);
}

void PanelOlympus::SetMaxCoinDrop(int k, int coins) {
    DataUtility::RoammingData().MapUserRomaingData().SetCoinRemainOlympus(k, std::max(0, coins));
    UpdateOlympusLastDay(k);
}

std::int64_t PanelOlympus::GetNextTimeReset() { return 0; }
std::int64_t PanelOlympus::GetOlympusLastDay(int) { return GetNextTimeReset(); }
void PanelOlympus::UpdateOlympusLastDay(int) {}

engine::Routine PanelOlympus::TickCountdown() { co_return; }

void PanelOlympus::Awake() { Panel::Awake(); }
void PanelOlympus::OnEnable() { Panel::OnEnable(); }
