/*
 * Dresses a troop in its costume and gives the perks that go with it. RefreshOwnerLooking is the
 * entry point and expects the owner and the set type to be in place: it loads the set's numbers,
 * arms the timed heal where the set has one, then shows, hides and paints the model parts. The
 * stat bonus, the on-hit effects and the heal read those loaded numbers later, so they follow the
 * last refresh. Troop::DealDamage asks for the on-hit effects before it deals its own blow.
 */
#include "game/units/TroopClothSet.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "game/frame/ConfigConstants.h"
#include "game/frame/GameSetup.h"
#include "game/frame/Log.h"
#include "game/frame/ParseDataKeyConstants.h"
#include "game/frame/PathObjectConstants.h"
#include "game/units/IEffectPool.h"
#include "game/units/Troop.h"
#include "game/units/VisualFXBehaviour.h"

HELLAS_REGISTER_COMPONENT(TroopClothSet, engine::Component)

namespace {
// The unsigned char parameter matters: std::tolower is undefined for negative values other than
// EOF, which a plain char can hold.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
using K = ParseDataKeyConstants;
}  // namespace

void TroopClothSet::SetOwner(Troop* t) { owner.Reset(t); }

// Only the set and the enamel are dropped here. The owner, the part list and the loaded numbers
// stay until they are next set or refreshed.
void TroopClothSet::OnDisable() {
    setType = TroopClothSets::None;
    enamelStyle = TroopEnamelStyle::None;
}

