#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/render/ModelRenderer.h"
#include "game/data/GodEquipmentScriptableObject.h"
#include "game/data/UnitBattleStats.h"
#include "game/defs/TroopClothSets.h"
#include "game/defs/UnitEnums.h"

class Troop;
class Unit;

// The costume a troop wears: which model parts show and in which colours, and the set's perks
// (a stat bonus, effects on the wearer's own hits and a timed heal). The numbers come from the
// costume asset "GodEquipmentData".
class TroopClothSet : public engine::Component {
    HELLAS_COMPONENT(TroopClothSet)
public:
    static constexpr const char* CommonMaterialPath = "UnitsPrefabs/Troop_CommonMaterial";

    TroopClothSets SetType() const { return setType; }
    void SetSetType(TroopClothSets v) { setType = v; }
    Troop* Owner() const { return owner.Get(); }
    void SetOwner(Troop* t);
    bool IsEnameled() const { return enamelStyle != TroopEnamelStyle::None; }
    TroopEnamelStyle EnamelStyle() const { return enamelStyle; }

    void RefreshOwnerLooking(TroopEnamelStyle enamel, bool applyTexture);
    UnitBattleStats BonusBattleStats() const;
    // True consumes the hit.
    bool ApplyAttackModifier(Unit* victim, float damage);
    void IERegenHealth();
    void UpdateHostEffect(float) {}
    // The texture path the look refresh gives the owner (for tools and tests).
    std::string TexturePath(TroopEnamelStyle enamel, bool applyTexture) const;

    float random_range = 0, random_melee = 0, time = 0, attack_speed_percent = 0, crit_rate_percent = 0,
          damage_percent = 0, move_speed_percent = 0, attack_percent = 0, burn_damage = 0, min_time = 0,
          max_time = 0, health_percent = 0;

protected:
    void OnDisable() override;

private:
    void ReadNumbers();
    void RefreshParts(TroopEnamelStyle enamel, bool applyTexture);
    float HitChance() const;

    TroopClothSets setType = TroopClothSets::None;
    TroopEnamelStyle enamelStyle = TroopEnamelStyle::None;
    engine::Handle<Troop> owner;
    GodEquipmentItemByType godEquipment;
    struct PartLook {
        engine::Handle<engine::MeshPart> part;
        bool onCommon = false;
        bool tinted = false;
        engine::Color colour;
    };
    std::vector<PartLook> ownerSmrs;
    bool smrsFound = false;
};
