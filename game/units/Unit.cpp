#include "game/units/Unit.h"
#include "game/units/IHudPool.h"
#include "game/units/ITalent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Random.h"

HELLAS_REGISTER_COMPONENT(Unit, engine::Component)

void Unit::Reflect(engine::TypeBuilder<Unit>& t) {
    t.Field("baseBattleStats", &Unit::baseBattleStats)
        .Field("teamIndex", &Unit::teamIndex)
        .Field("limitMeleeFollower", &Unit::limitMeleeFollower)
        .Field("limitRangedFollower", &Unit::limitRangedFollower)
        .Field("visible", &Unit::visible)
        .Field("strengthMultiplier", &Unit::strengthMultiplier)
        .Field("vfxTakeDamage", &Unit::vfxTakeDamage)
        .Field("sfxDeath", &Unit::sfxDeath)
        .Field("Heart", &Unit::heart);
}

Unit::Unit()
    : sfxDeath{"GROAN_Male_Hurt_Long_mono",   "GROAN_Male_Hurt_Long_Pain_mono",  "GRUNT_Male_Hurt_01_mono",
               "GRUNT_Male_Hurt_02_mono",     "GRUNT_Male_Hurt_03_mono",         "GRUNT_Male_Hurt_With_Cough_mono",
               "GRUNT_Male_Quick_Deep_mono",  "GRUNT_Male_Quick_mono",           "GRUNT_Male_Subtle_Hurt_mono",
               "GRUNT_Male_Subtle_Quick_mono"} {}

void Unit::Awake() {
    if (auto* c = GetComponent<engine::CharacterController>()) {
        c->skinWidth = 0.01f;
        c->stepOffset = 0.3f;
        c->slopeLimit = 30.0f;
        controller.Reset(c);
    }
    gameObject()->layer = UnitLayer;
}

void Unit::OnEnable() { runtimeBattleStats = baseBattleStats; }

void Unit::OnDisable() {
    if (CbOnLeaveField) CbOnLeaveField(this);
    CbOnLeaveField.Clear();
    teamIndex = TeamNone;
    takenBuffs.clear();
    ClearDamageCounter();
    CbOnTakeDamage.Clear();
    CbOnDealedDamage.Clear();
    CbOnHitPointZero.Clear();
    SetStickedHealthBar(nullptr);
    hitPointZeroTrigger = false;
    lastHitFatal = false;
    SetTalentsLevel({});
    lastAttackerEnemy.Reset();
    lastVictimIHurt.Reset();
}

void Unit::DoUpdate(float deltaTime) {
    CalculateRuntimeStats(deltaTime);
    Unit* attacker = lastAttackerEnemy.Get();
    if (attacker && !attacker->IsThisValidForAttack()) lastAttackerEnemy.Reset();
    Unit* victim = lastVictimIHurt.Get();
    if (victim && !victim->IsThisValidForAttack()) lastVictimIHurt.Reset();
}

