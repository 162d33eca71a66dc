/*
 * Runs the character screen: it shows one unit at a time and lets the player spend experience,
 * items and coins on its talents, skills and costume sets. The line-up's callback hands the unit
 * to HandleSelectUnit, and RefreshDetailsForm then looks up its saved record and refills the form
 * from it. Clicks come back as an index or set number, are checked against the record again,
 * change it and request a save. The selected unit and selected troop are shared by these steps;
 * the troop is empty for a unit that is not a Troop. A set being tried on changes the figure but
 * not the record.
 */
#include "game/ui/PanelCharView.h"

#include <algorithm>
#include <any>
#include <array>
#include <span>
#include <utility>
#include <variant>
#include <cctype>

#include "engine/text/StringFormat.h"
#include "engine/ui/RectTransform.h"
#include "game/abilities/Ability.h"
#include "game/abilities/Talent.h"
#include "game/abilities/VisualFXManager.h"
#include "game/data/BaseData.h"
#include "game/data/ConvertData.h"
#include "game/data/DataUtility.h"
#include "game/data/GamePlayConfigScriptableObject.h"
#include "game/defs/EnumNames.h"
#include "game/frame/ConfigConstants.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/GameAudioManager.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/Log.h"
#include "game/frame/PathObjectConstants.h"
#include "game/online/GameAnalytics.h"
#include "game/panels/PanelController.h"
#include "game/panels/UIEffectContextRenderer.h"
#include "game/ui/HighlightingCamera.h"
#include "game/ui/MenuUIController.h"
#include "game/ui/TalentLevelProgress.h"
#include "game/units/Troop.h"
#include "game/units/TroopClothSet.h"

HELLAS_REGISTER_COMPONENT(PanelCharView, Panel)

namespace {

// Distance between two talent rows as a multiple of the prototype's height: rows 100 high are
// placed 108 apart, which leaves a gap of 8.
constexpr float RowPitch = 1.08f;
constexpr int ArtifactTab = static_cast<int>(PanelHome::CharViewTab::Atifact);

// Works byte by byte. The unsigned char parameter matters: std::tolower is undefined for negative
// values, which a plain char can hold for bytes above 127.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Gives null for a null parent, for a path that finds no child and for a child without the
// component, so callers need one check for the three cases.
template <class T>
T* ChildComponent(engine::GameObject* parent, std::string_view path) {
    engine::GameObject* child = parent ? parent->Find(path) : nullptr;
    return child ? child->GetComponent<T>() : nullptr;
}

void ShowChild(engine::GameObject* parent, std::string_view path, bool shown) {
    if (engine::GameObject* child = parent ? parent->Find(path) : nullptr) child->SetActive(shown);
}

void WriteText(engine::GameObject* parent, std::string_view path, const std::string& value) {
    if (auto* text = ChildComponent<engine::Text>(parent, path)) text->SetText(value);
}

// A format argument views its value and cannot be copied, so a list of them is built in place
// from values that outlive the call.
using ArgValue = std::variant<std::int64_t, float, double, bool, std::string>;

// The numbers follow the order of the alternatives in ArgValue: 0 is the 64-bit integer, 1 float,
// 2 double, 3 bool, and the default is the string. A change of that order must be made here too,
// or std::get throws or picks another type. The result views the value passed in, which therefore
// has to outlive it.
engine::FormatArg MakeArg(const ArgValue& v) {
    switch (v.index()) {
        case 0: return engine::FormatArg(std::get<0>(v));
        case 1: return engine::FormatArg(std::get<1>(v));
        case 2: return engine::FormatArg(std::get<2>(v));
        case 3: return engine::FormatArg(std::get<3>(v));
        default: return engine::FormatArg(std::get<4>(v));
    }
}

// StringFormatList with a text, or GetTextFormatList with a term (which names it in its error).
using Formatter = std::string (*)(const std::string&, std::span<const engine::FormatArg>);

// Turns a run-time list into an array whose size is known when compiling. With the indices 0, 1
// and 2 the array is built from MakeArg(v[0]), MakeArg(v[1]) and MakeArg(v[2]), each made directly
// in its place. The access is unchecked, so the list must hold at least as many values as there
// are indices.
template <std::size_t... I>
std::string FormatWith(Formatter format, const std::string& content, const std::vector<ArgValue>& v,
                       std::index_sequence<I...>) {
    const std::array<engine::FormatArg, sizeof...(I)> args{MakeArg(v[I])...};
    return format(content, args);
}

// Values after the sixth are not passed on: a list of eight is cut to six and takes the default
// branch below. Raising this number needs a new case there as well. With 7 here and no case for 6,
// a list of six values would reach the default branch and read v[6], past its end.
constexpr std::size_t MaxArgs = 6;

// GameLocalize's composite format over a list decided at run time.
std::string FormatList(const std::string& content, const std::vector<ArgValue>& v,
                       Formatter format = &GameLocalize::StringFormatList) {
    switch (std::min(v.size(), MaxArgs)) {
        case 0: return FormatWith(format, content, v, std::make_index_sequence<0>());
        case 1: return FormatWith(format, content, v, std::make_index_sequence<1>());
        case 2: return FormatWith(format, content, v, std::make_index_sequence<2>());
        case 3: return FormatWith(format, content, v, std::make_index_sequence<3>());
        case 4: return FormatWith(format, content, v, std::make_index_sequence<4>());
        case 5: return FormatWith(format, content, v, std::make_index_sequence<5>());
        default: return FormatWith(format, content, v, std::make_index_sequence<MaxArgs>());
    }
}

// Ability texts carry numbers and ready-made strings.
std::vector<ArgValue> AbilityArgs(const std::vector<std::any>& values) {
    // An any_cast succeeds for the exact stored type alone, so the 32-bit integer needs its own
    // test before it is widened to 64 bits. A value of some other type, or an empty one, becomes
    // an empty string instead of being dropped. That keeps the positions: if the second of three
    // values is unknown, the third still fills {2}.
    std::vector<ArgValue> args;
    args.reserve(values.size());
    for (const std::any& v : values) {
        if (const auto* f = std::any_cast<float>(&v)) args.emplace_back(*f);
        else if (const auto* d = std::any_cast<double>(&v)) args.emplace_back(*d);
        else if (const auto* i = std::any_cast<std::int32_t>(&v)) args.emplace_back(std::int64_t{*i});
        else if (const auto* l = std::any_cast<std::int64_t>(&v)) args.emplace_back(*l);
        else if (const auto* s = std::any_cast<std::string>(&v)) args.emplace_back(*s);
        else if (const auto* b = std::any_cast<bool>(&v)) args.emplace_back(*b);
        else args.emplace_back(std::string());
    }
    return args;
}

// Keeps the order of the numbers, since their position decides which placeholder they fill.
std::vector<ArgValue> Stats(const std::vector<float>& values) { return {values.begin(), values.end()}; }

// Older saves hold fewer talents than the template has: the missing ones are at level 0.
int SavedTalentLevel(const UnitRoammingData& record, std::size_t index) {
    const auto& levels = record.talentLevels;
    return levels && index < levels->size() ? (*levels)[index] : 0;
}

// The first record of the kind wins and empty slots are skipped. Null means that there is no unit
// list or no such record, so callers have to check. The record stays owned by the list.
UnitRoammingData* RecordOfKind(UnitType kind) {
    auto& units = DataUtility::RoammingData().units;
    if (!units) return nullptr;
    for (const auto& record : *units)
        if (record && record->GetUnitType() == kind) return record.get();
    return nullptr;
}

// The viewed unit's talents; a unit spawned without them (the fortress on its castle template)
// shows those of its kind's template.
std::vector<Talent*> TalentsOf(const DynamicUnit& unit, const UnitRoammingData& record) {
    // A talent's position in this list is also its row number and its index into the saved levels.
    // Refreshing and upgrading both take their list from here, so the two agree on which talent an
    // index means. Talents from the template supply texts and limits; the level comes from the
    // record.
    std::vector<Talent*> talents = unit.GetComponents<Talent>();
    if (!talents.empty() || record.prefabName.empty()) return talents;
    if (engine::GameObject* source = BaseData::Instance().GetDataFromResources<engine::GameObject>(
            PathObjectConstants::GetUnit(record.prefabName), true))
        talents = source->GetComponents<Talent>();
    return talents;
}

// Can be null, and callers treat that as a unit without upgrades.
std::shared_ptr<GamePlayConfigScriptableObject> GamePlayConfig() {
    return BaseData::Instance().GetDataFromResources<GamePlayConfigScriptableObject>(
        PathObjectConstants::GetGamePlayData(), true);
}

void SpawnEffect(const std::string& name, const engine::Vector3& position) {
    if (name.empty()) return;
    if (VisualFXManager* fx = VisualFXManager::Instance())
        fx->SpawnVisualFX(name, nullptr, position, engine::Quaternion::identity);
}

void PlaySound(const std::string& clip) {
    if (GameAudioManager* audio = GameAudioManager::Current()) audio->PlaySoundFx(clip);
}

}  // namespace

