/*
 * Shows the magic books in stock during a battle, spends one on a click, starts its cooldown,
 * casts its effect and shrinks the popup away. One index ties the parts together: it is the
 * button's place among its siblings, the slot in the saved quantities, the entry in magicBookItems
 * and the value of the book enum. The last button leads to the shop instead and freezes the battle
 * while the shop is open. A small bag component opens the popup and starts the first cooldowns.
 */
#include "game/ui/PopupMagicBook.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/abilities/BattleHUDManager.h"
#include "game/abilities/VisualFXManager.h"
#include "game/data/BaseData.h"
#include "game/data/DataUtility.h"
#include "game/data/GameDataUtility.h"
#include "game/data/MagicBookScriptableObject.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/Log.h"
#include "game/frame/ParseDataKeyConstants.h"
#include "game/frame/PathObjectConstants.h"
#include "game/defs/TroopClothSets.h"
#include "game/panels/PanelController.h"
#include "game/ui/PanelMagicShop.h"
#include "game/units/Troop.h"
#include "game/units/TroopHunter.h"
#include "game/units/TroopPool.h"
#include "game/units/UnitManager.h"

HELLAS_REGISTER_COMPONENT(PopupMagicBook, Panel)
HELLAS_REGISTER_COMPONENT(MagicBookBagItemUI, engine::Component)

namespace {

// All four are in seconds. Each book in stock starts one stagger after the one before it, so the
// fifth begins to appear 4 * 0.008 = 0.032 s after the first.
constexpr float kAppearTime = 0.125f;
constexpr float kAppearStagger = 0.008f;
constexpr float kCloseTime = 0.075f;
constexpr float kCloseStagger = 0.0025f;

// When the data cannot be loaded the result is a default item, so callers need no null check.
MagicBookItem LoadItem(MagicBookType type) {
    auto data = BaseData::Instance().GetDataFromResources<MagicBookScriptableObject>(
        PathObjectConstants::GetMagicBookData(), true);
    return data ? data->GetItem(type) : MagicBookItem{};
}

// The button must not be null, but the result may be.
engine::Image* ImageOf(engine::Button* button) { return button->GetComponent<engine::Image>(); }

}  // namespace

void PopupMagicBook::Reflect(engine::TypeBuilder<PopupMagicBook>& t) {
    t.Field("magicBookItems", &PopupMagicBook::magicBookItems);
}

// Answers 0 for a negative index, a missing list or a list too short for the index, so a record
// that knows fewer books reads as having none of the rest.
int PopupMagicBook::Stock(int index) {
    const auto& qtt = DataUtility::RoammingData().magicBookQtt;
    if (index < 0 || !qtt || static_cast<std::size_t>(index) >= qtt->size()) return 0;
    return (*qtt)[static_cast<std::size_t>(index)];
}

void PopupMagicBook::Awake() {
    Panel::Awake();
    buttonsItem.clear();
    engine::GameObject* content = gameObject()->Find("Content");
    if (!content) {
        Log::Error("[MagicBook] The popup " + gameObject()->name() + " has no child \"Content\"");
        return;
    }
    for (engine::Button* b : content->GetComponentsInChildren<engine::Button>()) buttonsItem.emplace_back(b);
    for (std::size_t i = 0; i < buttonsItem.size(); ++i) {
        engine::Button* b = buttonsItem[i].Get();
        // Every button but the last is a book and the last is the shop; RefreshButtons relies on
        // the same order.
        if (i + 1 < buttonsItem.size())
            b->onClick.AddListener(engine::Delegate<void()>::Lambda(this, b, [this, b] { OnClickBook(b); }));
        else
            b->onClick.AddListener(engine::Delegate<void()>::Bind(this, &PopupMagicBook::OnClickShop));
    }
}

void PopupMagicBook::OnEnable() {
    Panel::OnEnable();
    RefreshButtons(true);
}

