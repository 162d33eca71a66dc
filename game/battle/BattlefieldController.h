#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/PooledHandle.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "game/battle/BattlefieldUIController.h"
#include "game/battle/modes/BattleMode.h"
#include "game/data/UnitBattleStats.h"
#include "game/defs/DifficultyType.h"
#include "game/defs/GameModeType.h"
#include "game/frame/UnloadableSingleton.h"
#include "game/units/IBattleContext.h"
#include "game/units/UnitCallback.h"
#include "game/defs/UnitEnums.h"

class BotTroopSet;
class CampaignBattle;
class EndlessBattle;
class OlympusBattle;
class Castle;
class DynamicUnit;
class IFormationGrid;
class Troop;
class TroopWarrior;
class WaveScenario;
class Unit;
class StageScenarioScriptableObject;
class TeamManager;
class UIEffectContextRenderer;

// The battle scene's flow controller. The selection of the next battle is process-wide: the menu
// sets it before it loads the battle scene. What differs per kind of battle (campaign, Olympus,
// endless) lives in a mode object (game/battle/modes/) picked when the battle opens; the
// controller keeps the shared steps and hands the rest to it.
class BattlefieldController : public UnloadableSingleton<BattlefieldController>, public IBattleContext {
    HELLAS_COMPONENT(BattlefieldController)
public:
    static void Reflect(engine::TypeBuilder<BattlefieldController>& t);
    // -1 while nothing is chosen.
    static inline int ModeIndex = -1;
    static inline int StageIndex = -1;
    static inline int DifficultyIndex = -1;
    static inline bool needSaveWhenPause = false;

    static ::GameModeType GameModeType() { return static_cast<::GameModeType>(ModeIndex); }
    static ::DifficultyType DifficultyType() { return static_cast<::DifficultyType>(DifficultyIndex); }
    static int Stage() { return StageIndex; }

    engine::Handle<TeamManager> PlayerTeamManager;
    engine::Handle<TeamManager> BotTeamManager;
    // The battle HUD; none in scenes without one.
    engine::Handle<BattlefieldUIController> uiController;
    BattlefieldUIController* UiController() const { return uiController.Get(); }

    // The player's manager for side 1, the enemy's for side 2, none for any other number.
    TeamManager* GetTeamManager(std::uint8_t team) const override;
    TeamManager* GetTeamEnemyManager(std::uint8_t team) const override;
    // The formation grid of that side's manager; none for any other number or before its castle is set up.
    IFormationGrid* GetFormationGrid(std::uint8_t team) const override;
    // What units and skills ask of the battle (BattlefieldContext.cpp).
    IBattleCamera* BattleCamera() const override;
    void OrderPlayerAttack() override;

    // The campaign stage being played; none in Olympus and Hell battles.
    const StageScenarioScriptableObject* StageData() const override { return stageData.get(); }
    void SetStageData(std::shared_ptr<const StageScenarioScriptableObject> data) { stageData = std::move(data); }

    // Where dead deer lie; set in the scene.
    std::vector<engine::Vector3> deadDeerSpawnPos;

    // Seconds of battle: from the controller's enabling, plus the scaled frame time every frame.
    float TimeElapsed() const { return timeElapsed; }
    bool IsEndGame() const { return isEndGame; }
    int CollectedCoin() const { return collectedCoin; }
    void SetCollectedCoin(int value) { collectedCoin = value; }
    int CurNight() const { return curNight; }
    void SetCurNight(int value) { curNight = value; }

