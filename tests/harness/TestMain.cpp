#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests that care about messages capture them; the rest keep the output quiet.
    engine::Debug::SetMinimumLevel(engine::LogLevel::Error);
    return RUN_ALL_TESTS();
}
