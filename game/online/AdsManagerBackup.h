#pragma once
#include <functional>
#include <string>

#include "game/frame/UnloadableSingleton.h"
#include "game/online/IAdvertisingFacility.h"

// A second ad path, bound to its scene, over the cross-network advertising facility: placements
// tried best first, then the facility's default. Nothing in the game uses it; with no facility
// nothing is ever ready and a show answers false at once.
class AdsManagerBackup : public UnloadableSingleton<AdsManagerBackup>, private IAdvertisingListener {
    HELLAS_COMPONENT(AdsManagerBackup)
public:
    using ShowCallback = std::function<void(bool completed)>;

    void Init();
    bool IsRewardedAdReady();
    bool IsInterstitialAdReady();
    void ShowRewardedAd(const ShowCallback& callback);
    void ShowInterstitial(const ShowCallback& callback);
    // The facility loads by itself.
    void LoadRewardAds() {}
    void LoadInterstitialAds() {}

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    // The placement found ready and the show waiting, of one kind of ad.
    struct Pending {
        std::string placement;
        ShowCallback callback;
    };
    using Ready = bool (IAdvertisingFacility::*)(const std::string&);
    using Show = void (IAdvertisingFacility::*)(const std::string&);
    static bool FindReady(Pending& pending, const char* high, const char* medium, Ready ready);
    static void ShowAt(Pending& pending, const ShowCallback& callback, Show show);
    static void Finish(Pending& pending, bool completed);

    void OnRewardedAdCompleted(const std::string& placement) override;
    void OnRewardedAdSkipped(const std::string& placement) override;
    void OnInterstitialAdCompleted(const std::string& placement) override;

    IAdvertisingFacility* subscribed_ = nullptr;
    Pending rewarded_;
    Pending interstitial_;
};
