/*
 * Answers a waiting show with Finished once a reward arrives, while the opened, started and
 * left-application notices are only logged and leave a waiting callback untouched.
 */
#include "game/online/AdmobAds.h"

#include "game/frame/Log.h"

void AdmobAds::HandleRewardBasedVideoRewarded(const std::string& type, double amount) {
    Log::Info("[Admob] Rewarded " + std::to_string(amount) + " " + type);
    Answer(callback, AdsCallbackType::Finished);
}

void AdmobAds::HandleRewardBasedVideoOpened() { Log::Info("[Admob] Video opened"); }

void AdmobAds::HandleRewardBasedVideoStarted() { Log::Info("[Admob] Video started"); }

void AdmobAds::HandleRewardBasedVideoLeftApplication() { Log::Info("[Admob] Video left the game"); }
