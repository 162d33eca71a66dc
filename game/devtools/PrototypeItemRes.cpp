/*
 * Puts a resource object's record into the shared row. Spawning passes on just the working record
 * and the side, and does nothing when no callback was given.
 */
#include "game/devtools/PrototypeItemRes.h"

HELLAS_REGISTER_COMPONENT(PrototypeItemRes, PrototypeRow)

void PrototypeItemRes::Fill(const std::string& templateName, const MiscObjDataSet& record, SaveCallback onSave,
                            SpawnCallback onSpawn) {
    SetRecord(templateName, record);
    cbOnSave = std::move(onSave);
    cbOnSpawn = std::move(onSpawn);
    RefreshStatsUI();
    RefreshMarkers();
}

void PrototypeItemRes::OnClickSave() { SaveWorking(this, cbOnSave); }

void PrototypeItemRes::InvokeSpawnCb(std::int32_t side) {
    if (cbOnSpawn) cbOnSpawn(tempConfigData, side);
}
