/*
 * Checks the magic shop in the menu: the texts and icons of the nine books, buying by clicks, and
 * what stays selected after closing. A test first sets the owned quantities if it needs them, then
 * calls OpenMenu and OpenShop in that order. The shop pointer is null until OpenShop has run, and
 * Item and CloseShop read through it. Toggles, book data and owned quantities share one numbering,
 * 0 to 8.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.h"
#include "game/data/DataUtility.h"
#include "game/data/MagicBookScriptableObject.h"
#include "game/panels/PanelController.h"
#include "game/panels/PopupMessage.h"
#include "game/ui/PanelMagicShop.h"
#include "harness/InputScript.h"
#include "harness/MenuFixture.h"

namespace {

const std::string kShop = "PanelController/PanelMagicShop/Box/";
const std::string kBuy = kShop + "Details/Button - Buy";

std::string Book(int i) { return kShop + "Toggle Group/Book " + std::to_string(i); }

class MagicShopTest : public hellas::test::MenuFixture {
protected:
    void OpenShop() {
        // A panel of another type turns into null here and is caught by the assertion.
        shop = dynamic_cast<PanelMagicShop*>(PanelController::Instance()->MagicShop());
        ASSERT_NE(shop, nullptr);
        shop->Open();
        StepSeconds(0.5);
        ASSERT_TRUE(shop->gameObject()->activeInHierarchy());
        // The tests index the toggles directly up to 8, so a shorter list must stop here.
        ASSERT_EQ(shop->togglesItem.size(), 9u);
    }
    void CloseShop() {
        shop->Close();
        StepSeconds(0.5);
        ASSERT_FALSE(shop->gameObject()->activeSelf());
    }
    // Expected prices and icons are read from the shop's own data, so a change of price needs no
    // change in the tests. The index is not checked and must be 0 to 8.
    const MagicBookItem& Item(int i) const { return shop->magicBookData->bookItems[static_cast<std::size_t>(i)]; }

    PanelMagicShop* shop = nullptr;
};

}  // namespace

TEST_F(MagicShopTest, EveryBookShowsItsPriceAndAStockBadgeOnlyWhenOwned) {
    // Two of book 0 and one of book 2, written before the menu opens.
    Record().magicBookQtt = std::vector<std::int32_t>{2, 0, 1, 0, 0, 0, 0, 0, 0};
    OpenMenu();
    OpenShop();
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE("book " + std::to_string(i));
        EXPECT_EQ(TextAt(Book(i) + "/Text - Cost"), std::to_string(Item(i).price));
        const bool owned = i == 0 || i == 2;
        // With no stock the whole badge is hidden; it does not show a 0.
        EXPECT_EQ(Shown(Book(i) + "/Quantity"), owned);
        if (owned) {
            EXPECT_EQ(TextAt(Book(i) + "/Quantity/Text - Quantity"), i == 0 ? "2" : "1");
        }
        // The target may be some other kind of graphic, so it is cast before its sprite is read.
        auto* icon = dynamic_cast<engine::Image*>(shop->togglesItem[static_cast<std::size_t>(i)]->targetGraphic.Get());
        ASSERT_NE(icon, nullptr);
        ASSERT_NE(icon->sprite, nullptr);
        EXPECT_EQ(icon->sprite->path, Item(i).icon);
    }
}

TEST_F(MagicShopTest, MoneyEqualToThePriceBuysTheBookAndLeavesNothing) {
    Record().magicBookQtt = std::vector<std::int32_t>(9, 0);
    OpenMenu();
    OpenShop();
    hellas::test::InputScript input(world(), fixedDt);
    ASSERT_TRUE(input.Click(Book(4)));
    // Exactly the price, set after the book is picked: the purchase must allow equality and read
    // the money at the moment of the click. Price minus price leaves 0.
    Record().SetMoney(Item(4).price);
    EXPECT_FALSE(Shown(Book(4) + "/Quantity"));
    ASSERT_TRUE(input.Click(kBuy));
    EXPECT_EQ(Record().Money(), 0);
    EXPECT_EQ(Record().GetMagicBookQuantity(MagicBookType::SpellOfHera), 1);
    EXPECT_TRUE(Shown(Book(4) + "/Quantity"));
    EXPECT_EQ(TextAt(Book(4) + "/Quantity/Text - Quantity"), "1");
    // No question may come up for a purchase that can be paid.
    EXPECT_FALSE(PanelController::Instance()->PopupMessage()->gameObject()->activeSelf());
}

TEST_F(MagicShopTest, TooLittleMoneyAsksAndBuysNothing) {
    Record().magicBookQtt = std::vector<std::int32_t>(9, 0);
    OpenMenu();
    OpenShop();
    hellas::test::InputScript input(world(), fixedDt);
    ASSERT_TRUE(input.Click(Book(8)));
    // One coin short, the nearest amount that must fail. With the exact price in the test above,
    // this pins the limit from both sides.
    Record().SetMoney(Item(8).price - 1);
    ASSERT_TRUE(input.Click(kBuy));
    StepSeconds(0.5);
    PopupMessage* popup = PanelController::Instance()->PopupMessage();
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(popup->ShownText(), PopupMessage::TitleText("Not enough coins", "Win battles to earn more coins."));
    // Money and stock are both checked, so a half-done purchase would show.
    EXPECT_EQ(Record().Money(), Item(8).price - 1);
    EXPECT_EQ(Record().GetMagicBookQuantity(MagicBookType::TheAuraOfZeus), 0);
    // The question shows over the shop, so its buttons take the click.
    ASSERT_TRUE(input.Click("PanelController/PopupMessage/Box/Button - No"));
    StepSeconds(0.5);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    // "No" closes the question alone and leaves the shop open beneath it.
    EXPECT_TRUE(shop->gameObject()->activeSelf());
}

TEST_F(MagicShopTest, ReopeningKeepsTheSelectedBook) {
    OpenMenu();
    OpenShop();
    hellas::test::InputScript input(world(), fixedDt);
    // Book 5 and not 0, so that a fall back to the first book on reopening would be seen.
    ASSERT_TRUE(input.Click(Book(5)));
    EXPECT_EQ(shop->selectedId, 5);
    CloseShop();
    OpenShop();
    EXPECT_EQ(shop->selectedId, 5);
    // The id, the toggles and the details text must all agree on the book.
    EXPECT_TRUE(shop->togglesItem[5]->isOn());
    EXPECT_FALSE(shop->togglesItem[0]->isOn());
    EXPECT_EQ(TextAt(kShop + "Details/Text - Title"), "Summon Hermes");
}

TEST_F(MagicShopTest, DescriptionsCarryEachBooksOwnNumbers) {
    OpenMenu();
    OpenShop();
    struct Case {
        int book;
        std::string text;
    };
    // The texts carry percentages, seconds, damage and troop counts filled in from each book; the
    // one for book 2 has no number at all.
    const Case cases[] = {
        {0, "Your hunters gather food 50% faster for 15 seconds."},
        {1, "Your swordmen move 40% faster for 12 seconds."},
        {3, "Athena's gift: your hoplites deal 50% more damage for 12 seconds."},
        {4, "Hera heals all your troops and they deal 30% more damage for 10 seconds."},
        // the attack damage of the Hermes troop and the cooldown of its healing
        {5, "Hermes joins the battle, striking for 60 damage and healing your troops every 8 seconds."},
        {7, "Hephaestus sends reinforcements to your side: Cyclopes ×1, Hoplites ×3, Bowmen ×4."},
        {2, "The bow of Heracles looses a rain of arrows on the enemy lines."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("book " + std::to_string(c.book));
        EXPECT_EQ(PanelMagicShop::GetDescription(Item(c.book)), c.text);
    }
    // A text with fewer placeholders than the book has values shows only those it names.
    MagicBookItem fewer = Item(0);
    // Item(0) was copied, so the shop's data stays as it was. The copy keeps the values of book 0
    // but takes the text of book 2, which names none of them, and the spare values must vanish.
    fewer.description = "BOOK_ARROWOFPHILOCTETES_DESC";
    EXPECT_EQ(PanelMagicShop::GetDescription(fewer), "The bow of Heracles looses a rain of arrows on the enemy lines.");

    hellas::test::InputScript input(world(), fixedDt);
    // The checks above call the function directly; this one shows that its text reaches the
    // details box.
    ASSERT_TRUE(input.Click(Book(1)));
    EXPECT_EQ(TextAt(kShop + "Details/Text - Description"), "Your swordmen move 40% faster for 12 seconds.");
}
