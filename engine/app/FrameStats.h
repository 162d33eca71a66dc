#pragma once
#include <string>

namespace engine {

// The frames of the last stretch of play and how long they took (the frame's own work, not the
// wait for the next one), summed up once a stretch is over: a first measure of how smoothly the
// game draws on this machine.
class FrameStats {
public:
    explicit FrameStats(double stretchSeconds = 10.0, bool drawn = true) : stretch_(stretchSeconds), drawn_(drawn) {}

    // One frame that took `frameSeconds`, ending `now` seconds after any fixed start. Returns
    // the summary line once `stretchSeconds` have passed since the stretch began (and starts
    // the next), an empty string otherwise.
    std::string Add(double frameSeconds, double now);

private:
    double stretch_;
    bool drawn_;
    bool started_ = false;
    double start_ = 0.0;
    long long frames_ = 0;
    double sum_ = 0.0;
    double worst_ = 0.0;
};

}  // namespace engine
