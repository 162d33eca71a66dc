#include "game/ui/PanelOlympus.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <set>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/BaseData.h"
#include "game/data/ConvertData.h"
#include "game/data/DataUtility.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/GameSetup.h"
#include "game/frame/Log.h"
#include "game/frame/PathObjectConstants.h"
#include "game/frame/TimeManager.h"

HELLAS_REGISTER_COMPONENT(PanelOlympus, Panel)

namespace {

std::shared_ptr<const OlympusScriptaleObject> OlympusData() {
    return BaseData::Instance().GetDataFromResources<OlympusScriptaleObject>(PathObjectConstants::GetOlympushData(), true);
}

// The scene's local game clock; a scene without a start-up object reads the device's.
std::int64_t LocalNowAndDayStart(std::int64_t& dayStart) {
    if (GameSetup* setup = GameSetup::Instance()) {
        TimeManager& clock = setup->TimeLocal();
        dayStart = clock.StartTimeOfDaySeconds();
        return clock.NowInSeconds();
    }
    TimeManager clock;
    clock.Setup(TimeManager::DeviceLocalNow(), false, static_cast<std::int64_t>(TimeManager::TIME_OF_DAY_SECONDS));
    dayStart = clock.StartTimeOfDaySeconds();
    return clock.NowInSeconds();
}

// The form DateTime::ToString writes: "M/d/yyyy h:mm:ss AM".
std::optional<engine::DateTime> ParseGeneral(const std::string& text) {
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, used = 0;
    char half[3] = {};
    if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d %2[APMapm]%n", &month, &day, &year, &hour, &minute, &second, half,
                    &used) != 7 ||
        static_cast<std::size_t>(used) != text.size())
        return std::nullopt;
    const bool pm = half[0] == 'P' || half[0] == 'p';
    if ((half[1] != 'M' && half[1] != 'm') || hour < 1 || hour > 12) return std::nullopt;
    hour = hour % 12 + (pm ? 12 : 0);
    try {
        return engine::DateTime(year, month, day, hour, minute, second);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

engine::Text* ChildText(engine::GameObject* entry, const char* name) {
    engine::GameObject* child = entry ? entry->Find(name) : nullptr;
    return child ? child->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

int PanelOlympus::GetMaxCoinDrop(int k) {
    auto data = OlympusData();
    const int full = data && k >= 0 && static_cast<std::size_t>(k) < data->stages.size()
                         ? data->stages[static_cast<std::size_t>(k)].coinPerDay
                         : 0;
    return DataUtility::RoammingData().MapUserRomaingData().GetCoinRemainOlympus(k, full);
}

void PanelOlympus::SetMaxCoinDrop(int k, int coins) {
    auto data = OlympusData();
    if (!data || k < 0 || static_cast<std::size_t>(k) >= data->stages.size()) {
        // A budget for a stage that does not exist would only clutter the save.
        Log::Error("[Olympus] No Olympus stage " + std::to_string(k) + "; its coin budget is not kept");
        return;
    }
    DataUtility::RoammingData().MapUserRomaingData().SetCoinRemainOlympus(k, std::max(0, coins));
    UpdateOlympusLastDay(k);
}

std::int64_t PanelOlympus::GetNextTimeReset() {
    std::int64_t d = 0;
    const std::int64_t n = LocalNowAndDayStart(d);
    // The smallest i with d + i * 14400 >= n; a moment on a boundary belongs to the window it ends.
    const std::int64_t since = n - d;
    std::int64_t i = since / OlympusResetDuration;  // truncation is the ceiling below zero
    if (since > 0 && since % OlympusResetDuration != 0) ++i;
    return d + (i - 1) * OlympusResetDuration;
}

std::string PanelOlympus::FormatStamp(const engine::DateTime& value) {
    return value.ToString("yyyy-MM-dd'T'HH:mm:ss");
}

std::optional<engine::DateTime> PanelOlympus::ParseStamp(const std::string& text) {
    engine::DateTime parsed;
    if (engine::DateTime::TryParseIso8601(text, parsed)) return parsed;
    return ParseGeneral(text);
}

std::string PanelOlympus::FormatCountdown(engine::TimeSpan remaining) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", std::abs(remaining.Hours()), std::abs(remaining.Minutes()),
                  std::abs(remaining.Seconds()));
    return buffer;
}

std::int64_t PanelOlympus::GetOlympusLastDay(int k) {
    const std::string key = LastDayKey(k);
    if (!engine::PlayerPrefs::HasKey(key)) return GetNextTimeReset();
    const std::string text = engine::PlayerPrefs::GetString(key);
    if (auto stamp = ParseStamp(text)) return TimeManager::GetTimeInSeconds(*stamp);
    // Counted as the current window, so this stage still refills at the next boundary. Told once
    // per stamp, not at every tick.
    static std::set<std::string> told;
    if (told.insert(key + "=" + text).second)
        Log::Error("[Olympus] Stamp \"" + text + "\" of " + key + " cannot be read; the current window is used");
    return GetNextTimeReset();
}

void PanelOlympus::UpdateOlympusLastDay(int k) {
    engine::PlayerPrefs::SetString(LastDayKey(k), FormatStamp(TimeManager::GetDateTimeFromSeconds(GetNextTimeReset())));
}