void PopupMagicBook::OnDisable() {
    Panel::OnDisable();
    // The shop routine stops with the popup; without this the battle would stay frozen.
    if (shopPauseHeld_) SetShopPause(false);
}

void PopupMagicBook::OnClickBook(engine::Button* button) {
    // The book is known by the button's place under its parent. That place must agree with its
    // position in buttonsItem, which RefreshButtons uses to look up the stock.
    const int index = static_cast<int>(button->gameObject()->GetSiblingIndex());
    if (index < 0 || static_cast<std::size_t>(index) >= magicBookItems.size()) return;
    MagicBookItemUI* widget = magicBookItems[static_cast<std::size_t>(index)].Get();
    // A stock above 0 also proves that the quantity list exists and holds this index, which the
    // lines below rely on.
    if (!widget || !widget->IsReady() || Stock(index) <= 0) return;
    auto& qtt = DataUtility::RoammingData().magicBookQtt;
    // An older record may list fewer books; it is written back with all nine.
    if (qtt->size() < BookCount) qtt->resize(BookCount, 0);
    --(*qtt)[static_cast<std::size_t>(index)];
    DataUtility::RequestSaveRoamingData(true);
    ImplementBook(index);
    CloseMe();
}

void PopupMagicBook::OnClickShop() {
    PanelController* panels = PanelController::Instance();
    Panel* shop = panels ? panels->MagicShop() : nullptr;
    if (!shop) {
        Log::Error("[MagicBook] No magic shop in this scene");
        return;
    }
    // Opened before the routine starts, because the routine takes an inactive shop for a closed
    // one and would lift the pause again.
    shop->Open();
    StartCoroutine(PauseUntilShopClose());
}

// Remembers the hold so that OnDisable can tell whether a pause is still to be lifted. A manager
// missing from the scene is passed over.
void PopupMagicBook::SetShopPause(bool paused) {
    shopPauseHeld_ = paused;
    if (BattleHUDManager* hud = BattleHUDManager::Instance()) hud->SetPause(paused);
    if (UnitManager* units = UnitManager::Instance()) units->SetPause(paused);
    if (VisualFXManager* fx = VisualFXManager::Instance()) fx->SetPause(paused);
}

engine::Routine PopupMagicBook::PauseUntilShopClose() {
    PanelController* panels = PanelController::Instance();
    // Held by handle because the shop may be destroyed during the wait; that ends the wait too, as
    // does having no shop at all.
    engine::Handle<Panel> shop(panels ? panels->MagicShop() : nullptr);
    SetShopPause(true);
    std::function<bool()> closed = [shop] { return !shop || !shop->gameObject()->activeInHierarchy(); };
    co_await engine::WaitUntil(closed);
    SetShopPause(false);
    // Stock may have changed in the shop, so the buttons are brought up to date, without replaying
    // the entrance.
    RefreshButtons(false);
}

