#pragma once
#include <cstdint>
#include <functional>
#include <string>

// What the start-up object reads and counts in the player's saved record. The record's owner
// installs the provider; with none installed the start-up steps that need the record are skipped.
class IPlayerRecord {
public:
    virtual ~IPlayerRecord() = default;

    // The settings sub-record's graphics setting, a GraphicSetingType number.
    virtual std::int32_t GraphicSetting() const = 0;
    // The player id, sent to the game server as its auth token.
    virtual std::string AuthToken() const = 0;
    virtual std::int64_t Money() const = 0;
    virtual std::int64_t Exp() const = 0;
    virtual std::int64_t TreasureChest() const = 0;
    // The highest stage in any difficulty's list of unlocked stages.
    virtual std::int32_t MapUnlockedCurrent() const = 0;
    // The first start, in seconds since 1970 on the local clock.
    virtual std::int64_t TimeStartGameSeconds() const = 0;
    virtual std::int64_t NumberShowRewardAd() const = 0;
    virtual std::int64_t NumberShowInterAd() const = 0;
    virtual void SetNumberShowRewardAd(std::int64_t value) = 0;
    virtual void SetNumberShowInterAd(std::int64_t value) = 0;
    // What the last change of the money added (negative: took away).
    virtual std::int64_t LastMoneyChange() const { return 0; }
    // The settings' volumes, 0..1; setting one asks for a save without the cloud copy.
    virtual float SoundValue() const { return 1.0f; }
    virtual float MusicValue() const { return 1.0f; }
    virtual void SetSoundValue(float) {}
    virtual void SetMusicValue(float) {}

    // The loaded record (loading it on first use), or null when no owner is installed.
    static IPlayerRecord* Current() { return Provider() ? Provider()() : nullptr; }
    static void SetProvider(std::function<IPlayerRecord*()> provider) { Provider() = std::move(provider); }
    // The installed provider, so that a test can put it back after installing its own.
    static std::function<IPlayerRecord*()> CurrentProvider() { return Provider(); }

private:
    static std::function<IPlayerRecord*()>& Provider() {
        static std::function<IPlayerRecord*()> provider;
        return provider;
    }
};
