/*
 * Sets up battles around the artifact button: SetUp loads the scene's Artifact child, steps a
 * frame and then picks up the SpecialArtifact instance and its button. A test alters a stat first
 * and then calls ShowFor, which dresses the troops and runs Init on the changed data. Player data,
 * the object cache and the popup flag outlive a test, so they are reset both before and after it.
 */
#include "harness/ArtifactFixture.h"

#include <algorithm>
#include <memory>
#include <typeinfo>

#include "game/abilities/ArtifactPower.h"
#include "game/data/BaseData.h"
#include "game/data/ConvertData.h"
#include "game/data/DataUtility.h"
#include "game/data/MagicBookScriptableObject.h"
#include "game/frame/PathObjectConstants.h"
#include "game/ui/MagicBookItemUI.h"
#include "game/units/Troop.h"
#include "game/units/TroopHunter.h"

namespace hellas::test {

// A missing record does not use up the count. With all six present, count 3 dresses the hunter,
// the sword man and the bowman and gives the rest None; count 0 has the same result as 1.
void ArtifactFixture::WearSet(TroopClothSets set, int count) {
    DataUtility::Unload();
    PlayerRoammingData& record = DataUtility::RoammingData();
    const UnitType kinds[] = {UnitType::Hunter, UnitType::SwordMan, UnitType::Bowman,
                              UnitType::Hoplite, UnitType::Priest,  UnitType::Cyclops};
    int n = 0;
    for (UnitType kind : kinds)
        if (UnitRoammingData* unit = record.GetUnitData(kind))
            unit->SetEquipedCostumeType(n++ < count || kind == UnitType::Hunter ? set : TroopClothSets::None);
}

void ArtifactFixture::SetUp() {
    BattleFixture::SetUp();
    DataUtility::Unload();
    BaseData::Instance().objectDataCache.ClearCache();
    SpecialArtifact::isShowPopup = false;
    AddBattleHud({"Artifact"});
    Step();
    artifact = SpecialArtifact::Instance();
    // A fatal failure in SetUp makes googletest skip the test body, so tests can use artifact and
    // button without checking them.
    ASSERT_NE(artifact, nullptr);
    button = dynamic_cast<MagicBookItemUI*>(artifact->magicBookItemUI.Target());
    ASSERT_NE(button, nullptr);
}

void ArtifactFixture::TearDown() {
    DataUtility::Unload();
    BaseData::Instance().objectDataCache.ClearCache();
    SpecialArtifact::isShowPopup = false;
    BattleFixture::TearDown();
}

void ArtifactFixture::AddUnitTemplates(engine::GameObject* pool) {
    BattleFixture::AddUnitTemplates(pool);
    MakeGodTemplate(pool, "Godhades");
    MakeGodTemplate(pool, "Venus");
    MakeKindTemplate<TroopHunter>(pool, "Hunter");
}

void ArtifactFixture::SetStat(TroopClothSets set, const std::string& key, float value, bool isPercent) {
    BaseData& data = BaseData::Instance();
    const std::string path = PathObjectConstants::GetMagicBookData();
    auto loaded = data.GetDataFromResources<MagicBookScriptableObject>(path, true);
    ASSERT_NE(loaded, nullptr);
    // Works on a copy, so the object the loader returned keeps its values; the copy then takes its
    // place under the same path.
    auto copy = std::make_shared<MagicBookScriptableObject>(*loaded);
    const MagicBookType power = ConvertData::GetMagicBookType(set);
    for (MagicBookItem& item : copy->bookItems) {
        if (item.MagicBookType != power) continue;
        if (!item.stats) item.stats.emplace();
        auto it = std::find_if(item.stats->begin(), item.stats->end(), [&](const StatValue& v) { return v.key == key; });
        if (it == item.stats->end()) item.stats->emplace_back(key, value, isPercent);
        else *it = StatValue(key, value, isPercent);
    }
    BaseData::BaseObjectCache::Entry entry;
    entry.kind = typeid(MagicBookScriptableObject);
    entry.recordType = &MagicBookScriptableObject::StaticType();
    entry.object = copy;
    data.objectDataCache.mapObjectCache.insert_or_assign(path, std::move(entry));
}

void ArtifactFixture::ShowFor(TroopClothSets set) {
    WearSet(set, 6);
    artifact->Init();
    StepSeconds(0.2);
}

Troop* ArtifactFixture::KillTroop(std::uint8_t team, int population, const engine::Vector3& at) {
    Troop* troop = SpawnUnit(Stats(100), team, at);
    // Set before the blow, so the population is in place when 1000 damage meets 100 hit points.
    troop->population = population;
    troop->TakeDamage(nullptr, 1000, 0);
    return troop;
}

}  // namespace hellas::test