void PopupMagicBook::RefreshButtons(bool anim) {
    // Counts the books given an entrance. Without anim the old count stays, and then serves only
    // for the shop button's delay.
    if (anim) activeBtnCount = 0;
    if (buttonsItem.empty()) return;
    for (std::size_t i = 0; i + 1 < buttonsItem.size(); ++i) {
        engine::Button* b = buttonsItem[i].Get();
        if (!b) continue;
        const int q = Stock(static_cast<int>(i));
        b->SetInteractable(q > 0);
        if (engine::GameObject* label = b->gameObject()->Find("Image")) {
            label->SetActive(b->interactable());
            if (engine::Text* text = label->GetComponentInChildren<engine::Text>(true)) text->text = std::to_string(q);
        }
        b->gameObject()->SetActive(q > 0);
        if (q <= 0) continue;
        engine::Transform& t = b->transform();
        engine::Image* image = ImageOf(b);
        // A close still shrinking this button must not undo the entrance.
        engine::Tweens::Kill(b->gameObject());
        // The fade belongs to the image and not to the button's object, so it has to be stopped
        // separately.
        if (image) engine::Tweens::Kill(image);
        if (anim) {
            // Empty slots take no turn: with only books 0 and 4 in stock, the delays are 0 and
            // 0.008 s.
            const float delay = static_cast<float>(activeBtnCount) * kAppearStagger;
            t.SetLocalScale(engine::Vector3::zero);
            engine::Tweens::Scale(t, 1.0f, kAppearTime).SetDelay(delay).SetEase(engine::Ease::OutBack);
            if (image) {
                image->color = engine::Color(1, 1, 1, 0);
                engine::UiTweens::Fade(*image, 1.0f, kAppearTime).SetDelay(delay).SetEase(engine::Ease::InOutQuad);
            }
            ++activeBtnCount;
        } else {
            // Sets the end state directly, which also restores a button whose tween was stopped
            // halfway above.
            t.SetLocalScale(engine::Vector3::one);
            if (image) image->color = engine::Color(1, 1, 1, 1);
        }
    }
    // The shop button needs no stock. It fades in after the last book, even without anim, but does
    // not grow.
    if (engine::Button* shop = buttonsItem.back().Get()) {
        engine::Tweens::Kill(shop->gameObject());
        shop->transform().SetLocalScale(engine::Vector3::one);
        if (engine::Image* image = ImageOf(shop)) {
            engine::Tweens::Kill(image);
            image->color = engine::Color(1, 1, 1, 0);
            engine::UiTweens::Fade(*image, 1.0f, kAppearTime)
                .SetDelay(static_cast<float>(activeBtnCount) * kAppearStagger)
                .SetEase(engine::Ease::InOutQuad);
        }
    }
}

// Finds the widget by its book type, not by its position in the list, and starts the full cooldown
// on the first match only.
void PopupMagicBook::UpdateCooldown(int index) {
    for (const auto& h : magicBookItems) {
        MagicBookItemUI* widget = h.Get();
        if (!widget || static_cast<int>(widget->MagicBookType()) != index) continue;
        const MagicBookItem item = LoadItem(widget->MagicBookType());
        widget->SetFillAmount(1.0f);
        widget->UpdateCooldown(item.Cooldown());
        return;
    }
}

// Gives each widget its opening wait, which the data keeps apart from the cooldown that follows a
// use.
void PopupMagicBook::UpdateFirstCooldown() {
    for (const auto& h : magicBookItems) {
        MagicBookItemUI* widget = h.Get();
        if (!widget) continue;
        const MagicBookItem item = LoadItem(widget->MagicBookType());
        widget->SetFillAmount(1.0f);
        widget->UpdateCooldown(item.FirstCooldown());
    }
}

void PopupMagicBook::CloseMe() {
    // The tweens may end after the popup has been destroyed, so they hold a handle to it.
    engine::Handle<engine::GameObject> popup(gameObject());
    int c = 0;
    // Testing before the decrement lets the unsigned index run down to 0 and stop there; an empty
    // list skips the loop.
    for (std::size_t i = buttonsItem.size(); i-- > 0;) {
        engine::Button* b = buttonsItem[i].Get();
        if (!b || !b->gameObject()->activeSelf()) continue;
        // The shrinking starts with the last shown button. With c = 2 a button waits 2 * 0.0025 =
        // 0.005 s before its turn.
        engine::Tweens::Scale(b->transform(), 0.0f, kCloseTime)
            .SetDelay(static_cast<float>(c) * kCloseStagger)
            .SetEase(engine::Ease::OutCirc)
            .OnComplete([popup] {
                if (engine::GameObject* go = popup.Get()) go->SetActive(false);
            });
        ++c;
    }
    // With no button to shrink there is no tween whose end could hide the popup, so it is hidden
    // here.
    if (c == 0) gameObject()->SetActive(false);
}

// ---- the nine books ----

