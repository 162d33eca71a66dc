/*
 * Runs the power that a full costume set gives the player's hunter, from charging its button to
 * the effect on the field. Init picks the power from the worn set and shows or hides the button;
 * enemy deaths then charge it through HandleTroopKill and ReduceCooldown. A click on a ready
 * button goes through ImplementMagicBook to ApplyPower, which buffs troops at once or starts a
 * coroutine, while IEStartCooldown hides the button. The searches share the scratch lists `found`
 * and `nearby`, so coroutines copy what they need into pooled handles before they wait.
 */
#include "game/abilities/ArtifactPower.h"

#include <algorithm>

#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "game/abilities/ProjectileFXBehaviour.h"
#include "game/abilities/VisualFXManager.h"
#include "game/data/BaseData.h"
#include "game/data/ConvertData.h"
#include "game/data/DataUtility.h"
#include "game/frame/ConfigConstants.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/INoticeBoard.h"
#include "game/frame/Log.h"
#include "game/frame/PathObjectConstants.h"
#include "game/units/Castle.h"
#include "game/units/IBattleCamera.h"
#include "game/units/IBattleContext.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"
#include "game/units/TroopGod.h"
#include "game/units/TroopHunter.h"
#include "game/units/TroopPool.h"
#include "game/units/UnitManager.h"
#include "game/units/VisualFXBehaviour.h"

HELLAS_REGISTER_COMPONENT(SpecialArtifact, engine::Component)

namespace {
constexpr std::uint8_t kAlly = 1;
constexpr std::uint8_t kEnemy = 2;

// Effects of the powers lie flat on the ground.
engine::Quaternion FlatRotation() { return engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f); }

// Null when there is no battle, no player team or no main castle; callers must check.
Castle* PlayerMainCastle() {
    IBattleContext* battle = IBattleContext::Current();
    TeamManager* side = battle ? battle->GetTeamManager(IBattleContext::PLAYER_TEAM) : nullptr;
    return side ? side->MainCastle() : nullptr;
}

// The visitor runs inside the call, so lambdas may capture locals by reference. Without a unit
// manager or pool nothing is visited.
void ForEachActiveTroop(std::uint8_t team, const std::function<void(Troop*)>& visit) {
    UnitManager* units = UnitManager::Instance();
    TroopPool* pool = units ? units->TroopPool() : nullptr;
    if (!pool) return;
    pool->ForEachAllActive([&](Troop* troop) {
        if (troop->TeamIndex() == team) visit(troop);
    });
}
}  // namespace

void SpecialArtifact::Reflect(engine::TypeBuilder<SpecialArtifact>& t) {
    t.Field("magicBookItemUI", &SpecialArtifact::magicBookItemUI);
}

void SpecialArtifact::Awake() {
    UnloadableSingleton<SpecialArtifact>::Awake();
    // A duplicate must not touch the button, which the surviving instance may be using.
    if (IsRemovedDuplicate()) return;
    if (IArtifactButton* button = magicBookItemUI.Get()) {
        magicBookItemUI.Target()->gameObject()->SetActive(false);
        button->SetFillAmount(1.0f, false);
    }
}

// The connection lasts only while the component is enabled, so kills made while it is disabled add
// no charge.
void SpecialArtifact::OnEnable() {
    troopKill_ = EventConnection(EventDispatcher::Instance(), EventID::TroopKill,
                                 EventCallback::Bind(this, &SpecialArtifact::HandleTroopKill));
}

void SpecialArtifact::OnDisable() { troopKill_.Disconnect(); }

