#pragma once
#include <cstdint>
#include <functional>

enum class AdsCallbackType : std::int32_t { Failed = 0, Skipped = 1, Finished = 2, NotAvailable = 3 };
enum class ShowAdsType : std::int32_t { RewardVideo = 0, Interstitial = 1, Banner = 2, Video = 3 };
enum class AdsPlacementType : std::int32_t { DEFAULT = 0 };
enum class AdsType : std::int32_t { StubAds = 0, AdmobAds = 1, IronSourceAds = 2, FacebookAds = 3 };

using AdsResultCallback = std::function<void(AdsCallbackType)>;
