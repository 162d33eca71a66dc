/*
 * Checks that layer names and numbers map both ways, and that numbers outside 0 to 31 are refused.
 */
#include <gtest/gtest.h>

#include "engine/physics/LayerMask.h"

using namespace engine;

namespace {

TEST(LayerMaskTest, NamesAreWhatWasRegistered) {
    // The name table is static and outlives the test, so the old name is kept and restored at the
    // end.
    const std::string before = LayerMask::LayerToName(20);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), LayerMask::Default);
    EXPECT_EQ(LayerMask::NameToLayer("IgnoreRaycast"), LayerMask::IgnoreRaycast);

    ASSERT_TRUE(LayerMask::SetLayerName(20, "Water"));
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 20);
    EXPECT_EQ(LayerMask::LayerToName(20), "Water");
    // An unknown name adds no bit; Default is layer 0, hence the 1.
    EXPECT_EQ(LayerMask::GetMask({"Water", "Default", "NoSuchLayer"}), (1 << 20) | 1);
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Sky"));
    EXPECT_FALSE(LayerMask::SetLayerName(-1, "Sky"));
    EXPECT_EQ(LayerMask::NameToLayer("Sky"), -1);
    EXPECT_EQ(LayerMask::LayerToName(40), "");

    LayerMask::SetLayerName(20, "");
    EXPECT_EQ(LayerMask::NameToLayer("Water"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1) << "unnamed layers have no name to find";
    LayerMask::SetLayerName(20, before);
}

}  // namespace
