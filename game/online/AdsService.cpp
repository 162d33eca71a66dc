/*
 * Turns an ad kind into the network's placement name, ignoring the placement argument; a value
 * outside the enum gives "default".
 */
#include "game/online/AdsService.h"

std::string AdsService::GetAdsPlacement(AdsPlacementType, ShowAdsType kind) const {
    switch (kind) {
    case ShowAdsType::RewardVideo: return "rewardVideo";
    case ShowAdsType::Interstitial: return "interstitial";
    case ShowAdsType::Banner: return "banner";
    case ShowAdsType::Video: return "video";
    }
    return "default";
}
