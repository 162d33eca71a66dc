/*
 * Gives the ad layer its shared results, ad kinds, placements and networks, with name tables
 * checked at compile time and found through an overload picked by enum type.
 */
#pragma once
#include <cstdint>
#include <functional>

#include "game/defs/EnumNames.h"

enum class AdsCallbackType : std::int32_t { Failed = 0, Skipped = 1, Finished = 2, NotAvailable = 3 };
enum class ShowAdsType : std::int32_t { RewardVideo = 0, Interstitial = 1, Banner = 2, Video = 3 };
enum class AdsPlacementType : std::int32_t { DEFAULT = 0 };
/* A new network needs a value here, a row in AdsTypeNames and a case in AdsManager::GetAds, which
   otherwise logs an error and returns none. */
enum class AdsType : std::int32_t { StubAds = 0, AdmobAds = 1, IronSourceAds = 2, FacebookAds = 3 };

inline constexpr EnumName<ShowAdsType> ShowAdsTypeNames[] = {
    {ShowAdsType::RewardVideo, "RewardVideo"}, {ShowAdsType::Interstitial, "Interstitial"},
    {ShowAdsType::Banner, "Banner"}, {ShowAdsType::Video, "Video"},
};
static_assert(IsNameTable(ShowAdsTypeNames));
/* Only the argument's type matters, not its value, so each enum with a table needs its own
   overload. */
constexpr std::span<const EnumName<ShowAdsType>> NameTable(ShowAdsType) { return ShowAdsTypeNames; }

inline constexpr EnumName<AdsType> AdsTypeNames[] = {
    {AdsType::StubAds, "StubAds"}, {AdsType::AdmobAds, "AdmobAds"},
    {AdsType::IronSourceAds, "IronSourceAds"}, {AdsType::FacebookAds, "FacebookAds"},
};
static_assert(IsNameTable(AdsTypeNames));
constexpr std::span<const EnumName<AdsType>> NameTable(AdsType) { return AdsTypeNames; }

using AdsResultCallback = std::function<void(AdsCallbackType)>;
