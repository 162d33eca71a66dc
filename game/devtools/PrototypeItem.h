#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/data/CharacterDataSet.h"
#include "game/defs/TroopClothSets.h"
#include "game/devtools/PrototypeRecordRow.h"

// One troop template's row in the unit test scene: its stats file in thirteen inputs, a choice
// list per talent slot and one of costume sets, and spawn buttons that send a troop with the
// edited battle stats, the chosen talent levels and costume onto the field.
class PrototypeItem : public PrototypeRecordRow<CharacterDataSet> {
    HELLAS_COMPONENT(PrototypeItem)
public:
    static void Reflect(engine::TypeBuilder<PrototypeItem>& t);

    engine::Handle<engine::InputField> inputInjuredAdjust;
    engine::Handle<engine::InputField> inputMoveAdjust;
    engine::Handle<engine::InputField> inputFoodCost;
    engine::Handle<engine::InputField> inputPopulationCost;
    engine::Handle<engine::InputField> inputPreparingDuration;
    std::vector<engine::Handle<engine::Dropdown>> dropdownsTalent;
    engine::Handle<engine::Dropdown> dropdownCostume;

    using SaveCallback = std::function<void(const CharacterDataSet& record, SaveAnswer answer)>;
    using SpawnCallback = std::function<void(const CharacterDataSet& record, const std::vector<std::int32_t>& talentLevels,
                                             TroopClothSets costume, std::int32_t side)>;
    SaveCallback cbOnSave;
    SpawnCallback cbOnSpawn;

    void Fill(const std::string& templateName, const CharacterDataSet& record, SaveCallback onSave,
              SpawnCallback onSpawn);
    const std::string& TemplateName() const { return templateName_; }

    void RefreshStatsUI() override;
    // The base record becomes the saved one only once it is stored.
    void OnClickSave() override;
    void InvokeSpawnCb(std::int32_t side) override;

protected:
    void Awake() override;

private:
    std::string templateName_;
};
