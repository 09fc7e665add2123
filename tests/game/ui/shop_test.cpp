// The shop's rows and the gacha pop-up over the shipped tables: chests paid once with their grant, the tap
// sequence of the reveal, skipping, the odds in the chest info, gold packs, and the diamond rows that wait
// for the store.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "engine/core/random.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "engine/store/stores.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text_element.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/data/gacha.h"
#include "game/data/storage.h"
#include "game/game_classes.h"
#include "game/local/localStr.h"
#include "game/services/purchase_manager.h"
#include "game/services/sandbox_store.h"
#include "game/ui/list_shop_chest.h"
#include "game/ui/list_shop_dia.h"
#include "game/ui/list_shop_gold.h"
#include "game/ui/pop_gacha.h"
#include "game/ui/pop_message.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_log.h"
#include "support/test_support.h"
#include "ui_probe.h"

namespace {

using kolva::DataBase;
using kolva::pop_gacha;
using state = kolva::pop_gacha::en_state;
using ui_test::node;

// The content is read on the first call and then shared by the tests. The static also keeps it
// alive after a fixture ends, so the reference given to defSetup does not dangle.
const engine::content_library& shipped() {
    static const engine::content_library c(KOLVA_CONTENT);
    return c;
}

// The member order matters because members are destroyed in reverse: the scene goes first, then
// the stores, and the directory they were opened on goes last. Moving dir or stores below s would
// change that.
struct shop : ::testing::Test {
    kolva_test::temp_dir dir;
    std::unique_ptr<engine::stores> stores;
    engine::scene s;
    pop_gacha* gacha = nullptr;
    engine::game_object* pop = nullptr;
    std::vector<kolva::ui_item*> slots;
    std::vector<engine::game_object*> sparkles;
    kolva::ui_log* log = nullptr;
    engine::game_object* message = nullptr;

    void SetUp() override {
        kolva::localStr::setTable({{"ok", "OK"},
                                   {"msg_noDia", "Not enough diamonds."},
                                   {"msg_saveFail", "Could not save."},
                                   {"grade1", "Common"},
                                   {"grade2", "Rare"},
                                   {"grade3", "Epic"},
                                   {"grade4", "Legendary"},
                                   {"equipType_head", "Helmet"},
                                   {"chest_head", "Helmet"},
                                   {"loading", "Loading"},
                                   {"owned", "Owned"},
                                   {"noads", "No ads"}});
        // The order counts: the stores are attached before defSetup runs, so the database has its
        // storage by then, and the scene is built last, once texts and tables are there. The fixed
        // seed makes each test draw the same items on every run.
        kolva::register_game_classes();
        stores = std::make_unique<engine::stores>(dir.path());
        kolva::storage::attach(stores.get());
        DataBase::defSetup(shipped());
        engine::shared_random().reseed(99);
        // A chest here holds one item, so with two slots there is one left over to show that
        // unused slots stay hidden.
        build(2);
    }
    // The purchase events, the storage and the text table are static and outlive the fixture.
    // Detaching must come before the stores member is destroyed, or the storage would keep a
    // pointer to freed stores.
    void TearDown() override {
        kolva::purchase_manager::OnInited.clear();
        kolva::purchase_manager::OnPurchased.clear();
        kolva::storage::detach();
        kolva::localStr::setTable({});
    }

