#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/data/UnitBattleStats.h"

// What the unit test scene's rows share: a title, the eight battle-stat inputs bound to the
// working record, reload and save (shown only while the working record differs from the base
// record), and the two spawn buttons, each passing its side number (scene data).
class PrototypeRow : public engine::Component {
    HELLAS_COMPONENT(PrototypeRow)
public:
    static void Reflect(engine::TypeBuilder<PrototypeRow>& t);

    engine::Handle<engine::Text> textTitle;
    engine::Handle<engine::InputField> inputHitPoint;
    engine::Handle<engine::InputField> inputBlock;
    engine::Handle<engine::InputField> inputDamage;
    engine::Handle<engine::InputField> inputAtkRange;
    engine::Handle<engine::InputField> inputSightRange;
    engine::Handle<engine::InputField> inputBAT;
    engine::Handle<engine::InputField> inputMS;
    engine::Handle<engine::InputField> inputCritical;
    engine::Handle<engine::Button> buttonReload;
    engine::Handle<engine::Button> buttonSave;
    engine::Handle<engine::Button> buttonSpawnLeft;
    engine::Handle<engine::Button> buttonSpawnRight;
    std::int32_t sideSpawnLeft = 1;
    std::int32_t sideSpawnRight = 2;

    // Answered once the save function knows whether the record was stored.
    using SaveAnswer = std::function<void(bool stored)>;

    // A row kind overrides these for its own record; a bare row only edits stats of its own.
    virtual void RefreshStatsUI();
    virtual void OnClickReload() {}
    virtual void OnClickSave() {}
    virtual void InvokeSpawnCb(std::int32_t) {}
    // Whether the working record differs from the base record.
    virtual bool IsEdited() const { return false; }

    // The input texts: a float in its shortest plain text ("1.5", "320", never an exponent).
    static std::string FloatText(float value);
    // What an input's text reads as; an empty text counts as "0"; false for a text that does not
    // read wholly as a finite number of the kind (the field then keeps its value).
    static bool ParseFloat(const std::string& text, float& out);
    static bool ParseInt(const std::string& text, std::int32_t& out);
    // A whole number 0 to 255.
    static bool ParseByte(const std::string& text, std::int32_t& out);

    // Fills one choice list per talent of the template at `templatePath`, in component order:
    // "<caption> Level <n>" for each level from 0 to the talent's highest; lists beyond the
    // talents are emptied and disabled.
    static void FillTalentLists(const std::string& templatePath, std::vector<engine::Handle<engine::Dropdown>>& lists);
    // The chosen level (option index) of every enabled list, in list order.
    static std::vector<std::int32_t> ChosenLevels(const std::vector<engine::Handle<engine::Dropdown>>& lists);

protected:
    void Awake() override;
    void Update() override;

    // The battle stats of the working record, which the eight inputs edit.
    virtual UnitBattleStats& WorkingBattleStats() { return ownStats_; }
    const UnitBattleStats& WorkingBattleStats() const { return const_cast<PrototypeRow*>(this)->WorkingBattleStats(); }

    void BindFloat(engine::InputField* input, std::function<float&()> field);
    void BindInt(engine::InputField* input, std::function<std::int32_t&()> field, bool byteRange);
    // Shows reload and save exactly while the working record differs from the base record.
    void RefreshMarkers();

private:
    UnitBattleStats ownStats_;
};
