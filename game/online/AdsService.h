#pragma once
#include <string>

#include "game/frame/Singleton.h"
#include "game/online/AdsTypes.h"

// The network's placement names of the ad kinds.
class AdsService : public Singleton<AdsService> {
public:
    std::string GetAdsPlacement(AdsPlacementType placement, ShowAdsType kind) const;
};