void PanelCharView::Awake() {
    Panel::Awake();
    Init();
}

void PanelCharView::Init() {
    // Awake, Open and Show all come through here, whichever is first. The flag keeps the listeners
    // from being added twice; with two of them on an arrow, one click would move two units along.
    if (isInited) return;
    isInited = true;
    magicBookScriptable = BaseData::Instance().GetDataFromResources<MagicBookScriptableObject>(
        PathObjectConstants::GetMagicBookData(), true);
    // The arrows ask for the line-up at the click: it may come after this panel wakes.
    if (buttonPrev)
        buttonPrev->onClick.AddListener([] {
            if (HighlightingCamera* showcase = HighlightingCamera::Instance()) showcase->Prev();
        });
    if (buttonNext)
        buttonNext->onClick.AddListener([] {
            if (HighlightingCamera* showcase = HighlightingCamera::Instance()) showcase->Next();
        });
    // The callbacks below are stored in other objects, which may outlast this panel. They hold a
    // handle and do nothing once it gives null.
    engine::Handle<PanelCharView> self(this);
    if (HighlightingCamera* showcase = HighlightingCamera::Instance())
        showcase->CbOnChangedHighlightUnit = [self](DynamicUnit* unit) {
            if (PanelCharView* view = self.Get()) view->HandleSelectUnit(unit);
        };
    // Toggle and page are matched by position: toggle 2 switches page 2 in HandleTab. The index is
    // copied into the listener because the loop variable has moved on by the time of a click.
    for (std::size_t i = 0; i < togglesTab.size(); ++i)
        if (engine::Toggle* toggle = togglesTab[i].Get())
            toggle->onValueChanged.AddListener([self, i](bool isOn) {
                if (PanelCharView* view = self.Get()) view->HandleTab(static_cast<int>(i), isOn);
            });
    // Experience is spent only here, so missing experience anywhere in the menu leads the same way.
    if (PanelController* panels = PanelController::Instance())
        panels->onFightForExp = [self] {
            if (PanelCharView* view = self.Get()) view->FightForExp();
        };
}

void PanelCharView::Open(int posIndex, PanelHome::CharViewTab tab) {
    // This opens with empty data, so SetData clears the stored request and Show picks no unit. The
    // unit is chosen once, by the direct ShowUnit call after it.
    Panel::Open();
    Init();
    ShowUnit(posIndex, tab);
}

void PanelCharView::SetData(const std::any& data) {
    const auto* request = std::any_cast<MenuUIController::CharViewRequest>(&data);
    // The request is just stored here, because the object is not yet activated at this point; Show
    // carries it out. Data of another type clears the mark, so an older request is not repeated by
    // a later opening.
    requested_ = request != nullptr;
    if (!request) return;
    requestedPos_ = request->posIndex;
    requestedTab_ = request->defaultTab;
}

void PanelCharView::Show() {
    Panel::Show();
    if (!requested_) return;
    // Taken once: calling Show again without new data leaves the current unit and tab alone.
    requested_ = false;
    // The line-up's callback has to be in place before ShowUnit tells the line-up to change unit.
    Init();
    ShowUnit(requestedPos_, requestedTab_);
}