    // ---- battle start (BattlefieldController.cpp) ----
    engine::Routine StartBattle();
    engine::Routine LoadStageScene(std::string sceneName);
    engine::Routine LoadStageContext(int index);
    engine::Routine ShowStageIntro(std::string title, std::string header, std::string body);
    engine::Routine IETimeoutEndGame(float seconds);
    void SpawnDeadDeer(bool leftSide, bool rightSide);
    // The troops the campaign stage starts the player with, in order.
    const std::vector<engine::PooledHandle<Troop>>& DefaultTroops() const { return defaultTroops; }
    // The names of the set-up steps of this battle, in the order they ran.
    const std::vector<std::string>& SetupSteps() const { return setupSteps; }
    // The environment scene asked for; empty until the opening chose one.
    const std::string& EnvironmentScene() const { return environmentScene; }
    // Seconds the time limit has still to count; 0 when none runs.
    float TimeLimitLeft() const { return timeLimitLeft; }
    bool TimeLimitRunning() const { return timeLimitRoutine.IsRunning(); }
    // Scene setting: the normal campaign stage played when the scene is opened with nothing
    // chosen (started straight from the command line); 0 builds nothing then.
    std::int32_t stageWhenNoneChosen = 0;

    // ---- computer opponent, waves and bosses (the campaign mode, modes/CampaignBattle) ----
    engine::Routine StageSpawnNormal();
    engine::Routine StageAutoCommand();
    engine::Routine StageSpawnWaves();
    engine::Routine IESpawnBossEnemy(int bossIndex);
    // The late bosses, when the enemy castle falls; true when any was sent.
    bool SpawnBossNow();
    // Starts the reinforcement's watch: the castle hides halfway through its damage block and
    // shows again once every reinforcement troop is gone.
    void BotCastleVisible();
    // True while no late boss sent is still alive (also before any was sent); the end rule waits
    // for it before the victory.
    bool AllLateBossesDead() const;
    // Every wave has been sent (castle-less stages are won once their troops are dead).
    bool AllWavesSent() const;
    bool ReinforcementUsed() const;
    // The enemy castle's hit-point fraction at or below which its reinforcement comes.
    float ReinforcementThreshold() const;
    // The chance that production line `index` is ordered in this pass, given every line's count
    // of living and queued troops: 0 when the line has reached its limit, else its rate plus the
    // mean rate of the lines that have.
    static float OrderChance(const std::vector<BotTroopSet>& lines, std::span<const std::int32_t> counts,
                             std::size_t index);

    // ---- Olympus battle (modes/OlympusBattle) ----
    engine::Routine LoadOlympusStage(int index);
    // Shuffles in place: for each position from the first, a uniform pick among it and the rest.
    static void ReshuffleWaves(std::vector<WaveScenario>& waves);
    // A golden troop's stats: twice the hit points and attack, a quarter more time per attack,
    // 0.45 of the walking speed but never below 1.1; the rest as given.
    static UnitBattleStats GoldenStats(const UnitBattleStats& stats);
    // The coin budget of this Olympus battle, and the coins the golden troops sent so far carry.
    int OlympusCoinBudget() const;
    int OlympusCoinsSent() const;
    // Coins dropped on the field so far; never more than the budget.
    int OlympusCoinsDropped() const;
    // Golden troops of the current wave still on the field.
    const std::vector<engine::PooledHandle<Troop>>& OlympusWaveTroops() const;

    // ---- endless battle (modes/EndlessBattle) ----
    engine::Routine LoadHellStage(int index);
    // The chest chance in percent at the end of a night, `curNight` nights having been survived before it.
    static float HellChestChance(float treasureRate, int curNight);
    // The enemies' attack raise in percent on a night past the end of the table of `nightCount`
    // nights: 0 on the first such night, 10 more each night after, at most 200.
    static float HellAttackRaisePercent(int curNight, int nightCount);
    // A night enemy's stats drawn from its configured ones.
    static UnitBattleStats HellTroopStats(const UnitBattleStats& config, int curNight, int nightCount);
    // The enemies of the night being fought that are still on the field.
    const std::vector<engine::PooledHandle<Troop>>& NightTroops() const;
    // True from the night's first wave until the last of its enemies is gone.
    bool NightRunning() const;