namespace {

// A book whose whole cast is a timed troop buff: the kind of buff, the item stat that holds its
// strength, and the effect shown on each troop that takes it.
struct BuffBook {
    MagicBookItems book;
    TroopSpellBuff buff;
    const char* valueStat;
    const char* effect;
};

// A book listed here is cast by CastBuff; any other needs its own branch in ImplementBook.
constexpr std::array<BuffBook, 4> kBuffBooks = {{
    {MagicBookItems::DeerhornsArtemis, TroopSpellBuff::ChangeSpeed, ParseDataKeyConstants::MEAT_PERCENT, "SparkleRed"},
    {MagicBookItems::TheseussCourage, TroopSpellBuff::ChangeSpeed, ParseDataKeyConstants::SPEED_PERCENT, "SparkleBlue"},
    {MagicBookItems::BestowOfAthena, TroopSpellBuff::ChangeDamage, ParseDataKeyConstants::DAMAGE_PERCENT, "SparkleYellow"},
    {MagicBookItems::SpellOfHera, TroopSpellBuff::ChangeDamage, ParseDataKeyConstants::DAMAGE_PERCENT, "SparkleYellow"},
}};

// Only team 1 takes buffs. Hunters are told by their component, the sword and hoplite troops by a
// piece of their object's name, so renaming those objects would silently leave them out. Any other
// book reaches the whole team.
bool TakesBuff(MagicBookItems book, Troop* troop) {
    if (troop->TeamIndex() != 1) return false;
    switch (book) {
    case MagicBookItems::DeerhornsArtemis: return dynamic_cast<TroopHunter*>(troop) != nullptr;
    case MagicBookItems::TheseussCourage: return troop->gameObject()->name().find("SwordMan") != std::string::npos;
    case MagicBookItems::BestowOfAthena: return troop->gameObject()->name().find("Hoplite") != std::string::npos;
    default: return true;
    }
}

void CastBuff(const BuffBook& book, const MagicBookItem& item) {
    UnitManager* units = UnitManager::Instance();
    ::TroopPool* pool = units ? units->TroopPool() : nullptr;
    if (!pool) return;
    const float value = item.GetStat(book.valueStat, true, false);
    const float time = item.GetStat(ParseDataKeyConstants::TIME, true, true);
    pool->ForEachAllActive([&](Troop* troop) {
        if (!TakesBuff(book.book, troop)) return;
        // This book heals as well as buffs; the other three only buff.
        if (book.book == MagicBookItems::SpellOfHera) troop->TakeHealth(9999.0f);
        troop->TakeSpellBuff(book.buff, value, true, time);
        // A troop without a heart carries the effect on its own object. The effect is given the
        // same time as the buff.
        engine::GameObject* heart = troop->Heart() ? troop->Heart() : troop->gameObject();
        if (VisualFXManager* fx = VisualFXManager::Instance())
            fx->SpawnVisualFX(book.effect, heart, heart->transform().position(), engine::Quaternion::identity, time);
    });
}

// Places the god for team 1 at the main camera's x, with y and z at 0, so it arrives where the
// player is looking. Without a main camera x is 0.
void Summon(const char* name) {
    UnitManager* units = UnitManager::Instance();
    if (!units) return;
    const engine::Camera* camera = engine::Camera::main();
    const float x = camera ? camera->transform().position().x : 0.0f;
    units->SpawnGod(name, 1, {x, 0.0f, 0.0f});
}

}  // namespace

