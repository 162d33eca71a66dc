/*
 * Supplies the tutorial runner with the waits that precede its steps and the actions behind its
 * special targets, reading menu and battle state through singletons that may be absent.
 * AwaitCondition maps a condition name to a coroutine that polls until the state is met. The troop
 * waits leave their find in the runner's tempFocusingTroop, which ApplySpecialTarget later reads
 * and clears, so the wait has to come first. The troop searches share one scratch vector, so a
 * result list must be used up before the routine suspends or searches again.
 */
#include "game/ui/TutorialRules.h"

#include <functional>
#include <memory>

#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BattlefieldController.h"
#include "game/battle/SlingCamera.h"
#include "game/data/DataUtility.h"
#include "game/data/GameDataUtility.h"
#include "game/data/TutorialScriptableObject.h"
#include "game/defs/MagicBookType.h"
#include "game/defs/UnitEnums.h"
#include "game/frame/Log.h"
#include "game/panels/PanelController.h"
#include "game/panels/Tutorial.h"
#include "game/ui/Cinematic.h"
#include "game/ui/MenuUIController.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"
#include "game/units/TroopHunter.h"
#include "game/units/TroopInputController.h"
#include "game/units/TroopWarrior.h"
#include "game/units/UnitManager.h"

namespace {

// Initialised for its side effect: the rules are installed during static initialisation, without
// an explicit call from elsewhere.
const bool tutorialRulesInstalled = ITutorialRules::InstallStatic<TutorialRules>();

// A troop that can still be steered: taken from its pool and neither dying nor recycled.
bool Alive(const Troop* troop) { return troop && troop->IsThisValidForAttack(); }

}  // namespace

engine::Routine TutorialRules::AwaitCondition(Tutorial& runner, const TutorialStep& step) {
    // Each routine gets what it needs by value: the step list may be reloaded under it.
    const engine::Handle<Tutorial> self(&runner);
    const std::string& name = step.awakeCondition;
    if (name == "GIVE_1_BOOK_IF_NEEDED") return IEGiveBook();
    if (name == "PANEL_HOME_IS_ACTIVE") return IEHomeActive();
    if (name == "BOWMAN_IS_UNLOCKED") return IEBowmanUnlocked(self);
    // The last argument picks the class to search for and also whether the overlay is raised
    // during the wait.
    if (name == "PLAYER_HUNTER_IS_AVAILABLE") return IETroopAvailable(self, "Hunter", true);
    if (name == "PLAYER_HOPLITE_IS_AVAILABLE") return IETroopAvailable(self, "Hoplite", false);
    if (name == "TWO_SWORDMAN_DEAD") return IESwordmenDead();
    if (name == "IN_BATTLE_STAGE_5") return IEStageFive();
    if (name == "BUYABLE_1_SWORDMAN") return IEBuyableSwordmen(1);
    if (name == "BUYABLE_2_SWORDMAN") return IEBuyableSwordmen(2);
    if (name == "AVAILABLE_TWO_SWORDMAN") return IETwoSwordmen();
    if (name == "WAIT_FOR_BOT_ATTACK") return IEBotAttack(self);
    if (name == "WAIT_FOR_BOT_DEAD") return IEBotDead(self);
    // An empty or unknown condition name does not block: the routine returned here finishes at
    // once.
    return IENothing();
}

engine::Routine TutorialRules::IENothing() { co_return; }

engine::Routine TutorialRules::IEGiveBook() {
    PlayerRoammingData& record = DataUtility::RoammingData();
    const auto slot = static_cast<std::size_t>(MagicBookType::DeerhornsArtemis);
    auto& stock = record.magicBookQtt;
    // A missing list and a list too short for this slot both count as holding none.
    const std::int32_t held = stock && slot < stock->size() ? (*stock)[slot] : 0;
    // Tops the stock up to one and no further, so running the step again gives nothing extra and
    // requests no save. A short list is grown with zeros: for slot 4, a list of 2 becomes 5 long.
    if (held < 1) {
        if (!stock) stock.emplace();
        if (stock->size() <= slot) stock->resize(slot + 1, 0);
        (*stock)[slot] = 1;
        DataUtility::RequestSaveRoamingData(true);
    }
    co_return;
}

engine::Routine TutorialRules::IEHomeActive() {
    const std::function<bool()> shown = [] {
        MenuUIController* menu = MenuUIController::Instance();
        return menu && menu->IsHomeMenuActive();
    };
    while (!shown()) co_await engine::NextFrame();
}