void PanelCharView::ShowUnit(int posIndex, PanelHome::CharViewTab tab) {
    int shown = static_cast<int>(tab);
    // Previour stands for the tab remembered from before, while a named tab replaces the
    // remembered one. If 2 is remembered, Previour opens tab 2; asking for tab 1 opens that and
    // makes 1 the next Previour.
    if (tab == PanelHome::CharViewTab::Previour) shown = tabPreviour;
    else tabPreviour = shown;
    if (HighlightingCamera* showcase = HighlightingCamera::Instance()) showcase->SetHighlightingUnitIndex(posIndex);
    // A number outside the toggles leaves the tabs as they are. The check for a negative value
    // comes before the cast, which would turn -1 into a huge index.
    if (shown >= 0 && static_cast<std::size_t>(shown) < togglesTab.size())
        if (engine::Toggle* toggle = togglesTab[static_cast<std::size_t>(shown)].Get()) toggle->SetIsOn(true);
    if (GameAudioManager* audio = GameAudioManager::Current()) audio->PlayRandomSFX({"Page 01", "Page 02", "Page 03"});
}

void PanelCharView::OnEnable() {
    Panel::OnEnable();
    GameAnalytics::Instance().SelectContent(ScreenTag);
}

void PanelCharView::OnDisable() {
    Panel::OnDisable();
    // The figure gets its saved costume back while selectedTroop is still set, since Dress works
    // on it. Clearing the two handles afterwards also matters for the next opening:
    // HandleSelectUnit ignores a unit that is already selected, so a kept handle would stop the
    // form from being refilled for the same unit.
    ReturnSelectedUnitArtifactEquip();
    selectedUnit.Reset();
    selectedTroop.Reset();
}

void PanelCharView::Hide() {
    Panel::Hide();
    // Close deactivates the panel before it calls Hide, so the line-up is told last. A plain
    // SetActive(false) does not come this way and leaves the highlighted index unchanged.
    if (HighlightingCamera* showcase = HighlightingCamera::Instance()) showcase->SetHighlightingUnitIndex(-1);
}

// The record is looked up again at every use: a restored save replaces the records.
UnitRoammingData* PanelCharView::CurrentRecord() {
    DynamicUnit* unit = selectedUnit.Get();
    // The member is updated along with the result and becomes null when no unit is selected. The
    // refresh methods for talents, skills and artifacts read the member, so it has to be brought
    // up to date before they run.
    currentUnitRoammingData = unit ? RecordOfKind(unit->GetUnitType()) : nullptr;
    return currentUnitRoammingData;
}

void PanelCharView::HandleTab(int index, bool isOn) {
    // A tab being left comes here as well as one being entered, and isOn hides or shows its page
    // accordingly.
    if (index >= 0 && static_cast<std::size_t>(index) < groupsTab.size())
        if (engine::GameObject* page = groupsTab[static_cast<std::size_t>(index)].Get()) page->SetActive(isOn);
    tabPreviour = index;
    // The refresh follows the page switch because RefreshArtifacts may hide the costume page again
    // for a unit without sets, and because the costume details are filled only while they are
    // visible.
    RefreshDetailsForm();
}

void PanelCharView::HandleSelectUnit(DynamicUnit* unit) {
    // Selecting the same unit again changes nothing, so a set being tried on and the rows are left
    // alone. Null passes this test when a unit was selected; it clears both handles, and the
    // refresh then stops at once.
    if (selectedUnit.Get() == unit) return;
    selectedUnit.Reset(unit);
    // The cast gives null for a unit that is not a Troop. The skill rows and the costume page take
    // that as their sign to hide.
    selectedTroop.Reset(dynamic_cast<Troop*>(unit));
    ReturnSelectedUnitArtifactEquip();
    // Putting the saved costume back can replace the figure with another object, and selectedTroop
    // then points to the new one. The unit handle has to follow it, or the form would go on with
    // the old figure.
    if (selectedTroop) selectedUnit.Reset(selectedTroop.Get());
    RefreshDetailsForm();
}

void PanelCharView::RefreshDetailsForm() {
    DynamicUnit* unit = selectedUnit.Get();
    if (!unit) return;
    UnitRoammingData* record = RecordOfKind(unit->GetUnitType());
    if (!record) return;
    // Stored before the refresh methods are called, because they take the record from this member
    // and do not look it up themselves.
    currentUnitRoammingData = record;
    const std::string unitName = ToString(unit->GetUnitType());
    if (textCharName) textCharName->SetText(GameLocalize::GetText("UNIT_" + ConvertData::ToUpperInvariant(unitName)));

    std::string hint;
    Troop* troop = selectedTroop.Get();
    TroopClothSet* look = troop ? troop->ClothSetInstance() : nullptr;
    if (look && look->IsEnameled()) {
        // The number in the unlock text is looked up by the troop's name first and by the record's
        // prefab name second. With neither in the table, the text appears without its number
        // filled in and a warning is logged. For a figure that is not enameled the hint stays
        // empty, which also clears the text of the unit shown before.
        auto number = unlockConstant.find(troop->Name());
        if (number == unlockConstant.end()) number = unlockConstant.find(record->prefabName);
        const std::string content = "<color=#808080>" + GameLocalize::GetText("HINT_UNLOCK_CHAR") + "</color>";
        if (number != unlockConstant.end()) hint = GameLocalize::StringFormat(content, number->second);
        else {
            Log::Warning("[Character] No unlock number for " + troop->Name());
            hint = content;
        }
    }
    if (textCharDesc) textCharDesc->SetText(hint);

    RefreshTalents(unitName);

    if (textRequireUnlock) {
        textRequireUnlock->SetText(hint);
        // The text is written in either case, but its object is shown just for a unit still
        // locked.
        textRequireUnlock->gameObject()->SetActive(!record->isUnlocked);
    }
    RefreshSkills(unitName);
    // A full refresh ends a try-on: the viewed set goes back to the one in the record. This has to
    // come before RefreshArtifacts, which sets its toggles by this number.
    viewingAtifactId = record->EquipedCostume();
    RefreshArtifacts();
}

// ---------------------------------------------------------------------------------------------
// Talents

