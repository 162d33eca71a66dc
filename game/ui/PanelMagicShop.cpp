/*
 * Sells magic books for coins from a row of toggles, where toggle i stands for book i of the
 * loaded list. Awake loads the list, gathers the toggles and attaches the listeners; after that
 * selectedId is the shared state, set by a toggle and read by both Refresh and OnClickBuy. Each
 * change ends in Refresh, which redraws the details and every toggle from the list and the
 * player's record, so no label keeps a count of its own. The same index is also cast to
 * MagicBookType for the stock, so the list must keep the order of that enum.
 */
#include "game/ui/PanelMagicShop.h"

#include <string>

#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "game/abilities/HealingSalve.h"
#include "game/data/BaseData.h"
#include "game/data/DataUtility.h"
#include "game/data/GameDataUtility.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/Log.h"
#include "game/frame/PathObjectConstants.h"
#include "game/online/AnalyticsConstants.h"
#include "game/online/GameAnalytics.h"
#include "game/panels/PanelController.h"
#include "game/panels/UIEffectContextRenderer.h"

HELLAS_REGISTER_COMPONENT(PanelMagicShop, Panel)

namespace {

// One name finds both the unit's config and its template, so the damage and the cooldown in the
// description belong to the same unit.
constexpr const char* kHermes = "Hermes";

// Gives null when the parent, the child or its text component is missing, so callers test the
// result once and skip that label.
engine::Text* ChildText(engine::GameObject* parent, const char* path) {
    engine::GameObject* child = parent ? parent->Find(path) : nullptr;
    return child ? child->GetComponent<engine::Text>() : nullptr;
}

// The first object named `name` below `parent`, depth first.
engine::GameObject* FindBelow(engine::GameObject* parent, const std::string& name) {
    // A child is tested before its own subtree, and that subtree before the next sibling. The
    // parent itself is not compared, and must not be null.
    for (std::size_t i = 0; i < parent->childCount(); ++i) {
        engine::GameObject* child = parent->GetChild(i);
        if (child->name() == name) return child;
        if (engine::GameObject* deeper = FindBelow(child, name)) return deeper;
    }
    return nullptr;
}

// The stat as the book stores it, and as the descriptions show counts and times.
float Stored(const MagicBookItem& item, const char* key) { return item.GetStat(key, true, false); }
float Shown(const MagicBookItem& item, const char* key) { return item.GetStat(key, true, true); }

}  // namespace

void PanelMagicShop::Awake() {
    Panel::Awake();
    magicBookData = BaseData::Instance().GetDataFromResources<MagicBookScriptableObject>(
        PathObjectConstants::GetMagicBookData(), true);
    // The panel carries on without its list: Book then gives null for every index, so Refresh
    // hides the details and the toggles, and a buy does nothing.
    if (!magicBookData) Log::Error("[MagicShop] No \"" + PathObjectConstants::GetMagicBookData() + "\" to sell from");
    togglesItem.clear();
    engine::GameObject* group = FindBelow(gameObject(), "Toggle Group");
    if (!group) {
        Log::Error("[MagicShop] The shop " + gameObject()->name() + " has no child \"Toggle Group\"");
    } else {
        for (engine::Toggle* t : group->GetComponentsInChildren<engine::Toggle>(true)) togglesItem.emplace_back(t);
    }
    for (std::size_t i = 0; i < togglesItem.size(); ++i) {
        // Captured by value, so that each listener keeps the position of its own toggle after the
        // loop has moved on.
        const int index = static_cast<int>(i);
        togglesItem[i]->onValueChanged.AddListener(
            engine::Delegate<void(bool)>::Lambda(this, togglesItem[i].Get(), [this, index](bool v) { OnToggle(index, v); }));
    }
    if (engine::Button* b = buttonBuy.Get()) b->onClick.AddListener(engine::Delegate<void()>::Bind(this, &PanelMagicShop::OnClickBuy));
}

void PanelMagicShop::OnEnable() {
    Panel::OnEnable();
    // The remembered selection may have no toggle, for instance when the group was not found, so
    // the index is checked before use.
    if (!togglesItem.empty() && selectedId >= 0 && static_cast<std::size_t>(selectedId) < togglesItem.size())
        if (engine::Toggle* t = togglesItem[static_cast<std::size_t>(selectedId)].Get()) t->SetIsOn(true);
    // Called outright, so that stocks and texts are redrawn at each opening whether or not SetIsOn
    // leads to OnToggle.
    Refresh();
    GameAnalytics::Instance().SelectContent(AnalyticsConstants::popup_magicbook);
}

void PanelMagicShop::OnToggle(int index, bool value) {
    (void)value;
    selectedId = index;
    Refresh();
}

// Turns an index into a book, or null when there is no list or the index is out of range: with
// five books, 4 gives the last and 5 gives null. The pointer leads into bookItems itself, so it
// must not be kept across a change to that list.
const MagicBookItem* PanelMagicShop::Book(int index) const {
    if (!magicBookData || index < 0 || static_cast<std::size_t>(index) >= magicBookData->bookItems.size()) return nullptr;
    return &magicBookData->bookItems[static_cast<std::size_t>(index)];
}