// The button shows only if the hunter wears a costume, the whole set is equipped, CanActive agrees
// and the power has a positive "stack", the charge it needs. Every path ends with the collected
// charge at zero.
void SpecialArtifact::Init() {
    PlayerRoammingData& record = DataUtility::RoammingData();
    UnitRoammingData* hunter = record.GetUnitData(UnitType::Hunter);
    if (!hunter || hunter->EquipedCostume() < 1) {
        SetActive(false);
    } else {
        const TroopClothSets set = hunter->EquipedCostumeType();
        const MagicBookType power = ConvertData::GetMagicBookType(set);
        auto data = BaseData::Instance().GetDataFromResources<MagicBookScriptableObject>(
            PathObjectConstants::GetMagicBookData(), true);
        // Without the data asset the item is a default one, so a power from an earlier Init does
        // not linger.
        magicBookData = data ? data->GetItem(power) : MagicBookItem{};
        stack = magicBookData.GetStat("stack", true, true);
        const bool shown = record.IsFullClothEquiped(set) && CanActive(set) && stack > 0.0f;
        SetActive(shown);
        if (shown) {
            if (IArtifactButton* button = magicBookItemUI.Get()) {
                const std::string path = PathObjectConstants::FullEquipArtifactIcon(set);
                auto sprite = engine::Resources::Load<engine::Sprite>(path);
                if (!sprite) Log::Error("[Artifact] Icon not found: " + path);
                // The callback captures this component, so the button must not call it after the
                // component is gone.
                button->SetArtifact(sprite, power, [this](IArtifactButton* obj) { HandleOnClick(obj); });
            }
            ResetCooldown(0.1f, 1.0f);
        }
    }
    stackCurrent = 0.0f;
}

// Tests the whole parent chain, so a button under a hidden panel counts as inactive and kills then
// add no charge.
bool SpecialArtifact::IsActive() const {
    const engine::Component* button = magicBookItemUI.Target();
    return button && button->gameObject()->activeInHierarchy();
}

bool SpecialArtifact::IsReady() const {
    const IArtifactButton* button = magicBookItemUI.Get();
    return button && button->IsReady();
}

// Demeter's power acts on the player's main castle, so it is offered only when there is one; the
// other sets have no such condition.
bool SpecialArtifact::CanActive(TroopClothSets troopCloth) const {
    if (troopCloth == TroopClothSets::Demeter) return PlayerMainCastle() != nullptr;
    return true;
}

// Switches the button's object, not this component's own, and does nothing when no button is
// assigned.
void SpecialArtifact::SetActive(bool value) {
    if (engine::Component* button = magicBookItemUI.Target()) button->gameObject()->SetActive(value);
}

void SpecialArtifact::ResetCooldown(float cooldown, float fillAmount) {
    // A pending IEStartCooldown is dropped first, since this call shows the button itself and the
    // old timer has nothing left to do.
    if (startCooldownRoutine) StopCoroutine(startCooldownRoutine);
    startCooldownRoutine = {};
    SetActive(true);
    if (IArtifactButton* button = magicBookItemUI.Get()) button->UpdateCooldown(cooldown, fillAmount);
}

void SpecialArtifact::ReduceCooldown(float value) {
    // Guards the division below against a zero stack and stops counting once the charge is full;
    // written with negation, the tests also turn away NaN.
    if (!(stack > 0.0f) || !(stack > stackCurrent)) return;
    stackCurrent += value;
    // The fill is the part still missing: with a stack of 20, a first kill worth 5 gives 1 - 5/20
    // = 0.75.
    if (IArtifactButton* button = magicBookItemUI.Get()) button->SetFillAmount(1.0f - stackCurrent / stack, true);
}

void SpecialArtifact::HandleTroopKill(engine::Component* sender, const EventParam&) {
    auto* troop = dynamic_cast<Troop*>(sender);
    if (!troop) return;
    // Only enemy deaths count, and only while the button is visible and still charging. Kills made
    // while it is hidden after a use are therefore not counted. Each death is worth the troop's
    // population, so big troops charge faster.
    if (IsActive() && !IsReady() && troop->TeamIndex() == ConfigConstants::TeamIndexEnemy)
        ReduceCooldown(static_cast<float>(troop->population));
}

void SpecialArtifact::HandleOnClick(IArtifactButton* obj) {
    if (!obj) return;
    if (obj->IsReady()) {
        Log::Info("[Artifact] Use magic book: " + ToString(obj->MagicBookType()));
        ImplementMagicBook();
        return;
    }
    // The explanation for a click on an uncharged button is shown once for as long as this flag
    // stays set.
    if (isShowPopup) return;
    isShowPopup = true;
    if (INoticeBoard* board = INoticeBoard::Current())
        board->ShowNotice(LocalizedTerms::ui::notice(), LocalizedTerms::ui::full_artifact_description());
}

