#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/frame/Installed.h"

// What the record store reaches up to. Each is installed by the floor that provides it; with
// none installed the record does without (nothing is reported, no cloud copy, nothing in the way).

enum class RecordCurrency { Coin, Exp, TreasureChest };
enum class RecordCounter { RewardAdsShown, InterAdsShown };

// The analytics reports of the record's currencies and counters (game/online).
class IRecordAnalytics : public Installed<IRecordAnalytics> {
public:
    virtual ~IRecordAnalytics() = default;
    // `source` names where a grant came from; none for a change that is no grant.
    virtual void CurrencyChanged(RecordCurrency currency, const std::optional<std::string>& source, std::int32_t before,
                                 std::int32_t after) = 0;
    virtual void CounterChanged(RecordCounter counter, std::int64_t value) = 0;
};

// The cloud copy of the saved record (game/online).
class ICloudSave : public Installed<ICloudSave> {
public:
    virtual ~ICloudSave() = default;
    // False while the platform services are not signed in: no copy is made then.
    virtual bool CanWrite() const = 0;
    virtual void Write(const std::vector<std::uint8_t>& bytes) = 0;
};

// What the record's popup rules ask of the menus (game/ui).
class IMenuState : public Installed<IMenuState> {
public:
    virtual ~IMenuState() = default;
    virtual bool TutorialRunning() const = 0;
    // The menus still have a troop-unlock effect to show.
    virtual bool UnlockEffectPending() const = 0;
};

// The developer tools, told when a grant unlocks the test build (game/devtools).
class ITestUnlock : public Installed<ITestUnlock> {
public:
    virtual ~ITestUnlock() = default;
    virtual void TestBuildUnlocked() = 0;
};
