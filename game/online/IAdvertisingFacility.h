#pragma once
#include <string>

class IAdvertisingListener {
public:
    virtual ~IAdvertisingListener() = default;
    virtual void OnRewardedAdCompleted(const std::string& placement) = 0;
    virtual void OnRewardedAdSkipped(const std::string& placement) = 0;
    virtual void OnInterstitialAdCompleted(const std::string& placement) = 0;
};

// A cross-network advertising facility with named placements, readiness per placement and
// per-network consent. Only the backup ad path speaks to it, and no facility is linked into this
// build: Current() is none unless one is put in.
class IAdvertisingFacility {
public:
    virtual ~IAdvertisingFacility() = default;

    virtual std::string DefaultPlacement() const = 0;
    virtual bool IsRewardedAdReady(const std::string& placement) = 0;
    virtual void ShowRewardedAd(const std::string& placement) = 0;
    virtual bool IsInterstitialAdReady(const std::string& placement) = 0;
    virtual void ShowInterstitialAd(const std::string& placement) = 0;

    virtual void GrantDataPrivacyConsent(const std::string& network) = 0;
    virtual void RevokeDataPrivacyConsent(const std::string& network) = 0;
    virtual bool DataPrivacyConsent(const std::string& network) = 0;

    virtual void AddListener(IAdvertisingListener* listener) = 0;
    virtual void RemoveListener(IAdvertisingListener* listener) = 0;

    static IAdvertisingFacility* Current() { return current_; }
    static void Use(IAdvertisingFacility* facility) { current_ = facility; }

private:
    static inline IAdvertisingFacility* current_ = nullptr;
};
