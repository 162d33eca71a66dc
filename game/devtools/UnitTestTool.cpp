/*
 * Runs the unit test scene: it builds a row for each troop template, and the rows call back into
 * it to save a record or spawn a troop. Start builds the rows and connects the widgets; Update
 * applies the game speed and collects finished saves, without which the rows would get no answer
 * here. The name filter switches rows on and off and then restacks them. The behaviour toggle is
 * read both when it changes and when a troop is spawned, so standing and new troops follow the
 * same choice.
 */
#include "game/devtools/UnitTestTool.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/platform/FileWriter.h"
#include "engine/render/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"
#include "game/data/GameDataUtility.h"
#include "game/frame/Log.h"
#include "game/units/Troop.h"
#include "game/units/UnitManager.h"

HELLAS_REGISTER_COMPONENT(UnitTestTool, engine::Component)

void UnitTestTool::Reflect(engine::TypeBuilder<UnitTestTool>& t) {
    t.Field("buttonClear", &UnitTestTool::buttonClear)
        .Field("toggleAutoAttack", &UnitTestTool::toggleAutoAttack)
        .Field("sliderTiming", &UnitTestTool::sliderTiming)
        .Field("prototypeCharItemUI", &UnitTestTool::prototypeCharItemUI)
        .Field("prototypeItemCastle", &UnitTestTool::prototypeItemCastle)
        .Field("prototypeItemResource", &UnitTestTool::prototypeItemResource)
        .Field("spawnPoints", &UnitTestTool::spawnPoints)
        .Field("nameInputField", &UnitTestTool::nameInputField)
        .Field("textStatus", &UnitTestTool::textStatus)
        .Field("rowSpacing", &UnitTestTool::rowSpacing);
}

namespace {
constexpr int kQualityLevel = 5;

// The lambda takes an unsigned char because tolower is undefined for negative values, which a
// plain char can hold for letters outside ASCII.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
}  // namespace

// Each widget is optional: one that is not set in the scene is passed over and the rest still
// work.
void UnitTestTool::Start() {
    // A desktop window keeps running in the background anyway.
    LoadUnitList();
    using Click = engine::Delegate<void()>;
    if (engine::Button* b = buttonClear.Get()) b->onClick.AddListener(Click::Bind(this, &UnitTestTool::OnClickClear));
    if (engine::Toggle* t = toggleAutoAttack.Get())
        t->onValueChanged.AddListener(engine::Delegate<void(bool)>::Bind(this, &UnitTestTool::OnToggleAutoAttack));
    if (engine::InputField* f = nameInputField.Get())
        f->onEndEdit.AddListener(engine::Delegate<void(std::string)>::Lambda(
            this, &nameInputField, [this](const std::string& text) { OnUnitNameChange(text); }));
    engine::QualitySettings::SetQualityLevel(kQualityLevel);
}

void UnitTestTool::Update() {
    if (const engine::Slider* slider = sliderTiming.Get()) {
        // A slider at 0.5 gives normal speed and 0 stops game time. It is read every frame, so a
        // time scale set elsewhere is overwritten while the slider exists.
        const float wanted = slider->value() * 2.0f;
        if (std::fabs(engine::Time::timeScale() - wanted) > std::numeric_limits<float>::denorm_min())
            engine::Time::SetTimeScale(wanted);
    }
    // The rows' saves answer through the writer; nothing else in this scene collects them.
    engine::FileWriter::Instance().Collect();
}

