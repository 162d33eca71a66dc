#pragma once
#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/PooledHandle.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/data/GodEquipmentScriptableObject.h"
#include "game/data/MagicBookScriptableObject.h"
#include "game/defs/UnitEnums.h"
#include "game/panels/Panel.h"
#include "game/ui/AtifactItemToggle.h"
#include "game/ui/PanelHome.h"
#include "game/ui/UICharacterSkillItem.h"

class Ability;
class DynamicUnit;
class Talent;
class Troop;
class UnitRoammingData;

// The unit view: one unit of the home line-up with its talents, skills and costume sets, walked
// through with the arrows while the line-up's camera closes in on it.
class PanelCharView : public Panel {
    HELLAS_COMPONENT(PanelCharView)
public:
    static void Reflect(engine::TypeBuilder<PanelCharView>& t) {
        t.Field("textCharName", &PanelCharView::textCharName)
            .Field("textCharDesc", &PanelCharView::textCharDesc)
            .Field("buttonPrev", &PanelCharView::buttonPrev)
            .Field("buttonNext", &PanelCharView::buttonNext)
            .Field("togglesTab", &PanelCharView::togglesTab)
            .Field("groupsTab", &PanelCharView::groupsTab)
            .Field("prototypeTalent", &PanelCharView::prototypeTalent)
            .Field("atifactItemToggles", &PanelCharView::atifactItemToggles)
            .Field("atifactDetailsGroup", &PanelCharView::atifactDetailsGroup)
            .Field("skills", &PanelCharView::skills)
            .Field("textRequireUnlock", &PanelCharView::textRequireUnlock);
    }

    static constexpr int TalentUpgradeExp = 100;
    // From this tutorial checkpoint the way to experience is the campaign map.
    static constexpr int MapCheckpoint = 21;
    static constexpr const char* ScreenTag = "character_view";
    static constexpr const char* TalentLevelUpEffect = "TalentLevelUp";
    static constexpr const char* UpgradeSound = "Special Click 05";

    engine::Handle<engine::Text> textCharName;
    engine::Handle<engine::Text> textCharDesc;
    engine::Handle<engine::Button> buttonPrev;
    engine::Handle<engine::Button> buttonNext;
    // Talents 0, skills 1, artifacts 2.
    std::vector<engine::Handle<engine::Toggle>> togglesTab;
    std::vector<engine::Handle<engine::GameObject>> groupsTab;
    engine::Handle<engine::GameObject> prototypeTalent;
    // Position i stands for costume set i.
    std::vector<engine::Handle<AtifactItemToggle>> atifactItemToggles;
    engine::Handle<engine::GameObject> atifactDetailsGroup;
    std::vector<engine::Handle<UICharacterSkillItem>> skills;
    engine::Handle<engine::Text> textRequireUnlock;

    int viewingAtifactId = -1;
    engine::PooledHandle<DynamicUnit> selectedUnit;
    engine::PooledHandle<Troop> selectedTroop;
    UnitRoammingData* currentUnitRoammingData = nullptr;
    std::shared_ptr<MagicBookScriptableObject> magicBookScriptable;
    int tabPreviour = 0;
    // The number in the unlock hint of each troop kind that starts locked.
    const std::map<std::string, int> unlockConstant = {{"Bowman", 1}, {"Hoplite", 4}, {"Priest", 6}, {"Cyclops", 9}};
    bool isInited = false;

    using Panel::Open;
    void Open(int posIndex, PanelHome::CharViewTab tab);
    // Opening through the base with MenuUIController::CharViewRequest does the same.
    void SetData(const std::any& data) override;
    void Show() override;
    void Hide() override;

    void HandleSelectUnit(DynamicUnit* unit);
    void RefreshDetailsForm();

    // Talents.
    void UpgradeTalent(int talentIndex);
    // The "FIGHT" answer to missing experience: away from the view, to the map once it is open
    // to the player.
    void FightForExp();

    // Skills.
    std::string GetSkillDescription(Troop* troop, Ability* ability, int skillIndex, int skillLevel) const;
    std::string GetSkillDetails(Troop* troop, Ability* ability, int skillIndex, int skillLevel) const;
    void HandleOnClickUpgradeSkill(UICharacterSkillItem* row);

    // Costume sets.
    void ReturnSelectedUnitArtifactEquip();
    void RefreshAtifactDetails();
    void BuyArtifact(int set);
    void EquipArtifact(int set);
    static std::string GetArtifactDescription(const GodEquipmentItemByType& entry);
    std::string GetArtifactFullEquipDescription(const GodEquipmentItemByType& entry, int count) const;
    static std::shared_ptr<engine::Sprite> GetArtifactFullEquipImage(const GodEquipmentItemByType& entry);
    MagicBookItem GetMagicBook(TroopClothSets set) const;
    static GodEquipmentItemByType GetEquipmentEntry(int set);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Init();
    void ShowUnit(int posIndex, PanelHome::CharViewTab tab);
    UnitRoammingData* CurrentRecord();
    void HandleTab(int index, bool isOn);
    void RefreshTalents(const std::string& unitName);
    void RefreshSkills(const std::string& unitName);
    void RefreshArtifacts();
    void ShowTalentButton(engine::GameObject* row, bool shown);
    // The troop at the selected troop's place after a change of look to `set`; none when gone.
    Troop* Dress(int set);
    void CompleteSkillUpgrade(UnitType kind, int skillIndex, int enhanceLevel);

    std::vector<engine::Handle<engine::GameObject>> talentRows_;
    bool requested_ = false;
    int requestedPos_ = 0;
    PanelHome::CharViewTab requestedTab_ = PanelHome::CharViewTab::Talent;
};
