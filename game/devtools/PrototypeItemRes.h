#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "game/data/CharacterDataSet.h"
#include "game/devtools/PrototypeRecordRow.h"

// A resource object's row: its eight battle stats only. The unit test scene keeps its template
// hidden and makes no rows of it.
class PrototypeItemRes : public PrototypeRecordRow<MiscObjDataSet> {
    HELLAS_COMPONENT(PrototypeItemRes)
public:
    static void Reflect(engine::TypeBuilder<PrototypeItemRes>&) {}

    using SaveCallback = std::function<void(const MiscObjDataSet& record, SaveAnswer answer)>;
    using SpawnCallback = std::function<void(const MiscObjDataSet& record, std::int32_t side)>;
    SaveCallback cbOnSave;
    SpawnCallback cbOnSpawn;

    void Fill(const std::string& templateName, const MiscObjDataSet& record, SaveCallback onSave, SpawnCallback onSpawn);

    void OnClickSave() override;
    void InvokeSpawnCb(std::int32_t side) override;
};