// Builds the rows afresh: hides the templates, removes the active rows under the same parent, then
// copies the troop row once per template that carries a Troop. Hiding comes first because the
// removal below goes by the active state.
void UnitTestTool::LoadUnitList() {
    PrototypeItem* shape = prototypeCharItemUI.Get();
    for (engine::Component* hidden : {static_cast<engine::Component*>(shape),
                                      static_cast<engine::Component*>(prototypeItemCastle.Get()),
                                      static_cast<engine::Component*>(prototypeItemResource.Get())})
        if (hidden) hidden->gameObject()->SetActive(false);
    if (!shape) {
        Log::Error("[UnitTest] No troop row template: no rows made");
        return;
    }
    engine::GameObject* parent = shape->gameObject()->parent();
    // Walks a copy of the child list, since destroying a child changes the parent's own list. The
    // row template is inactive by now, so the activeSelf test spares it for the copying below.
    if (parent)
        for (const auto& child : std::vector<std::shared_ptr<engine::GameObject>>(parent->children()))
            if (child->activeSelf() && child->GetComponent<PrototypeItem>()) engine::GameObject::DestroyImmediate(child.get());
    prototypes.clear();

    for (engine::GameObject* troopTemplate : engine::Resources::LoadAllTemplates("UnitsPrefabs")) {
        if (!troopTemplate->GetComponent<Troop>()) continue;
        const std::string name = troopTemplate->name();
        engine::GameObject* copy = engine::GameObject::Instantiate(shape->gameObject(), parent);
        copy->SetName(name);
        auto* row = copy->GetComponent<PrototypeItem>();
        // Both callbacks hold a handle to the tool and their own copy of the name, because they
        // run long after this loop has moved on and possibly after the tool is gone.
        row->Fill(
            name, GameDataUtility::LoadCharactersConfig(name),
            [self = engine::Handle<UnitTestTool>(this), name](const CharacterDataSet& record,
                                                              const PrototypeRow::SaveAnswer& answer) {
                GameDataUtility::SaveCharacterConfig(
                    name, record, [self, name, answer](const std::string& path, const std::string& error) {
                        // The save may be answered after the tool is destroyed; then only the
                        // status line is skipped and the row still gets its answer. An empty error
                        // means the record was stored.
                        if (UnitTestTool* tool = self.Get()) tool->ShowSaved(name, path, error);
                        if (answer) answer(error.empty());
                    });
            },
            [self = engine::Handle<UnitTestTool>(this), name](const CharacterDataSet& record,
                                                              const std::vector<std::int32_t>& levels,
                                                              TroopClothSets costume, std::int32_t side) {
                if (UnitTestTool* tool = self.Get()) tool->SpawnTroop(name, record, levels, costume, side);
            });
        // The copy comes from a template switched off above, so it is switched on here, after it
        // has been filled. StackRows counts active rows only.
        copy->SetActive(true);
        prototypes.emplace_back(row);
    }
    StackRows();
}

// Places the active rows one below the other in list order and fits the parent's height to them.
// Must run again whenever a row is shown or hidden, or gaps would remain.
void UnitTestTool::StackRows() {
    float y = 0.0f;
    for (const auto& handle : prototypes) {
        PrototypeItem* row = handle.Get();
        if (!row || !row->gameObject()->activeSelf()) continue;
        auto* rect = row->GetComponent<engine::RectTransform>();
        if (!rect) continue;
        // Vertical anchors and pivot go to 1, the top edge, so the position set below measures
        // from the parent's top to the row's top. The x values keep the template's horizontal
        // layout.
        rect->anchorMin = engine::Vector2(rect->anchorMin.x, 1);
        rect->anchorMax = engine::Vector2(rect->anchorMax.x, 1);
        rect->pivot = engine::Vector2(rect->pivot.x, 1);
        rect->SetAnchoredPosition(engine::Vector2(rect->anchoredPosition().x, -y));
        // Two rows of height 100 with a spacing of 10 sit at 0 and -110 and leave y at 220. The
        // content becomes 210 high, without the spacing after the last row; with no rows the
        // height is held at 0.
        y += rect->rect().height + rowSpacing;
    }
    // The scroll view's content holds exactly the rows shown.
    if (PrototypeItem* shape = prototypeCharItemUI.Get())
        if (auto* content = shape->gameObject()->parent() ? shape->gameObject()->parent()->GetComponent<engine::RectTransform>() : nullptr)
            content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, std::max(0.0f, y - rowSpacing));
}

