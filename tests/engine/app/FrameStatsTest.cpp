#include <gtest/gtest.h>

#include <string>

#include "engine/app/FrameStats.h"

using engine::FrameStats;

namespace {

// The summary comes once a stretch is over, counts only that stretch's frames, and starts over.
TEST(FrameStatsTest, SumsUpEachStretchOnceItIsOver) {
    FrameStats stats(10.0);
    double now = 0.0;
    // frames of a quarter second back to back, one of them twice as long: 38 x 0.25 + 0.5 = 10 s
    std::string line;
    int frames = 0;
    while (line.empty() && frames < 100) {
        const double took = frames == 7 ? 0.5 : 0.25;
        now += took;
        line = stats.Add(took, now);
        ++frames;
    }
    EXPECT_EQ(frames, 39);
    EXPECT_EQ(line, "[Frame] 39 frames drawn in 10.0 s: mean 256.41 ms, worst 500.00 ms");
    // the next stretch forgets the slow frame
    line.clear();
    frames = 0;
    while (line.empty() && frames < 100) {
        now += 0.25;
        line = stats.Add(0.25, now);
        ++frames;
    }
    EXPECT_EQ(frames, 40);
    EXPECT_EQ(line, "[Frame] 40 frames drawn in 10.0 s: mean 250.00 ms, worst 250.00 ms");
}

TEST(FrameStatsTest, HeadlessFramesAreStepped) {
    FrameStats stats(1.0, false);
    EXPECT_EQ(stats.Add(0.5, 0.5), "");
    EXPECT_EQ(stats.Add(0.6, 1.1), "[Frame] 2 frames stepped in 1.1 s: mean 550.00 ms, worst 600.00 ms");
}

}  // namespace