void PanelCharView::RefreshTalents(const std::string& unitName) {
    engine::GameObject* proto = prototypeTalent.Get();
    DynamicUnit* unit = selectedUnit.Get();
    UnitRoammingData* record = currentUnitRoammingData;
    if (!proto || !unit || !record) return;
    // The prototype is the pattern for the rows and is itself kept hidden. Its siblings are taken
    // for rows of an earlier refresh and removed, so nothing else may be placed under the same
    // parent. Rows already marked for destruction are skipped, since two refreshes can fall into
    // one frame.
    proto->SetActive(false);
    engine::GameObject* parent = proto->parent();
    if (parent)
        for (const auto& child : parent->children())
            if (child.get() != proto && !child->IsDestroyed()) {
                // Gone at the end of the frame; out of sight at once.
                child->SetActive(false);
                engine::GameObject::Destroy(child.get());
            }
    // Filled again in the order of the talents, so that UpgradeTalent finds a row by its talent's
    // index.
    talentRows_.clear();

    const std::string upper = ConvertData::ToUpperInvariant(unitName);
    const std::string lower = Lower(unitName);
    const std::vector<Talent*> talents = TalentsOf(*unit, *record);
    auto* protoRect = proto->GetComponent<engine::RectTransform>();
    engine::Handle<PanelCharView> self(this);
    for (std::size_t i = 0; i < talents.size(); ++i) {
        Talent* talent = talents[i];
        const int level = SavedTalentLevel(*record, i);
        // The count includes level 0, so the highest level is one less. With a count of 6 the cap
        // is 5: a talent at level 4 still has its button and one at level 5 has none.
        const int cap = talent->LevelUpgradeableCount() - 1;
        // Names and text keys count from 1 while the index counts from 0. The first talent reads
        // the keys ending in _1 and _1_ID and the icon ending in _01. The zero in the icon name is
        // fixed text, not padding.
        const std::string number = std::to_string(i + 1);

        engine::GameObject* row = engine::GameObject::Instantiate(proto, parent);
        row->SetName("Talent " + number);
        talentRows_.emplace_back(row);
        // Rows stack down from the prototype's place.
        if (auto* rect = row->GetComponent<engine::RectTransform>(); rect && protoRect)
            rect->SetAnchoredPosition(protoRect->anchoredPosition() -
                                      engine::Vector2(0.0f, static_cast<float>(i) * protoRect->sizeDelta.y * RowPitch));
        // The rows of a locked unit are built and filled too, but stay hidden.
        row->SetActive(record->isUnlocked);

        if (auto* icon = ChildComponent<engine::Image>(row, "Image - Icon"))
            icon->sprite = BaseData::Instance().GetDataFromResources<engine::Sprite>(
                "TalentIcons/icon_talent_" + lower + "_0" + number, true);
        WriteText(row, "Text - Name", GameLocalize::GetText("TALENT_" + upper + "_" + number + "_ID"));
        std::vector<ArgValue> elements;
        for (const TalentElement& element : talent->Elements()) elements.emplace_back(element.ToString());
        WriteText(row, "Text - Description", FormatList(GameLocalize::GetText("TALENT_" + upper + "_" + number), elements));
        if (auto* bar = row->GetComponentInChildren<TalentLevelProgress>(true)) {
            // A refresh sets the bar with SetLevelImmediate; UpgradeTalent uses SetLevel instead,
            // on the one row that has changed.
            bar->SetLimitation(cap);
            bar->SetLevelImmediate(level);
        }
        WriteText(row, "Text - Exp", std::to_string(TalentUpgradeExp));
        ShowTalentButton(row, level < cap && record->isUnlocked);
        // The listener carries the index and not the talent or the record. Both are looked up at
        // the click, when the unit or the save may be another one.
        if (auto* button = ChildComponent<engine::Button>(row, "Button - Upgrade"))
            button->onClick.AddListener([self, i] {
                if (PanelCharView* view = self.Get()) view->UpgradeTalent(static_cast<int>(i));
            });
    }
}

// The price belongs to the button, so the two are shown and hidden together.
void PanelCharView::ShowTalentButton(engine::GameObject* row, bool shown) {
    ShowChild(row, "Button - Upgrade", shown);
    ShowChild(row, "Text - Exp", shown);
}

void PanelCharView::UpgradeTalent(int talentIndex) {
    DynamicUnit* unit = selectedUnit.Get();
    UnitRoammingData* record = CurrentRecord();
    if (!unit || !record || talentIndex < 0) return;
    // Taken afresh at the click, and the index is checked against this list, because the row may
    // have been built for another state of the unit.
    const std::vector<Talent*> talents = TalentsOf(*unit, *record);
    const auto i = static_cast<std::size_t>(talentIndex);
    if (i >= talents.size()) return;
    const int cap = talents[i]->LevelUpgradeableCount() - 1;
    int level = SavedTalentLevel(*record, i);
    engine::GameObject* row = i < talentRows_.size() ? talentRows_[i].Get() : nullptr;
    PlayerRoammingData& data = DataUtility::RoammingData();

    if (data.Exp() >= TalentUpgradeExp && level < cap) {
        ++level;
        auto& levels = record->talentLevels;
        // Saved levels may be absent or shorter than the list of talents. For index 3 and a list
        // of two, the resize makes four entries: the third becomes 0 and the fourth is then given
        // the new level. Levels already saved keep their places.
        if (!levels) levels.emplace();
        if (levels->size() <= i) levels->resize(i + 1, 0);
        (*levels)[i] = level;
        // The row is changed in place and not rebuilt, so the bar can move from the old level to
        // the new one.
        if (auto* bar = row ? row->GetComponentInChildren<TalentLevelProgress>(true) : nullptr) bar->SetLevel(level);
        data.SetExp(data.Exp() - TalentUpgradeExp, std::string(ScreenTag));
        // Requested when both the new level and the lowered experience are in the data, so a save
        // does not hold one without the other.
        DataUtility::RequestSaveRoamingData(true);
        SpawnEffect(TalentLevelUpEffect, unit->Position());
        if (UIEffectContextRenderer* effects = UIEffectContextRenderer::Current()) effects->EmitExpSpend(TalentUpgradeExp);
        PlaySound(UpgradeSound);
        EventDispatcherExtension::PostEvent(this, EventID::UpgradeTroopTalent, record);
    } else if (PanelController* panels = PanelController::Instance()) {
        panels->OpenPopupNotEnought(ItemType::Exp);
    }
    // Uses the level after the upgrade: going from 4 to 5 with a cap of 5 takes the button away.
    // If nothing was bought, the level is the old one and the button stays as it was.
    if (row) ShowTalentButton(row, level < cap);
}

