#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "harness/ProcessState.h"

namespace {

// Each test starts from the process's first state, whatever ran before it in this process.
class ProcessStateReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { hellas::test::ResetProcessState(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests that care about messages capture them; the rest keep the output quiet.
    engine::Debug::SetMinimumLevel(engine::LogLevel::Error);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateReset);
    return RUN_ALL_TESTS();
}
