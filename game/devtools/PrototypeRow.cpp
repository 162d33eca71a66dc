/*
 * Turns input fields, buttons and dropdowns into an editor for one stats record. Awake binds the
 * controls; each input change is parsed into the working record that a derived row supplies
 * through WorkingBattleStats, and RefreshStatsUI writes that record back into the inputs. Update
 * compares the records every frame and shows the reload and save buttons while they differ. Text
 * that does not parse leaves the record alone, so an input can show something the record does not
 * hold.
 */
#include "game/devtools/PrototypeRow.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/resources/Resources.h"
#include "engine/text/StringFormat.h"
#include "game/abilities/Talent.h"

HELLAS_REGISTER_COMPONENT(PrototypeRow, engine::Component)

void PrototypeRow::Reflect(engine::TypeBuilder<PrototypeRow>& t) {
    t.Field("textTitle", &PrototypeRow::textTitle)
        .Field("inputHitPoint", &PrototypeRow::inputHitPoint)
        .Field("inputBlock", &PrototypeRow::inputBlock)
        .Field("inputDamage", &PrototypeRow::inputDamage)
        .Field("inputAtkRange", &PrototypeRow::inputAtkRange)
        .Field("inputSightRange", &PrototypeRow::inputSightRange)
        .Field("inputBAT", &PrototypeRow::inputBAT)
        .Field("inputMS", &PrototypeRow::inputMS)
        .Field("inputCritical", &PrototypeRow::inputCritical)
        .Field("buttonReload", &PrototypeRow::buttonReload)
        .Field("buttonSave", &PrototypeRow::buttonSave)
        .Field("buttonSpawnLeft", &PrototypeRow::buttonSpawnLeft)
        .Field("buttonSpawnRight", &PrototypeRow::buttonSpawnRight)
        .Field("sideSpawnLeft", &PrototypeRow::sideSpawnLeft)
        .Field("sideSpawnRight", &PrototypeRow::sideSpawnRight);
}

namespace {

// The text without the blanks around it, and without a leading "+", which from_chars refuses.
std::string_view Number(const std::string& text) {
    std::string_view v(text);
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    // The second character is checked so that "+-5" is refused; without its plus it would pass as
    // -5. A lone "+" is kept and then fails to parse.
    if (v.size() > 1 && v.front() == '+' && v[1] != '-') v.remove_prefix(1);
    return v;
}

// Accepts the whole text or leaves `out` untouched: " 12 " gives 12, while "12x" is refused
// because parsing ends before the x. Empty text gives zero, but text of blanks alone is refused.
template <class T>
bool ParseWhole(const std::string& text, T& out) {
    if (text.empty()) {
        out = T{};
        return true;
    }
    const std::string_view v = Number(text);
    if (v.empty()) return false;
    T value{};
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (ec != std::errc() || end != v.data() + v.size()) return false;
    // from_chars accepts "inf" and "nan" for floating-point types, so they have to be turned away
    // here. A NaN does not even equal itself, which could upset the comparison behind IsEdited.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return false;
    out = value;
    return true;
}

}  // namespace

// Without a precision, to_chars gives the shortest fixed text that reads back as the same float:
// 0.1f becomes "0.1", with no exponent. Showing a value and parsing it again therefore does not
// change it.
std::string PrototypeRow::FloatText(float value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc()) return engine::ToString(value);
    return std::string(buffer, end);
}

bool PrototypeRow::ParseFloat(const std::string& text, float& out) { return ParseWhole(text, out); }

bool PrototypeRow::ParseInt(const std::string& text, std::int32_t& out) { return ParseWhole(text, out); }

// Parses into a wider local first, so 256 or -1 can be refused by range before `out` is touched.
bool PrototypeRow::ParseByte(const std::string& text, std::int32_t& out) {
    std::int32_t value = 0;
    if (!ParseWhole(text, value) || value < 0 || value > 255) return false;
    out = value;
    return true;
}

// List i shows talent i. With two talents and three lists, the third list is emptied and disabled;
// if the template does not load, there are no talents and all the lists end up that way.
void PrototypeRow::FillTalentLists(const std::string& templatePath,
                                   std::vector<engine::Handle<engine::Dropdown>>& lists) {
    std::vector<Talent*> talents;
    if (engine::GameObject* shape = engine::Resources::LoadTemplate(templatePath)) talents = shape->GetComponents<Talent>();
    for (std::size_t i = 0; i < lists.size(); ++i) {
        engine::Dropdown* list = lists[i].Get();
        if (!list) continue;
        list->ClearOptions();
        // ChosenLevels reads this enabled state to tell lists with a talent from spare ones.
        list->SetEnabled(i < talents.size());
        if (i >= talents.size()) continue;
        std::vector<std::string> options;
        // Levels start at 0 so that an option's index is the level itself: a count of 3 gives
        // levels 0, 1 and 2, and ChosenLevels can return the dropdown's value unchanged.
        for (std::int32_t level = 0; level < talents[i]->LevelUpgradeableCount(); ++level)
            options.push_back(engine::Format("{0} Level {1}", talents[i]->Caption(), level));
        list->AddOptions(options);
    }
}