// Spends the charge before the power starts, so kills from now on count towards the next use. The
// button stays hidden one second longer than the power's "time" stat: a time of 5 hides it for 6
// seconds.
void SpecialArtifact::ImplementMagicBook() {
    if (IArtifactButton* button = magicBookItemUI.Get()) button->SetFillAmount(1.0f, false);
    stackCurrent = 0.0f;
    const float d = magicBookData.GetStat("time", true, true);
    ApplyPower(magicBookData.MagicBookType, d);
    if (startCooldownRoutine) StopCoroutine(startCooldownRoutine);
    startCooldownRoutine = StartCoroutine(IEStartCooldown(d + 1.0f));
}

// The first line runs before the wait, and the handle is kept in startCooldownRoutine so that
// ResetCooldown or another use can cancel the later reveal.
engine::Routine SpecialArtifact::IEStartCooldown(float time) {
    SetActive(false);
    co_await engine::WaitForSeconds(time);
    SetActive(true);
}

// Percent stats are stored as fractions and the spell buffs take whole percents, hence the factors
// of 100: 0.3 becomes 30. Some powers do not use `d`, but the button is still hidden by it. A
// missing effects manager only costs the visuals; buffs, healing and damage go on. An unlisted
// type does nothing here, though the charge is already spent.
void SpecialArtifact::ApplyPower(::MagicBookType type, float d) {
    VisualFXManager* fx = VisualFXManager::Instance();
    switch (type) {
    case ::MagicBookType::FullDemeter: {
        const float v = magicBookData.GetStat("increase_spawn_time_percent", true, true);
        if (Castle* castle = PlayerMainCastle())
            castle->TakeSpellBuff(TroopSpellBuff::ReduceSpawnTimePercent, v * 100.0f, true, d);
        break;
    }
    case ::MagicBookType::FullAchlys:
        ReduceSpeed(magicBookData.GetStat("reduce_attack_speed_percent", true, true), d);
        break;
    case ::MagicBookType::FullChronos: StartCoroutine(MoveToNearestEnemy()); break;
    case ::MagicBookType::FullAres:
        StartCoroutine(SpawnArrowRainning(magicBookData.GetStat("min_damage", true, true),
                                          magicBookData.GetStat("max_damage", true, true), d));
        break;
    case ::MagicBookType::FullHades: SpawnGodFor("Godhades", "GroundSlamRed", d); break;
    case ::MagicBookType::FullChina: StartCoroutine(SpawnTornado()); break;
    case ::MagicBookType::FullGermany:
        StartCoroutine(SpawnSpike(magicBookData.GetStat("min_damage", true, true),
                                  magicBookData.GetStat("max_damage", true, true), d));
        break;
    case ::MagicBookType::FullSpain: {
        const float k = magicBookData.GetStat("kill_percent", true, true);
        ForEachActiveTroop(kAlly, [&](Troop* troop) {
            // The effect follows the troop's heart object when it has one, else the troop itself.
            engine::GameObject* heart = troop->Heart() ? troop->Heart() : troop->gameObject();
            if (fx) fx->SpawnVisualFX("RegenerateRed", heart, heart->transform().position(), FlatRotation(), d);
            troop->TakeSpellBuff(TroopSpellBuff::AttackKillPercent, k * 100.0f, true, d);
        });
        break;
    }
    case ::MagicBookType::FullRoman: SpawnGodFor("Venus", "GroundSlamPink", d); break;
    case ::MagicBookType::FullJoanofArc:
        ForEachActiveTroop(kAlly, [&](Troop* troop) {
            // Heals a share of the base hit points, not of the missing ones: 200 base with a stat
            // of 0.25 gives 50.
            troop->TakeHealth(troop->BaseBattleStats().hitPoint * magicBookData.GetStat("health_percent", true, true));
            if (fx && troop->IsThisValidForAttack())
                fx->SpawnVisualFX("BeamupCylinderGreen", troop->gameObject(), troop->Position(), FlatRotation(), 3.0f);
        });
        break;
    default: break;
    }
}

