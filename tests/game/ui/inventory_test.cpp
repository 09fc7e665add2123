// The inventory and the shop's item page on the shipped screens: the grid's geometry and recycling, the item
// pop-up's display by view, crafting, reinforcing, buying and combining with their refusals, a store that
// cannot be written, selecting then equipping, and the real player's hero following what it wears.
#include <gtest/gtest.h>

#include <limits>

#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_layout.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/text_element.h"
#include "game/core/hero.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/data/data_world.h"
#include "game/data/inven.h"
#include "game/flow/game.h"
#include "game/local/localStr.h"
#include "game/ui/list_item.h"
#include "game/ui/pop_equip_info.h"
#include "game/ui/pop_message.h"
#include "game/ui/ui_inven.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_log.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_shop.h"
#include "support/test_support.h"
#include "ui_probe.h"

namespace {

using kolva::DataBase;
using kolva::equip;
using kolva::pop_equip_info;
using kolva::ui_manager;

// The two grids are the same component on different screens, so the helpers below take one of
// these paths to say which one they read.
constexpr const char* invenGrid = "inven/box/grid";
constexpr const char* shopGrid = "shop/box/pages/items/grid";

// GoogleTest builds a new fixture for each test, so both pointers start null and are filled by
// SetUp. Changes a test makes to the live items go through DataBase, which the screens and the
// pop-up read as well.
struct inventory : ::testing::Test {
    data_test::world w;
    kolva::hero* player = nullptr;
    pop_equip_info* pop = nullptr;

    // The order matters: the strings are loaded and the hero is registered as playerHero before
    // the UI is instantiated, and one frame runs before the pop-up's instance is read. A failed
    // ASSERT here keeps the test body from running, so the tests use pop without checking it.
    void SetUp() override {
        kolva::localStr::setTableText(w.scene().content()->read_text("local/localStr", ".csv"));
        kolva::localStr::selectLanguage(1);
        engine::game_object& h = kolva::util::makeHero({0, 0}, 1);
        kolva::game::playerHero = &h;
        player = h.get_component<kolva::hero>();
        player->checkStats();
        w.scene().instantiate("ui/ui");
        ui_test::frame(w.scene());
        pop = pop_equip_info::instance;
        ASSERT_NE(pop, nullptr);
    }
    // playerHero and the string table are static and outlive the fixture, so they are dropped by
    // hand. The world w is a member and is destroyed only after this has run.
    void TearDown() override {
        kolva::game::playerHero.reset();
        kolva::localStr::setTable({});
    }

