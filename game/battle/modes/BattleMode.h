#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/PooledHandle.h"
#include "engine/core/Routine.h"
#include "game/defs/GameModeType.h"
#include "game/defs/ItemType.h"

class BattlefieldController;
class PlayerRoammingData;
class Troop;
class WaveScenario;

// What a battle paid and wrote when it ended; all zero until then. The result popups show these
// numbers and pay none of them.
struct BattleResult {
    bool ended = false;
    bool won = false;
    // Coins and experience put into the record (a campaign win's reward, an Olympus battle's pickups).
    std::int32_t gold = 0;
    std::int32_t exp = 0;
    std::int32_t star = 0;
    // Nights survived in an endless battle.
    std::int32_t nights = 0;
    bool newBest = false;
};

// One kind of battle: the campaign stage with its computer opponent, the Olympus battle or the
// endless battle. The controller picks one from the game mode when the battle opens and hands it
// the steps that differ per kind; everything shared (the two sides, the clock, the intro, the
// time limit) stays on the controller. Its routines run on the controller, so they stop with it.
class BattleMode {
public:
    explicit BattleMode(BattlefieldController& battle) : battle(battle) {}
    virtual ~BattleMode() = default;
    BattleMode(const BattleMode&) = delete;
    BattleMode& operator=(const BattleMode&) = delete;

    virtual ::GameModeType Mode() const = 0;
    // The opening of this kind of battle: its HUD, its set-up routine, its environment scene and
    // its analytics start, for the stage chosen.
    virtual void Start(int stageIndex) = 0;
    // Once a frame, after the battle clock has moved.
    virtual void Step(float deltaTime) { (void)deltaTime; }
    // The end the time limit or a developer asks for; the campaign takes it as won or lost.
    virtual void End(bool won) = 0;
    const BattleResult& Result() const { return result; }

    // Shuffles in place: for each position from the first, a uniform pick among it and the rest.
    static void ReshuffleWaves(std::vector<WaveScenario>& waves);

protected:
    // Uniform in [0, 1): the source's own draw may return 1.
    static float Draw();
    // Through the record's grant, which keeps each balance within its range; no save is asked
    // for here. Gives what the balance really rose by.
    static std::int32_t Grant(ItemType type, std::int32_t quantity,
                              std::int64_t (PlayerRoammingData::*balance)() const, std::optional<std::string> source);
    // The ways out of a result popup; the selection stays, so "again" loads the same battle.
    static void LoadMenu();
    static void LoadBattle();
    // True when none of them is still alive on the field.
    static bool AllGone(const std::vector<engine::PooledHandle<Troop>>& troops);
    // A unit callback into this mode, known by its key, silenced once the controller is gone
    // (pooled units may outlive the battle scene; the mode goes with the controller).
    template <class Mode, class... A>
    engine::Delegate<void(A...)> Hook(Mode* self, void (Mode::*method)(A...), const char* key) {
        return engine::Delegate<void(A...)>::Lambda(&battle, key,
                                                    [self, method](A... args) { (self->*method)(args...); });
    }

    BattlefieldController& battle;
    BattleResult result;
};