// A positive fraction becomes a negative speed change: 0.4 is applied as -40 percent for `time`.
void SpecialArtifact::ReduceSpeed(float reducePercent, float time) {
    VisualFXManager* fx = VisualFXManager::Instance();
    UnitSearches::FindTroopsAll(kEnemy, found);
    for (Troop* troop : found) {
        engine::GameObject* heart = troop->Heart() ? troop->Heart() : troop->gameObject();
        if (fx) fx->SpawnVisualFX("SparklePurple", heart, heart->transform().position(), FlatRotation(), time);
        troop->TakeSpellBuff(TroopSpellBuff::ChangeSpeed, reducePercent * -100.0f, true, time);
    }
}

engine::Routine SpecialArtifact::MoveToNearestEnemy() {
    UnitSearches::FindTroopsAll(kEnemy, found);
    // Used as the goal when no enemy is on the field.
    engine::Vector3 targetPosition(25.0f, 0.0f, 0.0f);
    const Troop* foremost = nullptr;
    // The enemy with the smallest x is the foremost, the one nearest the player's side; on a tie
    // the first found wins.
    for (const Troop* troop : found)
        if (!foremost || troop->Position().x < foremost->Position().x) foremost = troop;
    if (foremost) targetPosition = foremost->Position();

    // This search overwrites `found`, so the enemy's position was copied out before it. Handles
    // are kept because the troops may fall, or their slots be reused, during the waits below.
    UnitSearches::FindTroopsAll(kAlly, found);
    std::vector<engine::PooledHandle<Troop>> alliesCanMove;
    for (Troop* troop : found)
        if (!dynamic_cast<TroopHunter*>(troop)) alliesCanMove.emplace_back(troop);
    // With nobody to move, the attack order, the camera move and the glow are skipped too.
    if (alliesCanMove.empty()) co_return;

    IBattleContext* battle = IBattleContext::Current();
    if (battle) battle->OrderPlayerAttack();
    if (IBattleCamera* sling = battle ? battle->BattleCamera() : nullptr) sling->MoveCameraToZone(targetPosition);
    if (VisualFXManager* fx = VisualFXManager::Instance())
        fx->SpawnVisualFX("GlowZoneYellow", nullptr,
                          engine::Vector3(targetPosition.x - 5.0f, targetPosition.y + 0.1f, 0.0f), FlatRotation(), 2.0f);

    co_await engine::WaitForSeconds(1.0);
    for (std::size_t i = 0; i < alliesCanMove.size(); ++i) {
        // Only the troop met at the press, still on the field for the player: a fallen one, or
        // its slot reused by another spawn, stays where it is.
        Troop* troop = alliesCanMove[i].Get();
        if (troop && troop->TeamIndex() == kAlly && troop->IsThisValidForAttack()) {
            const engine::Vector3 p = troop->Position();
            // Lands 5 to 7 short of the target and never moves a troop back: with the target at 10
            // the landing is between 3 and 5, while an ally already at 8 keeps its x.
            const float x = std::max(p.x, targetPosition.x + engine::Random::Range(0.0f, 2.0f) - 7.0f);
            troop->JumpToPosition(engine::Vector3(x, p.y, p.z));
        }
        // One troop per frame spreads the jumps out, so the list may take many frames to finish.
        co_await engine::NextFrame();
    }
}