// The result is a plain pointer to a pooled troop. Callers that wait afterwards put it into a
// PooledHandle instead of keeping the pointer.
Troop* TutorialRules::FindPlayerTroop(const std::string& name, bool hunter, bool notStoned) {
    UnitManager::FindTroopsAll(1, scratch_);
    for (Troop* troop : scratch_) {
        if (troop->Name() != name) continue;
        if (notStoned && troop->TakenStatus == TroopStatus::Stoned) continue;
        // Only the kind the lesson steers: the hunter as a hunter, the others as warriors.
        Troop* kind = hunter ? static_cast<Troop*>(dynamic_cast<TroopHunter*>(troop))
                             : static_cast<Troop*>(dynamic_cast<TroopWarrior*>(troop));
        if (kind) return kind;
    }
    return nullptr;
}

engine::Routine TutorialRules::IEBowmanUnlocked(engine::Handle<Tutorial> runner) {
    Log::Info("Searching bowman");
    engine::PooledHandle<Troop> found;
    while (true) {
        // The battle has its own bowmen; only the menu's line-up counts, so the battle only waits.
        if (!BattlefieldController::Instance()) {
            // Stoned bowmen are passed over, so the wait goes on until one is found that is not.
            // The runner's focus is rewritten on each pass, which also clears it when nothing
            // matches.
            found.Reset(FindPlayerTroop("Bowman", false, true));
            if (Tutorial* t = runner.Get()) t->tempFocusingTroop.Reset(found.Get());
        }
        co_await engine::WaitForSeconds(SearchPeriod);
        // Tested after the pause, so a find ends the wait a quarter of a second later, and only if
        // the handle still holds a troop by then.
        if (found) break;
    }
    Log::Info("<b>Seen him in menu, wait him not stonned.</b>");
}

// The name is taken by value because the coroutine outlives the temporary string AwaitCondition
// builds from the literal; a reference would dangle after the first suspension.
engine::Routine TutorialRules::IETroopAvailable(engine::Handle<Tutorial> runner, std::string name, bool hunter) {
    // The hunter lesson holds the screen from the start, so nothing is tapped while it waits.
    if (hunter)
        if (Tutorial* t = runner.Get(); t && t->overlay) t->overlay->SetActive(true);
    engine::PooledHandle<Troop> found;
    while (true) {
        found.Reset(FindPlayerTroop(name, hunter, false));
        if (Tutorial* t = runner.Get()) t->tempFocusingTroop.Reset(found.Get());
        co_await engine::WaitForSeconds(SearchPeriod);
        if (found) break;
    }
    // The glide is started on the runner and not awaited, so this wait ends while the camera may
    // still be moving.
    if (Tutorial* t = runner.Get()) StartGlide(*t, 0.0f);
}

// No deaths are counted. The condition holds once the damage taken by the player's team reaches
// the hit points of two swordsmen: with 100 each, at 200 in total.
engine::Routine TutorialRules::IESwordmenDead() {
    const float hitPoint = GameDataUtility::LoadCharactersConfig(SwordManTemplate).battleStats.hitPoint;
    const std::function<bool()> met = [hitPoint] {
        BattlefieldController* battle = BattlefieldController::Instance();
        TeamManager* team = battle ? battle->PlayerTeamManager.Get() : nullptr;
        return team && team->AllTroopsDamageTaken() >= 2.0f * hitPoint;
    };
    while (!met()) co_await engine::NextFrame();
}

engine::Routine TutorialRules::IEStageFive() {
    while (true) {
        BattlefieldController* battle = BattlefieldController::Instance();
        TeamManager* team = battle ? battle->PlayerTeamManager.Get() : nullptr;
        // Later stages pass as well as stage 5, but only once the player's main castle exists.
        if (BattlefieldController::Stage() > 4 && team && team->MainCastle()) break;
        co_await engine::WaitForSeconds(StageCheckPeriod);
    }
}

// Each missing link gives null, so the polling conditions can call this at any time. They ask
// again on every check instead of keeping the castle across frames.
Castle* TutorialRules::PlayerCastle() {
    BattlefieldController* battle = BattlefieldController::Instance();
    TeamManager* team = battle ? battle->PlayerTeamManager.Get() : nullptr;
    return team ? team->MainCastle() : nullptr;
}

