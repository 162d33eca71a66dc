/*
 * Builds one entry per Olympus stage from a template and keeps each entry's coin limit and reset
 * timer current. Awake creates the entries once; each OnEnable renews the descriptions and starts
 * a coroutine that updates every entry about once a second while the panel is visible. Entry k and
 * stage k share an index throughout, and a tap passes that same index to the owner's callback. The
 * countdown also does the refill: when a stage's time is up, TickEntry restores its coins and
 * requests a save.
 */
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

engine::Text* ChildText(engine::GameObject* entry, const char* name) {
    engine::GameObject* child = entry ? entry->Find(name) : nullptr;
    return child ? child->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

// Writes 1 hour, 2 minutes and 3 seconds as "01:02:03". The absolute values keep minus signs out
// when the reset time has just passed, because TickEntry writes the label before it tests for the
// reset. Days are not shown.
std::string PanelOlympus::FormatCountdown(engine::TimeSpan remaining) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", std::abs(remaining.Hours()), std::abs(remaining.Minutes()),
                  std::abs(remaining.Seconds()));
    return buffer;
}

void PanelOlympus::Awake() {
    Panel::Awake();
    BuildEntries();
}

void PanelOlympus::OnEnable() {
    Panel::OnEnable();
    // Read again at each opening, so that the texts follow the language then in force.
    RefreshDescriptions();
    StartCoroutine(TickCountdown());
}

// Meant to run once per panel: entries are appended to items without clearing it, so a second call
// would add a second row.
void PanelOlympus::BuildEntries() {
    olympusData = OlympusData();
    engine::GameObject* proto = prototypeEntryButton.Get();
    if (!proto) {
        Log::Error("[Olympus] The panel has no entry template");
        return;
    }
    // Hidden before the data is checked, so the bare template does not show even when there are no
    // stages.
    proto->SetActive(false);
    if (!olympusData) return;  // the loader has reported the file
    auto* protoRect = proto->GetComponent<engine::RectTransform>();
    const engine::Vector2 origin = protoRect ? protoRect->anchoredPosition() : engine::Vector2{};
    // The template's width plus a gap of 40. A width of 300 gives a step of 340, so three entries
    // stand at -340, 0 and +340 from the template's position. Without a RectTransform the step is
    // 0.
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
                    // The stage's offset is added to the position copied from the template, so it
                    // shifts the icon sideways and leaves its height alone.
                    const engine::Vector2 at = rect->anchoredPosition();
                    rect->SetAnchoredPosition({at.x + stage.iconOffsetX, at.y});
                }
                // Has to follow the sprite's assignment, since the size is taken from it; with a
                // missing icon the template's size stays.
                if (icon->sprite) icon->SetNativeSize();
            }
        if (auto* button = entry->GetComponent<engine::Button>()) {
            // The listener holds a handle instead of a bare pointer, so a tap after the panel is
            // gone finds nothing and is ignored.
            engine::Handle<PanelOlympus> self(this);
            button->onClick.AddListener([self, k] {
                if (PanelOlympus* panel = self.Get()) panel->ChooseLevel(k);
            });
            // Fixed for the visit: a refill while the panel is open does not open the entry.
            button->SetInteractable(GetMaxCoinDrop(k) > 0);
        }
        // Added in stage order, which is what lets the other methods use one index for both lists.
        items.emplace_back(entry);
        // The copy comes from a template that was switched off, so it is switched on here, once it
        // is filled in.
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
    // The callback is looked up at tap time, so it may be set after the entries are built. The
    // index counts from 0, unlike the entry names and log lines, which count from 1.
    if (CbOnChoosenLevel) CbOnChoosenLevel(k);
}

engine::Routine PanelOlympus::TickCountdown() {
    if (!olympusData) olympusData = OlympusData();
    while (true) {
        // Ends the loop once the panel is hidden; the next OnEnable starts a new one.
        if (!gameObject()->activeInHierarchy()) co_return;
        for (int k = 0; k < static_cast<int>(items.size()); ++k) {
            // One stage's fault leaves the others counting.
            try {
                TickEntry(k);
            } catch (const std::exception& e) {
                Log::Error("[Olympus] Countdown of stage " + std::to_string(k + 1) + ": " + e.what());
            }
        }
        // The wait comes after the work, so the labels are filled on the first pass without a
        // second's delay.
        co_await engine::WaitForSeconds(1.0);
    }
}

// The index must lie within items, which the loop in TickCountdown ensures; only the stage list is
// checked here.
void PanelOlympus::TickEntry(int k) {
    engine::GameObject* entry = items[static_cast<std::size_t>(k)].Get();
    if (!entry || !olympusData || static_cast<std::size_t>(k) >= olympusData->stages.size()) return;
    const int full = olympusData->stages[static_cast<std::size_t>(k)].coinPerDay;
    const int coins = GetMaxCoinDrop(k);
    if (engine::Text* text = ChildText(entry, "Text - Coin"))
        text->SetText(GameLocalize::StringFormat("{0}: {1}", GameLocalize::GetText("MAX_REWARD"), coins));
    engine::Text* cooldown = ChildText(entry, "Text - Cooldown");
    // A stage at its full amount has nothing to wait for, so its timer is hidden and the rest is
    // skipped. With a full amount of 100, a limit of 30 shows the timer and 100 does not.
    const bool cooling = coins < full;
    if (cooldown) cooldown->gameObject()->SetActive(cooling);
    if (!cooling) return;
    // The stage's stored stamp and the reset duration are added as seconds before the sum becomes
    // a date.
    const engine::DateTime resetAt = TimeManager::GetDateTimeFromSeconds(GetOlympusLastDay(k) + OlympusResetDuration);
    const engine::DateTime now = TimeManager::DeviceLocalNow();
    if (cooldown)
        cooldown->SetText(GameLocalize::StringFormat("{0}: {1}", ConvertData::ToUpperInvariant(GameLocalize::GetText("RESET_AFTER")),
                                                     FormatCountdown(resetAt - now)));
    if (now >= resetAt) {
        // The coin label above was written with the old amount; the next pass, about a second
        // later, shows the full one and hides the timer.
        SetMaxCoinDrop(k, full);
        Log::Info("<b>Reset olympus stage </b>" + std::to_string(k + 1));
        // The new stamp is already in the preferences; the refill must not wait for another save.
        DataUtility::RequestSaveRoamingData(false);
    }
}