    // ---- end of battle (BattlefieldEndGame.cpp; each mode pays and writes its own) ----
    void CompleteGame();
    void SetCompleteGame(bool won);
    void ShowFinishResult(bool won);
    void ShowOplympusResult();
    void ShowHellResult();
    static float GetStageRecordedTime(int stage);
    void RecordStageTimeIfNeeded();
    std::string GetSuggestion() const;
    // The castle-fall rules: the player's fortress loses, the enemy's castle wins once the late
    // bosses are dead; a castle-less player loses with the last default troop.
    void HandlePlayerCastleFall(Unit* castle);
    void HandleBotCastleFall(Unit* castle);
    void HandleDefaultTroopFall(Unit* troop);
    // "STAGE_4_SECS" for stage 4: the device preference of the stage's best time.
    static std::string StageTimeKey(int stage);
    // The hint text of variant `variant` (0 to 7) for that stage.
    static std::string SuggestionText(int variant, int stage);
    // The victory after the late bosses: 0.5 to 1 s after the last of them dies.
    engine::Routine IEWinAfterLateBosses();
    // Stops the time limit if it runs and forgets its handle.
    void StopTimeLimit();
    // The battle clock set outright, for the developer tools and tests that judge a clear time.
    void SetTimeElapsed(float seconds) { timeElapsed = seconds; }
    // The kind of battle the opening picked; none before it (or when it had nothing to pick).
    const BattleMode* Mode() const { return mode; }
    // What the battle paid and wrote when it ended; all zero before. Also after an end asked for
    // straight away, without the opening.
    BattleResult Result() const;

    BattlefieldController();
    ~BattlefieldController() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    // The modes reach the sides, the clock and the shared set-up steps.
    friend class CampaignBattle;
    friend class OlympusBattle;
    friend class EndlessBattle;

    // The mode of that kind, made on first use: the opening picks one from the game mode, and a
    // developer tool or a test may reach one straight away.
    CampaignBattle& Campaign();
    OlympusBattle& Olympus();
    EndlessBattle& Endless();
    const CampaignBattle* CampaignIfAny() const { return campaign.get(); }
    const OlympusBattle* OlympusIfAny() const { return olympus.get(); }
    const EndlessBattle* EndlessIfAny() const { return endless.get(); }
    // The mode of the game mode chosen; the campaign for any other number.
    BattleMode& ModeOf(::GameModeType type);

    std::shared_ptr<const StageScenarioScriptableObject> stageData;
    std::vector<engine::PooledHandle<Troop>> defaultTroops;
    float timeElapsed = 0.0f;
    int curNight = 0;
    bool isEndGame = false;
    int collectedCoin = 0;
    bool newBestHellModeScore = false;
    engine::RoutineHandle timeLimitRoutine;
    // The scene's overlay of interface effects, found when the battle opens; none without one.
    engine::Handle<UIEffectContextRenderer> effectOverlay;
    void StepDone(const char* step) { setupSteps.emplace_back(step); }
    // Nothing can be built: tells the player and goes back to the menu once the message is read.
    void AbortToMenu(const std::string& logLine, const std::string& messageTerm);
    // The player's side as every mode sets it up: the unit records, the castle with the horse's
    // hit points and talents, then the starting troops, registered.
    void InitializePlayerCastle(const std::string& castleName, std::int32_t food);
    void SpawnPlayerTroops(const std::vector<AllTroopName>& troops);
    std::vector<std::string> setupSteps;
    std::string environmentScene;
    float timeLimitLeft = 0.0f;
    bool abortingToMenu = false;

    // Kept for the controller's life once made, so that no hook or routine of theirs outlives them.
    std::unique_ptr<CampaignBattle> campaign;
    std::unique_ptr<OlympusBattle> olympus;
    std::unique_ptr<EndlessBattle> endless;
    // The one the opening picked; none before.
    BattleMode* mode = nullptr;
};
