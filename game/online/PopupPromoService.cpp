#include "game/online/PopupPromoService.h"

#include <algorithm>
#include <cmath>

#include "engine/prefs/PlayerPrefs.h"
#include "game/data/DataUtility.h"
#include "game/data/RecordServices.h"
#include "game/frame/ConfigConstants.h"
#include "game/frame/GameSetup.h"
#include "game/frame/TimeManager.h"


namespace {
// Local wall time counted as if it were UTC, as every local-clock value in the game.
std::int64_t LocalNowInSeconds() {
    if (GameSetup* setup = GameSetup::Instance()) return setup->TimeLocal().NowInSeconds();
    return TimeManager::GetTimeInSeconds(TimeManager::DeviceLocalNow());
}
}  // namespace

bool PopupPromoService::CanShowPromo(const std::string& key, const std::vector<BaseItem>* rewards) const {
    // Both sides as 32-bit floats, as the preference holds them.
    const float notBefore = engine::PlayerPrefs::GetFloat(key, 0.0f);
    if (!(notBefore < static_cast<float>(LocalNowInSeconds()))) return false;
    return DataUtility::CanPurchase(rewards);
}

bool PopupPromoService::CanShowPopup() const {
    const IMenuState* menus = IMenuState::Current();
    if (menus && menus->TutorialRunning()) return false;
    PlayerRoammingData& record = DataUtility::RoammingData();
    if (record.MapUserRomaingData().MapUnlockedCurrent() < ConfigConstants::RequireMapShowPopup) return false;
    if (!record.IsCompleteTutorial(ConfigConstants::FirstTutorialCheckPoint)) return false;
    return !(menus && menus->UnlockEffectPending());
}

bool PopupPromoService::IsGameKey(const std::string& key) {
    // The stage best times, the Olympus budget stamps and the balance switch's folder.
    static const std::string prefixes[] = {"STAGE_", "OLYMPUS_LASTDAY_", "Kelvaran/"};
    for (const std::string& prefix : prefixes)
        if (key.rfind(prefix, 0) == 0) return true;
    return false;
}

void PopupPromoService::SetTimeCanShowPromo(const std::string& key, std::int64_t seconds) const {
    // A float holds present-day seconds in steps of 128: round up, never before the time asked.
    float stored = static_cast<float>(seconds);
    if (static_cast<double>(stored) < static_cast<double>(seconds)) stored = std::nextafter(stored, INFINITY);
    engine::PlayerPrefs::SetFloat(key, stored);
}

std::int32_t PopupPromoService::GetNumberShow() const {
    std::int32_t total = 0;
    for (const auto& [key, count] : numberShow) total += count;
    return total;
}

std::int32_t PopupPromoService::GetNumberShow(const std::string& popupKey) {
    if (popupKey.empty()) return 0;
    return numberShow[popupKey];
}

void PopupPromoService::AddNumberShow(const std::string& popupKey) {
    if (!popupKey.empty()) ++numberShow[popupKey];
}

void PopupPromoService::AddPurchased(const std::string& popupKey) {
    if (!popupKey.empty()) purchased.push_back(popupKey);
}

bool PopupPromoService::IsPurchasedId(const std::string& popupKey) const {
    return std::find(purchased.begin(), purchased.end(), popupKey) != purchased.end();
}

void PopupPromoService::Reset() {
    numberShow.clear();
    purchased.clear();
}