void PanelMagicShop::Refresh() {
    const MagicBookItem* selected = Book(selectedId);
    const bool shown = selectedId >= 0 && selected;
    // With no valid selection the whole group is hidden, and the title and description keep their
    // former text unseen.
    if (engine::GameObject* details = detailsGroup.Get()) details->SetActive(shown);
    if (shown) {
        if (engine::Text* t = textTitle.Get()) t->SetText(GameLocalize::GetText(selected->name));
        if (engine::Text* t = textDescription.Get()) t->SetText(GetDescription(*selected));
    }
    PlayerRoammingData& record = DataUtility::RoammingData();
    for (std::size_t i = 0; i < togglesItem.size(); ++i) {
        engine::Toggle* toggle = togglesItem[i].Get();
        const MagicBookItem* book = Book(static_cast<int>(i));
        // A toggle beyond the configured books would sell nothing: it is not offered.
        if (!toggle) continue;
        toggle->gameObject()->SetActive(book != nullptr);
        if (!book) continue;
        if (engine::Text* cost = ChildText(toggle->gameObject(), "Text - Cost")) cost->SetText(std::to_string(book->price));
        // Stock is looked up by position, not by the book's own type field, and OnClickBuy adds by
        // position too. Both must use the same key, or a purchase would raise the count of another
        // book.
        const std::int32_t stock = record.GetMagicBookQuantity(static_cast<MagicBookType>(i));
        if (engine::Text* qty = ChildText(toggle->gameObject(), "Quantity/Text - Quantity")) {
            qty->SetText(std::to_string(stock));
            // The badge is the text's parent, the "Quantity" object, so a book the player has none
            // of shows no badge instead of a 0.
            if (engine::GameObject* badge = qty->gameObject()->parent()) badge->SetActive(stock > 0);
        }
        // The graphic is held by a general type, and only an Image can take a sprite. A book
        // without an icon path clears the sprite, so no earlier picture is left behind.
        if (auto* image = dynamic_cast<engine::Image*>(toggle->targetGraphic.Get()))
            image->sprite = book->icon.empty() ? nullptr : engine::Resources::Load<engine::Sprite>(book->icon);
    }
}

// The order of the arguments is the order of the placeholders in the localised text, so {0} is the
// percentage and {1} the time in the first cases. A type without a case returns its text with
// nothing filled in.
std::string PanelMagicShop::GetDescription(const MagicBookItem& item) {
    const std::string d = GameLocalize::GetText(item.description);
    switch (item.MagicBookType) {
        case MagicBookType::DeerhornsArtemis:
            return GameLocalize::StringFormat(d, Stored(item, "meat_percent"), Shown(item, "time"));
        case MagicBookType::TheseussCourage:
            return GameLocalize::StringFormat(d, Stored(item, "speed_percent"), Shown(item, "time"));
        case MagicBookType::BestowOfAthena:
        case MagicBookType::SpellOfHera:
            return GameLocalize::StringFormat(d, Stored(item, "damage_percent"), Shown(item, "time"));
        // This book's numbers come from the summoned unit and not from the book's stats: the
        // damage from its config, the cooldown from the HealingSlave component on its template.
        case MagicBookType::HermesSummon: {
            const float damage = GameDataUtility::LoadCharactersConfig(kHermes).battleStats.attackDamage;
            float cooldown = 0.0f;
            engine::GameObject* hermes =
                BaseData::Instance().GetDataFromResources<engine::GameObject>(PathObjectConstants::GetUnit(kHermes), false);
            HealingSalve* salve = hermes ? hermes->GetComponentInChildren<HealingSalve>(true) : nullptr;
            // Without the component the text is still built, with a cooldown of 0, and the log
            // names the template at fault.
            if (salve) cooldown = salve->Cooldown();
            else Log::Error("[MagicShop] The template \"" + PathObjectConstants::GetUnit(kHermes) + "\" has no HealingSalve");
            return GameLocalize::StringFormat(d, damage, cooldown);
        }
        case MagicBookType::BattlecryOfHephaestus:
            return GameLocalize::StringFormat(d, Shown(item, "number_cyclops"), Shown(item, "number_hoplite"),
                                              Shown(item, "number_bowman"));
        default:
            return d;
    }
}

// Buys one copy of the selected book. The price is copied first and used for the check, the charge
// and the coin effect alike, so the three agree.
void PanelMagicShop::OnClickBuy() {
    const MagicBookItem* book = Book(selectedId);
    if (!book) return;
    const std::int32_t price = book->price;
    PlayerRoammingData& record = DataUtility::RoammingData();
    // An exact balance is enough: 100 coins buy a book priced 100 and leave 0.
    if (record.Money() >= price) {
        record.SetMoney(record.Money() - price, std::string(AnalyticsConstants::magic_book_shop));
        record.AddMagicBook(static_cast<MagicBookType>(selectedId), 1);
        // Requested after both the charge and the new book are in the record, so that one save
        // covers the two together.
        DataUtility::RequestSaveRoamingData(true);
        if (UIEffectContextRenderer* fx = UIEffectContextRenderer::Current()) fx->EmitCoinSpend(price, 1);
        // Redraws the stock, which also brings up the badge when this was the first copy.
        Refresh();
        return;
    }
    if (PanelController* panels = PanelController::Instance()) panels->OpenPopupNotEnought(ItemType::Coin);
}
