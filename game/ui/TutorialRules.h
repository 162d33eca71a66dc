#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "game/panels/ITutorialRules.h"

class Castle;
class Troop;

// What the tutorial's steps wait for and what their special targets do, over the menu and the
// battle: the runner sits below both and reaches them only through this.
class TutorialRules final : public ITutorialRules {
public:
    // The stats of this troop set the swordsman conditions' thresholds.
    static constexpr const char* SwordManTemplate = "SwordMan";
    // Line-up place and tab the bowman lesson opens the unit view on.
    static constexpr int BowmanPlace = 3;
    // Release x minus press x must lie below this for a swipe to count.
    static constexpr float SwipeDistance = -150.0f;
    static constexpr float SearchPeriod = 0.25f;
    static constexpr float BotSearchPeriod = 0.5f;
    static constexpr float StageCheckPeriod = 1.0f;
    static constexpr float BotAttackRadius = 26.0f;
    static constexpr float BotNearRadius = 10.0f;
    // How far the steered troop must walk to end the joystick lesson.
    static constexpr float JoystickDistance = 1.0f;

    engine::Routine AwaitCondition(Tutorial& runner, const TutorialStep& step) override;
    bool ApplySpecialTarget(Tutorial& runner, const std::string& target, engine::Vector2 press,
                            engine::Vector2 release) override;
    engine::Routine RunJoystickStep(Tutorial& runner, const TutorialStep& step) override;
    engine::Routine MoveCameraToZone(Tutorial& runner, float zone) override;
    bool InMenuScene() override;
    bool MenuCovered() override;

private:
    // The routines hold the runner by handle: a reload or a scene change may take it away.
    engine::Routine IENothing();
    engine::Routine IEGiveBook();
    engine::Routine IEHomeActive();
    engine::Routine IEBowmanUnlocked(engine::Handle<Tutorial> runner);
    engine::Routine IETroopAvailable(engine::Handle<Tutorial> runner, std::string name, bool hunter);
    engine::Routine IESwordmenDead();
    engine::Routine IEStageFive();
    engine::Routine IEBuyableSwordmen(int count);
    engine::Routine IETwoSwordmen();
    engine::Routine IEBotAttack(engine::Handle<Tutorial> runner);
    engine::Routine IEBotDead(engine::Handle<Tutorial> runner);
    engine::Routine IEJoystick(engine::Handle<Tutorial> runner, engine::Vector2 bodyPosition);
    engine::Routine IEMoveCamera(float zone);
    // Never awaited: the glide outlives the step that began it.
    void StartGlide(Tutorial& runner, float zone);

    // The player's main castle in a running battle; none elsewhere.
    static Castle* PlayerCastle();
    // Enemy troops within `radius` of the player's castle; none when the battle cannot search.
    std::optional<std::size_t> CountBotsNearCastle(float radius);
    // The first active, valid troop of the player's side of that template (and kind).
    Troop* FindPlayerTroop(const std::string& name, bool hunter, bool notStoned);

    // Search results, reused so a waiting step allocates nothing once warm.
    std::vector<Troop*> scratch_;
};