void TroopClothSet::ReadNumbers() {
    // Starting from a default record keeps a failed load from leaving the previous set's numbers
    // in force. A failure is logged and goes no further.
    godEquipment = GodEquipmentItemByType();
    try {
        if (auto data = engine::Resources::Load<GodEquipmentScriptableObject>(PathObjectConstants::GetGodEquipmentData()))
            godEquipment = data->GetItem(setType);
        else
            Log::Error("No costume data at \"" + PathObjectConstants::GetGodEquipmentData() + "\"");
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
    auto get = [&](const char* key) { return godEquipment.GetStat(key, false, true); };
    random_range = get(K::RANDOM_RANGE);
    random_melee = get(K::RANDOM_MELEE);
    time = get(K::TIME);
    attack_speed_percent = get(K::ATTACK_SPEED_PERCENT);
    crit_rate_percent = get(K::CRIT_RATE_PERCENT);
    damage_percent = get(K::DAMAGE_PERCENT);
    move_speed_percent = get(K::MOVE_SPEED_PERCENT);
    attack_percent = get(K::ATTACK_PERCENT);
    burn_damage = get(K::BURN_DAMAGE);
    min_time = get(K::MIN_TIME);
    max_time = get(K::MAX_TIME);
    health_percent = get(K::HEALTH_PERCENT);
}

void TroopClothSet::RefreshOwnerLooking(TroopEnamelStyle enamel, bool applyTexture) {
    ReadNumbers();
    // Each heal arms the next one, so a refresh without this cancel would leave two chains of
    // heals running.
    CancelInvoke(&TroopClothSet::IERegenHealth);
    // The bounds must be positive and strictly apart: 5 and 8 put the first heal somewhere between
    // them, while 5 and 5 arm nothing.
    if (setType == TroopClothSets::JoanofArc && GameSetup::IsInBattle && min_time > 0.0f && min_time < max_time)
        Invoke(&TroopClothSet::IERegenHealth, engine::Random::Range(min_time, max_time));
    Troop* o = owner.Get();
    // The numbers and the heal are settled before this return, so a troop that keeps its own look
    // still has the perks. Its enamelStyle stays as it was.
    if (!o || !o->CostumeChangesLook() || o->Name() == "Persia_Cavalry") return;
    RefreshParts(enamel, applyTexture);
}

// The first match wins: enamel, then the troop's own ally or enemy texture, then a name built from
// troop, set and team. Without an owner the path is empty.
std::string TroopClothSet::TexturePath(TroopEnamelStyle enamel, bool applyTexture) const {
    Troop* o = owner.Get();
    if (!o) return {};
    const std::string name = o->Name();
    if (enamel == TroopEnamelStyle::Stonned) return "UnitsPrefabs/Stoned/skin_stone_" + name;
    if (enamel == TroopEnamelStyle::Golded) return "UnitsPrefabs/Golded/" + Lower(name) + "_golded";
    if (!o->troopTextureNameAlly.empty() && o->TeamIndex() == ConfigConstants::TeamIndexAlly)
        return "UnitsPrefabs/" + o->troopTextureNameAlly;
    if (!o->troopTextureNameEnemy.empty() && o->TeamIndex() == ConfigConstants::TeamIndexEnemy)
        return "UnitsPrefabs/" + o->troopTextureNameEnemy;
    const std::string set = applyTexture && setType > TroopClothSets::None ? ToString(setType) + "_" : "";
    char team[8];
    // The team is padded to two digits: troop "Clubman" on team 1 without a set gives
    // "UnitsPrefabs/Clubman_01".
    std::snprintf(team, sizeof team, "%02d", static_cast<int>(o->TeamIndex()));
    return "UnitsPrefabs/" + name + "_" + set + team;
}

void TroopClothSet::RefreshParts(TroopEnamelStyle enamel, bool applyTexture) {
    Troop* o = owner.Get();
    if (!smrsFound) {
        // Set before the search, so a troop without a model renderer is not searched again at each
        // refresh.
        smrsFound = true;
        if (auto* model = GetComponentInChildren<engine::ModelRenderer>(true))
            for (engine::MeshPart* p : model->Parts()) {
                PartLook look;
                look.part.Reset(p);
                ownerSmrs.push_back(look);
            }
    }
    const bool clubman = o->Name() == "Clubman";
    const std::string set = Lower(applyTexture ? ToString(setType) : "None");
    const std::string path = TexturePath(enamel, applyTexture);
    // A missing texture leaves the parts without one: their own colours show.
    std::shared_ptr<engine::Texture> texture;
    try {
        texture = engine::Resources::Load<engine::Texture>(path);
    } catch (const std::exception&) {
        texture = nullptr;
    }
    std::shared_ptr<engine::Material> common;
    if (!clubman) {
        try {
            common = engine::Resources::Load<engine::Material>(CommonMaterialPath);
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
    enamelStyle = enamel;
    for (PartLook& look : ownerSmrs) {
        engine::MeshPart* part = look.part.Get();
        if (!part) continue;
        part->receiveShadows = false;
        const std::string pn = Lower(part->gameObject()->name());
        // Both sides are lower case, so the match ignores case: for set "ares" a part "Body_Ares"
        // shows and "Body_Hades" does not, while "Helmet_Common" shows with either.
        const bool shown = pn.find(set) != std::string::npos || pn.find("common") != std::string::npos;
        part->gameObject()->SetActive(shown);
        // A hidden part keeps its saved colour and flags, and is brought up to date by the next
        // refresh that shows it.
        if (!shown) continue;
        if (common && !look.onCommon) {
            // The shape model has no texture atlas: each part keeps its colour on the common material.
            const engine::Color colour = part->sharedMaterial() ? part->sharedMaterial()->color : engine::Color::white;
            part->SetSharedMaterial(common);
            part->material()->color = colour;
            look.onCommon = true;
        }
        std::shared_ptr<engine::Material> m = part->material();
        // Stone and gold cover the whole body; the part's own colour comes back with the normal look.
        if (enamel != TroopEnamelStyle::None && texture) {
            // Saved on the first tint only. A red part turned to stone saves red and becomes
            // white; turned to gold next, it must not save that white, or the normal look could
            // not bring red back.
            if (!look.tinted) look.colour = m->color;
            look.tinted = true;
            m->color = engine::Color::white;
        } else if (look.tinted) {
            m->color = look.colour;
            look.tinted = false;
        }
        m->SetTexture("_MainTex", texture);
        if (!clubman)
            if (auto shared = part->sharedMaterial()) shared->SetTexture("_MainTex", texture);
    }
}

// These are amounts to add, not totals. Attack time goes down: a base of 2 with
// attack_speed_percent 0.25 gives -0.5.
UnitBattleStats TroopClothSet::BonusBattleStats() const {
    UnitBattleStats bonus;
    Troop* o = owner.Get();
    if (setType != TroopClothSets::Chronos || !o) return bonus;
    const UnitBattleStats& b = o->BaseBattleStats();
    bonus.attackDamage = b.attackDamage * attack_percent;
    bonus.baseAttackTime = -b.baseAttackTime * attack_speed_percent;
    bonus.movementSpeed = b.movementSpeed * move_speed_percent;
    return bonus;
}

// A fraction compared with a random draw: 0.2 means about one hit in five. Without an owner the
// melee chance applies.
float TroopClothSet::HitChance() const {
    Troop* o = owner.Get();
    return o && o->IsRanged() ? random_range : random_melee;
}

// True makes DealDamage stop, so skills, cleave and the normal blow are skipped; false lets them
// follow. Extra hits call TakeDamage directly, so they do not set off the wearer's on-hit perks
// again.
bool TroopClothSet::ApplyAttackModifier(Unit* victim, float damage) {
    Troop* o = owner.Get();
    if (!o || !victim) return false;
    auto* troopVictim = dynamic_cast<Troop*>(victim);
    IEffectPool* fx = IEffectPool::Current();
    switch (setType) {
    case TroopClothSets::Achlys:
        if (engine::Random::value() < HitChance())
            victim->TakeSpellBuff(TroopSpellBuff::ChangeSpeed, -(attack_speed_percent * 100.0f), false,
                                  2.0f + engine::Random::value());
        return false;
    case TroopClothSets::Ares:
        if (engine::Random::value() < HitChance() && troopVictim) troopVictim->TakeStatus(o, TroopStatus::Stun, time);
        // A separate draw from the stun above, so one hit can bring both, either or neither. This
        // one replaces the normal blow; a crit_rate_percent of 0.5 is passed on as 50.
        if (engine::Random::value() < HitChance() && troopVictim) {
            troopVictim->TakeDamage(o, damage, crit_rate_percent * 100.0f);
            return true;
        }
        return false;
    case TroopClothSets::Hades: {
        if (fx) {
            const engine::Vector3 vh = victim->Heart() ? victim->Heart()->transform().position() : victim->Position();
            const engine::Vector3 oh = o->Heart() ? o->Heart()->transform().position() : o->Position();
            engine::Vector3 away = vh - oh;
            // Two hearts at the same point have no direction between them, so the effect then
            // stays on the victim instead of one unit behind it.
            away = away.sqrMagnitude() > 0.0f ? away.normalized() : engine::Vector3::zero;
            const engine::Vector3 look = oh - vh;
            fx->SpawnVisualFX("DashGreen", nullptr, vh + away,
                              look.sqrMagnitude() > 0.0f ? engine::Quaternion::LookRotation(look)
                                                         : engine::Quaternion::identity);
        }
        // Heals on every hit, without a draw, and from the damage offered rather than the health
        // lost: 0.1 of 40 gives 4.
        o->TakeHealth(damage_percent * damage);
        if (engine::Random::value() < HitChance() && troopVictim) troopVictim->TakeStatus(o, TroopStatus::Fall, 0.0f);
        return false;
    }
    case TroopClothSets::Roman:
        if (engine::Random::value() < HitChance() && troopVictim) {
            troopVictim->TakeSpellBuff(TroopSpellBuff::LeakBloodPS, burn_damage, false, time);
            // This comes on top of the normal blow, as false is returned below. It may kill the
            // victim, which is why DealDamage checks it again before striking.
            troopVictim->TakeDamage(o, o->RuntimeBattleStats().attackDamage, 0.0f);
            if (fx) fx->SpawnVisualFX("TorchRed", troopVictim->Heart() ? troopVictim->Heart() : troopVictim->gameObject(),
                                      troopVictim->Position(), engine::Quaternion::identity, time);
        }
        return false;
    default: return false;
    }
}

void TroopClothSet::IERegenHealth() {
    Troop* o = owner.Get();
    if (!o) return;
    // The share is taken from the base hit points, not the current ones: 0.05 of 500 heals 25.
    o->TakeHealth(o->BaseBattleStats().hitPoint * health_percent);
    if (o->IsThisValidForAttack())
        if (IEffectPool* fx = IEffectPool::Current())
            fx->SpawnVisualFX("BeamupCylinderGreen", o->gameObject(), o->EffectPosition(),
                              engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f), 3.0f);
    // The wait is drawn afresh for each heal, under the same bounds check as the first. A missing
    // owner ends the chain above.
    if (min_time > 0.0f && min_time < max_time)
        Invoke(&TroopClothSet::IERegenHealth, engine::Random::Range(min_time, max_time));
}
