#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/PooledHandle.h"
#include "engine/core/Routine.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/battle/SpawnButton.h"
#include "game/panels/TimeRemainUI.h"
#include "game/defs/UnitEnums.h"

class Castle;
class TeamManager;

// The row of troop buttons through which the player orders troops from the fortress, with the
// fortress's food stock, its population and the battle's time limit beside it.
class SpawnUIGroup : public engine::Component {
    HELLAS_COMPONENT(SpawnUIGroup)
public:
    static void Reflect(engine::TypeBuilder<SpawnUIGroup>& t);
    // The troop kinds the player can own: Hunter to Cyclops.
    static constexpr int KindCount = 6;
    static constexpr const char* DemeterMark = "EQUIPED_DEMETER";
    // The warning range of the time limit, in seconds.
    static constexpr std::int64_t TimeLimitWarning = 30;

    engine::Handle<SpawnButton> prototypeButton;
    engine::Handle<engine::Text> textFoods;
    engine::Handle<engine::Text> textPopulations;
    engine::Handle<TimeRemainUI> timeRemainUI;
    // Indexed by troop kind.
    std::vector<std::shared_ptr<engine::Sprite>> charsAvatar;
    // Reference units from one shown button to the next; hidden kinds leave no gap.
    float buttonStep = 0.0f;

    // The player's team; the bar waits until the battle sets it.
    void SetTargetTeam(TeamManager* team);
    TeamManager* TargetTeam() const;

    // Indexed by troop kind; empty entries until the bar is built.
    const std::vector<engine::Handle<SpawnButton>>& SpawnButtons() const { return spawnButtons; }
    SpawnButton* Button(AllTroopName kind) const;
    // The cost and preparation time the kind's button orders with (after the Demeter rule).
    std::int32_t FoodCost(AllTroopName kind) const;
    float PreparingDuration(AllTroopName kind) const;

    // The food cost of a kind whose Demeter set is worn.
    static std::int32_t DemeterFoodCost(std::int32_t foodCost);
    static float DemeterPreparingDuration(float preparingDuration);

protected:
    void Awake() override;
    void Start() override;

private:
    struct Kind {
        std::int32_t foodCost = 0;
        float preparingDuration = 0.0f;
        std::int32_t populationSlots = 0;
        bool shown = false;
    };
    engine::Routine IEBarLifetime();
    void StartTimeLimit();
    void BuildButtons(Castle& castle);
    bool IsKindAllowed(int kind) const;
    void Refresh(Castle& castle);
    void OnOrderChanged(AllTroopName kind, std::int32_t count);
    void OrderTroop(int kind);
    void CancelTroop(int kind);

    engine::Handle<engine::Component> targetTeam;
    std::vector<engine::Handle<SpawnButton>> spawnButtons;
    std::vector<Kind> kinds;
    engine::PooledHandle<Castle> castle;
};
