#pragma once
#include <string>

#include "game/devtools/PrototypeRow.h"

// A row over one kind of stats record: `configData` the base record, `tempConfigData` the
// working record that the inputs edit; records are compared by value.
template <class Record>
class PrototypeRecordRow : public PrototypeRow {
public:
    Record configData;
    Record tempConfigData;

    void OnClickReload() override {
        tempConfigData = configData;
        RefreshStatsUI();
    }
    bool IsEdited() const override { return !(tempConfigData == configData); }

protected:
    UnitBattleStats& WorkingBattleStats() override { return tempConfigData.battleStats; }

    void SetRecord(const std::string& templateName, const Record& record) {
        configData = record;
        tempConfigData = record;
        if (engine::Text* title = textTitle.Get()) title->SetText(templateName);
    }

    // Hands the working record to the save function; the base record becomes it only once
    // it is stored, so the markers stay up after a failed write.
    template <class Self, class Save>
    static void SaveWorking(Self* row, const Save& save) {
        if (!save) return;
        engine::Handle<Self> self(row);
        const Record saved = row->tempConfigData;
        save(saved, [self, saved](bool stored) {
            if (Self* r = self.Get(); r && stored) r->configData = saved;
        });
    }
};
