/*
 * Builds one button per troop kind for the player's team and keeps the row in step with the
 * fortress. A routine started in Start waits for the team, sets up the countdown, builds the
 * buttons from the team's records and then refreshes them at the end of each frame until the
 * castle is gone. Clicks travel from a button to OrderTroop or CancelTroop and on to the castle;
 * the castle's order callback and the per-frame refresh bring the result back. Buttons and kind
 * data are two lists that share the troop kind as index.
 */
#include "game/battle/SpawnUIGroup.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <functional>

#include "engine/ui/RectTransform.h"
#include "game/battle/BattlefieldController.h"
#include "game/data/DataUtility.h"
#include "game/data/GameDataUtility.h"
#include "game/data/StageScenarioScriptableObject.h"
#include "game/frame/ConfigConstants.h"
#include "game/frame/GameLocalize.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"

HELLAS_REGISTER_COMPONENT(SpawnUIGroup, engine::Component)

namespace {

// Factor on the preparation time: 10 seconds become 8.
constexpr float DemeterPreparingPercent = 0.8f;

// Halves go to the even neighbour, whatever rounding mode the process was left in.
std::int32_t RoundHalfEven(float value) {
    // The mode is saved and put back, so other float code in the process is not affected. A value
    // of 2.5 gives 2 and 3.5 gives 4.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const float rounded = std::nearbyint(value);
    std::fesetround(mode);
    return static_cast<std::int32_t>(rounded);
}

}  // namespace

void SpawnUIGroup::Reflect(engine::TypeBuilder<SpawnUIGroup>& t) {
    t.Field("prototypeButton", &SpawnUIGroup::prototypeButton)
        .Field("textFoods", &SpawnUIGroup::textFoods)
        .Field("textPopulations", &SpawnUIGroup::textPopulations)
        .Field("timeRemainUI", &SpawnUIGroup::timeRemainUI)
        .Field("charsAvatar", &SpawnUIGroup::charsAvatar)
        .Field("buttonStep", &SpawnUIGroup::buttonStep);
}

void SpawnUIGroup::SetTargetTeam(TeamManager* team) { targetTeam.Reset(team); }

// The cast holds because SetTargetTeam, which takes a TeamManager, is the one place that fills
// this handle.
TeamManager* SpawnUIGroup::TargetTeam() const { return static_cast<TeamManager*>(targetTeam.Get()); }

// A negative kind turns into a huge index in the cast, so the one comparison covers both ends.
// Before the bar is built the list is empty and the answer is null.
SpawnButton* SpawnUIGroup::Button(AllTroopName kind) const {
    const auto i = static_cast<std::size_t>(kind);
    return i < spawnButtons.size() ? spawnButtons[i].Get() : nullptr;
}

std::int32_t SpawnUIGroup::FoodCost(AllTroopName kind) const {
    const auto i = static_cast<std::size_t>(kind);
    return i < kinds.size() ? kinds[i].foodCost : 0;
}

float SpawnUIGroup::PreparingDuration(AllTroopName kind) const {
    const auto i = static_cast<std::size_t>(kind);
    return i < kinds.size() ? kinds[i].preparingDuration : 0.0f;
}

std::int32_t SpawnUIGroup::DemeterFoodCost(std::int32_t foodCost) {
    return RoundHalfEven(static_cast<float>(foodCost) * ConfigConstants::DemeterReduceTimeSpawnPercent);
}

float SpawnUIGroup::DemeterPreparingDuration(float preparingDuration) {
    return preparingDuration * DemeterPreparingPercent;
}

void SpawnUIGroup::Awake() {
    // Hidden from the start, so the prototype itself is no button of the row; the copies are
    // switched on or off one by one in BuildButtons.
    if (SpawnButton* proto = prototypeButton.Get()) proto->gameObject()->SetActive(false);
}

void SpawnUIGroup::Start() { StartCoroutine(IEBarLifetime()); }

