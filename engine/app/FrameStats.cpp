/*
 * Accumulates frame times and reports a count, mean and worst for each completed stretch.
 */
#include "engine/app/FrameStats.h"

#include <algorithm>
#include <cstdio>

namespace engine {

std::string FrameStats::Add(double frameSeconds, double now) {
    if (!started_) {
        started_ = true;
        // Backdated so the first frame's work counts: 0.02 s ending at 5.00 starts the stretch at
        // 4.98.
        start_ = now - frameSeconds;
    }
    ++frames_;
    sum_ += frameSeconds;
    worst_ = std::max(worst_, frameSeconds);
    const double elapsed = now - start_;
    if (elapsed < stretch_) return {};
    char line[160];
    std::snprintf(line, sizeof line, "[Frame] %lld frames %s in %.1f s: mean %.2f ms, worst %.2f ms", frames_,
                  drawn_ ? "drawn" : "stepped", elapsed, sum_ * 1000.0 / static_cast<double>(frames_), worst_ * 1000.0);
    // The next stretch starts at this frame's end.
    start_ = now;
    frames_ = 0;
    sum_ = 0.0;
    worst_ = 0.0;
    return line;
}

}  // namespace engine
