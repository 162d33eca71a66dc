#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/defs/UnitEnums.h"
#include "game/devtools/PrototypeItem.h"
#include "game/devtools/PrototypeItemCastle.h"
#include "game/devtools/PrototypeItemRes.h"

class Unit;

// The controller of the developer scene "UnitTest": one row per troop template to edit its
// stats and spawn it on either side of a small field, a toggle between attack and defence
// behaviour, a name filter over the rows, a clear button and a game-speed slider (time scale =
// twice its value).
class UnitTestTool : public engine::Component {
    HELLAS_COMPONENT(UnitTestTool)
public:
    static void Reflect(engine::TypeBuilder<UnitTestTool>& t);

    engine::Handle<engine::Button> buttonClear;
    engine::Handle<engine::Toggle> toggleAutoAttack;
    engine::Handle<engine::Slider> sliderTiming;
    engine::Handle<PrototypeItem> prototypeCharItemUI;
    engine::Handle<PrototypeItemCastle> prototypeItemCastle;
    engine::Handle<PrototypeItemRes> prototypeItemResource;
    // Indexed by side; each entry's position and rotation.
    std::vector<engine::Handle<engine::GameObject>> spawnPoints;
    engine::Handle<engine::InputField> nameInputField;
    // Where the last save went, or why it did not.
    engine::Handle<engine::Text> textStatus;
    // Units between the rows shown, which are stacked from the top of their parent.
    float rowSpacing = 0.0f;
    std::vector<engine::Handle<PrototypeItem>> prototypes;

    void LoadUnitList();
    void OnUnitNameChange(const std::string& text);
    // A troop takes the behaviour; any other unit is left alone.
    static void UpdateCurrentBehaviour(Unit* unit, TroopBehaviours behaviour);
    // The troop row's spawn: the template at entry `side` of the spawn points, within two units
    // along x and z, on team `side`, with the record's battle stats.
    void SpawnTroop(const std::string& templateName, const CharacterDataSet& record,
                    const std::vector<std::int32_t>& talentLevels, TroopClothSets costume, std::int32_t side);

protected:
    void Start() override;
    void Update() override;

private:
    void OnToggleAutoAttack(bool on);
    void OnClickClear();
    TroopBehaviours ChosenBehaviour() const;
    void StackRows();
    void ShowSaved(const std::string& templateName, const std::string& path, const std::string& error);

    std::vector<Unit*> unitsScratch_;
};