engine::Routine SpawnUIGroup::IEBarLifetime() {
    if (!TargetTeam()) {
        // Held in a local of the routine, so the predicate stays alive for as long as the wait
        // runs.
        std::function<bool()> hasTeam = [this] { return TargetTeam() != nullptr; };
        co_await engine::WaitUntil(hasTeam);
    }
    // Done before the castle check, so a stage without a player castle still gets its countdown.
    StartTimeLimit();

    Castle* mainCastle = TargetTeam()->MainCastle();
    // Without a castle there is nothing to order from: both texts are hidden and the routine ends
    // with no buttons built.
    if (!mainCastle) {
        if (engine::Text* t = textFoods.Get()) t->gameObject()->SetActive(false);
        if (engine::Text* t = textPopulations.Get()) t->gameObject()->SetActive(false);
        co_return;
    }
    castle.Reset(mainCastle);
    // The callback is stored on the castle, which may outlive this bar. It therefore holds a
    // handle and does nothing once the bar is gone.
    engine::Handle<SpawnUIGroup> self(this);
    mainCastle->CbOnOrderChanged = [self](AllTroopName kind, std::int32_t count) {
        if (SpawnUIGroup* bar = self.Get()) bar->OnOrderChanged(kind, count);
    };
    BuildButtons(*mainCastle);

    // The castle is fetched again after every wait, because it can disappear in between; that ends
    // the refreshing.
    while (Castle* c = castle.Get()) {
        Refresh(*c);
        co_await engine::WaitForEndOfFrame();
    }
}

void SpawnUIGroup::StartTimeLimit() {
    TimeRemainUI* countdown = timeRemainUI.Get();
    if (!countdown) return;
    const BattlefieldController* battle = BattlefieldController::Instance();
    const StageScenarioScriptableObject* stage = battle ? battle->StageData() : nullptr;
    // No controller or no stage record counts as no limit, which hides the countdown.
    const std::int32_t limit = stage ? stage->limitTimeBattleSeconds : 0;
    countdown->SetActive(limit > 0);
    if (limit <= 0) return;
    countdown->SetTimeRemain(limit, TimeRemainFormatType::HHMMSS);
    countdown->SetChangeColor(engine::Color::red, TimeLimitWarning, true, true);
}

// Can run again: old buttons are destroyed and both lists start over. Hidden kinds get a button
// too, so that the index stays equal to the troop kind.
void SpawnUIGroup::BuildButtons(Castle& fortress) {
    for (engine::Handle<SpawnButton>& b : spawnButtons)
        if (SpawnButton* old = b.Get()) engine::GameObject::Destroy(old->gameObject());
    // Both lists are sized before the early return below, so even without a prototype they hold
    // one default entry per kind.
    spawnButtons.assign(KindCount, {});
    kinds.assign(KindCount, {});
    SpawnButton* proto = prototypeButton.Get();
    TeamManager* team = TargetTeam();
    if (!proto || !team) return;
    engine::GameObject* protoObject = proto->gameObject();
    auto* protoRect = protoObject->GetComponent<engine::RectTransform>();
    const engine::Vector2 origin = protoRect ? protoRect->anchoredPosition() : engine::Vector2{};
    int shownCount = 0;

    for (int i = 0; i < KindCount; ++i) {
        const auto kind = static_cast<AllTroopName>(i);
        std::string templateName = ToString(kind);
        // The name follows the worn costume when the team has a record of the kind. The stats and
        // the cloth set are both looked up by this name.
        if (const UnitRoammingData* record = team->TryGetUnitRoammingDataAlly(kind))
            templateName = record->GetPrefabName(record->EquipedCostumeType());
        const CharacterSubStats hud = GameDataUtility::LoadCharactersConfig(templateName).hudStats;
        const bool demeter = team->TryGetEquipedClothSet(templateName) == TroopClothSets::Demeter;
        Kind& k = kinds[static_cast<std::size_t>(i)];
        // The reduced cost is stored here and used for the label, the food check in Refresh and
        // the order itself, so the three agree.
        k.foodCost = demeter ? DemeterFoodCost(hud.foodCost) : hud.foodCost;
        k.preparingDuration = demeter ? DemeterPreparingDuration(hud.preparingDuration) : hud.preparingDuration;
        k.populationSlots = hud.populationSlots;
        k.shown = IsKindAllowed(i);

        auto* copy = engine::GameObject::Instantiate(proto, protoObject->parent());
        // The entry stays empty and takes no place in the row; users of the list check for that.
        if (!copy) continue;
        copy->gameObject()->SetName(protoObject->name() + "(" + templateName + ")" + (demeter ? DemeterMark : ""));
        std::string shownName = GameLocalize::GetText(hud.name);
        // A name without a translation is shown as its raw key rather than as nothing.
        if (shownName.empty()) shownName = hud.name;
        const std::size_t avatar = static_cast<std::size_t>(i);
        copy->Fill(shownName, k.foodCost, demeter, [self = engine::Handle<SpawnUIGroup>(this), i] {
            if (SpawnUIGroup* bar = self.Get()) bar->OrderTroop(i);
        },
                   avatar < charsAvatar.size() ? charsAvatar[avatar] : nullptr,
                   [self = engine::Handle<SpawnUIGroup>(this), i] {
                       if (SpawnUIGroup* bar = self.Get()) bar->CancelTroop(i);
                   });
        // Positions count shown kinds, not indexes. With an origin of 10, a step of 100 and kinds
        // 0 and 2 shown, they stand at 10 and 110.
        if (auto* rect = copy->gameObject()->GetComponent<engine::RectTransform>(); rect && k.shown)
            rect->SetAnchoredPosition({origin.x + buttonStep * static_cast<float>(shownCount), origin.y});
        if (k.shown) ++shownCount;
        copy->gameObject()->SetActive(k.shown);
        spawnButtons[static_cast<std::size_t>(i)].Reset(copy);
    }
    Refresh(fortress);
}