engine::Routine SpecialArtifact::SpawnArrowRainning(float minDamage, float maxDamage, float time) {
    UnitSearches::FindTroopsAll(kEnemy, found);
    const std::vector<engine::PooledHandle<Troop>> rainTargets(found.begin(), found.end());
    float t = 0.0f;
    float w = 0.0f;
    do {
        Troop* target = nullptr;
        if (!rainTargets.empty())
            target = rainTargets[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(rainTargets.size())))].Get();
        VisualFXManager* fx = VisualFXManager::Instance();
        if (fx && target && target->IsAlive() && target->TeamIndex() == kEnemy) {
            const engine::Vector3 p = target->Position();
            const float a = engine::Random::value();
            const float b = engine::Random::value();
            // Starts 7 above the target, shifted by up to 1 either way along its forward and right
            // axes.
            const engine::Vector3 start = p + engine::Vector3(0, 7, 0) +
                                          target->transform().forward() * (2.0f * a - 1.0f) +
                                          target->transform().right() * (2.0f * b - 1.0f);
            const float pitch = static_cast<float>(engine::Random::Range(85, 95));
            const float yaw = engine::Random::Range(0.0f, 360.0f);
            int slot;
            // A slot number is handed to the shot rather than a pointer, because growing
            // `missiles` can move its records. Slots are reused before the list grows.
            if (!freeMissiles.empty()) {
                slot = freeMissiles.back();
                freeMissiles.pop_back();
            } else {
                slot = static_cast<int>(missiles.size());
                missiles.emplace_back();
            }
            // Recorded before the launch so that the landing callback finds its data; if no shot
            // comes, the slot is emptied and given back below.
            missiles[static_cast<std::size_t>(slot)] = Missile{engine::PooledHandle<Troop>(target), minDamage, maxDamage};
            ProjectileFXBehaviour* shot =
                fx->SpawnProjectile("SpikeMissileRed", start, engine::Quaternion::Euler(pitch, yaw, 0.0f), nullptr,
                                    [slot](const engine::Vector3&) { ReachSlot(slot); });
            if (!shot) {
                missiles[static_cast<std::size_t>(slot)] = Missile{};
                freeMissiles.push_back(slot);
            }
        }
        co_await engine::WaitForSeconds(w);
        w = 0.02f + 0.08f * engine::Random::value();
        t += w;
    } while (t < time);
}

// A shot can outlive the artifact that fired it; it reaches the scene's artifact, if any.
void SpecialArtifact::ReachSlot(int slot) {
    if (SpecialArtifact* artifact = Instance()) artifact->ReachMissile(slot);
}

// Static like ReachSlot, so a tornado still flying after its artifact is gone holds no pointer to
// it.
void SpecialArtifact::StepMoveAt(const engine::Vector3& position) {
    if (SpecialArtifact* artifact = Instance()) artifact->HandleStepMove(position);
}

void SpecialArtifact::ReachMissile(int slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= missiles.size()) return;
    // Copied before the slot is cleared and freed, because the slot may be taken by a new shot
    // from then on.
    Missile m = missiles[static_cast<std::size_t>(slot)];
    missiles[static_cast<std::size_t>(slot)] = Missile{};
    freeMissiles.push_back(slot);
    // The same life on the enemy's side: a troop that fell and came back from the pool, maybe
    // for the player, is not the one aimed at.
    Troop* target = m.target.Get();
    if (!target || !target->IsAlive() || target->TeamIndex() != kEnemy) return;
    target->TakeDamage(nullptr, engine::Random::Range(m.minDamage, m.maxDamage), 0.0f);
}

// Sends three tornadoes from the player's castle past the enemy's, in lanes 0, -4.5 and 4.5 off
// its z, each followed by a pause of up to 0.3 seconds. The goal lies 20 beyond the castle, so one
// at x 30 gives 50. Fixed points stand in for a castle that is not found.
engine::Routine SpecialArtifact::SpawnTornado() {
    const Castle* own = UnitSearches::FindAnyCastle(kAlly, FindTeamFilt::Ally);
    const engine::Vector3 spawnPos =
        own ? own->Position() : engine::Vector3(-ConfigConstants::DefaultDistanceCastle, 0.0f, 0.0f);
    const engine::Quaternion rndRot = FlatRotation();
    const Castle* enemy = UnitSearches::FindAnyCastle(kEnemy, FindTeamFilt::Ally);
    const engine::Vector3 position = enemy ? enemy->Position() : engine::Vector3(30.0f, 0.0f, 0.0f);
    static constexpr float kOffsets[3] = {0.0f, -4.5f, 4.5f};
    for (int i = 0; i < 3; ++i) {
        VisualFXManager* fx = VisualFXManager::Instance();
        ProjectileFXBehaviour* tornado =
            fx ? fx->SpawnProjectile("IceTornado", spawnPos, rndRot, nullptr, [](const engine::Vector3&) {}) : nullptr;
        if (tornado) {
            tornado->TargetPosition = engine::Vector3(position.x + 20.0f, position.y, position.z + kOffsets[i]);
            // The projectile's existing step handler is kept and runs first; replacing it outright
            // would lose whatever it does on each step.
            ProjectileFXBehaviour::PointCallback before = std::move(tornado->CbOnStep);
            if (before)
                tornado->CbOnStep = [before](const engine::Vector3& p) {
                    before(p);
                    StepMoveAt(p);
                };
            else
                tornado->CbOnStep = StepMoveAt;
        }
        co_await engine::WaitForSeconds(engine::Random::Range(0.0f, 0.3f));
    }
}

