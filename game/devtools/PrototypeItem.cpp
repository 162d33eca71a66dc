/*
 * Extends the shared row with the stats that only troops have, talent lists and a costume list.
 * Fill loads a record and its choices, the bound inputs edit the working copy, and the save and
 * spawn buttons hand that copy to the callbacks given to Fill.
 */
#include "game/devtools/PrototypeItem.h"

#include "game/defs/EnumNames.h"

// Names PrototypeRow as the parent, passing over the template PrototypeRecordRow that lies between
// them.
HELLAS_REGISTER_COMPONENT(PrototypeItem, PrototypeRow)

void PrototypeItem::Reflect(engine::TypeBuilder<PrototypeItem>& t) {
    t.Field("inputInjuredAdjust", &PrototypeItem::inputInjuredAdjust)
        .Field("inputMoveAdjust", &PrototypeItem::inputMoveAdjust)
        .Field("inputFoodCost", &PrototypeItem::inputFoodCost)
        .Field("inputPopulationCost", &PrototypeItem::inputPopulationCost)
        .Field("inputPreparingDuration", &PrototypeItem::inputPreparingDuration)
        .Field("dropdownsTalent", &PrototypeItem::dropdownsTalent)
        .Field("dropdownCostume", &PrototypeItem::dropdownCostume);
}

void PrototypeItem::Awake() {
    // The base wires the buttons and the eight battle stats; without this call only the five
    // inputs below would respond.
    PrototypeRow::Awake();
    BindFloat(inputInjuredAdjust, [this]() -> float& { return tempConfigData.constStats.walkInjuredAdjust; });
    BindFloat(inputMoveAdjust, [this]() -> float& { return tempConfigData.constStats.normalMoveAdjust; });
    // The last argument picks the range: food cost takes any 32-bit integer, while population
    // slots must lie within 0 to 255, so entering 300 leaves the last accepted value in place.
    BindInt(inputFoodCost, [this]() -> std::int32_t& { return tempConfigData.hudStats.foodCost; }, false);
    BindInt(inputPopulationCost, [this]() -> std::int32_t& { return tempConfigData.hudStats.populationSlots; }, true);
    BindFloat(inputPreparingDuration, [this]() -> float& { return tempConfigData.hudStats.preparingDuration; });
}

void PrototypeItem::Fill(const std::string& templateName, const CharacterDataSet& record, SaveCallback onSave,
                         SpawnCallback onSpawn) {
    // Has to come before RefreshStatsUI and RefreshMarkers, which read the records set here.
    SetRecord(templateName, record);
    cbOnSave = std::move(onSave);
    cbOnSpawn = std::move(onSpawn);
    templateName_ = templateName;
    FillTalentLists("UnitsPrefabs/" + templateName, dropdownsTalent);
    if (engine::Dropdown* costume = dropdownCostume.Get()) {
        costume->ClearOptions();
        std::vector<std::string> names;
        // InvokeSpawnCb casts the chosen index straight to TroopClothSets, so the order of this
        // table has to match the enum's values.
        for (const auto& entry : TroopClothSetsNames) names.emplace_back(entry.name);
        costume->AddOptions(names);
    }
    RefreshStatsUI();
    RefreshMarkers();
}

void PrototypeItem::RefreshStatsUI() {
    PrototypeRow::RefreshStatsUI();
    const std::pair<engine::InputField*, std::string> shown[] = {
        {inputInjuredAdjust, FloatText(tempConfigData.constStats.walkInjuredAdjust)},
        {inputMoveAdjust, FloatText(tempConfigData.constStats.normalMoveAdjust)},
        {inputFoodCost, std::to_string(tempConfigData.hudStats.foodCost)},
        {inputPopulationCost, std::to_string(tempConfigData.hudStats.populationSlots)},
        {inputPreparingDuration, FloatText(tempConfigData.hudStats.preparingDuration)},
    };
    for (const auto& [input, text] : shown)
        if (input) input->SetTextWithoutNotify(text);
}

void PrototypeItem::OnClickSave() { SaveWorking(this, cbOnSave); }

void PrototypeItem::InvokeSpawnCb(std::int32_t side) {
    if (!cbOnSpawn) return;
    const engine::Dropdown* costume = dropdownCostume.Get();
    // Without a costume list the spawn uses the set whose value is 0.
    cbOnSpawn(tempConfigData, ChosenLevels(dropdownsTalent), static_cast<TroopClothSets>(costume ? costume->value() : 0),
              side);
}
