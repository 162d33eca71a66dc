#pragma once
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "game/data/OlympusScriptaleObject.h"
#include "harness/CampaignFightFixture.h"

namespace engine {
class Text;
}

namespace hellas::test {

// An Olympus fight on the whole-battle scenario: the battle chosen as Olympus stage 0, the
// stages a test serves standing in for "OlympusLevelsData", a picked-coin text on the
// controller's HUD and the player's record made anew. Tests launch LoadOlympusStage themselves.
class OlympusFightFixture : public CampaignFightFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A stage with no intro, the leader "Hermes", no starting troops, 300 food, the given budget
    // (its coinPerDay) and waves.
    static OlympusStage Stage(int budget, std::vector<WaveScenario> waves);
    static WaveScenario Wave(float delay, float push, std::vector<AllTroopName> troops);
    void Serve(std::vector<OlympusStage> stages);
    // The kind's troops take `population` slots until the test ends.
    void SetPopulation(AllTroopName kind, int population);
    // The enemy's living troops but its leader.
    std::vector<Troop*> GoldenTroops() const;
    // A troop of the kind for that side, on no team manager's list, standing at the point.
    Troop* Stand(std::uint8_t team, AllTroopName kind, const engine::Vector3& at);

    engine::Text* pickedGolds = nullptr;

private:
    std::vector<std::pair<engine::Handle<Troop>, int>> changedPopulations;
};

}  // namespace hellas::test