void Unit::CalculateRuntimeStats(float dt) {
    // Summed in locals: the buffs' floats could alias the members, which would be stored and
    // reloaded on every buff.
    float dmgTake = 1.0f;
    float speed = 1.0f;
    const UnitBattleStats& b = baseBattleStats;
    float hp = runtimeBattleStats.hitPoint;
    float block = b.damageBlock;
    float damage = b.attackDamage;
    float reduceSpawn = b.reduceSpawnTimePercent;
    float killPercent = b.attackKillPercent;

    std::size_t i = 0;
    while (i < takenBuffs.size()) {
        RuntimeSpellBuff& r = takenBuffs[i];
        switch (r.buff) {
        case TroopSpellBuff::RestoreHP: {
            const float amount = GetBuffAmount(b.hitPoint, r.value, r.isPercent);
            hp += r.duration > 0.0f ? amount / r.duration * dt : amount;
            break;
        }
        case TroopSpellBuff::ChangeSpeed: speed *= 1.0f + r.value / 100.0f; break;
        case TroopSpellBuff::ChangeDamage: damage += GetBuffAmount(b.attackDamage, r.value, r.isPercent); break;
        case TroopSpellBuff::ChangeArmor: block += GetBuffAmount(b.damageBlock, r.value, r.isPercent); break;
        case TroopSpellBuff::LeakBloodPS: hp -= GetBuffAmount(b.hitPoint, r.value, r.isPercent) * dt; break;
        case TroopSpellBuff::LeakBloodClot: {
            // A clot with no duration bleeds its whole amount at once, like an instant heal.
            const float amount = GetBuffAmount(b.hitPoint, r.value, r.isPercent);
            hp -= r.duration > 0.0f ? amount / r.duration * dt : amount;
            break;
        }
        case TroopSpellBuff::BlockDmgPercent: dmgTake -= r.value / 100.0f; break;
        case TroopSpellBuff::AttackKillPercent: killPercent += r.value / 100.0f; break;
        case TroopSpellBuff::ReduceSpawnTimePercent: reduceSpawn += r.value / 100.0f; break;
        }
        r.remainingTime -= dt;
        if (r.remainingTime <= 0.0f) takenBuffs.erase(takenBuffs.begin() + static_cast<std::ptrdiff_t>(i));
        else ++i;
    }

    dmgTakeMultiplier = dmgTake;
    speedMultiplier = speed;
    runtimeBattleStats.hitPoint = std::clamp(hp, 0.0f, std::max(0.0f, b.hitPoint));
    runtimeBattleStats.damageBlock = block;
    runtimeBattleStats.attackDamage = damage;
    runtimeBattleStats.reduceSpawnTimePercent = reduceSpawn;
    runtimeBattleStats.attackKillPercent = killPercent;
    runtimeBattleStats.attackRange = b.attackRange;
    runtimeBattleStats.sightRange = b.sightRange;
    runtimeBattleStats.baseAttackTime = b.baseAttackTime;
    runtimeBattleStats.movementSpeed = b.movementSpeed;
    runtimeBattleStats.criticalChance = b.criticalChance;

    if (runtimeBattleStats.hitPoint <= 0.0f && !hitPointZeroTrigger) {
        hitPointZeroTrigger = true;
        if (CbOnHitPointZero) CbOnHitPointZero(this);
        BackToTheDust();
    }
}

engine::Vector3 Unit::Position() const { return transform().position(); }

float Unit::ColliderRadius() const {
    auto* c = controller.Get();
    return c ? c->radius : 0.0f;
}
float Unit::ColliderHeight() const {
    auto* c = controller.Get();
    return c ? c->height : 0.0f;
}
engine::Vector3 Unit::ColliderCenter() const {
    auto* c = controller.Get();
    return c ? c->center : engine::Vector3::zero;
}

engine::Vector3 Unit::HeadHUDPosition() const {
    return Position() + ColliderCenter() + engine::Vector3::up * (ColliderHeight() / 2.0f);
}

bool Unit::IsThisValidForAttack() const {
    return runtimeBattleStats.hitPoint > 0.0f && visible && gameObject() && gameObject()->activeInHierarchy();
}

std::vector<Talent*> Unit::Talents() const {
    std::vector<Talent*> out;
    for (const auto& h : talents)
        if (h.component.Get()) out.push_back(h.talent->AsTalent());
    return out;
}

void Unit::SetTalentsLevel(std::span<const std::int32_t> levels) {
    if (!talentsFound) {
        talentsFound = true;
        for (ITalent* t : GetComponents<ITalent>())
            talents.push_back({engine::Handle<engine::Component>(dynamic_cast<engine::Component*>(t)), t});
    }
    for (std::size_t i = 0; i < talents.size(); ++i)
        if (talents[i].component.Get()) talents[i].talent->SetLevel(i < levels.size() ? levels[i] : 0);
}

