#include "game/ui/PanelMapView.h"

#include <algorithm>

#include "engine/ui/ScrollRect.h"
#include "game/data/DataUtility.h"
#include "game/panels/Tutorial.h"

HELLAS_REGISTER_RECORD(MapLine)
HELLAS_REGISTER_COMPONENT(PanelMapView, Panel)

namespace {
// The map's last stage sits at the right end of the scroll.
constexpr float kScrollStages = 52.0f;
}  // namespace

void MapLine::SetColor(engine::Color color) {
    for (auto& image : lines)
        if (image) image->color = color;
}

void MapLine::SetActive(bool active) {
    for (auto& image : lines)
        if (image) image->gameObject()->SetActive(active);
}

void MapLine::AddMapLine(engine::Image* image) { lines.emplace_back(image); }

void MapLine::SetSprite(const std::vector<std::shared_ptr<engine::Sprite>>& sprites) {
    for (std::size_t i = 0; i < lines.size() && i < sprites.size(); ++i)
        if (lines[i]) lines[i]->sprite = sprites[i];
}

void PanelMapView::OnEnable() {
    Panel::OnEnable();
    LoadData();
}

void PanelMapView::SetUnlockedLevels(int value) {
    if (value == unlockedLvls) return;
    unlockedLvls = value;
    Refresh();
    LoadData();
}

void PanelMapView::LoadData() {
    SetUnlockedLevels(DataUtility::RoammingData().MapUserRomaingData().MapUnlockedCurrent());
    auto* scroll = GetComponentInChildren<engine::ScrollRect>(true);
    if (!scroll) return;
    const bool tutorial = Tutorial::Instance() && Tutorial::IsDoing();
    // With every stage won the plain ratio is past the end; the scroll stops at it.
    scroll->SetHorizontalNormalizedPosition(tutorial ? 0.0f : std::clamp(static_cast<float>(unlockedLvls) / kScrollStages, 0.0f, 1.0f));
}

void PanelMapView::Refresh() {
    MapUserRomaingData& record = DataUtility::RoammingData().MapUserRomaingData();
    const int highest = record.MapUnlockedCurrent();
    for (std::size_t i = 0; i < mapLines.size(); ++i)
        mapLines[i].SetColor(static_cast<int>(i) < unlockedLvls ? unlockColor : lockColor);
    // The buttons ask the map at tap time: the controller sets its callback after the map's
    // first draw, and a copy taken then would be empty.
    engine::Handle<PanelMapView> self(this);
    auto choose = [self](int stage) {
        if (self && self->CbOnChoosenLevel) self->CbOnChoosenLevel(stage);
    };
    for (std::size_t p = 0; p < maps.size(); ++p) {
        MapButtonUI* button = maps[p].Get();
        if (!button) continue;
        const int stage = static_cast<int>(p) + 1;
        const int t = static_cast<int>(record.GetDifficultyCurrent(stage));
        button->SetData(t, stage, t != -1, stage <= highest + 1, choose);
    }
}

void PanelMapView::GetMapLine() {
    maps.clear();
    for (MapButtonUI* button : gameObject()->GetComponentsInChildren<MapButtonUI>(true)) maps.emplace_back(button);
}