// A kind is offered when the player has unlocked its unit and the stage does not lock it.
bool SpawnUIGroup::IsKindAllowed(int kind) const {
    const PlayerRoammingData& record = DataUtility::RoammingData();
    // The unit list is shifted by one against the troop kinds: kind 0 reads entry 1. A list that
    // is too short means not allowed.
    const auto unitIndex = static_cast<std::size_t>(kind) + 1;
    if (!record.units || unitIndex >= record.units->size()) return false;
    const std::shared_ptr<UnitRoammingData>& unit = (*record.units)[unitIndex];
    if (!unit || !unit->isUnlocked) return false;
    const BattlefieldController* battle = BattlefieldController::Instance();
    if (const StageScenarioScriptableObject* stage = battle ? battle->StageData() : nullptr) {
        const std::string name = ToString(static_cast<AllTroopName>(kind));
        // The locks use another enum than the buttons, so the two are matched by their names.
        for (UnitType locked : stage->lockTroops)
            if (ToString(locked) == name) return false;
    }
    return true;
}

// Polls the castle and writes everything the row shows. Hidden kinds are skipped.
void SpawnUIGroup::Refresh(Castle& fortress) {
    const bool reduce = fortress.RuntimeBattleStats().reduceSpawnTimePercent > 0.0f;
    for (std::size_t i = 0; i < spawnButtons.size() && i < kinds.size(); ++i) {
        SpawnButton* b = spawnButtons[i].Get();
        if (!b || !kinds[i].shown) continue;
        // Food equal to the cost is enough: 50 food enables a cost of 50.
        b->SetEnable(fortress.ManufacturedFoods >= kinds[i].foodCost);
        // The castle's lists may be shorter than the row; a kind beyond their end keeps what it
        // shows.
        if (i < fortress.SpawnOrderPreps.size()) b->SetValue(fortress.SpawnOrderPreps[i]);
        b->UpdateFillColor(reduce);
        if (i < fortress.SpawnOrderCounts.size()) b->SetOrder(fortress.SpawnOrderCounts[i]);
    }
    // A stock below zero is shown as 0; the castle's own number is not touched.
    if (engine::Text* t = textFoods.Get()) t->SetText(std::to_string(std::max(0, fortress.ManufacturedFoods)));
    if (engine::Text* t = textPopulations.Get())
        t->SetText(std::to_string(fortress.PopulationCount) + "/" + std::to_string(fortress.LimitPopulation()));
}

// Shows a changed count without waiting for the next refresh. The fill restarts at 0 and the
// following Refresh replaces it with the castle's real progress.
void SpawnUIGroup::OnOrderChanged(AllTroopName kind, std::int32_t count) {
    SpawnButton* b = Button(kind);
    if (!b) return;
    b->SetOrder(count);
    b->SetValue(0.0f);
    const Castle* c = castle.Get();
    b->UpdateFillColor(c && c->RuntimeBattleStats().reduceSpawnTimePercent > 0.0f);
}

// Orders with the values stored by BuildButtons, so the Demeter reduction shown on the button is
// the one paid.
void SpawnUIGroup::OrderTroop(int kind) {
    Castle* c = castle.Get();
    if (!c || kind < 0 || kind >= static_cast<int>(kinds.size())) return;
    const Kind& k = kinds[static_cast<std::size_t>(kind)];
    // A refused order (too little food) changes nothing.
    c->OrderSpawn(static_cast<AllTroopName>(kind), k.preparingDuration, k.foodCost, k.populationSlots);
}

void SpawnUIGroup::CancelTroop(int kind) {
    if (Castle* c = castle.Get()) c->RemoveSpawn(static_cast<AllTroopName>(kind));
}