void UnitTestTool::ShowSaved(const std::string& templateName, const std::string& path, const std::string& error) {
    if (engine::Text* status = textStatus.Get())
        status->SetText(error.empty() ? templateName + " saved to " + path : templateName + " not saved: " + error);
}

// Matches any part of the row's title, ignoring case: "CY" finds "Cyclops", and an empty text
// shows every titled row. A row without a title keeps its state.
void UnitTestTool::OnUnitNameChange(const std::string& text) {
    const std::string wanted = Lower(text);
    for (const auto& handle : prototypes) {
        PrototypeItem* row = handle.Get();
        if (!row || !row->textTitle) continue;
        const bool shown = wanted.empty() || Lower(row->textTitle->text).find(wanted) != std::string::npos;
        if (row->gameObject()->activeSelf() != shown) row->gameObject()->SetActive(shown);
    }
    StackRows();
}

// Without a toggle the choice is Defense.
TroopBehaviours UnitTestTool::ChosenBehaviour() const {
    const engine::Toggle* toggle = toggleAutoAttack.Get();
    return toggle && toggle->isOn() ? TroopBehaviours::Attack : TroopBehaviours::Defense;
}

void UnitTestTool::UpdateCurrentBehaviour(Unit* unit, TroopBehaviours behaviour) {
    if (auto* troop = dynamic_cast<Troop*>(unit)) troop->SetCurrentBehaviour(behaviour);
}

// The passed value is not used; the state is read from the toggle through ChosenBehaviour, as
// SpawnTroop does. The unit list is a member so that its storage is reused between calls.
void UnitTestTool::OnToggleAutoAttack(bool) {
    UnitManager* units = UnitManager::Instance();
    if (!units) return;
    units->GetAllUnitActive(unitsScratch_);
    const TroopBehaviours behaviour = ChosenBehaviour();
    for (Unit* unit : unitsScratch_) UpdateCurrentBehaviour(unit, behaviour);
}

void UnitTestTool::OnClickClear() {
    if (UnitManager* units = UnitManager::Instance()) units->ClearAll();
}

void UnitTestTool::SpawnTroop(const std::string& templateName, const CharacterDataSet& record,
                              const std::vector<std::int32_t>& talentLevels, TroopClothSets costume, std::int32_t side) {
    // The side is used as the index itself, so sides 1 and 2 need a list of at least three
    // entries. A negative side, one past the end or an unset entry gives no point, and nothing is
    // spawned.
    const engine::GameObject* point = side >= 0 && static_cast<std::size_t>(side) < spawnPoints.size()
                                          ? spawnPoints[static_cast<std::size_t>(side)].Get()
                                          : nullptr;
    UnitManager* units = UnitManager::Instance();
    if (!point || !units) {
        Log::Error("[UnitTest] " + templateName + " not spawned: no spawn point for side " + std::to_string(side));
        return;
    }
    const engine::Vector3 at = point->transform().position();
    // Drawn in two statements so that x gets the first number and z the second; C++ does not fix
    // the order in which call arguments are evaluated.
    const float r1 = engine::Random::value();
    const float r2 = engine::Random::value();
    // The offset goes only towards positive x and z, and the point's height is replaced by 0. A
    // point at (10, 3, -4) with draws 0.5 and 0.25 gives (11, 0, -3.5).
    const engine::Vector3 position(at.x + 2.0f * r1, 0.0f, at.z + 2.0f * r2);
    Troop* troop = units->SpawnTroop(templateName, static_cast<std::uint8_t>(side), position, point->transform().rotation(),
                                     record.battleStats, talentLevels, static_cast<std::int32_t>(costume), {}, 0.0f,
                                     false, true, false);
    if (troop) troop->SetCurrentBehaviour(ChosenBehaviour());
}
