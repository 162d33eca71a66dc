/*
 * Runs the chest screen: shows how many chests are left through the open button, plays the opening
 * scene, draws the contents and credits them to the player record. OnClickOpen starts the
 * OpenChest coroutine, which moves the camera, calls FillItems to draw and pay, then waits on
 * showingResult until OnClickClaim clears it. The active state of itemsGroup doubles as the mark
 * that the current opening is already paid, so ShowClosedChest has to hide it before each new
 * opening. ResetScene brings back the closed chest, and a repeating IEUpdateUI keeps the open
 * button in step with the chest count.
 */
#include "game/ui/PanelChest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/data/BaseData.h"
#include "game/data/ConvertData.h"
#include "game/data/DataUtility.h"
#include "game/data/GodEquipmentScriptableObject.h"
#include "game/defs/EnumNames.h"
#include "game/defs/ItemType.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/Log.h"
#include "game/frame/PathObjectConstants.h"

HELLAS_REGISTER_COMPONENT(PanelChest, Panel)

namespace {

constexpr const char* kConfigPath = "ChestConfiguration";
constexpr const char* kCoinIcon = "icon_artifacts_coin";
// Both name tables are indexed by arithmetic on the TreasureItems value, so their order has to
// match the enum: troops run fastest, sets slowest, five sets of six pieces.
constexpr const char* kSetNames[] = {"demeter", "achlys", "chronos", "ares", "hades"};
constexpr const char* kTroopNames[] = {"hunter", "swordman", "bowman", "hoplite", "priest", "cyclops"};
constexpr int kFirstPiece = static_cast<int>(TreasureItems::ArtifactDemeterHunter);
constexpr int kLastPiece = static_cast<int>(TreasureItems::ArtifactHadesCyclops);
constexpr int kFirstBook = static_cast<int>(TreasureItems::DeerhornsArtemis);
constexpr int kLastBook = static_cast<int>(TreasureItems::TheAuraOfZeus);

constexpr float kPunchTime = 0.75f;
constexpr float kLidTime = 0.25f;
constexpr float kLidAngle = -120.0f;
// A rate per second: it sets the share of the remaining way the camera covers each frame, and also
// the speed at which the backdrop fades out.
constexpr float kCamSpeed = 10.0f;
// Distances from activeCamPos: within kNear the contents appear while the camera still moves,
// within kArrived the move ends.
constexpr float kArrived = 0.01f;
constexpr float kNear = 1.0f;

// Gives the part after the last slash, "a/b/icon" becoming "icon"; a path without a slash comes
// back whole.
std::string LastSegment(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "ArtifactDemeterHunter" has three capitalised words.
int CapitalisedWords(const std::string& name) {
    return static_cast<int>(std::count_if(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
}

// Read afresh for each tier on every try, against the shared lucky balance; reaching the threshold
// exactly already gives the lucky chance.
int TierChance(const TreasureChestConfig& tier) {
    return PanelChest::CurrentLuckyPoint >= tier.luckyThreshold ? tier.luckyChance : tier.baseChance;
}

}  // namespace

std::int32_t PanelChest::CurrentStarPoint() {
    return static_cast<std::int32_t>(DataUtility::RoammingData().TreasureChestStarPoint());
}

void PanelChest::SetCurrentStarPoint(std::int32_t value) { DataUtility::RoammingData().SetTreasureChestStarPoint(value); }

std::string PanelChest::IconName(TreasureItems item) {
    const int t = static_cast<int>(item);
    if (item == TreasureItems::Coins) return kCoinIcon;
    // Relies on pieces being numbered from 1. Value 8 gives 7 / 6 = 1 and 7 % 6 = 1, so
    // "icon_artifacts_achlys_swordman".
    if (t >= kFirstPiece && t <= kLastPiece)
        return std::string("icon_artifacts_") + kSetNames[(t - 1) / 6] + "_" + kTroopNames[(t - 1) % 6];
    // Icon numbers start at 1 and have two digits: the third book, kFirstBook + 2, gives
    // "icon_magic_new_03".
    if (t >= kFirstBook && t <= kLastBook) {
        char name[32];
        std::snprintf(name, sizeof name, "icon_magic_new_%02d", t - kFirstBook + 1);
        return name;
    }
    // A kind outside coins, pieces and books has no icon name; FillItems logs such a kind as an
    // error.
    return {};
}

void PanelChest::Awake() {
    Panel::Awake();
    if (engine::Button* b = buttonOpen.Get()) b->onClick.AddListener(engine::Delegate<void()>::Bind(this, &PanelChest::OnClickOpen));
    if (engine::Button* b = buttonClaim.Get()) b->onClick.AddListener(engine::Delegate<void()>::Bind(this, &PanelChest::OnClickClaim));
    // The resting pose is taken here, before any opening has moved the camera, because ResetScene
    // returns to it.
    if (engine::Camera* cam = contextCam.Get()) {
        defaultCamPos = cam->transform().localPosition();
        defaultCamRot = cam->transform().localRotation();
    }
    SetSunshine(false);
    if (engine::GameObject* items = itemsGroup.Get()) items->SetActive(false);
    // Without a configuration the panel still opens, but RandomTreasureItems draws nothing and
    // FillItems then leaves the chest count untouched.
    chestConfig = BaseData::Instance().GetDataFromResources<ChestConfigScriptableObject>(kConfigPath, true);
    if (!chestConfig) Log::Error(std::string("[Chest] No \"") + kConfigPath + "\" to draw chests from");
}

void PanelChest::OnEnable() {
    Panel::OnEnable();
    // A panel closed in the middle of an opening comes back as a closed chest with its buttons.
    ResetScene();
    if (engine::GameObject* context = contextParent.Get()) context->SetActive(true);
    // Cancelled before it is scheduled, so that enabling the panel again cannot leave two refresh
    // timers running.
    CancelInvoke(&PanelChest::IEUpdateUI);
    InvokeRepeating(&PanelChest::IEUpdateUI, 0.0f, RefreshInterval);
}

void PanelChest::OnDisable() {
    Panel::OnDisable();
    // Clearing the flag also releases an OpenChest that is waiting for the claim.
    showingResult = false;
    if (engine::GameObject* context = contextParent.Get()) context->SetActive(false);
    CancelInvoke(&PanelChest::IEUpdateUI);
}

void PanelChest::OnClickOpen() {
    showingResult = false;
    // "Open next" is pressed while the previous run still waits for the claim. Left running, that
    // run would see showingResult cleared and close the scene over the new opening.
    if (opening_.IsRunning()) StopCoroutine(opening_);
    // Pressed in the instant before the refresh greys it out.
    if (DataUtility::RoammingData().TreasureChest() <= 0) {
        Log::Warning("[Chest] No chest left to open");
        ResetScene();
        IEUpdateUI();
        return;
    }
    opening_ = StartCoroutine(OpenChest());
}

void PanelChest::OnClickClaim() {
    // Does not close anything itself: OpenChest is waiting on this flag and does the fade and the
    // reset.
    showingResult = false;
    IEUpdateUI();
}

void PanelChest::IEUpdateUI() {
    engine::Button* open = buttonOpen.Get();
    if (!open) return;
    const bool left = DataUtility::RoammingData().TreasureChest() > 0;
    // The label is touched only when availability changes. It keeps its own red, green and blue
    // and takes just the alpha of the button's state colour.
    if (left == open->interactable()) return;
    open->SetInteractable(left);
    if (engine::Text* label = open->GetComponentInChildren<engine::Text>(true)) {
        const engine::Color& state = left ? open->colors.normalColor : open->colors.disabledColor;
        label->color = engine::Color(label->color.r, label->color.g, label->color.b, state.a);
    }
}

void PanelChest::SetOpenLabel(const char* term) {
    engine::Button* open = buttonOpen.Get();
    engine::Text* label = open ? open->GetComponentInChildren<engine::Text>(true) : nullptr;
    if (label) label->SetText(ConvertData::ToUpperInvariant(GameLocalize::GetText(term)));
}

void PanelChest::SetSunshine(bool shown) {
    engine::ParticleSystem* ps = psSunShines.Get();
    if (!ps) return;
    ps->gameObject()->SetActive(shown);
    if (shown) ps->Play();
}

void PanelChest::SetGodRay(bool shown) {
    engine::ParticleSystem* ps = psGodRay.Get();
    if (!ps) return;
    ps->gameObject()->SetActive(shown);
    if (shown) ps->Play();
}

// The backdrop is the context camera's background colour. Without a camera the answer is 0, which
// lets the closing fade in OpenChest end at once.
float PanelChest::BackdropAlpha() const {
    engine::Camera* cam = contextCam.Get();
    return cam ? cam->backgroundColor.a : 0.0f;
}

void PanelChest::SetBackdropAlpha(float alpha) {
    if (engine::Camera* cam = contextCam.Get()) cam->backgroundColor = engine::Color(0.0f, 0.0f, 0.0f, alpha);
}

// Leaves camera, backdrop and buttons alone, so a following chest can open from the close-up.
// Hiding the items also lets FillItems pay again.
void PanelChest::ShowClosedChest() {
    SetSunshine(false);
    if (engine::GameObject* items = itemsGroup.Get()) items->SetActive(false);
    engine::GameObject* chest = chestObject.Get();
    if (engine::GameObject* lid = chest && chest->childCount() > 1 ? chest->GetChild(1) : nullptr) {
        // Stopped before the reset, since a swing still running would turn the lid away from
        // identity again. OpenChest rotates by a relative angle: a lid left at -120 degrees would
        // go on to -240.
        engine::Tweens::Kill(lid);
        lid->transform().SetLocalRotation(engine::Quaternion::identity);
    }
}

void PanelChest::ResetScene() {
    if (engine::Button* close = buttonClose.Get()) close->gameObject()->SetActive(true);
    if (engine::Button* open = buttonOpen.Get()) open->gameObject()->SetActive(true);
    if (engine::Button* claim = buttonClaim.Get()) claim->gameObject()->SetActive(false);
    if (engine::GameObject* bg = bgOpenChest.Get()) bg->SetActive(false);
    SetBackdropAlpha(0.0f);
    if (engine::Camera* cam = contextCam.Get()) {
        cam->transform().SetLocalPosition(defaultCamPos);
        cam->transform().SetLocalRotation(defaultCamRot);
    }
    SetGodRay(true);
    ShowClosedChest();
    if (engine::GameObject* chest = chestObject.Get())
        if (auto* idle = chest->GetComponent<engine::TweenAnimation>()) idle->Play();
    SetOpenLabel("OPEN_CHEST");
}

// Picks one tier, then up to ItemsPerChest different kinds from it, and changes the lucky balance.
// Crediting is left to FillItems; an empty result means there was no tier or the tier had no
// items.
PanelChest::Contents PanelChest::RandomTreasureItems() {
    Contents out;
    if (!chestConfig || chestConfig->treasureChests.empty()) {
        Log::Error("[Chest] The chest configuration has no tier to draw");
        return out;
    }
    const auto& tiers = chestConfig->treasureChests;
    const TreasureChestConfig* drawn = nullptr;
    // Tiers are tried in list order with a fresh roll each, so order matters. With chances 10 and
    // 50, a round gives the first tier 10% of the time, the second 0.9 * 0.5 = 45%, and nothing
    // 45%, which leads to another round.
    for (int round = 0; round < MaxDrawRounds && !drawn; ++round)
        for (const TreasureChestConfig& tier : tiers)
            if (engine::Random::value() * 100.0f < static_cast<float>(TierChance(tier))) {
                drawn = &tier;
                break;
            }
    if (!drawn) {
        // Every chance 0 (or a run of bad luck): the first tier that can be drawn at all.
        auto it = std::find_if(tiers.begin(), tiers.end(), [](const TreasureChestConfig& t) { return TierChance(t) > 0; });
        if (it == tiers.end()) Log::Error("[Chest] No chest tier has a chance above 0; the first tier is drawn");
        drawn = it == tiers.end() ? &tiers.front() : &*it;
    }
    // Applied once the tier is settled, so every roll of this draw was compared with the same
    // balance.
    CurrentLuckyPoint -= drawn->luckyPointAdd;

    const auto& items = drawn->items;
    std::set<TreasureItems> kinds;
    for (const TreasureItemConfig& item : items) kinds.insert(item.itemType);
    // Capped by the number of distinct kinds, not of entries; otherwise the loop below would never
    // end on a tier with too few kinds.
    const std::size_t wanted = std::min<std::size_t>(ItemsPerChest, kinds.size());
    if (wanted < ItemsPerChest)
        Log::Error("[Chest] Tier " + std::to_string(drawn - tiers.data()) + " holds " + std::to_string(kinds.size()) +
                   " kinds of content, fewer than " + std::to_string(ItemsPerChest));
    std::vector<bool> picked(items.size(), false);
    while (out.size() < wanted) {
        const int index = engine::Random::Range(0, static_cast<int>(items.size()));
        const TreasureItemConfig& item = items[static_cast<std::size_t>(index)];
        // Each entry is considered once. With entries A, A, B and two wanted, the second A is
        // marked but not added, and drawing goes on until B turns up.
        if (picked[static_cast<std::size_t>(index)]) continue;
        picked[static_cast<std::size_t>(index)] = true;
        // A kind listed twice in a tier is recorded once.
        if (std::any_of(out.begin(), out.end(), [&](const auto& e) { return e.first == item.itemType; })) continue;
        out.emplace_back(item.itemType, engine::Random::Range(item.minAmount, item.maxAmount));
    }
    return out;
}

// Matches the bare icon name against the last segment of the configured paths, then loads by the
// full path. Null when there is no configuration or no match.
std::shared_ptr<engine::Sprite> PanelChest::IconSprite(const std::string& name) const {
    if (!chestConfig) return nullptr;
    for (const std::string& path : chestConfig->icons)
        if (LastSegment(path) == name) return engine::Resources::Load<engine::Sprite>(path);
    return nullptr;
}

// Draws and pays one chest. OpenChest calls it on several frames; once itemsGroup is active,
// further calls return at the first check.
void PanelChest::FillItems() {
    engine::GameObject* items = itemsGroup.Get();
    if (!items || items->activeSelf()) return;
    PlayerRoammingData& record = DataUtility::RoammingData();
    if (record.TreasureChest() <= 0) {
        Log::Warning("[Chest] No chest left: nothing is drawn");
        return;
    }
    const Contents contents = RandomTreasureItems();
    // Returning here keeps the items hidden and the chest unspent.
    if (contents.empty()) return;
    items->SetActive(true);
    for (std::size_t n = 0; n < contents.size(); ++n) {
        // Slots are the even children of the group: contents 0, 1 and 2 use children 0, 2 and 4. A
        // missing slot only drops the display; the content is still credited.
        engine::GameObject* slot = items->childCount() > n * 2 ? items->GetChild(n * 2) : nullptr;
        const auto [kind, amount] = contents[n];
        engine::GameObject* owned = slot ? slot->Find("TextOwned") : nullptr;
        engine::GameObject* amountGo = slot ? slot->Find("Text-Amount") : nullptr;
        engine::Text* amountText = amountGo ? amountGo->GetComponent<engine::Text>() : nullptr;
        if (owned) owned->SetActive(false);
        // A single item shows no number. UnlockCloth may later replace this text with the coins
        // paid for a duplicate.
        if (amountText) amountText->SetText(amount < 2 ? std::string() : std::to_string(amount));
        std::string icon = IconName(kind);
        const int t = static_cast<int>(kind);
        if (kind == TreasureItems::Coins) {
            record.SetMoney(record.Money() + amount, std::string(Source));
        } else if (t >= kFirstPiece && t <= kLastPiece) {
            // Unit and set values both start at 1 here, unlike the name tables: piece 8 becomes
            // unit 2 and set 2. The returned icon differs from the one passed in when the piece
            // was already owned.
            icon = UnlockCloth(owned, amountText, icon, kind, static_cast<UnitType>((t - 1) % 6 + 1),
                               static_cast<TroopClothSets>((t - 1) / 6 + 1));
        } else if (t >= kFirstBook && t <= kLastBook) {
            // Book types count from 0, so the first book is type 0 although its icon is number 01.
            record.AddMagicBook(static_cast<MagicBookType>(t - kFirstBook), amount);
        } else {
            Log::Error("[Chest] Not implement: " + ToString(kind));
        }
        Log::Info("Load icon name: " + icon);
        if (engine::Image* image = slot ? slot->GetComponent<engine::Image>() : nullptr) image->sprite = IconSprite(icon);
    }
    // The chest is taken off after its contents are credited and before the save request, so the
    // record handed over for saving holds both. The event carries the count that is left.
    record.SetTreasureChest(std::max<std::int64_t>(0, record.TreasureChest() - 1), std::string(Source));
    if (EventDispatcher* bus = EventDispatcher::Instance())
        bus->PostEvent(bus, EventID::OpenChest, static_cast<std::int32_t>(record.TreasureChest()));
    DataUtility::RequestSaveRoamingData(true);
}

// Unlocks the costume piece for its unit, or pays coins when the unit already has it. Returns the
// icon to show: the piece's own, or the coin for a duplicate.
std::string PanelChest::UnlockCloth(engine::GameObject* textOwned, engine::Text* textAmount, const std::string& iconName,
                                    TreasureItems item, UnitType unitType, TroopClothSets clothSet) {
    (void)textOwned;
    const std::string name = ToString(item);
    if (CapitalisedWords(name) < 3) return iconName;
    PlayerRoammingData& record = DataUtility::RoammingData();
    UnitRoammingData* unit = record.GetUnitData(unitType);
    if (!unit) {
        Log::Error("[Chest] No saved unit record for " + ToString(unitType) + ": " + name + " is not paid");
        return iconName;
    }
    if (!unit->IsUnclockedCloth(clothSet)) {
        unit->GotCloth(clothSet);
        return iconName;
    }
    auto equipment = BaseData::Instance().GetDataFromResources<GodEquipmentScriptableObject>(
        PathObjectConstants::GetGodEquipmentData(), true);
    // Without equipment data the price counts as 0, so the duplicate still shows the coin icon,
    // with an amount of 0.
    const std::int32_t price = equipment ? equipment->GetItem(ConvertData::GetTroopsClothSetsTreasure(item)).price : 0;
    // Halves go to the even neighbour, as the default rounding mode does.
    const auto coins = static_cast<std::int32_t>(std::nearbyint(static_cast<double>(price) * DuplicateCoinShare));
    DataUtility::AddData(0, coins, ItemType::Coin, std::string(Source), true);
    if (textAmount) textAmount->SetText(std::to_string(coins));
    Log::Info("[Chest] Is Owner, conver coin: " + name + " quantity: " + std::to_string(coins));
    return kCoinIcon;
}

// The whole opening as one coroutine: punch, lid and camera move, payout, wait for the claim, fade
// and reset. The buttons stay hidden until the contents are out, so no second opening can be
// started from them midway.
engine::Routine PanelChest::OpenChest() {
    if (engine::Button* close = buttonClose.Get()) close->gameObject()->SetActive(false);
    if (engine::Button* claim = buttonClaim.Get()) claim->gameObject()->SetActive(false);
    if (engine::Button* open = buttonOpen.Get()) open->gameObject()->SetActive(false);
    ShowClosedChest();
    engine::GameObject* chest = chestObject.Get();
    if (chest) {
        if (auto* idle = chest->GetComponent<engine::TweenAnimation>()) idle->Pause();
        engine::Tweens::PunchScale(chest->transform(), engine::Vector3(0.01f, 0.01f, 0.01f), kPunchTime, 5, 0.5f);
    }
    co_await engine::WaitForSeconds(kPunchTime);

    SetGodRay(false);
    if (engine::GameObject* bg = bgOpenChest.Get()) bg->SetActive(true);
    // Has to be set before the wait for the claim below, which would otherwise pass immediately.
    showingResult = true;
    if (engine::GameObject* lid = chest && chest->childCount() > 1 ? chest->GetChild(1) : nullptr)
        engine::Tweens::LocalRotateBy(lid->transform(), engine::Vector3(kLidAngle, 0.0f, 0.0f), kLidTime);

    if (engine::Camera* cam = contextCam.Get()) {
        engine::Transform& t = cam->transform();
        const engine::Quaternion target = engine::Quaternion::Euler(activeCamEuler);
        // Each frame covers a share of what remains, so the camera nears the target without quite
        // reaching it; hence the kArrived limit. At 60 frames a second the share is 10 / 60, about
        // 0.167, and going from 1 unit away to 0.01 takes about 26 frames.
        while (engine::Vector3::Distance(t.localPosition(), activeCamPos) > kArrived) {
            // Capped because LerpUnclamped would overshoot: a frame of 0.2 seconds would give a
            // step of 2.
            const float step = std::min(1.0f, engine::Time::deltaTime() * kCamSpeed);
            SetBackdropAlpha(BackdropAlpha() + (1.0f - BackdropAlpha()) * step);
            t.SetLocalPosition(engine::Vector3::LerpUnclamped(t.localPosition(), activeCamPos, step));
            t.SetLocalRotation(engine::Quaternion::Slerp(t.localRotation(), target, step));
            if (engine::Vector3::Distance(t.localPosition(), activeCamPos) < kNear) {
                SetSunshine(true);
                FillItems();
            }
            co_await engine::NextFrame();
        }
    }
    // Needed when the loop above did not run: there is no camera, or "open next" found it already
    // at the close-up. Otherwise the items are active and the call does nothing.
    FillItems();
    SetSunshine(true);
    co_await engine::WaitForSeconds(kLidTime);

    if (chest)
        if (auto* idle = chest->GetComponent<engine::TweenAnimation>()) idle->Play();
    if (engine::Button* claim = buttonClaim.Get()) claim->gameObject()->SetActive(true);
    // Offered beside the claim button, so the player can go straight to another chest without
    // returning to the closed scene.
    if (engine::Button* open = buttonOpen.Get()) open->gameObject()->SetActive(true);
    SetOpenLabel("OPEN_NEXT");
    std::function<bool()> claimed = [this] { return !showingResult; };
    co_await engine::WaitUntil(claimed);

    if (engine::GameObject* bg = bgOpenChest.Get()) bg->SetActive(false);
    // Unlike the fade in, this one is linear: alpha drops by 10 a second, so a full backdrop is
    // gone in about 0.1 seconds. The clamp at 0 ends the loop.
    while (BackdropAlpha() > 0.0f) {
        SetBackdropAlpha(std::max(0.0f, BackdropAlpha() - engine::Time::deltaTime() * kCamSpeed));
        co_await engine::NextFrame();
    }
    ResetScene();
    IEUpdateUI();
}
