#pragma once
#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "game/ui/MapButtonUI.h"
#include "game/panels/Panel.h"

// One path segment of the campaign map: the images that draw it.
class MapLine {
public:
    HELLAS_RECORD(MapLine)
    static void Reflect(engine::TypeBuilder<MapLine>& t) { t.Field("lines", &MapLine::lines); }

    std::vector<engine::Handle<engine::Image>> lines;

    void SetColor(engine::Color color);
    void SetActive(bool active);
    void AddMapLine(engine::Image* image);
    void SetSprite(const std::vector<std::shared_ptr<engine::Sprite>>& sprites);
};

// The campaign map: a scrolling picture with one button per stage, joined by paths lit up to
// the highest won stage. It reads the saved stage progress and writes nothing.
class PanelMapView : public Panel {
    HELLAS_COMPONENT(PanelMapView)
public:
    static void Reflect(engine::TypeBuilder<PanelMapView>& t) {
        t.Field("mapLines", &PanelMapView::mapLines)
            .Field("lockColor", &PanelMapView::lockColor)
            .Field("unlockColor", &PanelMapView::unlockColor)
            .Field("maps", &PanelMapView::maps);
    }

    std::vector<MapLine> mapLines;
    engine::Color lockColor = engine::Color::white;
    engine::Color unlockColor = engine::Color::white;
    std::vector<engine::Handle<MapButtonUI>> maps;
    // Gets the number of a tapped stage that can be played.
    std::function<void(int)> CbOnChoosenLevel;

    int UnlockedLevels() const { return unlockedLvls; }
    // A new value redraws the map.
    void SetUnlockedLevels(int value);

    void LoadData();
    void Refresh();
    // Authoring aid: every stage button below the map, in hierarchy order.
    void GetMapLine();

protected:
    void OnEnable() override;

private:
    int unlockedLvls = -1;
};
