/*
 * Puts a castle's record into the shared row, offers the talents of its castle template, and
 * passes the edited stats with the chosen levels to the spawn callback. Saving goes through
 * SaveWorking, so the base record changes only after a successful store.
 */
#include "game/devtools/PrototypeItemCastle.h"

HELLAS_REGISTER_COMPONENT(PrototypeItemCastle, PrototypeRow)

void PrototypeItemCastle::Reflect(engine::TypeBuilder<PrototypeItemCastle>& t) {
    t.Field("dropdownsTalent", &PrototypeItemCastle::dropdownsTalent);
}

void PrototypeItemCastle::Fill(const std::string& templateName, const MiscObjDataSet& record, SaveCallback onSave,
                               SpawnCallback onSpawn) {
    SetRecord(templateName, record);
    cbOnSave = std::move(onSave);
    cbOnSpawn = std::move(onSpawn);
    FillTalentLists("Castles/" + templateName, dropdownsTalent);
    RefreshStatsUI();
    RefreshMarkers();
}

void PrototypeItemCastle::OnClickSave() { SaveWorking(this, cbOnSave); }

void PrototypeItemCastle::InvokeSpawnCb(std::int32_t side) {
    if (cbOnSpawn) cbOnSpawn(tempConfigData, ChosenLevels(dropdownsTalent), side);
}