void Unit::SetBattleBaseStats(const UnitBattleStats& stats) {
    baseBattleStats = stats;
    // Every talent reads the spawn stats, so the bonuses are summed apart and added once.
    UnitBattleStats bonus;
    for (const auto& h : talents)
        if (h.component.Get()) bonus = bonus + h.talent->CalculateBonusStats();
    baseBattleStats = stats + bonus;
    runtimeBattleStats = baseBattleStats;
    EstimateStrength();
}

void Unit::EstimateStrength() {
    const UnitBattleStats& b = baseBattleStats;
    // Castles and deer have no attack time: their attack counts nothing rather than 0/0.
    const double attack = b.baseAttackTime > 0.0f ? static_cast<double>(b.attackDamage) / b.baseAttackTime : 0.0;
    const double raw = strengthMultiplier * (attack + static_cast<double>(b.hitPoint) * b.damageBlock);
    // nearbyint rounds halves to the even neighbour under the default rounding mode.
    double rounded = std::isfinite(raw) ? std::nearbyint(raw) : 0.0;
    rounded = std::clamp(rounded, 0.0, static_cast<double>(std::numeric_limits<std::int32_t>::max()));
    estimatedStrength = static_cast<std::int32_t>(rounded);
}

void Unit::TakeDamage(Unit* attacker, float damage, float critical) {
    // A hit brings its own amount; a negative one (a splash fall-off past its edge) is no damage.
    damage = std::max(0.0f, damage);
    if (critical > 0.0f) damage = damage + damage * critical / 100.0f;
    const float raw = (damage - runtimeBattleStats.damageBlock) * dmgTakeMultiplier;
    const float minimum = std::floor(engine::Random::value() * 5.0f);
    float dealt = raw;
    if (raw < minimum) dealt = minimum;
    else if (raw > runtimeBattleStats.hitPoint) dealt = runtimeBattleStats.hitPoint;
    const bool wasAlive = runtimeBattleStats.hitPoint > 0.0f;
    runtimeBattleStats.hitPoint -= dealt;
    lastHitFatal = wasAlive && runtimeBattleStats.hitPoint <= 0.0f;

    if (IHudPool* hud = IHudPool::Current()) hud->ShowHit(*this, dealt, critical > 0.0f);

    lastAttackerEnemy.Reset(attacker);
    AllDamageTaken += dealt;
    if (CbOnTakeDamage) CbOnTakeDamage(attacker, dealt);
    if (attacker) {
        attacker->lastVictimIHurt.Reset(this);
        if (attacker->CbOnDealedDamage) attacker->CbOnDealedDamage(this, dealt);
        attacker->AllDamageDealed += dealt;
    }
}

void Unit::TakeHealth(float amount) {
    if (runtimeBattleStats.hitPoint <= 0.0f) return;
    const float healed = std::min(amount, baseBattleStats.hitPoint - runtimeBattleStats.hitPoint);
    runtimeBattleStats.hitPoint += healed;
    if (healed > 0.0f)
        if (IHudPool* hud = IHudPool::Current()) hud->ShowHealthRestore(*this, static_cast<std::int32_t>(healed));
}

void Unit::TakeSpellBuff(TroopSpellBuff buff, float value, bool isPercent, float duration) {
    takenBuffs.push_back({buff, value, isPercent, duration, duration});
}

void Unit::Suicide() {
    if (IsAlive() && !hitPointZeroTrigger) runtimeBattleStats.hitPoint = 0.0f;
}

void Unit::BackToTheDust() { SetActive(false); }

void Unit::TryDeactive() {
    if (!hitPointZeroTrigger) {
        hitPointZeroTrigger = true;
        if (CbOnHitPointZero) CbOnHitPointZero(this);
    }
    SetActive(false);
}

void Unit::SetActive(bool active) {
    if (engine::GameObject* go = gameObject()) go->SetActive(active);
}

