/*
 * Puts health bars and floating texts over units by asking two pools, found on the manager's own
 * object, for instances by template name. Each spawn hands the pool a small callback that fills in
 * the instance. Start warms both pools to fixed counts, and WarmForUnit raises those counts as
 * units are reported. The IHudPool implementation at the end forwards calls to the current manager
 * and drops them when there is none. Failure is quiet throughout: a muted kind or a missing pool
 * just makes a spawn return false.
 */
#include "game/abilities/BattleHUDManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/abilities/HUDHealthBarPool.h"
#include "game/abilities/HUDTextPool.h"
#include "game/units/IHudPool.h"
#include "game/units/Unit.h"

HELLAS_REGISTER_COMPONENT(BattleHUDManager, engine::Component)

const std::string BattleHUDManager::CommonHealthBar = "CommonHealthBar";
const std::string BattleHUDManager::TextNormalDamage = "Text-NormalDamage";
const std::string BattleHUDManager::TextCriticalDamage = "Text-CriticalDamage";
const std::string BattleHUDManager::TextHealthRestore = "Text-HealthRestore";
const std::string BattleHUDManager::TextStunned = "Text-Stunned";
// The words to show, not a template name: ShowHit prints them with the normal damage template.
const std::string BattleHUDManager::Blocked = "BLOCKED";

void BattleHUDManager::Reflect(engine::TypeBuilder<BattleHUDManager>& t) {
    t.Field("MuteHealthBar", &BattleHUDManager::MuteHealthBar).Field("MuteMiscText", &BattleHUDManager::MuteMiscText);
}

// The index is unsigned, so one comparison keeps it inside the table; team 4 gets white instead of
// reading past the end.
engine::Color BattleHUDManager::TeamColor(std::uint8_t team) {
    static const engine::Color colors[4] = {engine::Color::white, engine::Color::green, engine::Color::red,
                                            engine::Color::yellow};
    return team < 4 ? colors[team] : engine::Color::white;
}

// Looked up on first need and then kept in the handle. While the handle is empty every call
// searches again, so callers must still test the result for null.
HUDHealthBarPool* BattleHUDManager::HealthBarPool() {
    if (!_healthBarPool) _healthBarPool.Reset(GetComponent<HUDHealthBarPool>());
    return _healthBarPool.Get();
}

HUDTextPool* BattleHUDManager::TextPool() {
    if (!_textPool) _textPool.Reset(GetComponent<HUDTextPool>());
    return _textPool.Get();
}

void BattleHUDManager::Start() {
    // The mute flags are not consulted here, unlike in WarmForUnit: the fixed counts are warmed
    // either way.
    if (HUDHealthBarPool* bars = HealthBarPool()) bars->Warm(CommonHealthBar, kWarmBars);
    if (HUDTextPool* texts = TextPool()) {
        texts->Warm(TextNormalDamage, kWarmDamageTexts);
        texts->Warm(TextCriticalDamage, kWarmDamageTexts);
        texts->Warm(TextHealthRestore, kWarmOtherTexts);
        texts->Warm(TextStunned, kWarmOtherTexts);
    }
}

void BattleHUDManager::WarmForUnit() {
    // Counted before the mute and pool checks, so if a kind is unmuted later the next call already
    // asks for the full army's worth.
    ++warmUnits;
    const auto share = [this](float s) { return static_cast<std::size_t>(std::ceil(static_cast<float>(warmUnits) * s)); };
    if (HUDHealthBarPool* bars = HealthBarPool(); bars && !MuteHealthBar)
        bars->Warm(CommonHealthBar, std::max(kWarmBars, warmUnits));
    if (HUDTextPool* texts = TextPool(); texts && !MuteMiscText) {
        texts->Warm(TextNormalDamage, std::max(kWarmDamageTexts, share(kNormalTextShare)));
        texts->Warm(TextCriticalDamage, std::max(kWarmDamageTexts, share(kCriticalTextShare)));
    }
}

bool BattleHUDManager::PoolHealthBar(Unit* host) {
    if (MuteHealthBar || !host) return false;
    // A host that already has a bar gets that same bar renewed, which keeps it to one bar per
    // unit. The colour is set only on the path below, when a bar is taken from the pool.
    if (HUDHealthBarBehaviour* bar = host->StickedHealthBar()) {
        bar->SetHost(host);
        return true;
    }
    HUDHealthBarPool* pool = HealthBarPool();
    if (!pool) return false;
    HUDHealthBarBehaviour* bar =
        pool->Pool(CommonHealthBar, host->HeadHUDPosition(), engine::Quaternion::identity, {},
                   [host](HUDHealthBarBehaviour* b) {
                       b->SetHost(host);
                       b->SetColor(TeamColor(host->TeamIndex()) * 0.8f);
                   });
    return bar != nullptr;
}