engine::Routine TutorialRules::IEBuyableSwordmen(int count) {
    // Widened to 64 bits before multiplying, so the product is not computed in int. At a food cost
    // of 50, two swordsmen need 100 held at the same moment.
    const std::int64_t cost =
        std::int64_t{GameDataUtility::LoadCharactersConfig(SwordManTemplate).hudStats.foodCost} * count;
    // Kept waiting outside a battle: the lesson is about the spawn bar.
    const std::function<bool()> met = [cost] {
        const Castle* castle = PlayerCastle();
        return castle && castle->ManufacturedFoods >= cost;
    };
    while (!met()) co_await engine::NextFrame();
}

engine::Routine TutorialRules::IETwoSwordmen() {
    const std::function<bool()> met = [] {
        const Castle* castle = PlayerCastle();
        // Requires at least two at the same time, not two over the course of the battle.
        return castle && castle->CountTroopsByName(AllTroopName::SwordMan, false) > 1;
    };
    while (!met()) co_await engine::NextFrame();
}

// An empty optional means the search could not run, while zero means it ran and found nobody.
// IEBotDead depends on that difference.
std::optional<std::size_t> TutorialRules::CountBotsNearCastle(float radius) {
    Castle* castle = PlayerCastle();
    if (!UnitManager::Instance() || !castle) return std::nullopt;
    UnitManager::FindTroopsQuick(castle, castle->Position(), radius, FindTeamFilt::Enemy, 0, 0.0f, scratch_);
    return scratch_.size();
}

engine::Routine TutorialRules::IEBotAttack(engine::Handle<Tutorial> runner) {
    while (true) {
        // A search that could not run is treated as zero here, which simply keeps the wait going.
        const std::size_t near = CountBotsNearCastle(BotAttackRadius).value_or(0);
        // The count is taken before the frame passes, so the routine ends one frame after the
        // sighting, even if the enemy has moved off by then.
        co_await engine::NextFrame();
        if (near > 0) break;
    }
    if (Tutorial* t = runner.Get()) StartGlide(*t, 0.35f);
}

// Works in two phases: an enemy must first be seen within 10 units of the castle, and only then
// does an empty circle end the wait. Without the first phase, a field no enemy has reached yet
// would pass as cleared.
engine::Routine TutorialRules::IEBotDead(engine::Handle<Tutorial> runner) {
    Log::Info("Waiting for bot approach");
    while (true) {
        const std::size_t near = CountBotsNearCastle(BotNearRadius).value_or(0);
        co_await engine::WaitForSeconds(BotSearchPeriod);
        if (near > 0) break;
    }
    Log::Info("Waiting for bot dead");
    while (true) {
        // A search that could not run (the castle gone) proves nothing: keep waiting.
        const std::optional<std::size_t> near = CountBotsNearCastle(BotNearRadius);
        co_await engine::WaitForSeconds(BotSearchPeriod);
        if (near && *near == 0) break;
    }
    if (Tutorial* t = runner.Get()) StartGlide(*t, 0.0f);
}

// Returns false only for a swipe that fell short; every other target, known or not, returns true.
bool TutorialRules::ApplySpecialTarget(Tutorial& runner, const std::string& target, engine::Vector2 press,
                                       engine::Vector2 release) {
    if (target == "SWIPE_SCREEN_SIDEWAYS") {
        // SwipeDistance is negative, so only leftward swipes count. Pressing at x 400 and
        // releasing at 200 gives -200 and passes; releasing at 300 gives -100 and does not.
        if (release.x - press.x >= SwipeDistance) return false;
        StartGlide(runner, 1.0f);
        return true;
    }
    if (target == "PLAYER_BOWMAN") {
        // The focused troop serves only as a sign that the wait found a bowman; the view is opened
        // by the fixed line-up place. Clearing the focus keeps a second call from opening it
        // again.
        if (runner.tempFocusingTroop.Get()) {
            if (MenuUIController* menu = MenuUIController::Instance())
                menu->SelectUnitIndex(BowmanPlace, PanelHome::CharViewTab::Skill);
            runner.tempFocusingTroop.Reset();
        }
        return true;
    }
    // Resumed in the menu, these find no steering to change: the tap counts and nothing else.
    TroopInputController* input = TroopInputController::Instance();
    if (target == "PLAYER_HUNTER" || target == "PLAYER_HOPLITE") {
        // The focus is cleared only when the selection was really handed over; without a troop or
        // an input controller it stays as it was.
        if (auto* troop = dynamic_cast<Troop*>(runner.tempFocusingTroop.Get()); troop && input) {
            input->SetSelectionUnit(troop);
            runner.tempFocusingTroop.Reset();
        }
        return true;
    }
    if (target == "CLEAR_SELECTED_TROOP") {
        if (input) input->ClearCurrentSelection();
        return true;
    }
    // "ANYWHERE" and any name that found nothing.
    return true;
}