void PanelCharView::FightForExp() {
    // The close brings home back; the map, when it is open to the player, goes over it.
    Close([] {
        // Close runs this last, after the panel is deactivated and its hooks have run. The lambda
        // captures nothing: the menu and the map are looked up at that moment, and without the map
        // the player simply stays where the close leads.
        if (!DataUtility::RoammingData().IsCompleteTutorial(MapCheckpoint)) return;
        MenuUIController* menu = MenuUIController::Instance();
        if (PanelMapView* map = menu ? menu->panelMapView.Get() : nullptr) map->Open();
    });
}

// ---------------------------------------------------------------------------------------------
// Skills

std::string PanelCharView::GetSkillDescription(Troop* troop, Ability* ability, int skillIndex, int skillLevel) const {
    if (!troop || !ability) return {};
    // Upper-case key with the skill counted from 1, so skill index 0 ends in _1. The key itself is
    // handed on, because the formatter used here looks up the text and can name the key when it
    // reports an error.
    const std::string key = "SKILL_" + ConvertData::ToUpperInvariant(ToString(troop->GetUnitType())) + "_" +
                            std::to_string(skillIndex + 1);
    const std::vector<std::any> params = ability->GetDescriptionParams(skillLevel);
    return FormatList(key, AbilityArgs(params), &GameLocalize::GetTextFormatList);
}

std::string PanelCharView::GetSkillDetails(Troop* troop, Ability* ability, int skillIndex, int skillLevel) const {
    if (!troop || !ability) return {};
    // The details have keys of their own, in lower case with "_details_" before the number. They
    // also take their numbers from GetDetailsParams, not from the parameters of the description.
    const std::string key =
        "skill_" + Lower(ToString(troop->GetUnitType())) + "_details_" + std::to_string(skillIndex + 1);
    // The hunter's texts carry no numbers.
    if (troop->GetUnitType() == UnitType::Hunter) return GameLocalize::GetText(key);
    const std::vector<std::any> params = ability->GetDetailsParams(skillLevel);
    return FormatList(key, AbilityArgs(params), &GameLocalize::GetTextFormatList);
}

void PanelCharView::RefreshSkills(const std::string& unitName) {
    Troop* troop = selectedTroop.Get();
    UnitRoammingData* record = currentUnitRoammingData;
    // A unit that is not a Troop has no skills to show, so rows left from the unit before are
    // hidden.
    if (!troop || !record) {
        for (const auto& row : skills)
            if (row) row->SetActive(false);
        return;
    }
    std::shared_ptr<GamePlayConfigScriptableObject> config = GamePlayConfig();
    const std::vector<Ability*> abilities = troop->GetComponents<Ability>();
    const UnitType kind = troop->GetUnitType();
    const std::string upper = ConvertData::ToUpperInvariant(unitName);
    const std::string lower = Lower(unitName);
    engine::Handle<PanelCharView> self(this);
    // The row number, the order of the Ability components on the troop and the slot in the record
    // are one and the same index. Changing the order of the components would therefore show a
    // saved level on another ability.
    for (std::size_t k = 0; k < skills.size(); ++k) {
        UICharacterSkillItem* row = skills[k].Get();
        if (!row) continue;
        // A hidden ability keeps its slot, and those after it do not move up. If the second of
        // three is hidden, row 1 is switched off and the third stays in row 2 with the levels of
        // slot 2.
        if (k >= abilities.size() || !abilities[k]->CanShowUI()) {
            row->SetActive(false);
            continue;
        }
        const int slot = static_cast<int>(k);
        row->SetActive(record->isUnlocked);
        const int level = record->GetSkillLevel(slot);
        const int enhance = record->GetEnhanceSkillLevel(slot);
        // Without a config the limit is 0, upgrading is off and the cost stays empty. The row is
        // still filled, but the details of a next step are left blank because the enhance level is
        // not below the limit.
        const int max = config ? config->GetUpgradeSkillLimitEnhanceLevel(kind, slot) : 0;
        const bool can = config && config->CanUpgradeSkill(kind, slot);
        std::optional<std::vector<BaseItem>> cost;
        // The price is looked up by the skill level, while the limit above applies to the enhance
        // level. The two are read separately and must not be swapped.
        if (config) cost = config->GetUpgradeSkillCost(kind, slot, level);
        const std::string number = std::to_string(k + 1);
        row->SetData(can, slot,
                     BaseData::Instance().GetDataFromResources<engine::Sprite>(
                         "AbilityIcons/icon_char_ability_" + lower + "_0" + number, true),
                     GameLocalize::GetText("SKILL_" + upper + "_" + number + "_ID"), level, enhance, max, cost,
                     GetSkillDescription(troop, abilities[k], slot, level),
                     enhance < max ? GetSkillDetails(troop, abilities[k], slot, level) : std::string(),
                     [self](UICharacterSkillItem* clicked) {
                         if (PanelCharView* view = self.Get()) view->HandleOnClickUpgradeSkill(clicked);
                     });
    }
}

