#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/data/CharacterDataSet.h"
#include "game/devtools/PrototypeRecordRow.h"

// A castle's row: its eight battle stats and a choice list per talent of the castle template.
// The unit test scene keeps its template hidden and makes no rows of it.
class PrototypeItemCastle : public PrototypeRecordRow<MiscObjDataSet> {
    HELLAS_COMPONENT(PrototypeItemCastle)
public:
    static void Reflect(engine::TypeBuilder<PrototypeItemCastle>& t);

    std::vector<engine::Handle<engine::Dropdown>> dropdownsTalent;

    using SaveCallback = std::function<void(const MiscObjDataSet& record, SaveAnswer answer)>;
    using SpawnCallback = std::function<void(const MiscObjDataSet& record, const std::vector<std::int32_t>& talentLevels,
                                             std::int32_t side)>;
    SaveCallback cbOnSave;
    SpawnCallback cbOnSpawn;

    // The talents come from the castle template "Castles/<name>".
    void Fill(const std::string& templateName, const MiscObjDataSet& record, SaveCallback onSave, SpawnCallback onSpawn);

    void OnClickSave() override;
    void InvokeSpawnCb(std::int32_t side) override;
};