engine::Routine TutorialRules::RunJoystickStep(Tutorial& runner, const TutorialStep& step) {
    return IEJoystick(engine::Handle<Tutorial>(&runner), step.bodyPosition);
}

engine::Routine TutorialRules::IEJoystick(engine::Handle<Tutorial> runner, engine::Vector2 bodyPosition) {
    // The joystick lies under the overlay: let the pointer through to it.
    auto catchInput = [&runner](bool on) {
        if (Tutorial* t = runner.Get())
            if (engine::Image* image = t->overlayImage.Get()) image->raycastTarget = on;
    };
    // Paired with the call after the loop, which makes the overlay catch the pointer again.
    catchInput(false);
    const std::function<bool()> selected = [] {
        TroopInputController* input = TroopInputController::Instance();
        return input && input->SelectedTroop();
    };
    co_await engine::WaitUntil(selected);

    engine::PooledHandle<Troop> steered(TroopInputController::Instance()->SelectedTroop());
    // Progress is the straight distance from this point, not the length of the path, so a troop
    // that circles back has gained nothing.
    engine::Vector3 start = steered->Position();
    while (true) {
        Tutorial* t = runner.Get();
        TroopInputController* input = TroopInputController::Instance();
        Troop* current = input ? input->SelectedTroop() : nullptr;
        // A steered troop that died is never asked back: the lesson goes on with the troop the
        // player picks now, or the next one picked.
        if (!Alive(steered.Get()) && Alive(current)) {
            steered.Reset(current);
            // Measured afresh for the new troop; otherwise the gap between the two troops could
            // pass as distance walked.
            start = current->Position();
        }
        Troop* troop = steered.Get();
        // The troop must also be the selected one, so walking while another is selected does not
        // end the lesson.
        if (troop && current == troop && engine::Vector3::Distance(troop->Position(), start) >= JoystickDistance)
            break;
        if (t) {
            if (engine::RectTransform* body = t->bodyPart.Get())
                body->transform().SetLocalPosition(engine::Vector3{bodyPosition.x, bodyPosition.y, 0.0f});
            if (engine::GameObject* hint = t->leftHandThumb.Get()) {
                // The thumb hint shows only while no finger is on the screen, and SetActive is
                // called only on a change.
                const bool show = engine::Input::touchCount() == 0;
                if (hint->activeSelf() != show) hint->SetActive(show);
            }
        }
        // Puts the selection back if the player drops the steered troop or picks another while it
        // lives. It comes after the takeover above, so a replacement for a dead troop is not
        // undone.
        if (input && Alive(troop) && current != troop) input->SetSelectionUnit(troop);
        co_await engine::NextFrame();
    }
    catchInput(true);
    if (Tutorial* t = runner.Get(); t && t->overlay) t->overlay->SetActive(false);
}

engine::Routine TutorialRules::MoveCameraToZone(Tutorial&, float zone) { return IEMoveCamera(zone); }

void TutorialRules::StartGlide(Tutorial& runner, float zone) { runner.StartCoroutine(MoveCameraToZone(runner, zone)); }

engine::Routine TutorialRules::IEMoveCamera(float zone) {
    // The battle camera glides on its own (one glide at a time, the newest wins); this routine
    // lasts as long as that glide.
    SlingCamera* cam = SlingCamera::Instance();
    if (!cam) co_return;
    // The flag is shared with the camera's callback, which may fire after this routine has been
    // destroyed; a plain local captured by reference would dangle.
    auto arrived = std::make_shared<bool>(false);
    cam->MoveCameraToZone(zone, [arrived] { *arrived = true; });
    const engine::Handle<SlingCamera> camera(cam);
    const std::function<bool()> done = [arrived, camera] {
        // A camera that is gone or disabled also ends the wait, since its arrival callback might
        // then never come.
        return *arrived || !camera || !camera->isActiveAndEnabled();
    };
    // Checked once before waiting, so a glide that has already arrived does not suspend the
    // routine.
    if (!done()) co_await engine::WaitUntil(done);
}

bool TutorialRules::InMenuScene() { return MenuUIController::Instance() != nullptr; }

// A loading screen is enough by itself; failing that, a current cinematic counts only while active
// in the hierarchy. A missing controller or cinematic covers nothing.
bool TutorialRules::MenuCovered() {
    PanelController* panels = PanelController::Instance();
    if (panels && panels->IsLoadingShown()) return true;
    Cinematic* intro = Cinematic::Current();
    return intro && intro->gameObject()->activeInHierarchy();
}