// Returns false when texts are muted, the pool is missing or the pool gives no instance. The
// number is turned into a string only inside the callback, so none of those early exits pays for
// it.
bool BattleHUDManager::SpawnTextNumber(const std::string& templateName, const engine::Vector3& position,
                                       std::int32_t number) {
    if (MuteMiscText) return false;
    HUDTextPool* pool = TextPool();
    if (!pool) return false;
    HUDTextBehaviour* text = pool->Pool(templateName, position, engine::Quaternion::Euler(30, 0, 0), {},
                                        [number](HUDTextBehaviour* t) {
                                            if (engine::TextMesh* mesh = t->TextMesh()) mesh->text = std::to_string(number);
                                        });
    return text != nullptr;
}

bool BattleHUDManager::SpawnTextLabel(const std::string& templateName, const engine::Vector3& position,
                                      const std::string& text) {
    if (MuteMiscText) return false;
    HUDTextPool* pool = TextPool();
    if (!pool) return false;
    // The callback holds a pointer to the caller's string, not a copy. ShowStunned passes a
    // temporary, so the callback must not be kept or run after this call has ended.
    const std::string* label = &text;
    HUDTextBehaviour* shown = pool->Pool(templateName, position, engine::Quaternion::Euler(30, 0, 0), {},
                                         [label](HUDTextBehaviour* t) {
                                             if (label->empty()) return;
                                             if (engine::TextMesh* mesh = t->TextMesh()) mesh->text = *label;
                                         });
    return shown != nullptr;
}

// True when either pool is paused; a missing pool counts as running. The cast is needed because
// the pool getters may fill their cached handles, which a const method could not do otherwise.
bool BattleHUDManager::Pause() const {
    auto* self = const_cast<BattleHUDManager*>(this);
    HUDHealthBarPool* bars = self->HealthBarPool();
    HUDTextPool* texts = self->TextPool();
    return (bars && bars->IsPause()) || (texts && texts->IsPause());
}

// Sets both pools together so bars and texts do not drift apart. With neither pool present nothing
// is stored, and Pause keeps answering false.
void BattleHUDManager::SetPause(bool value) {
    if (HUDHealthBarPool* bars = HealthBarPool()) bars->SetIsPause(value);
    if (HUDTextPool* texts = TextPool()) texts->SetIsPause(value);
}

namespace {
// What units show goes through here: the battle's manager is looked up at each call, as the
// units did themselves.
class BattleHudPool final : public IHudPool {
public:
    void PoolHealthBar(Unit* host) override {
        if (BattleHUDManager* hud = BattleHUDManager::Instance()) hud->PoolHealthBar(host);
    }
    void ShowHit(Unit& host, float dealt, bool critical) override {
        BattleHUDManager* hud = BattleHUDManager::Instance();
        if (!hud) return;
        hud->PoolHealthBar(&host);
        // Rounding up means a real hit never reads as 0: 0.3 shows as 1 and 12.4 as 13. Zero or
        // negative damage takes the other branch and shows the blocked label instead.
        if (dealt > 0.0f)
            hud->SpawnTextNumber(critical ? BattleHUDManager::TextCriticalDamage : BattleHUDManager::TextNormalDamage,
                                 host.HeadHUDPosition(), static_cast<std::int32_t>(std::ceil(dealt)));
        else
            hud->SpawnTextLabel(BattleHUDManager::TextNormalDamage, host.HeadHUDPosition(), BattleHUDManager::Blocked);
    }
    void ShowHealthRestore(Unit& host, std::int32_t amount) override {
        if (BattleHUDManager* hud = BattleHUDManager::Instance())
            hud->SpawnTextNumber(BattleHUDManager::TextHealthRestore, host.HeadHUDPosition(), amount);
    }
    void ShowStunned(Unit& host) override {
        if (BattleHUDManager* hud = BattleHUDManager::Instance())
            hud->SpawnTextLabel(BattleHUDManager::TextStunned, host.HeadHUDPosition(), std::string());
    }
    void WarmForUnit() override {
        if (BattleHUDManager* hud = BattleHUDManager::Instance()) hud->WarmForUnit();
    }
};

// Initialising this constant is what performs the installation, so it must stay even though
// nothing below reads it.
const bool hudPoolInstalled = IHudPool::InstallStatic<BattleHudPool>();
}  // namespace