    // The result is dereferenced unchecked, here and in the next two helpers, so a path has to
    // name an object that carries the component asked for.
    kolva::ui_inven& grid(const char* path) { return *ui_manager::getGbj(path)->get_component<kolva::ui_inven>(); }
    // i counts slots in the grid's pool, not items in the list. The two agree only while the grid
    // is not scrolled.
    kolva::list_item& slot(const char* gridPath, int i) {
        return *ui_manager::getGbj(std::string(gridPath) + "/view/content/list/slot" + std::to_string(i))
                    ->get_component<kolva::list_item>();
    }
    engine::text_element& text(const std::string& path) {
        return *ui_manager::getGbj(path)->get_component<engine::text_element>();
    }
    std::string popText(const char* name) { return text(std::string("equipInfo/pop/box/") + name).text; }
    bool shown(const std::string& path) { return ui_manager::isOpen(path); }
    // Gives an empty string when no message is open, so comparing with "" checks that nothing was
    // refused. The isOpen test keeps text held by a closed pop-up from passing as a new message.
    std::string message() {
        const kolva::pop_message* m = kolva::pop_message::instance;
        return m && m->isOpen ? m->message : "";
    }
    // Called between steps, so that the next message() can only come from the next action.
    void closeMessage() { kolva::pop_message::instance->close(); }
    // The pointer leads to the live item the grids show, so setting its count or level in a test
    // is what the next drawn frame picks up.
    std::shared_ptr<equip> item(const char* name) { return DataBase::findEquip(std::string_view(name)); }
    // Returns a copy of the lines, so a later gain does not change a result already taken.
    std::vector<std::string> logLines() { return kolva::ui_log::instance->ar_str; }
};

TEST_F(inventory, TheGridsHeightRowsAndPoolFollowThePartAndTheScroll) {
    ui_manager::open("inven");
    kolva::ui_inven& g = grid(invenGrid);
    auto* content = g.scroll_contents->get_component<engine::rect_layout>();
    // (items ÷ 4 + 1) rows of 122: 9 and 8 items both give 3 rows.
    auto& helms = DataBase::ar_equip[1];
    helms.resize(9);
    g.setEquipTab(1);
    EXPECT_FLOAT_EQ(content->size().y, 366);
    // 8 / 4 + 1 is still 3: a list that exactly fills its rows keeps one spare row. check()
    // measures again without a change of tab.
    helms.resize(8);
    g.check();
    EXPECT_FLOAT_EQ(content->size().y, 366);

    // Scrolled to row 3, slot 5 shows item 13 in the second column of the fourth row.
    auto& hammers = DataBase::ar_equip[0];
    while (hammers.size() < 30) hammers.push_back(hammers[hammers.size() - 16]); // 8 rows, more than it shows
    // 30 / 4 is 7 in whole numbers, plus 1 gives the 8 rows, or 976.
    g.setEquipTab(0);
    EXPECT_FLOAT_EQ(content->size().y, 8 * 122);
    // The offset is 249, just past two full rows of 122, which counts as row 3.
    ui_manager::getGbj(std::string(invenGrid) + "/view")
        ->get_component<engine::scroll_view>()
        ->set_offset(2 * 122 + 5);
    // The frame lets the grid take up the new offset before its slots are read.
    ui_test::frame(w.scene());
    EXPECT_EQ(g.scrollY(), 3);
    kolva::list_item& s5 = slot(invenGrid, 5);
    // 13 = 5 + 8: the slot keeps its column, since 5 and 13 both leave 1 when divided by 4, and
    // moves two rows of four down the list.
    EXPECT_EQ(s5.fN(), 13);
    EXPECT_EQ(s5.def, DataBase::ar_equip[0][13]);
    // x is 122 + 61, the centre of the second column. y is 61 - 488 = -427, the centre of the
    // fourth row measured down from the top: -(3 * 122 + 61).
    EXPECT_EQ(s5.rt->anchored_position, (engine::vec2{183, 61 - 4 * 122}));

    // Switching from 12 items to 7 empties slots 7 to 11, for equipment as for food.
    ui_manager::getGbj(std::string(invenGrid) + "/view")->get_component<engine::scroll_view>()->set_offset(0);
    // With the offset back at 0, slot i shows item i, so 12 items reach slot 11 and 7 items end at
    // slot 6.
    DataBase::ar_equip[2].resize(12);
    g.setEquipTab(2);
    ui_test::frame(w.scene());
    EXPECT_TRUE(slot(invenGrid, 11).def);
    DataBase::ar_equip[2].resize(7);
    // Part 2 is already selected, so this also checks that choosing the same part again reads its
    // shortened list.
    g.setEquipTab(2);
    ui_test::frame(w.scene());
    for (int i = 7; i < 12; ++i) {
        // Both halves are checked: the slot lets go of its item, and the picture is switched off.
        // A slot that only did one would keep a tap target or an old icon.
        EXPECT_FALSE(slot(invenGrid, i).def) << i;
        EXPECT_FALSE(slot(invenGrid, i).ui_item->skin->active_self()) << i;
    }
    DataBase::ar_food.resize(7);
    g.setFoodTab();
    ui_test::frame(w.scene());
    EXPECT_TRUE(slot(invenGrid, 6).def);
    EXPECT_FALSE(slot(invenGrid, 7).def);

    // A part that does not exist is ignored with a line in the log.
    kolva_test::log_capture log;
    g.setEquipTab(6);
    g.setEquipTab(-1);
    // The food tab chosen above is still the current one, so neither refused call changed the view
    // on its way out.
    EXPECT_EQ(g.item_type, kolva::def::en_type::food);
    EXPECT_TRUE(log.contains("no equipment part 6"));
}

TEST_F(inventory, SlotsDrawCopiesMarksAndOpacityByView) {
    auto oak = item("equip_hammer_01_01");   // owned and worn
    auto ember = item("equip_hammer_02_01"); // not crafted
    oak->count = 3;                          // exactly what the next level needs
    ember->count = 0;
    ui_manager::open("inven");
    // Both screens are open for the same frame, so the same two items can be compared in the two
    // views.
    ui_manager::open("shop");
    ui_test::frame(w.scene());

    // Relies on the hammer list starting with the oak hammer and then the ember one.
    kolva::ui_item& inOak = *slot(invenGrid, 0).ui_item;
    kolva::ui_item& inEmber = *slot(invenGrid, 1).ui_item;
    EXPECT_EQ(inOak.tx_lv->text, "Lv.1");
    // The text is the copies held over the copies the next level needs. Reaching the second number
    // turns it yellow and shows the upgrade mark.
    EXPECT_EQ(inOak.tx_xp->text, "3 / 3");
    EXPECT_EQ(inOak.tx_xp->color, (engine::color{1, 1, 0, 1}));
    EXPECT_TRUE(inOak.canUp->active_self());
    EXPECT_TRUE(inOak.equiped->active_self());
    EXPECT_EQ(inEmber.tx_lv->text, "");
    EXPECT_EQ(inEmber.tx_xp->color, (engine::color{1, 1, 1, 0.4f}));
    EXPECT_EQ(inEmber.img_icon->color.a, 0.5f) << "not owned: drawn at half opacity";
    EXPECT_FALSE(inEmber.canUp->active_self());

    // The shop draws every item opaque, with its combine progress over 20 and no worn mark.
    kolva::ui_item& shopOak = *slot(shopGrid, 0).ui_item;
    kolva::ui_item& shopEmber = *slot(shopGrid, 1).ui_item;
    // The same three copies are measured against the 20 a combine takes, not the 3 an upgrade
    // takes.
    EXPECT_EQ(shopOak.tx_xp->text, "3 / 20");
    // The oak hammer is worn and ready to upgrade, so both marks would be on here if the shop
    // followed the inventory's rules.
    EXPECT_FALSE(shopOak.equiped->active_self());
    EXPECT_FALSE(shopOak.canUp->active_self());
    EXPECT_EQ(shopEmber.img_icon->color.a, 1.0f);

    // Food shows its amount.
    grid(invenGrid).setFoodTab();
    // The amount changes after the tab was set, so the drawn "x4" shows that slots follow the item
    // on each frame's update, not only on a tab change.
    DataBase::ar_food[0]->count = 4;
    ui_test::frame(w.scene());
    EXPECT_EQ(slot(invenGrid, 0).ui_item->tx_count->text, "x4");
    EXPECT_FALSE(slot(invenGrid, 0).ui_item->tx_xp->object().active_self());
}

TEST_F(inventory, ThePopUpShowsEachViewsButtonsAndTexts) {
    auto ember = item("equip_hammer_02_01");
    ember->count = 5;
    ui_manager::open("inven");
    // The texts are read straight after open() with no frame between, so open() itself has to fill
    // the pop-up.
    pop->open(ember, kolva::inven::en_type::inven);
    // Not yet crafted: "craft" without a price, no equip button, the copies against the one it needs.
    EXPECT_EQ(popText("box_inven/bt_reinforce/label"), " Craft");
    EXPECT_FALSE(shown("equipInfo/pop/box/box_inven/bt_equip"));
    EXPECT_TRUE(shown("equipInfo/pop/box/box_inven"));
    EXPECT_FALSE(shown("equipInfo/pop/box/box_shop"));
    EXPECT_EQ(popText("tx_count"), "5 / 1");
    EXPECT_EQ(popText("tx_name"), kolva::util::gradeColorCode(1) + "[Common][LV.0] Ember Mallet</color>");
    // Beside the description: the fire hammer against the oak one worn in its part.
    EXPECT_NE(popText("tx_compare").find("Physical Damage -6"), std::string::npos) << popText("tx_compare");
    EXPECT_NE(popText("tx_compare").find("Fire Damage +5.5"), std::string::npos);

    // The level is changed while the pop-up stays open. The next frame has to bring the label, the
    // price and the equip button up to date without another open().
    ember->reinforceLv = 3;
    ember->check();
    ui_test::frame(w.scene());
    EXPECT_EQ(popText("box_inven/bt_reinforce/label"), "<sprite name=gold>48 Upgrade");
    EXPECT_TRUE(shown("equipInfo/pop/box/box_inven/bt_equip"));
    EXPECT_EQ(popText("box_inven/bt_equip/label"), "Equip");
    // At the highest level there is nothing left to buy, so the whole button goes instead of
    // showing a price.
    ember->reinforceLv = DataBase::maxReinforce;
    ui_test::frame(w.scene());
    EXPECT_FALSE(shown("equipInfo/pop/box/box_inven/bt_reinforce"));
    // The worn item compares with nothing.
    pop->open(item("equip_hammer_01_01"), kolva::inven::en_type::inven);
    EXPECT_EQ(popText("tx_compare"), "");
    EXPECT_EQ(popText("box_inven/bt_equip/label"), "Unequip");

    // Shop view: the count over 20 faded, white, then yellow, and the combine buttons with it.
    pop->open(ember, kolva::inven::en_type::shop);
    auto combine =
        ui_manager::getGbj("equipInfo/pop/box/box_shop/bt_combine/bt_1")->get_component<engine::button>();
    // The counts sit on the edges: none held, one short of a combine, and exactly enough. 19 and
    // 20 differ in both colour and button state.
    struct step {
        int count;
        engine::color color;
        bool enabled;
    };
    for (const step& s :
         {step{0, {1, 1, 1, 0.4f}, false}, step{19, {1, 1, 1, 1}, false}, step{20, {1, 1, 0, 1}, true}}) {
        ember->count = s.count;
        ui_test::frame(w.scene());
        EXPECT_EQ(popText("tx_count"), std::to_string(s.count) + " / 20");
        EXPECT_EQ(text("equipInfo/pop/box/tx_count").color, s.color) << s.count;
        EXPECT_EQ(combine->interactable, s.enabled) << s.count;
    }
    EXPECT_FALSE(shown("equipInfo/pop/box/box_inven"));
    EXPECT_NE(popText("box_shop/bt_combine/tx_tip").find("20"), std::string::npos);
    // Prices: the gold box only for a gold price, the diamond box only for a diamond price.
    EXPECT_TRUE(shown("equipInfo/pop/box/box_shop/box_gold"));
    EXPECT_EQ(popText("box_shop/box_gold/tx_buyGold"), "<sprite name=gold> 150");
    EXPECT_FALSE(shown("equipInfo/pop/box/box_shop/box_dia"));
    // The top grade has no combine and no tip.
    pop->open(item("equip_hammer_01_04"), kolva::inven::en_type::shop);
    EXPECT_FALSE(shown("equipInfo/pop/box/box_shop/bt_combine"));
    // The tip lies beneath the hidden button object, and its text is read even so. It has to be
    // emptied, not merely hidden with its parent.
    EXPECT_EQ(popText("box_shop/bt_combine/tx_tip"), "");
}

TEST_F(inventory, CraftingTakesCopiesOnlyAndTheCopyCheckComesBeforeTheGold) {
    auto ember = item("equip_hammer_02_01");
    ember->count = 1;
    // With no gold at all, going from level 0 to level 1 still works: crafting costs one copy and
    // nothing else.
    DataBase::gold(0);
    pop->open(ember, kolva::inven::en_type::inven);
    pop->OnBtUpgrade();
    EXPECT_EQ(ember->reinforceLv, 1);
    EXPECT_EQ(ember->count, 0);
    EXPECT_EQ(DataBase::gold(), 0);
    EXPECT_EQ(message(), "");

    // Too few copies and too little gold: the copies are named.
    pop->OnBtUpgrade();
    EXPECT_EQ(message(), kolva::localStr::getStr("msg_noEquipXp"));
    closeMessage();
    // Three copies are what level 2 needs, so only the gold is missing now.
    ember->count = 3;
    pop->OnBtUpgrade();
    EXPECT_EQ(message(), kolva::localStr::getStr("msg_noGold"));
    EXPECT_EQ(ember->reinforceLv, 1);
    closeMessage();
    // With the gold: 29 paid, three copies used, level 2; saved together.
    DataBase::gold(29);
    // 29 is the exact price at level 1, so both the balance and the copies end at zero.
    pop->OnBtUpgrade();
    EXPECT_EQ(DataBase::gold(), 0);
    EXPECT_EQ(ember->count, 0);
    EXPECT_EQ(ember->reinforceLv, 2);
    w.restart();
    // Looked up again after the restart, because the earlier pointer need not be the object the
    // reloaded lists hold.
    auto again = item("equip_hammer_02_01");
    EXPECT_EQ(again->reinforceLv, 2);
    EXPECT_EQ(again->count, 0);
}

TEST_F(inventory, BuyingIsTheWholeTotalOrNothing) {
    auto ember = item("equip_hammer_02_01");
    ember->priceGold = 300;
    pop->open(ember, kolva::inven::en_type::shop);
    // Ten copies at 300 cost 3000, so the balance is one short. Nine would be affordable, yet none
    // are bought.
    DataBase::gold(2999);
    pop->OnBtBuyGold(10);
    EXPECT_EQ(message(), kolva::localStr::getStr("msg_noGold"));
    EXPECT_EQ(DataBase::gold(), 2999);
    EXPECT_EQ(ember->count, 0);
    closeMessage();
    DataBase::gold(3000);
    pop->OnBtBuyGold(10);
    EXPECT_EQ(DataBase::gold(), 0);
    EXPECT_EQ(ember->count, 10);
    ASSERT_FALSE(logLines().empty());
    EXPECT_EQ(logLines().back(), "[Common] Ember Mallet x10");

    // No count, no price, or a total past any balance: nothing happens, nothing wraps into a gain.
    DataBase::gold(std::numeric_limits<int>::max());
    // Taken after the gold is set, so any change the three calls below make to the saved data
    // shows up as a difference.
    const auto rich = data_test::saved(w.data());
    pop->OnBtBuyGold(0);
    pop->OnBtBuyGold(-5);
    pop->OnBtBuyDia(1); // no diamond price
    EXPECT_EQ(data_test::saved(w.data()), rich);
    // Worked out in 32 bits, 2147483647 x 300 would typically wrap to -300, a total any balance
    // covers, and paying it would add gold.
    pop->OnBtBuyGold(std::numeric_limits<int>::max());
    EXPECT_EQ(DataBase::gold(), std::numeric_limits<int>::max()) << "2^31 x 300 is more than any balance";
    EXPECT_EQ(message(), kolva::localStr::getStr("msg_noGold"));
    closeMessage();
    // A count near the top of its range is held there rather than wrapping below zero.
    ember->count = std::numeric_limits<int>::max() - 5;
    // 2147483642 + 10 would pass the top by 5, so the count stops at 2147483647. The balance is
    // still far above the price, so the purchase itself goes through.
    pop->OnBtBuyGold(10);
    EXPECT_EQ(ember->count, std::numeric_limits<int>::max());
    ember->count = 0;

    // The arena gate stops a purchase before anything is paid.
    ember->needArenaStepForBuy = 5;
    // 3000 is ten times the price, so the refusal can only come from the arena step.
    DataBase::gold(3000);
    pop->OnBtBuyGold(1);
    EXPECT_NE(message().find(DataBase::getArenaStepLabel(5)), std::string::npos);
    EXPECT_EQ(DataBase::gold(), 3000);
}

TEST_F(inventory, CombiningFortySevenCopiesMakesTwoAndLeavesSeven) {
    auto oak = item("equip_hammer_01_01");
    oak->count = 47;
    // The grade 2 copies are summed over the whole part, so the test does not depend on which item
    // a combine yields.
    int gradeTwoBefore = 0;
    for (const auto& e : DataBase::ar_equip[0])
        if (e->grade == 2) gradeTwoBefore += e->count;
    pop->open(oak, kolva::inven::en_type::shop);
    // Five combines are asked for, but 47 = 2 * 20 + 7 pays for two. The argument is an upper
    // limit, and the remainder stays with the item.
    pop->OnBtCombine(5);
    EXPECT_EQ(oak->count, 7);
    int gradeTwo = 0;
    for (const auto& e : DataBase::ar_equip[0])
        if (e->grade == 2) gradeTwo += e->count;
    EXPECT_EQ(gradeTwo - gradeTwoBefore, 2);
    // Each of the two combines logs its own line, and both name the next grade.
    ASSERT_EQ(logLines().size(), 2u);
    for (const auto& line : logLines()) EXPECT_NE(line.find("[Rare]"), std::string::npos) << line;
    w.restart();
    EXPECT_EQ(item("equip_hammer_01_01")->count, 7);
}

TEST_F(inventory, ACombineWithoutANextGradeItemKeepsItsCopies) {
    auto top = item("equip_hammer_01_04");
    // 40 copies would pay for two combines, so a lack of copies cannot be the reason nothing
    // happens.
    top->count = 40;
    pop->open(top, kolva::inven::en_type::shop);
    kolva_test::log_capture log;
    const auto before = data_test::saved(w.data());
    pop->OnBtCombine(1);
    EXPECT_EQ(top->count, 40);
    EXPECT_EQ(data_test::saved(w.data()), before);
    EXPECT_TRUE(logLines().empty());
    EXPECT_TRUE(log.contains("keeps its copies"));
    pop->OnBtCombine(0);
    EXPECT_EQ(top->count, 40);
}

TEST_F(inventory, AStoreThatCannotBeWrittenTakesNothingAndSaysSo) {
    auto ember = item("equip_hammer_02_01");
    // 25 copies and 5000 gold cover the upgrade, the purchase and a combine of 20, so each call
    // below gets past its own checks and fails only at the write.
    ember->count = 25;
    ember->reinforceLv = 1;
    DataBase::gold(5000);
    // The hammer is worn so that a level raised in memory and not taken back would show in the
    // hero's fire damage.
    DataBase::ar_useEquipDefName_set(0, ember->defName);
    player->checkStats();
    const float fire = player->finalStats.dmg_fire;
    // Has to be taken before writing is switched off, as it is the state the store must still hold
    // at the end.
    const auto before = data_test::saved(w.data());
    w.data().set_writable(false);
    kolva_test::log_capture quiet;

    pop->open(ember, kolva::inven::en_type::inven);
    pop->OnBtUpgrade();
    EXPECT_EQ(message(), kolva::localStr::getStr("msg_saveFail"));
    EXPECT_EQ(ember->count, 25);
    EXPECT_EQ(ember->reinforceLv, 1);
    EXPECT_FLOAT_EQ(player->finalStats.dmg_fire, fire) << "the hero keeps the level it has in the save";
    closeMessage();

    pop->open(ember, kolva::inven::en_type::shop);
    pop->OnBtBuyGold(1);
    EXPECT_EQ(message(), kolva::localStr::getStr("msg_saveFail"));
    EXPECT_EQ(ember->count, 25);
    closeMessage();
    pop->OnBtCombine(1);
    EXPECT_EQ(message(), kolva::localStr::getStr("msg_saveFail"));
    EXPECT_EQ(ember->count, 25);
    EXPECT_TRUE(logLines().empty()) << "no gain is logged that was not saved";

    w.data().set_writable(true);
    EXPECT_EQ(data_test::saved(w.data()), before);
    // Both the upgrade and the purchase had a price, so a full balance shows that each payment was
    // undone in memory too.
    EXPECT_EQ(DataBase::gold(), 5000);
}

TEST_F(inventory, AFirstTapSelectsASecondTapOnTheShownItemEquipsIt) {
    auto ember = item("equip_hammer_02_01");
    // An item at level 0 has no equip button in the pop-up, so the hammer is given its first level
    // before it is tapped.
    ember->reinforceLv = 1;
    ui_manager::open("inven");
    ui_test::frame(w.scene());
    kolva::list_item& s1 = slot(invenGrid, 1);
    ASSERT_EQ(s1.def, ember);
    // Measured before ember is put on, as the base for the comparisons that follow.
    const float fireBare = player->finalStats.dmg_fire;

    s1.OnClick();
    EXPECT_TRUE(pop->isShowing(*ember));
    EXPECT_FALSE(ember->isEquiped());
    s1.OnClick();
    EXPECT_TRUE(ember->isEquiped());
    // No checkStats() call stands between the tap and this line: equipping has to refresh the hero
    // by itself.
    EXPECT_FLOAT_EQ(player->finalStats.dmg_fire, fireBare + ember->finalStats().dmg_fire);

    // An item selected long ago (the pop-up closed since) only opens on its first tap.
    kolva::list_item& s0 = slot(invenGrid, 0);
    s0.OnClick();
    // Closing the pop-up is what makes the next tap a first one again. The rule depends on what
    // the pop-up is showing, not on which slot was tapped last.
    pop->close();
    s0.OnClick();
    EXPECT_FALSE(DataBase::ar_useEquip[0] == s0.def) << "the first tap after closing selects again";
    EXPECT_TRUE(pop->isShowing(*s0.def));

    // The pop-up's equip button takes it off, and reinforcing the worn item raises the hero at once.
    pop->open(ember, kolva::inven::en_type::inven);
    // The button is a toggle: this press takes the worn hammer off, and the next one puts it back
    // on for the upgrade.
    pop->OnBtEquip();
    EXPECT_FALSE(ember->isEquiped());
    EXPECT_FLOAT_EQ(player->finalStats.dmg_fire, fireBare);
    pop->OnBtEquip();
    ember->count = 3;
    DataBase::gold(29);
    pop->OnBtUpgrade();
    // The upgrade takes the hammer to level 2, where its fire damage is 1.6 times the base value
    // in stats. The hero must already include it without a separate refresh.
    EXPECT_FLOAT_EQ(player->finalStats.dmg_fire, fireBare + ember->stats.dmg_fire * 1.6f);

    // In the shop a tap only opens the item.
    ui_manager::open("shop");
    ui_test::frame(w.scene());
    auto& shopSlot = slot(shopGrid, 0);
    // Slot 0 holds another hammer of the same part. If two taps equipped here as they do in the
    // inventory, ember would be replaced.
    shopSlot.OnClick();
    shopSlot.OnClick();
    EXPECT_TRUE(ember->isEquiped());
    EXPECT_EQ(pop->inven_type, kolva::inven::en_type::shop);
    // Hiding a grid closes the pop-up.
    ui_manager::close("shop");
    EXPECT_FALSE(pop->isOpen());
}

TEST_F(inventory, TheLogOfGainsDrawsAboveTheCoveringScreensAndBelowTheMessage) {
    // Later children draw above earlier ones.
    const auto& top = ui_manager::box_ui->children();
    // Gives a screen's position among the top-level children, or -1 when none has that name. The
    // ASSERT below makes sure the log was found before others are compared with it.
    auto at = [&](const char* name) {
        for (std::size_t i = 0; i < top.size(); ++i)
            if (top[i]->name() == name) return static_cast<int>(i);
        return -1;
    };
    ASSERT_GE(at("log"), 0);
    for (const char* screen : {"basic", "shop", "inven", "equipInfo", "arena", "dungeon", "option"})
        EXPECT_LT(at(screen), at("log")) << screen;
    EXPECT_LT(at("log"), at("popMessage"));
}

TEST_F(inventory, FoodIsCarriedAndBoughtThroughThePopUp) {
    // Takes the first food that meets the conditions instead of a fixed one, so the test does not
    // hang on a particular entry of the data.
    std::shared_ptr<kolva::food> milk;
    for (const auto& f : DataBase::ar_food)
        if (!milk && f->priceGold > 0 && f->needArenaStepForBuy <= 1 && !f->isEquiped()) milk = f;
    ASSERT_TRUE(milk) << "a food sold for gold from the start, not carried";
    pop->open(milk, kolva::inven::en_type::inven);
    EXPECT_FALSE(shown("equipInfo/pop/box/box_inven/bt_reinforce")) << "food is not reinforced";
    EXPECT_TRUE(shown("equipInfo/pop/box/box_inven/bt_equip"));
    EXPECT_EQ(popText("tx_count"), "0");
    EXPECT_EQ(text("equipInfo/pop/box/tx_count").color, (engine::color{1, 1, 1, 0.4f}));
    EXPECT_EQ(popText("box_inven/bt_equip/label"), "Equip");
    // None of this food is held, as the "0" above shows, and it can be carried all the same,
    // unlike equipment that is not crafted.
    pop->OnBtEquip();
    // The place it is carried in comes from the food's own slot value, not from a choice made by
    // the caller.
    EXPECT_EQ(DataBase::ar_useFood[static_cast<std::size_t>(milk->slot)], milk);
    ui_test::frame(w.scene());
    EXPECT_EQ(popText("box_inven/bt_equip/label"), "Unequip");

    pop->open(milk, kolva::inven::en_type::shop);
    EXPECT_FALSE(shown("equipInfo/pop/box/box_shop/bt_combine"));
    DataBase::gold(milk->priceGold * 10);
    pop->OnBtBuyGold(10);
    EXPECT_EQ(milk->count, 10);
    EXPECT_EQ(DataBase::gold(), 0);
    ui_test::frame(w.scene());
    // The count stands alone without a "/ n", since food has neither an upgrade nor a combine to
    // count towards.
    EXPECT_EQ(popText("tx_count"), "10");
    EXPECT_EQ(text("equipInfo/pop/box/tx_count").color, (engine::color{1, 1, 1, 1}));
}

TEST_F(inventory, TheWalletAndTheShopsTabs) {
    DataBase::gold(1234);
    DataBase::dia(56);
    ui_manager::open("shop");
    ui_test::frame(w.scene());
    EXPECT_EQ(text("shop/box/wallet/box/gold").text, "<sprite name=gold> 1234");
    EXPECT_EQ(text("shop/box/wallet/box/dia").text, "<sprite name=dia> 56");
    // The shop stays open, so the wallet has to follow the balance on the next frame.
    DataBase::gold(7);
    ui_test::frame(w.scene());
    EXPECT_EQ(text("shop/box/wallet/box/gold").text, "<sprite name=gold> 7");

    // The HUD's wallet stands in the top bar on every map: in the town and on a farm floor.
    kolva::game::currentMapName = "lobby";
    ui_test::frame(w.scene());
    EXPECT_TRUE(shown("basic/wallet/box"));
    EXPECT_EQ(text("basic/wallet/box/gold").text, "<sprite name=gold> 7");
    kolva::game::currentMapName = "dungeon1";
    ui_test::frame(w.scene());
    EXPECT_TRUE(shown("basic/wallet/box"));
    EXPECT_TRUE(shown("shop/box/wallet/box")) << "the shop's wallet shows wherever the shop is open";
    // The map name is static and TearDown does not reset it, so it is cleared here to keep it from
    // reaching the next test.
    kolva::game::currentMapName.clear();

    auto& shop = *ui_manager::getGbj("shop")->get_component<kolva::ui_shop>();
    ASSERT_FALSE(shop.ar_page.empty());
    // Pages and tab images are matched by index, so the two lists must be equally long.
    EXPECT_EQ(shop.ar_page.size(), shop.ar_img_tab.size());
    EXPECT_TRUE(shown("shop/box/pages/items"));
    // Sprite 1 is the look of the selected tab, and tab 0 is the one open at the start.
    EXPECT_EQ(shop.ar_img_tab[0]->sprite, shop.ar_spr_tab[1]);
    kolva_test::log_capture log;
    // The number of pages is the first index past the end. It must be refused before the current
    // page is hidden, so tab 0 and its page are checked afterwards.
    shop.OnTabClick(static_cast<int>(shop.ar_page.size()));
    EXPECT_EQ(shop.currentTab, 0);
    EXPECT_TRUE(shown("shop/box/pages/items"));
    EXPECT_TRUE(log.contains("no tab"));
}

} // namespace
