#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/frame/UnloadableSingleton.h"

class HUDHealthBarPool;
class HUDTextPool;
class Unit;

// The battle's world health bars and floating texts, taken from the two pools on its own
// object by template name. Either kind can be muted; both pause with the battle.
class BattleHUDManager : public UnloadableSingleton<BattleHUDManager> {
    HELLAS_COMPONENT(BattleHUDManager)
public:
    static void Reflect(engine::TypeBuilder<BattleHUDManager>& t);

    // Template names the code asks for; kept as strings so a hit builds none.
    static const std::string CommonHealthBar;
    static const std::string TextNormalDamage;
    static const std::string TextCriticalDamage;
    static const std::string TextHealthRestore;
    static const std::string TextStunned;
    static const std::string Blocked;

    bool MuteHealthBar = false;
    bool MuteMiscText = false;

    // Shows (or renews) the host's one bar in its team's colour.
    bool PoolHealthBar(Unit* host);
    bool SpawnTextNumber(const std::string& templateName, const engine::Vector3& position, std::int32_t number);
    // An empty text keeps the instance's own.
    bool SpawnTextLabel(const std::string& templateName, const engine::Vector3& position, const std::string& text);

    bool Pause() const;
    void SetPause(bool value);

    HUDHealthBarPool* HealthBarPool();
    HUDTextPool* TextPool();

    // White for no side, green for the player, red for the enemy, yellow for a third; white
    // for any other number.
    static engine::Color TeamColor(std::uint8_t team);

    // Bars and texts made at battle start: a full battle's worth, so a fight builds none.
    static constexpr std::size_t kWarmBars = 128;
    static constexpr std::size_t kWarmDamageTexts = 48;
    static constexpr std::size_t kWarmOtherTexts = 12;
    // Beyond those, a bar for every unit and damage numbers for a share of them, counted as the
    // army grows (the shares are the peaks of battles of 50 to 400 a side, with a margin).
    static constexpr float kNormalTextShare = 0.8f, kCriticalTextShare = 0.5f;
    void WarmForUnit();

protected:
    void Start() override;

private:
    engine::Handle<HUDHealthBarPool> _healthBarPool;
    engine::Handle<HUDTextPool> _textPool;
    std::size_t warmUnits = 0;
};
