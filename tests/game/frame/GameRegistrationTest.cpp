/*
 * Checks that the game's layer names and art paths agree with what the engine knows about them.
 * Layers are looked up in both directions, icon paths must be accepted by the placeholder
 * generator, and full-set icons are compared pixel by pixel with costume icons. The tests use no
 * fixture, so the registrations must already be in place when they run.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>

#include "engine/physics/LayerMask.h"
#include "engine/render/PlaceholderArt.h"
#include "engine/resources/Resources.h"
#include "game/frame/LayerConstants.h"
#include "game/frame/PathObjectConstants.h"

namespace {

using engine::LayerMask;
using engine::PlaceholderArt;

TEST(GameRegistrationTest, EveryGameLayerIsKnownByItsName) {
    for (const auto& [layer, name] : LayerConstants::kNames) {
        EXPECT_EQ(LayerMask::NameToLayer(name), layer) << name;
        EXPECT_EQ(LayerMask::LayerToName(layer), name);
    }
    // A mask has one bit per layer, at the position of the layer's number, so two names give two
    // bits joined by OR.
    EXPECT_EQ(LayerMask::GetMask({"Units", "Environment"}), (1 << LayerConstants::Units) | (1 << LayerConstants::Environment));
}

TEST(GameRegistrationTest, IconAndTemplateFoldersAreDrawnWithoutFiles) {
    const std::string paths[] = {
        PathObjectConstants::GetUnit("Hunter") + "_Demeter_01",
        PathObjectConstants::Icon(ItemType::Exp, 0),
        PathObjectConstants::Icon(ItemType::MagicBook, 3),
        PathObjectConstants::SmallIcon(ItemType::Coin, 0),
        PathObjectConstants::FullEquipArtifactIcon(TroopClothSets::Ares),
    };
    for (const std::string& p : paths) EXPECT_TRUE(PlaceholderArt::IsGeneratedPath(p)) << p;
}

bool SamePixels(const engine::Texture& a, const engine::Texture& b) {
    // The sizes are compared first, so that memcmp is not reached for pictures of different
    // dimensions.
    return a.width() == b.width() && a.height() == b.height() &&
           std::memcmp(a.data(), b.data(), a.pitch() * a.height()) == 0;
}

TEST(GameRegistrationTest, AFullSetIconWearsItsCostumeSet) {
    // The range begins at Demeter because None has no costume to wear, and it includes JoanofArc.
    for (int n = static_cast<int>(TroopClothSets::Demeter); n <= static_cast<int>(TroopClothSets::JoanofArc); ++n) {
        const auto set = static_cast<TroopClothSets>(n);
        std::string word = ToString(set);
        // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned
        // char.
        for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string leaf = engine::Resources::LeafName(PathObjectConstants::FullEquipArtifactIcon(set));
        EXPECT_TRUE(SamePixels(*PlaceholderArt::Icon(leaf, 32), *PlaceholderArt::Icon("artifact_" + word, 32))) << leaf;
    }
}

}  // namespace