// First half of an upgrade: it checks the step and starts the row's effect, but takes nothing and
// changes no record. Payment waits for CompleteSkillUpgrade, which the effect calls when it is
// done.
void PanelCharView::HandleOnClickUpgradeSkill(UICharacterSkillItem* row) {
    Troop* troop = selectedTroop.Get();
    UnitRoammingData* record = CurrentRecord();
    // A click while the row fills is the same step asked twice.
    if (!troop || !record || !row || row->IsUpgrading()) return;
    const int slot = row->SkillIndex;
    const UnitType kind = record->GetUnitType();
    std::shared_ptr<GamePlayConfigScriptableObject> config = GamePlayConfig();
    const int enhance = record->GetEnhanceSkillLevel(slot);
    std::optional<std::vector<BaseItem>> cost;
    if (config) cost = config->GetUpgradeSkillCost(kind, slot, record->GetSkillLevel(slot));
    if (!cost) {
        Log::Warning("[Character] No upgrade cost for skill " + std::to_string(slot) + " of " + ToString(kind) +
                     " at enhance level " + std::to_string(enhance));
        return;
    }
    // The config needs no check here: a cost can be present only if the config was there to give
    // it.
    if (enhance >= config->GetUpgradeSkillLimitEnhanceLevel(kind, slot)) return;
    const std::vector<BaseItem> missing = DataUtility::GetNotEnoughtItems(*cost);
    // Plays for a step that starts and for one refused for lack of items, but not for a click
    // stopped by the checks above.
    PlaySound(UpgradeSound);
    if (!missing.empty()) {
        if (PanelController* panels = PanelController::Instance()) panels->OpenPopupNotEnought(ListBaseItem(missing));
        return;
    }
    const int next = enhance + 1;
    // The callback takes the kind, slot and level by value. The player may turn to another unit
    // during the effect, and the step must still go to the unit that was clicked.
    engine::Handle<PanelCharView> self(this);
    row->PlayEffectUpgrade(next, [self, kind, slot, next] {
        if (PanelCharView* view = self.Get()) view->CompleteSkillUpgrade(kind, slot, next);
    });
}

// The fill took 0.15 s: the step is paid only if it is still the next one and still affordable.
void PanelCharView::CompleteSkillUpgrade(UnitType kind, int slot, int enhanceLevel) {
    // Looked up by kind and not through the selected unit, which may have changed since the click.
    UnitRoammingData* record = RecordOfKind(kind);
    std::shared_ptr<GamePlayConfigScriptableObject> config = GamePlayConfig();
    if (!record || !config) return;
    std::optional<std::vector<BaseItem>> cost = config->GetUpgradeSkillCost(kind, slot, record->GetSkillLevel(slot));
    // If step 5 was started, the record must still be at 4. Should it have reached 5 meanwhile, 5
    // + 1 is not 5 and the step is refused, so it is not paid for twice. The limit and the items
    // are checked again for the same reason.
    if (record->GetEnhanceSkillLevel(slot) + 1 != enhanceLevel ||
        enhanceLevel > config->GetUpgradeSkillLimitEnhanceLevel(kind, slot) || !cost ||
        !DataUtility::CanSpentData(*cost)) {
        Log::Warning("[Character] Skill step " + std::to_string(enhanceLevel) + " of " + ToString(kind) +
                     " no longer due or affordable");
        // Puts the rows back to what the record holds after a step that did not go through.
        RefreshDetailsForm();
        return;
    }
    record->SetEnhanceSkillLevel(slot, enhanceLevel);
    // Spends the cost that was checked above, taken before the level was raised, and not one
    // looked up for the new level.
    DataUtility::AddSpentData(&*cost, std::string("upgrade_skill"), true);
    RefreshDetailsForm();
    // Each tenth enhance level is marked with the effect: 10 and 20 show it, 11 does not. It
    // appears at the unit selected now.
    if (enhanceLevel % 10 == 0)
        if (DynamicUnit* unit = selectedUnit.Get()) SpawnEffect(TalentLevelUpEffect, unit->Position());
    if (UIEffectContextRenderer* effects = UIEffectContextRenderer::Current()) effects->EmitSpend(&*cost);
    EventDispatcherExtension::PostEvent(this, EventID::UpgradeTroopSkill, record);
}

// ---------------------------------------------------------------------------------------------
// Costume sets

GodEquipmentItemByType PanelCharView::GetEquipmentEntry(int set) {
    // Returns a copy, and a default-made entry when the data is absent or has no such set, so
    // callers can read the fields without a null check. If a set is listed twice, the first entry
    // counts.
    auto data = BaseData::Instance().GetDataFromResources<GodEquipmentScriptableObject>(
        PathObjectConstants::GetGodEquipmentData(), true);
    if (data)
        for (const GodEquipmentItemByType& entry : data->equipmentSets)
            if (static_cast<int>(entry.equipment) == set) return entry;
    return {};
}

std::string PanelCharView::GetArtifactDescription(const GodEquipmentItemByType& entry) {
    if (entry.equipment == TroopClothSets::None || entry.description.empty()) return {};
    const std::string text = GameLocalize::GetText(entry.description);
    auto stat = [&entry](const char* key) { return entry.GetStat(key, false, false); };
    std::vector<float> values;
    // The order of the values is the order of the placeholders in the text: for Ares, time fills
    // {0} and the critical rate {1}. Demeter and Achlys pass one stat twice, so both of their
    // placeholders can show the same number. A set without a case returns its text unformatted, so
    // a new set with numbers in its text needs a case here.
    switch (entry.equipment) {
        case TroopClothSets::Demeter: values = {stat("reduce_cost_percent"), stat("reduce_cost_percent")}; break;
        case TroopClothSets::Achlys: values = {stat("attack_speed_percent"), stat("attack_speed_percent")}; break;
        case TroopClothSets::Chronos: values = {stat("attack_percent")}; break;
        case TroopClothSets::Ares: values = {stat("time"), stat("crit_rate_percent")}; break;
        case TroopClothSets::Hades: values = {stat("damage_percent")}; break;
        case TroopClothSets::China:
            values = {stat("increase_critical_percent"), stat("reduce_cost_percent"), stat("reduce_spawn_time_percent")};
            break;
        case TroopClothSets::Germany: values = {stat("increase_armor_percent"), stat("reduce_damage_percent")}; break;
        case TroopClothSets::Spain: values = {stat("increase_health_percent"), stat("reduce_move_speed_percent")}; break;
        case TroopClothSets::Roman: values = {stat("time")}; break;
        default: return text;
    }
    return FormatList(text, Stats(values));
}

MagicBookItem PanelCharView::GetMagicBook(TroopClothSets set) const {
    // Normally the data loaded by Init. If that was null it is asked for again on this call,
    // without being stored, as the method is const. With no data at all the result is an empty
    // item.
    std::shared_ptr<MagicBookScriptableObject> books = magicBookScriptable;
    if (!books)
        books = BaseData::Instance().GetDataFromResources<MagicBookScriptableObject>(
            PathObjectConstants::GetMagicBookData(), true);
    return books ? books->GetItem(ConvertData::GetMagicBookType(set)) : MagicBookItem{};
}

