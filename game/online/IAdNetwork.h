#pragma once
#include <string>
#include <vector>

// What the ad-mediation network reports back; the network sends every notice on the main thread.
struct AdNetworkError {
    int code = 0;
    std::string description;
};

// The placement a rewarded video paid out for.
struct AdNetworkPlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
};

class IAdNetworkListener {
public:
    virtual ~IAdNetworkListener() = default;
    virtual void OnRewardedVideoRewarded(const AdNetworkPlacement& placement) = 0;
    virtual void OnRewardedVideoClosed() = 0;
    virtual void OnRewardedVideoAvailabilityChanged(bool available) = 0;
    virtual void OnInterstitialReady() = 0;
    virtual void OnInterstitialLoadFailed(const AdNetworkError& error) = 0;
    virtual void OnInterstitialShowFailed(const AdNetworkError& error) = 0;
    virtual void OnInterstitialClosed() = 0;
    virtual void OnBannerLoaded() = 0;
    virtual void OnBannerLoadFailed(const AdNetworkError& error) = 0;
};

enum class AdBannerSize { Standard };
enum class AdBannerPosition { Bottom };

// The ad-mediation network the live wrapper drives. It is one per process, as the network's own
// library is; wrappers come and go with the scenes and subscribe to its notices while they live.
class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;

    virtual void Init(const std::string& appKey) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetAdaptersDebug(bool enabled) = 0;
    virtual void ValidateIntegration() = 0;
    virtual std::string PluginVersion() const = 0;
    virtual void OnApplicationPause(bool paused) = 0;

    // The network fetches rewarded videos by itself and says when one is ready.
    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo() = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial() = 0;

    virtual void LoadBanner(AdBannerSize size, AdBannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;

    void AddListener(IAdNetworkListener* listener);
    void RemoveListener(IAdNetworkListener* listener);
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }

    // The network of this process: the desktop one unless another was put in its place.
    static IAdNetwork& Current();
    // Puts `network` in place of the desktop one; none puts the desktop one back. Whoever puts
    // one in retires the wrappers subscribed to it before it goes.
    static void Use(IAdNetwork* network);

protected:
    // Sends a notice to every subscriber, over a copy of the list: a subscriber that leaves
    // during the notice is skipped, one that joins hears the next one.
    template <class F>
    void Notify(F&& notice) {
        const std::vector<IAdNetworkListener*> snapshot = listeners_;
        for (IAdNetworkListener* listener : snapshot)
            if (IsListening(listener)) notice(*listener);
    }

private:
    bool IsListening(const IAdNetworkListener* listener) const;

    std::vector<IAdNetworkListener*> listeners_;
};