// Called at each step of a tornado, so an enemy that stays within 2 of its path can be made to
// fall more than once.
void SpecialArtifact::HandleStepMove(const engine::Vector3& position) {
    UnitSearches::FindTroopsQuick(kAlly, position, 2.0f, FindTeamFilt::Enemy, 0, nearby);
    for (Troop* troop : nearby) troop->TakeStatus(nullptr, TroopStatus::Fall, 0.0f);
}

// Each burst picks one remembered enemy and strikes the enemies within 2 of it, with damage drawn
// anew for each victim. Unlike the arrow rain, a time of 0 does nothing. The clock `t` counts the
// wait still ahead and the first wait is 0: with draws of 0.5 and a time of 2, four passes run,
// the second right after the first.
engine::Routine SpecialArtifact::SpawnSpike(float minDamage, float maxDamage, float time) {
    UnitSearches::FindTroopsAll(kEnemy, found);
    const std::vector<engine::PooledHandle<Troop>> spikeTargets(found.begin(), found.end());
    float t = 0.0f;
    float w = 0.0f;
    while (t < time) {
        Troop* target = nullptr;
        if (!spikeTargets.empty())
            target = spikeTargets[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(spikeTargets.size())))].Get();
        // The handle may give a troop that has died or now fights for the player, so its life and
        // side are tested again on each pass.
        if (target && target->IsAlive() && target->TeamIndex() == kEnemy) {
            if (VisualFXManager* fx = VisualFXManager::Instance())
                fx->SpawnVisualFX("SpikeWaveIce", nullptr, target->EffectPosition(), FlatRotation(), 2.0f);
            UnitSearches::FindTroopsQuick(kAlly, target->Position(), 2.0f, FindTeamFilt::Enemy, 0, nearby);
            for (Troop* victim : nearby) {
                victim->TakeStatus(nullptr, TroopStatus::Fall, 0.0f);
                victim->TakeDamage(nullptr, engine::Random::Range(minDamage, maxDamage), 0.0f);
            }
        }
        co_await engine::WaitForSeconds(w);
        w = engine::Random::Range(0.2f, 0.5f);
        t += w;
    }
}

// The god appears at the camera's x, or at 0 without a camera, and is passed on as a handle
// because its pool slot may change hands before the time is up.
void SpecialArtifact::SpawnGodFor(const std::string& godName, const std::string& effectName, float d) {
    UnitManager* units = UnitManager::Instance();
    engine::Camera* cam = engine::Camera::main();
    const float x = cam ? cam->transform().position().x : 0.0f;
    TroopGod* god = units ? units->SpawnGod(godName, kAlly, engine::Vector3(x, 0.0f, 0.0f)) : nullptr;
    // No god came (a missing template): nothing is left to send away.
    if (!god) return;
    StartCoroutine(IEExpireTimeTroop(engine::PooledHandle<Troop>(god), effectName, d));
}

// Both arguments are taken by value: the coroutine outlives its caller, and a reference to the
// effect name would dangle after the wait.
engine::Routine SpecialArtifact::IEExpireTimeTroop(engine::PooledHandle<Troop> troop, std::string effectName, float time) {
    co_await engine::WaitForSeconds(time);
    // A god whose slot a later spawn took over is that spawn's, not ours.
    Troop* god = troop.Get();
    if (!god) co_return;
    if (VisualFXManager* fx = VisualFXManager::Instance())
        fx->SpawnVisualFX(effectName, god->gameObject(), god->EffectPosition(), FlatRotation(), 2.0f);
    // A god already switched off is left alone, so it is not put away twice.
    if (god->gameObject()->activeSelf()) god->SetActive(false);
}