// Starts the cooldown, casts through the buff table or a branch of its own, then posts
// UseMagicBook with the book. Stock is not checked or spent here; OnClickBook has done both before
// it calls.
void PopupMagicBook::ImplementBook(int index) {
    UpdateCooldown(index);
    // A copy: the cast keeps the numbers it began with.
    const MagicBookItem item = LoadItem(static_cast<::MagicBookType>(index));
    const auto book = static_cast<MagicBookItems>(index);
    auto buff = std::find_if(kBuffBooks.begin(), kBuffBooks.end(), [&](const BuffBook& b) { return b.book == book; });
    UnitManager* units = UnitManager::Instance();
    if (buff != kBuffBooks.end()) {
        CastBuff(*buff, item);
    } else if (book == MagicBookItems::HermesSummon) {
        Summon("Hermes");
    } else if (book == MagicBookItems::AchillesSummon) {
        Summon("Achiles");
    } else if (book == MagicBookItems::TheAuraOfZeus) {
        Summon("Zeus");
    } else if (book == MagicBookItems::ArrowOfPhiloctetes) {
        // Hosted by the UnitManager, because a routine on this popup would stop as soon as the
        // popup closes.
        if (units) units->StartCoroutine(SpawnArrowRainning());
    } else if (book == MagicBookItems::BattlecryOfHephaestus) {
        if (units)
            units->StartCoroutine(SpawnCrowdingAllies(item.GetStat(ParseDataKeyConstants::NumberBowman),
                                                      item.GetStat(ParseDataKeyConstants::NumberHoplite),
                                                      item.GetStat(ParseDataKeyConstants::NumberCyclops)));
    } else {
        Log::Error("[MagicBook] MagicBook not implement: " + std::to_string(index));
    }
    EventDispatcherExtension::PostEvent(this, EventID::UseMagicBook, book);
}

// Fires at randomly drawn enemies for about ten seconds. The targets are gathered once at the
// start, so enemies arriving later are not aimed at.
engine::Routine PopupMagicBook::SpawnArrowRainning() {
    std::vector<Troop*> found;
    UnitManager::FindTroopsAll(2, found);
    // Handles: a target may fall and its slot be taken during the ten seconds.
    std::vector<engine::PooledHandle<Troop>> enemies(found.begin(), found.end());
    float t = 0.0f;
    float w = 0.0f;
    do {
        if (!enemies.empty())
            FireArrow(enemies[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(enemies.size())))]);
        co_await engine::WaitForSeconds(w);
        // Gaps run from 0.02 to 0.1 s. At the average of 0.06 s that makes about 10 / 0.06, or
        // some 167 draws. The first wait is 0.
        w = 0.02f + 0.08f * engine::Random::value();
        t += w;
    } while (t < 10.0f);
}

// A draw that hits a fallen or recycled troop, or one no longer on team 2, is dropped and not
// aimed anew, so the rain thins out as targets fall.
void PopupMagicBook::FireArrow(const engine::PooledHandle<Troop>& target) {
    Troop* troop = target.Get();
    if (!troop || !troop->IsAlive() || troop->TeamIndex() != 2) return;
    VisualFXManager* fx = VisualFXManager::Instance();
    if (!fx) return;
    const engine::Transform& tr = troop->transform();
    const float a = engine::Random::value();
    const float b = engine::Random::value();
    // Starts 7 above the target, shifted by up to 1 along its forward and right axes: a = 0.25
    // gives 2 * 0.25 - 1 = -0.5.
    const engine::Vector3 start =
        tr.position() + engine::Vector3::up * 7.0f + tr.forward() * (2.0f * a - 1.0f) + tr.right() * (2.0f * b - 1.0f);
    // A pitch near 90 degrees makes the arrow's path almost vertical, while the yaw is free.
    const float pitch = static_cast<float>(engine::Random::Range(85, 95));
    const float yaw = engine::Random::Range(0.0f, 360.0f);
    fx->SpawnProjectile("LinearArrow", start, engine::Quaternion::Euler(pitch, yaw, 0.0f), nullptr,
                        [target](const engine::Vector3& r) { ArrowArrived(target, r); });
}