    // popGacha (pop_gacha): pop: chest, items: slot×n (ui_item: skin: icon, count), efs: ef×2
    void build(int slotCount) {
        // The pop-up and the message box stay inactive until their fields are set, and are
        // activated together at the end. Add new fields before those two calls.
        engine::game_object& root = node(s, nullptr, "popGacha", false);
        pop = &node(s, &root, "pop");
        engine::image& chest = node(s, pop, "chest").add_component<engine::image>();
        engine::game_object& items = node(s, pop, "items");
        for (int i = 0; i < slotCount; ++i) {
            engine::game_object& slot = node(s, &items, "slot");
            auto& item = slot.add_component<kolva::ui_item>();
            engine::game_object& skin = node(s, &slot, "skin");
            item.skin = &skin;
            item.img_icon = &node(s, &skin, "icon").add_component<engine::image>();
            item.tx_count = &node(s, &skin, "count").add_component<engine::text_element>();
            slots.push_back(&item);
        }
        engine::game_object& efs = node(s, pop, "efs");
        for (int i = 0; i < 2; ++i) sparkles.push_back(&node(s, &efs, "ef"));
        gacha = &root.add_component<pop_gacha>();
        gacha->pop = pop;
        gacha->img_chest = &chest;
        gacha->box_item = &items;
        gacha->box_ef = &efs;
        engine::game_object& m = node(s, nullptr, "popMessage", false);
        message = &node(s, &m, "pop");
        auto& pm = m.add_component<kolva::pop_message>();
        pm.pop = message;
        pm.tx = &node(s, message, "tx").add_component<engine::text_element>();
        log = &node(s, nullptr, "log").add_component<kolva::ui_log>();
        // With room for 50 lines shown for 100 seconds each, no line is dropped during a test, so
        // logged() counts what was written since the log was last cleared.
        log->maxCount = 50;
        log->displayTime = 100;
        root.set_active(true);
        m.set_active(true);
    }
    // A frame lasts 0.05 s, so frames(12) is 0.6 s, the length of a full reveal.
    void frames(int n) {
        for (int i = 0; i < n; ++i) s.run_frame({0.05, 2});
    }
    // A chest row of the head part.
    kolva::list_shop_chest& chestRow(int price, int chestCount) {
        // Each call adds a new row object to the scene, inactive until its fields are set because
        // the labels are filled when it is shown. The price is for the whole purchase, not for a
        // chest.
        engine::game_object& o = node(s, nullptr, "row", false);
        auto& row = o.add_component<kolva::list_shop_chest>();
        row.tx_reward = &node(s, &o, "reward").add_component<engine::text_element>();
        row.tx_price = &node(s, &o, "price").add_component<engine::text_element>();
        engine::image& img = node(s, &o, "chest").add_component<engine::image>();
        img.sprite = "sprite/chest/chest_head";
        row.img_chest = &img;
        row.price = price;
        row.rewardPart = kolva::equip::en_part::head;
        row.rewardName = "chest_head";
        row.chestCount = chestCount;
        o.set_active(true);
        return row;
    }
    std::string messageText() const { return kolva::pop_message::instance->message; }
    std::size_t logged() const { return log->ar_str.size(); }
};

TEST_F(shop, a_three_chest_purchase_is_paid_once_granted_at_once_and_revealed_tap_by_tap) {
    DataBase::dia(1000);
    kolva::list_shop_chest& row = chestRow(300, 3);
    // The label runs from the name of the lowest grade to that of the highest, both taken from the
    // table in SetUp.
    EXPECT_EQ(row.tx_reward->text, "[Common~Legendary] Helmet");
    EXPECT_EQ(row.tx_price->text, "<sprite name=dia> 300");
    row.Buy();
    // Three chests cost the row's price once: 1000 - 300 = 700.
    EXPECT_EQ(DataBase::dia(), 700);
    ASSERT_EQ(gacha->ar_def.size(), 3u);
    EXPECT_EQ(gacha->state, state::close);
    EXPECT_EQ(gacha->currentChestNum, 0);
    EXPECT_TRUE(pop->active_self());
    EXPECT_EQ(gacha->img_chest->sprite, "sprite/chest/chest_head");
    // Owned, and saved, while chest 1 is still closed.
    std::map<std::string, int> owned;
    // The counts are noted by item name before the reload. If two chests hold the same item they
    // share one entry, and its count already includes both, because everything was granted at the
    // purchase.
    for (const auto& chest : gacha->ar_def)
        for (const auto& d : chest) owned[d->defName] = d->count;
    // Loading again replaces the counts in memory with the saved ones, so equal counts show that
    // the grant was written to storage and not only made in memory. The pointers in ar_def are
    // used further on, so a load has to leave the item definitions in place.
    DataBase::load();
    for (const auto& [name, count] : owned) EXPECT_EQ(DataBase::findEquip(name)->count, count);
    // The history gets one entry for each chest, not one for each purchase.
    EXPECT_EQ(kolva::gacha_history::read().size(), 3u);

    // The chest's one item in slot 0, the slot beyond it empty; both hidden until the reveal.
    EXPECT_EQ(slots[0]->def, gacha->ar_def[0][0]);
    EXPECT_EQ(slots[0]->tx_count->text, "x" + std::to_string(gacha->ar_count[0][0]));
    EXPECT_EQ(slots[1]->def, nullptr);
    EXPECT_FALSE(slots[0]->object().active_self());

    // Each round starts on a closed chest and takes three taps: one to reveal, one that is
    // ignored, and one to move on. The last tap of the third round finds no further chest and
    // closes the pop-up.
    for (int chest = 0; chest < 3; ++chest) {
        SCOPED_TRACE(chest);
        EXPECT_EQ(gacha->state, state::close);
        EXPECT_EQ(gacha->currentChestNum, chest);
        EXPECT_FALSE(sparkles[0]->active_self());
        gacha->OnScreenClick(); // reveal
        EXPECT_EQ(gacha->state, state::ani);
        gacha->OnScreenClick(); // ignored while it plays
        EXPECT_EQ(gacha->state, state::ani);
        frames(1);
        EXPECT_TRUE(slots[0]->object().active_self());
        EXPECT_FALSE(slots[1]->object().active_self());
        // After one frame, 0.05 s of 0.6 s, the item must be partly faded in: a value of 0 or 1
        // would mean that the reveal does not run over time.
        const float alpha = slots[0]->object().get_component<engine::canvas_group>()->alpha;
        EXPECT_GT(alpha, 0);
        EXPECT_LT(alpha, 1);
        frames(11); // 0.6 s in all
        EXPECT_EQ(gacha->state, state::open);
        EXPECT_TRUE(sparkles[0]->active_self());
        EXPECT_FLOAT_EQ(slots[0]->object().get_component<engine::canvas_group>()->alpha, 1);
        EXPECT_FLOAT_EQ(slots[0]->object().local_scale.x, 1);
        // A chest holds one item and so adds one line: 1, 2, then 3 in all.
        EXPECT_EQ(logged(), static_cast<std::size_t>(chest + 1));
        gacha->OnScreenClick(); // next chest closed, or the end
    }
    EXPECT_EQ(gacha->state, state::none);
    EXPECT_FALSE(pop->active_self());
    EXPECT_EQ(DataBase::dia(), 700); // paid once
    const auto& first = gacha->ar_def[0][0];
    EXPECT_EQ(log->ar_str[0], first->labelWithGrade() + " x" + std::to_string(gacha->ar_count[0][0]));
    // Grades count from 1 and the color list from 0, hence the - 1. The log keeps only the six hex
    // digits of a color, so they are cut out of the longer color code, from its ninth character
    // on.
    EXPECT_EQ(log->ar_color[0],
              kolva::util::colorCode(kolva::util::defaultGradeColors()[first->grade - 1]).substr(8, 6));
}

TEST_F(shop, skipping_logs_each_chest_not_yet_logged_exactly_once) {
    struct skip_case {
        const char* name;
        int revealed;  // chests fully revealed before the skip
        int tapsAfter; // then: 0 skip on the open chest, 1 tap to the next closed chest
        int midFrames; // or frames into a reveal of the next chest (0 none)
        // The total after the skip, not the number of lines it adds: the lines from revealed
        // chests plus those written by skip(). It is 3 in each row, since three chests give three
        // lines wherever the skip falls.
        std::size_t logs;
    };
    const skip_case cases[] = {
        {"chest 2 of 3 revealed", 2, 0, 0, 3}, // logs only chest 3
        {"chest 2 closed", 1, 1, 0, 3},        // logs chests 2 and 3
        {"at once", 0, 0, 0, 3},               // all three
        {"mid-reveal, before its lines", 1, 1, 1, 3},
        {"mid-reveal, after its lines", 1, 1, 4, 3},
    };
    for (const skip_case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one log, so it is emptied before each. The three lists belong together
        // entry by entry and have to be cleared together.
        log->ar_str.clear();
        log->ar_color.clear();
        log->ar_timer.clear();
        // This sets the diamonds and does not add to them, so each row starts with exactly the
        // price of one purchase.
        DataBase::dia(300);
        chestRow(300, 3).Buy();
        // A purchase must start on a closed chest even though the previous row ended in a skip.
        ASSERT_EQ(gacha->state, state::close);
        // From the second chest on, an extra tap first moves from the open chest to the next
        // closed one. For two revealed chests the taps are: reveal, then 12 frames, next, reveal,
        // then 12 frames, which leaves chest 2 open.
        for (int i = 0; i < c.revealed; ++i) {
            if (i > 0) gacha->OnScreenClick();
            gacha->OnScreenClick();
            frames(12);
        }
        for (int i = 0; i < c.tapsAfter; ++i) gacha->OnScreenClick();
        // The reveal of chest 2 writes its line somewhere between 0.05 s and 0.2 s. Skipping after
        // 1 frame finds one line in the log and must add two; after 4 frames it finds two and must
        // add only the one for chest 3.
        if (c.midFrames > 0) {
            gacha->OnScreenClick();
            frames(c.midFrames);
            EXPECT_EQ(gacha->state, state::ani);
        }
        gacha->skip();
        EXPECT_EQ(gacha->state, state::none);
        EXPECT_FALSE(pop->active_self());
        frames(12); // a stopped reveal writes nothing more
        EXPECT_EQ(logged(), c.logs);
    }
}

TEST_F(shop, a_new_purchase_during_a_reveal_starts_again_at_chest_one) {
    // Enough for exactly two purchases at 300, so the 0 at the end shows that both were paid, the
    // interrupted one included.
    DataBase::dia(600);
    chestRow(300, 3).Buy();
    gacha->OnScreenClick();
    frames(1);
    const auto before = gacha->ar_def;
    chestRow(300, 2).Buy();
    EXPECT_EQ(gacha->state, state::close);
    EXPECT_EQ(gacha->currentChestNum, 0);
    EXPECT_EQ(gacha->ar_def.size(), 2u);
    // Long enough for the first reveal to finish if it were still running. It would then have
    // written a line and left the closed state, so both checks below would fail.
    frames(12);
    EXPECT_EQ(logged(), 0u); // the first reveal was stopped before its lines
    EXPECT_EQ(gacha->state, state::close);
    EXPECT_EQ(DataBase::dia(), 0);
}

TEST_F(shop, a_chest_without_the_diamonds_or_whose_save_fails_charges_and_grants_nothing) {
    // One diamond short of the price, the closest amount that must still be refused.
    DataBase::dia(299);
    kolva::list_shop_chest& row = chestRow(300, 1);
    row.Buy();
    EXPECT_EQ(messageText(), "Not enough diamonds.");
    EXPECT_EQ(gacha->state, state::none);
    EXPECT_EQ(DataBase::dia(), 299);

    DataBase::dia(300);
    // Only the purchase itself runs with storage that cannot be written. The diamonds are set
    // before, and writing is allowed again before the checks.
    stores->data.set_writable(false);
    row.Buy();
    stores->data.set_writable(true);
    EXPECT_EQ(messageText(), "Could not save.");
    EXPECT_EQ(gacha->state, state::none);
    EXPECT_FALSE(pop->active_self());
    // The player can afford the chest this time, so the failed save alone decides: the diamonds
    // are as before and the pop-up never opens.
    EXPECT_EQ(DataBase::dia(), 300);
    // The history is empty after both attempts, so neither of them left an entry.
    EXPECT_TRUE(kolva::gacha_history::read().empty());
}

TEST_F(shop, the_chest_info_lists_the_chances_the_draw_uses) {
    kolva::list_shop_chest& row = chestRow(300, 1);
    row.info();
    // One line for each grade from 1 to 4, each in its grade's color and each ending in a line
    // break, the last one too. The chances add up to the whole: 50 + 38 + 10 + 2 = 100.
    const std::string expected = kolva::util::gradeColorCode(1) + "Common Helmet x15 : 50%</color>\n" +
                                 kolva::util::gradeColorCode(2) + "Rare Helmet x15 : 38%</color>\n" +
                                 kolva::util::gradeColorCode(3) + "Epic Helmet x5 : 10%</color>\n" +
                                 kolva::util::gradeColorCode(4) + "Legendary Helmet x5 : 2%</color>\n";
    EXPECT_EQ(messageText(), expected);
}

TEST_F(shop, gold_packs_pay_diamonds_for_gold_and_never_overflow) {
    engine::game_object& o = node(s, nullptr, "gold", false);
    auto& row = o.add_component<kolva::list_shop_gold>();
    row.tx_reward = &node(s, &o, "reward").add_component<engine::text_element>();
    row.price = 100;
    row.reward = 5000;
    o.set_active(true);
    EXPECT_EQ(row.tx_reward->text, "<sprite name=gold> 5000");
    // One below the price of 100. The refused purchase must leave the gold at 0.
    DataBase::dia(99);
    row.Buy();
    EXPECT_EQ(messageText(), "Not enough diamonds.");
    EXPECT_EQ(DataBase::gold(), 0);
    DataBase::dia(250);
    row.Buy();
    EXPECT_EQ(DataBase::dia(), 150);
    EXPECT_EQ(DataBase::gold(), 5000);
    // An ASSERT, because the next lines read entry 0. The refused purchase before this one wrote
    // no line, so the count is 1.
    ASSERT_EQ(logged(), 1u);
    EXPECT_EQ(log->ar_str[0], "<sprite name=gold> x5000");
    EXPECT_EQ(log->ar_color[0], "FFEB04");
    // Adding 5000 here would pass the largest int by 4990, which is undefined behavior for a
    // signed int. The sum stops at INT_MAX instead, and the pack is still charged in full: 150 -
    // 100 = 50.
    DataBase::gold(INT_MAX - 10);
    row.Buy();
    EXPECT_EQ(DataBase::gold(), INT_MAX);
    EXPECT_EQ(DataBase::dia(), 50);
}

TEST_F(shop, diamond_rows_wait_for_the_store_then_show_prices_and_owned_without_reopening) {
    engine::game_object& managerObject = node(s, nullptr, "purchase", false);
    auto& pm = managerObject.add_component<kolva::purchase_manager>();
    // The store reports ready only after 0.5 s, which gives the rows time to be shown before it.
    // The flag after each code says whether the product can be bought again: dia1 can, noads
    // cannot.
    auto store = std::make_unique<kolva::sandbox_store>(
        stores->preferences,
        std::vector<kolva::store_product>{{"dia1", true, "dia_pack1", "$0.99"},
                                          {"noads", false, "noads", "$2.99"}},
        0.5);
    // Taken before ownership moves to the manager, because store is empty after the move. The
    // pointer is good for as long as the manager keeps the service.
    kolva::sandbox_store* sandbox = store.get();
    pm.useService(std::move(store));
    sandbox->ask = [](const kolva::store_product&) {}; // the box stays open until answered below
    // The manager is activated only once it has its service. No frame has run yet, so the store is
    // still not ready when the rows are made.
    managerObject.set_active(true);

    // The row is owned by the scene, so the reference stays valid after the lambda returns. Its
    // fields are set before it is shown, as showing it fills the labels and compares the reward
    // with the product table.
    auto makeRow = [&](const char* code, bool consumable, int reward, const char* text) -> kolva::list_shop_dia& {
        engine::game_object& o = node(s, nullptr, "dia", false);
        auto& row = o.add_component<kolva::list_shop_dia>();
        row.purchaseCode = code;
        row.isConsumable = consumable;
        row.reward = reward;
        row.rewardText = text;
        row.tx_reward = &node(s, &o, "reward").add_component<engine::text_element>();
        row.tx_price = &node(s, &o, "price").add_component<engine::text_element>();
        engine::game_object& b = node(s, &o, "bt");
        b.add_component<engine::image>();
        row.bt_buy = &b.add_component<engine::button>();
        o.set_active(true);
        return row;
    };
    // The capture must exist before the rows are made, because the line about the differing reward
    // is logged while dia1 is being shown.
    kolva_test::log_capture lines;
    kolva::list_shop_dia& dia1 = makeRow("dia1", true, 500, "");
    kolva::list_shop_dia& noads = makeRow("noads", false, 0, "noads");
    EXPECT_EQ(dia1.tx_reward->text, "<sprite name=dia> 600"); // the product table, not the layout's 500
    EXPECT_TRUE(lines.contains("says 500 diamonds"));
    EXPECT_EQ(noads.tx_reward->text, "No ads");
    // Until the store is ready a row has no price to show, so its button must not react.
    for (auto* row : {&dia1, &noads}) {
        EXPECT_EQ(row->tx_price->text, "Loading");
        EXPECT_FALSE(row->bt_buy->interactable);
    }
    // 12 frames are 0.6 s, past the store's 0.5 s. The rows are not hidden and shown again, so the
    // new texts can only come from the running rows themselves.
    frames(12); // the store becomes ready while the rows are shown
    EXPECT_EQ(dia1.tx_price->text, "$0.99");
    EXPECT_TRUE(dia1.bt_buy->interactable);
    EXPECT_EQ(noads.tx_price->text, "$2.99");

    // Buy() only raises the question; the purchase goes through when answerConfirm(true) is
    // called. The ASSERT makes sure there is a question to answer.
    noads.Buy();
    ASSERT_NE(sandbox->question(), nullptr);
    pm.answerConfirm(true);
    // A product that is bought for good turns to "Owned" and cannot be tapped again, while the
    // diamonds stay on sale.
    EXPECT_EQ(noads.tx_price->text, "Owned");
    EXPECT_FALSE(noads.bt_buy->interactable);
    EXPECT_TRUE(dia1.bt_buy->interactable);

    dia1.Buy();
    pm.answerConfirm(true);
    // The balance was 0, and the grant follows the product table's 600, not the 500 in the row.
    EXPECT_EQ(DataBase::dia(), 600);
    // A hidden row stops listening.
    dia1.object().set_active(false);
    // The event is static and shared by the rows, so it has no listeners only when both rows are
    // hidden. A hidden row that stayed subscribed would still be called after its object is gone.
    EXPECT_EQ(kolva::purchase_manager::OnInited.hasListeners(), true); // the noads row still listens
    noads.object().set_active(false);
    EXPECT_FALSE(kolva::purchase_manager::OnInited.hasListeners());
}

} // namespace