std::string PanelCharView::GetArtifactFullEquipDescription(const GodEquipmentItemByType& entry, int count) const {
    if (entry.equipment == TroopClothSets::None || entry.fullEquipedDescription.empty()) return {};
    // Shows how many units wear the set out of the number required: three of a required five gives
    // (3/5). It becomes part of the heading, ahead of the colon and the effect's text.
    const std::string counted = engine::Format("({0}/{1})", count, ConfigConstants::LimitNumberTroopUsage);
    const std::string text =
        GameLocalize::GetTextFormat("ui/full_artifact", GameLocalize::GetTroopClothName(entry.equipment), counted) +
        ": " + GameLocalize::GetText(entry.fullEquipedDescription);
    // The numbers for the full-set effect come from the set's magic book and not from the
    // equipment entry, which supplies the text.
    const MagicBookItem power = GetMagicBook(entry.equipment);
    auto stat = [&power](const char* key) { return power.GetStat(key, false, false); };
    std::vector<float> values;
    // Values are again given in placeholder order. The four sets that just break are formatted
    // with no values, while a set without a case returns the line as it stands. Heading and effect
    // text go through the formatter as one string, so a brace in the heading would be read as a
    // placeholder too.
    switch (entry.equipment) {
        case TroopClothSets::Demeter: values = {stat("increase_spawn_time_percent"), stat("time")}; break;
        case TroopClothSets::Achlys: values = {stat("reduce_attack_speed_percent"), stat("time")}; break;
        case TroopClothSets::Chronos:
        case TroopClothSets::Hades:
        case TroopClothSets::Spain:
        case TroopClothSets::Roman: break;
        case TroopClothSets::Ares: values = {stat("min_damage"), stat("max_damage"), stat("time")}; break;
        case TroopClothSets::China:
        case TroopClothSets::Germany: values = {stat("time")}; break;
        case TroopClothSets::JoanofArc: values = {stat("health_percent")}; break;
        default: return text;
    }
    return FormatList(text, Stats(values));
}

std::shared_ptr<engine::Sprite> PanelCharView::GetArtifactFullEquipImage(const GodEquipmentItemByType& entry) {
    return BaseData::Instance().GetDataFromResources<engine::Sprite>(
        PathObjectConstants::FullEquipArtifactIcon(entry.equipment), true);
}

void PanelCharView::RefreshArtifacts() {
    Troop* troop = selectedTroop.Get();
    UnitRoammingData* record = currentUnitRoammingData;
    engine::GameObject* page =
        groupsTab.size() > static_cast<std::size_t>(ArtifactTab) ? groupsTab[ArtifactTab].Get() : nullptr;
    // The fortress wears no sets, and a statue has none to try.
    if (!troop || !record || troop->TakenStatus == TroopStatus::Stoned) {
        if (page) page->SetActive(false);
        return;
    }
    engine::Toggle* tab =
        togglesTab.size() > static_cast<std::size_t>(ArtifactTab) ? togglesTab[ArtifactTab].Get() : nullptr;
    // The page may have been hidden for the unit before, which wears no sets. Selecting a unit
    // does not itself switch the tab, so the page is brought back here if its tab is still the one
    // chosen.
    if (page && !page->activeSelf() && tab && tab->isOn()) page->SetActive(true);

    engine::Handle<PanelCharView> self(this);
    const UnitType kind = record->GetUnitType();
    for (std::size_t i = 0; i < atifactItemToggles.size(); ++i) {
        AtifactItemToggle* item = atifactItemToggles[i].Get();
        if (!item) continue;
        const int set = static_cast<int>(i);
        engine::Toggle* toggle = item->toggle ? item->toggle.Get() : item->GetComponent<engine::Toggle>();
        if (toggle) {
            // Listeners go before the toggle is set, so that setting it from code is not taken for
            // a choice by the player. It also keeps them from piling up, since this method runs on
            // each refresh and adds one per toggle below.
            toggle->onValueChanged.RemoveAllListeners();
            toggle->SetIsOn(set == viewingAtifactId);
        }
        // The position of an item is its set number. Set 0 needs no unlocking, so the record is
        // asked from 1 upwards.
        const bool locked = set >= 1 && !record->IsUnclockedCloth(static_cast<TroopClothSets>(set));
        item->SetLocked(locked);
        if (kind == UnitType::None) Log::Error("[Character] Get unit type none");
        else item->SetData(static_cast<int>(kind), locked, set == record->EquipedCostume());
        if (toggle)
            toggle->onValueChanged.AddListener([self, set](bool isOn) {
                PanelCharView* view = self.Get();
                // Switching from one set to another also reports the one going off. Without this
                // test the set just left could become the viewed one.
                if (!view || !isOn) return;
                // Choosing an item changes what is viewed and how the figure looks; the record
                // stays as it is until EquipArtifact or BuyArtifact writes it.
                view->viewingAtifactId = set;
                view->RefreshAtifactDetails();
            });
    }
    RefreshAtifactDetails();
}