std::vector<std::int32_t> PrototypeRow::ChosenLevels(const std::vector<engine::Handle<engine::Dropdown>>& lists) {
    std::vector<std::int32_t> levels;
    for (const auto& handle : lists)
        if (const engine::Dropdown* list = handle.Get(); list && list->enabled()) levels.push_back(list->value());
    return levels;
}

void PrototypeRow::Awake() {
    using Click = engine::Delegate<void()>;
    if (engine::Button* b = buttonReload.Get()) b->onClick.AddListener(Click::Bind(this, &PrototypeRow::OnClickReload));
    if (engine::Button* b = buttonSave.Get()) b->onClick.AddListener(Click::Bind(this, &PrototypeRow::OnClickSave));
    // The side is read when the button is pressed, so a later change to the field takes effect
    // without binding again.
    if (engine::Button* b = buttonSpawnLeft.Get())
        b->onClick.AddListener(Click::Lambda(this, &sideSpawnLeft, [this] { InvokeSpawnCb(sideSpawnLeft); }));
    if (engine::Button* b = buttonSpawnRight.Get())
        b->onClick.AddListener(Click::Lambda(this, &sideSpawnRight, [this] { InvokeSpawnCb(sideSpawnRight); }));
    BindFloat(inputHitPoint, [this]() -> float& { return WorkingBattleStats().hitPoint; });
    BindFloat(inputBlock, [this]() -> float& { return WorkingBattleStats().damageBlock; });
    BindFloat(inputDamage, [this]() -> float& { return WorkingBattleStats().attackDamage; });
    BindFloat(inputAtkRange, [this]() -> float& { return WorkingBattleStats().attackRange; });
    BindFloat(inputSightRange, [this]() -> float& { return WorkingBattleStats().sightRange; });
    BindFloat(inputBAT, [this]() -> float& { return WorkingBattleStats().baseAttackTime; });
    BindFloat(inputMS, [this]() -> float& { return WorkingBattleStats().movementSpeed; });
    BindFloat(inputCritical, [this]() -> float& { return WorkingBattleStats().criticalChance; });
}

// Takes a function that returns the field, not a pointer to it, so the virtual WorkingBattleStats
// is asked at each change.
void PrototypeRow::BindFloat(engine::InputField* input, std::function<float&()> field) {
    if (!input) return;
    using Changed = engine::Delegate<void(std::string)>;
    input->onValueChanged.AddListener(Changed::Lambda(this, input, [field = std::move(field)](std::string text) {
        // The result is ignored on purpose: an unfinished entry such as "-" fails to parse and the
        // record keeps its last good value.
        ParseFloat(text, field());
    }));
}

void PrototypeRow::BindInt(engine::InputField* input, std::function<std::int32_t&()> field, bool byteRange) {
    if (!input) return;
    using Changed = engine::Delegate<void(std::string)>;
    input->onValueChanged.AddListener(Changed::Lambda(this, input, [field = std::move(field), byteRange](std::string text) {
        if (byteRange) ParseByte(text, field());
        else ParseInt(text, field());
    }));
}

void PrototypeRow::RefreshStatsUI() {
    const UnitBattleStats& s = WorkingBattleStats();
    const std::pair<engine::InputField*, float> shown[] = {
        {inputHitPoint, s.hitPoint},       {inputBlock, s.damageBlock}, {inputDamage, s.attackDamage},
        {inputAtkRange, s.attackRange},    {inputSightRange, s.sightRange}, {inputBAT, s.baseAttackTime},
        {inputMS, s.movementSpeed},        {inputCritical, s.criticalChance},
    };
    // Written without notifying, so that showing a value does not run the bound handlers and parse
    // it back into the record.
    for (const auto& [input, value] : shown)
        if (input) input->SetTextWithoutNotify(FloatText(value));
}

// Checking every frame also catches changes that no input reports, such as a save whose answer
// arrives later and replaces the base record.
void PrototypeRow::Update() { RefreshMarkers(); }

void PrototypeRow::RefreshMarkers() {
    const bool shown = IsEdited();
    // Comparing with the current state first means SetActive is called only when visibility has to
    // change, not on every frame.
    for (engine::Button* b : {buttonReload.Get(), buttonSave.Get()})
        if (b && b->gameObject()->activeSelf() != shown) b->gameObject()->SetActive(shown);
}