void PopupMagicBook::ArrowArrived(const engine::PooledHandle<Troop>& target, const engine::Vector3& point) {
    // Only the enemy it was aimed at, in the same life: never the troop that took its slot.
    Troop* troop = target.Get();
    if (!troop || !troop->IsAlive() || troop->TeamIndex() != 2) return;
    const float d = engine::Vector3::Distance(troop->transform().position(), point);
    // Falls evenly from 16 on the spot to 0 at distance 4: at distance 1 it is (4 - 1) * 4 = 12.
    // Beyond 4 the min holds the result at 0, where it would otherwise turn negative.
    const float damage = (4.0f - std::min(4.0f, d)) * 4.0f;
    // A miss is no hit: a hit of 0 would still take the least damage of any hit.
    if (damage > 0.0f) troop->TakeDamage(nullptr, damage, 0.0f);
}

// Brings in the allies one at a time, kind by kind, and then orders them to attack. The counts are
// floats and a fraction rounds up: 2.5 gives three troops, for i = 0, 1 and 2, while 0 or less
// gives none.
engine::Routine PopupMagicBook::SpawnCrowdingAllies(float numberBowman, float numberHoplite, float numberCyclops) {
    // Handles, since early arrivals may have fallen before the last troop is spawned.
    std::vector<engine::PooledHandle<Troop>> army;
    const std::array<std::pair<const char*, float>, 3> kinds = {
        {{"Bowman", numberBowman}, {"Hoplite", numberHoplite}, {"Cyclops", numberCyclops}}};
    for (const auto& kind : kinds) {
        for (int i = 0; static_cast<float>(i) < kind.second; ++i) {
            // Looked up again after each wait; if the manager is gone, the routine ends without
            // giving the attack order.
            UnitManager* units = UnitManager::Instance();
            if (!units) co_return;
            // Allies called by this book fight with 1.25 times their configured stats.
            const UnitBattleStats stats = GameDataUtility::LoadCharactersConfig(kind.first).battleStats * 1.25f;
            const engine::Vector3 position(-42.0f, 0.0f, engine::Random::Range(-5.0f, 5.0f));
            // Without its stats a troop would fall in its first frame and count as a kill.
            Troop* troop = nullptr;
            if (stats.hitPoint > 0.0f)
                troop = units->SpawnTroop(kind.first, 1, position, engine::Quaternion::LookRotation(engine::Vector3::right),
                                          stats, {}, static_cast<std::int32_t>(TroopClothSets::None), {}, 0.0f, true,
                                          true, false);
            if (troop) army.emplace_back(troop);
            // The average wait is 0.1 s, so twenty troops take about 2 s to arrive.
            co_await engine::WaitForSeconds(engine::Random::Range(0.0f, 0.2f));
        }
    }
    // Given after the last arrival, so the order reaches the whole army together; troops whose
    // handles no longer resolve are skipped.
    for (const auto& h : army)
        if (Troop* troop = h.Get()) troop->SetCurrentBehaviour(TroopBehaviours::Attack);
}

void MagicBookBagItemUI::Awake() {
    // The opening cooldowns start when the bag wakes, not when the popup is first opened.
    if (PopupMagicBook* popup = popupMagicBook.Get()) popup->UpdateFirstCooldown();
    if (engine::Button* b = openButton.Get()) {
        b->onClick.AddListener(engine::Delegate<void()>::Bind(this, &MagicBookBagItemUI::OpenPopup));
        // Notes that a listener was really added, so OnDestroy removes one only in that case.
        listening_ = true;
    }
}

void MagicBookBagItemUI::OnDestroy() {
    if (!listening_) return;
    // The same object and method are bound afresh, so the removal depends on the two delegates
    // comparing equal.
    if (engine::Button* b = openButton.Get())
        b->onClick.RemoveListener(engine::Delegate<void()>::Bind(this, &MagicBookBagItemUI::OpenPopup));
    listening_ = false;
}

void MagicBookBagItemUI::OpenPopup() {
    if (PopupMagicBook* popup = popupMagicBook.Get()) popup->Open();
}
