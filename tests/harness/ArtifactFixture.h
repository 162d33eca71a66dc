#pragma once
#include <cstdint>
#include <string>

#include "game/defs/TroopClothSets.h"
#include "harness/BattleHudFixture.h"

class SpecialArtifact;
class MagicBookItemUI;

namespace hellas::test {

// A battle with the scene's artifact button and shared panels, troop deaths posted, the player's
// record made anew and the power records read fresh; the gods "Godhades" and "Venus" and a
// hunter kind "Hunter" are among the troop templates.
class ArtifactFixture : public BattleHudFixture {
protected:
    static constexpr const char* kButtonPath = "BattleUI/Artifact/Button - Artifact";
    ArtifactFixture() { postTroopKills = true; }
    void SetUp() override;
    void TearDown() override;
    void AddUnitTemplates(engine::GameObject* pool) override;
    // One stat of the set's power record, changed in a copy that the game then reads (added
    // when missing).
    static void SetStat(TroopClothSets set, const std::string& key, float value, bool isPercent = false);
    // The set worn in full, Init and the overlay's first 0.1 s.
    void ShowFor(TroopClothSets set);
    // A troop of that side and population that falls at once.
    Troop* KillTroop(std::uint8_t team, int population, const engine::Vector3& at = {});

public:
    // The player's record (made anew) with the first `count` of the six troop records wearing
    // `set`; the hunter is always one of them.
    static void WearSet(TroopClothSets set, int count);

protected:
    SpecialArtifact* artifact = nullptr;
    MagicBookItemUI* button = nullptr;
};

}  // namespace hellas::test