void PanelOlympus::Awake() {
    Panel::Awake();
    BuildEntries();
}

void PanelOlympus::OnEnable() {
    Panel::OnEnable();
    RefreshDescriptions();
    StartCoroutine(TickCountdown());
}

void PanelOlympus::BuildEntries() {
    olympusData = OlympusData();
    engine::GameObject* proto = prototypeEntryButton.Get();
    if (!proto) {
        Log::Error("[Olympus] The panel has no entry template");
        return;
    }
    proto->SetActive(false);
    if (!olympusData) return;  // the loader has reported the file
    auto* protoRect = proto->GetComponent<engine::RectTransform>();
    const engine::Vector2 origin = protoRect ? protoRect->anchoredPosition() : engine::Vector2{};
    const float step = protoRect ? protoRect->sizeDelta.x + 40.0f : 0.0f;
    const int count = static_cast<int>(olympusData->stages.size());
    for (int k = 0; k < count; ++k) {
        const OlympusStage& stage = olympusData->stages[static_cast<std::size_t>(k)];
        engine::GameObject* entry = engine::GameObject::Instantiate(proto, proto->parent());
        entry->SetName("Entry " + std::to_string(k + 1));
        // A row centred where the template stands.
        if (auto* rect = entry->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({origin.x + (static_cast<float>(k) - 0.5f * static_cast<float>(count - 1)) * step, origin.y});
        if (engine::GameObject* iconGo = entry->Find("Image - Icon"))
            if (auto* icon = iconGo->GetComponent<engine::Image>()) {
                icon->sprite = engine::Resources::Load<engine::Sprite>(stage.icon);
                if (!icon->sprite) Log::Warning("[Olympus] Icon \"" + stage.icon + "\" of stage " + std::to_string(k + 1) + " is missing");
                if (auto* rect = iconGo->GetComponent<engine::RectTransform>()) {
                    const engine::Vector2 at = rect->anchoredPosition();
                    rect->SetAnchoredPosition({at.x + stage.iconOffsetX, at.y});
                }
                if (icon->sprite) icon->SetNativeSize();
            }
        if (auto* button = entry->GetComponent<engine::Button>()) {
            engine::Handle<PanelOlympus> self(this);
            button->onClick.AddListener([self, k] {
                if (PanelOlympus* panel = self.Get()) panel->ChooseLevel(k);
            });
            // Fixed for the visit: a refill while the panel is open does not open the entry.
            button->SetInteractable(GetMaxCoinDrop(k) > 0);
        }
        items.emplace_back(entry);
        entry->SetActive(true);
    }
    RefreshDescriptions();
}

void PanelOlympus::RefreshDescriptions() {
    if (!olympusData) return;
    for (std::size_t k = 0; k < items.size() && k < olympusData->stages.size(); ++k)
        if (engine::Text* text = ChildText(items[k].Get(), "Text - Description"))
            text->SetText(GameLocalize::GetText(olympusData->stages[k].description));
}

void PanelOlympus::ChooseLevel(int k) {
    if (CbOnChoosenLevel) CbOnChoosenLevel(k);
}

engine::Routine PanelOlympus::TickCountdown() {
    if (!olympusData) olympusData = OlympusData();
    while (true) {
        if (!gameObject()->activeInHierarchy()) co_return;
        for (int k = 0; k < static_cast<int>(items.size()); ++k) {
            // One stage's fault leaves the others counting.
            try {
                TickEntry(k);
            } catch (const std::exception& e) {
                Log::Error("[Olympus] Countdown of stage " + std::to_string(k + 1) + ": " + e.what());
            }
        }
        co_await engine::WaitForSeconds(1.0);
    }
}

void PanelOlympus::TickEntry(int k) {
    engine::GameObject* entry = items[static_cast<std::size_t>(k)].Get();
    if (!entry || !olympusData || static_cast<std::size_t>(k) >= olympusData->stages.size()) return;
    const int full = olympusData->stages[static_cast<std::size_t>(k)].coinPerDay;
    const int coins = GetMaxCoinDrop(k);
    if (engine::Text* text = ChildText(entry, "Text - Coin"))
        text->SetText(GameLocalize::StringFormat("{0}: {1}", GameLocalize::GetText("MAX_REWARD"), coins));
    engine::Text* cooldown = ChildText(entry, "Text - Cooldown");
    const bool cooling = coins < full;
    if (cooldown) cooldown->gameObject()->SetActive(cooling);
    if (!cooling) return;
    const engine::DateTime resetAt = TimeManager::GetDateTimeFromSeconds(GetOlympusLastDay(k) + OlympusResetDuration);
    const engine::DateTime now = TimeManager::DeviceLocalNow();
    if (cooldown)
        cooldown->SetText(GameLocalize::StringFormat("{0}: {1}", ConvertData::ToUpperInvariant(GameLocalize::GetText("RESET_AFTER")),
                                                     FormatCountdown(resetAt - now)));
    if (now >= resetAt) {
        SetMaxCoinDrop(k, full);
        Log::Info("<b>Reset olympus stage </b>" + std::to_string(k + 1));
        // The new stamp is already in the preferences; the refill must not wait for another save.
        DataUtility::RequestSaveRoamingData(false);
    }
}