void PanelCharView::RefreshAtifactDetails() {
    engine::GameObject* details = atifactDetailsGroup.Get();
    UnitRoammingData* record = CurrentRecord();
    const int set = viewingAtifactId;
    if (!details || !record) return;
    details->SetActive(set >= 0);
    // With the costume page closed nothing is filled and the figure is not dressed. Opening the
    // tab leads back here through HandleTab, after the page has been switched on.
    if (!details->activeInHierarchy()) return;
    const GodEquipmentItemByType entry = GetEquipmentEntry(set);
    const auto clothSet = static_cast<TroopClothSets>(set);

    WriteText(details, "Text - Name", set <= 0 ? std::string() : GameLocalize::GetTroopClothName(clothSet));
    WriteText(details, "Text - Description", GetArtifactDescription(entry));
    const auto wearing =
        static_cast<int>(DataUtility::RoammingData().GetUnitClothEquiped(entry.equipment).size());
    // The full-set text and picture are dimmed until enough units wear the set. With a limit of
    // five, four wearers give 0.75 and the fifth gives full strength.
    const float alpha = wearing < ConfigConstants::LimitNumberTroopUsage ? 0.75f : 1.0f;
    if (auto* special = ChildComponent<engine::Text>(details, "Text - Special")) {
        special->SetText(GetArtifactFullEquipDescription(entry, wearing));
        special->SetAlpha(alpha);
    }
    if (auto* picture = ChildComponent<engine::Image>(details, "Image - Special")) {
        picture->gameObject()->SetActive(set > 0);
        if (set > 0) {
            picture->sprite = GetArtifactFullEquipImage(entry);
            picture->SetAlpha(alpha);
        }
    }

    const bool locked = set > 0 && !record->IsUnclockedCloth(clothSet);
    engine::Handle<PanelCharView> self(this);
    if (auto* equip = ChildComponent<engine::Button>(details, "Button - Equip")) {
        // Offered for a set that is unlocked and not yet worn, set 0 included.
        equip->gameObject()->SetActive(set != record->EquipedCostume() && !locked);
        // The button stays the same for all the sets, so the listener of the set viewed before has
        // to go. Otherwise one click would equip each set looked at so far, one after another.
        equip->onClick.RemoveAllListeners();
        equip->onClick.AddListener([self, set] {
            if (PanelCharView* view = self.Get()) view->EquipArtifact(set);
        });
    }
    // A locked set with a price of 0 or less is not sold here; BuyArtifact refuses it by the same
    // rule.
    const bool forSale = locked && entry.price > 0;
    if (auto* unlock = ChildComponent<engine::Button>(details, "Unlock/Button - Unlock")) {
        unlock->gameObject()->SetActive(forSale);
        unlock->onClick.RemoveAllListeners();
        unlock->onClick.AddListener([self, set] {
            if (PanelCharView* view = self.Get()) view->BuyArtifact(set);
        });
    }
    if (auto* coin = ChildComponent<engine::Text>(details, "Unlock/Button - Unlock/Text - Coin")) {
        coin->gameObject()->SetActive(forSale);
        coin->SetText(std::to_string(entry.price));
    }

    Troop* troop = selectedTroop.Get();
    TroopClothSet* look = troop ? troop->ClothSetInstance() : nullptr;
    // Dressing is skipped when the figure already wears the viewed set, so an ordinary refresh
    // does not replace it or play the effect again.
    if (look && look->SetType() != clothSet) Dress(set);
}

Troop* PanelCharView::Dress(int set) {
    Troop* troop = selectedTroop.Get();
    if (!troop) return nullptr;
    DynamicUnit* viewed = selectedUnit.Get();
    // Decided before the line-up is asked, because the figure may be replaced there and the old
    // one should not be read afterwards.
    const bool sameKind = viewed && viewed->GetUnitType() == troop->GetUnitType();
    HighlightingCamera* showcase = HighlightingCamera::Instance();
    // The line-up may hand back another figure or none, so from here on the result is used and not
    // the old pointer. Without a line-up the present figure is dressed directly.
    Troop* standing = showcase ? showcase->RefreshSpawnUnit(troop, set) : troop;
    selectedTroop.Reset(standing);
    if (!standing) return nullptr;
    // The viewed unit follows the new figure if both were of one kind. A different unit being
    // viewed is left selected.
    if (sameKind) selectedUnit.Reset(standing);
    standing->SetEquipmentClothSet(static_cast<TroopClothSets>(set), true);
    engine::GameObject* heart = standing->Heart();
    // The effect starts 0.15 below the heart, or 0.15 below the unit's position if it has no heart
    // object.
    const engine::Vector3 at = (heart ? heart->transform().position() : standing->Position()) - engine::Vector3(0, 0.15f, 0);
    SpawnEffect(GetEquipmentEntry(set).vfxEquips, at);
    return standing;
}

void PanelCharView::ReturnSelectedUnitArtifactEquip() {
    Troop* troop = selectedTroop.Get();
    if (!troop) return;
    // Looked up by the troop's own kind, because the selected unit need not be that troop.
    UnitRoammingData* record = RecordOfKind(troop->GetUnitType());
    if (!record) return;
    currentUnitRoammingData = record;
    TroopClothSet* look = troop->ClothSetInstance();
    // A figure already in its saved set is left alone, so changing units without trying anything
    // on causes no new figure and no effect.
    if (!look || look->SetType() == record->EquipedCostumeType()) return;
    Dress(record->EquipedCostume());
}

void PanelCharView::EquipArtifact(int set) {
    UnitRoammingData* record = CurrentRecord();
    if (!record || set < 0) return;
    // The button is hidden for a locked set, but the record is asked again at the click. Set 0
    // passes without being unlocked, and negative numbers were turned away above.
    if (set > 0 && !record->IsUnclockedCloth(static_cast<TroopClothSets>(set))) return;
    record->SetEquipedCostume(set);
    DataUtility::RequestSaveRoamingData(true);
    // Comes after the record is written, because the refresh takes the viewed set from it; the
    // other way round the form would jump back to the old costume.
    RefreshDetailsForm();
}

void PanelCharView::BuyArtifact(int set) {
    UnitRoammingData* record = CurrentRecord();
    const auto clothSet = static_cast<TroopClothSets>(set);
    if (!record || set <= 0 || record->IsUnclockedCloth(clothSet)) return;
    // The price is read from the data again and not from the text on the button, so the amount
    // charged is the one valid at the click.
    const std::int32_t price = GetEquipmentEntry(set).price;
    if (price <= 0) return;
    PlayerRoammingData& data = DataUtility::RoammingData();
    // Exactly the price is enough: 500 coins buy a set for 500 and leave 0. With less, nothing is
    // changed and the popup for coins opens.
    if (data.Money() >= price) {
        data.SetMoney(data.Money() - price, std::string(ScreenTag));
        record->GotCloth(clothSet);
        // A bought set is put on at once, so the refresh below shows it as worn and offers neither
        // button for it.
        record->SetEquipedCostume(set);
        DataUtility::RequestSaveRoamingData(true);
        if (UIEffectContextRenderer* effects = UIEffectContextRenderer::Current()) effects->EmitCoinSpend(price, -1);
        RefreshDetailsForm();
    } else if (PanelController* panels = PanelController::Instance()) {
        panels->OpenPopupNotEnought(ItemType::Coin);
    }
}
