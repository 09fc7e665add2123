// Buying in the store: prices once the service is ready, the sandbox's confirmation box, receipts that must
// verify, a ledger that grants each transaction once, acknowledgement only after the grant is saved, and
// what the player is told when something goes wrong.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

#include "../ui/ui_probe.h"
#include "engine/scene/scene.h"
#include "engine/store/stores.h"
#include "engine/widgets/text_element.h"
#include "game/data/DataBase.h"
#include "game/data/storage.h"
#include "game/local/localStr.h"
#include "game/services/offline_store.h"
#include "game/services/purchase_ledger.h"
#include "game/services/purchase_manager.h"
#include "game/services/sandbox_store.h"
#include "game/ui/pop_message.h"
#include "game/ui/pop_storeConfirm.h"
#include "game/ui/ui_log.h"
#include "game/ui/ui_screenLoading.h"
#include "support/test_support.h"

namespace {

using kolva::purchase_manager;
using kolva::sandbox_store;
using kolva::store_product;
using kolva::store_receipt;
using ui_test::node;

std::vector<store_product> catalogue() {
    return {{"dia1", true, "shop_dia1", "$0.99"},
            {"dia2", true, "shop_dia2", "$9.99"},
            {"noads", false, "shop_noads", "$2.99"},
            {"gems9", true, "shop_dia1", "$1.99"}}; // sold by the store, unknown to the game
}

// The store's screens and the manager over a sandbox, on stores in a fresh folder.
struct store_world {
    kolva_test::temp_dir dir;
    std::unique_ptr<engine::stores> stores;
    std::unique_ptr<engine::scene> s;
    purchase_manager* pm = nullptr;
    sandbox_store* sandbox = nullptr;
    engine::game_object* loading = nullptr;
    engine::game_object* confirm = nullptr;
    engine::game_object* message = nullptr;
    kolva::ui_log* log = nullptr;

    store_world() { open(); }
    ~store_world() { close(); }

    void open() {
        kolva::localStr::setTable({{"ok", "OK"},
                                   {"shop_dia1", "600 Diamonds"},
                                   {"msg_purchaseFail", "The purchase failed."},
                                   {"msg_purchaseSaveFail", "The purchase could not be saved."}});
        stores = std::make_unique<engine::stores>(dir.path());
        kolva::storage::attach(stores.get());
        s = std::make_unique<engine::scene>();
        engine::game_object& ui = node(*s, nullptr, "ui", false);
        engine::game_object& l = node(*s, &ui, "screenLoading");
        loading = &node(*s, &l, "pop");
        l.add_component<kolva::ui_screenLoading>().pop = loading;
        engine::game_object& c = node(*s, &ui, "storeConfirm");
        confirm = &node(*s, &c, "pop");
        auto& box = c.add_component<kolva::pop_storeConfirm>();
        box.pop = confirm;
        box.tx_name = &node(*s, confirm, "name").add_component<engine::text_element>();
        box.tx_price = &node(*s, confirm, "price").add_component<engine::text_element>();
        engine::game_object& m = node(*s, &ui, "popMessage");
        message = &node(*s, &m, "pop");
        auto& pmsg = m.add_component<kolva::pop_message>();
        pmsg.pop = message;
        pmsg.tx = &node(*s, message, "tx").add_component<engine::text_element>();
        log = &node(*s, &ui, "log").add_component<kolva::ui_log>();
        log->tx = &log->object().add_component<engine::text_element>();
        ui.set_active(true);

        engine::game_object& o = node(*s, nullptr, "purchase", false);
        pm = &o.add_component<purchase_manager>();
        auto service = std::make_unique<sandbox_store>(stores->preferences, catalogue(), 0.5);
        sandbox = service.get();
        pm->useService(std::move(service));
        o.set_active(true);
    }
    void close() {
        purchase_manager::OnInited.clear();
        purchase_manager::OnPurchased.clear();
        s.reset();
        kolva::storage::detach();
        stores.reset();
        kolva::localStr::setTable({});
    }
    // Frames of 0.1 s: the sandbox is ready after 0.5 s.
    void run(int frames = 1) {
        for (int i = 0; i < frames; ++i) s->run_frame({0.1, 5});
    }
    void ready() { run(6); }
    std::string shownMessage() const { return kolva::pop_message::instance->message; }
    bool messageOpen() const { return message->active_self(); }
};

TEST(purchase, prices_read_loading_until_the_service_is_ready_then_its_local_prices) {
    store_world w;
    int inited = 0;
    const int id = purchase_manager::OnInited.add([&] { ++inited; });
    EXPECT_EQ(w.pm->getLocalPrice("dia1", true), "l");
    w.pm->purchase("dia1", true); // before the service is ready: nothing happens
    EXPECT_FALSE(w.loading->active_self());
    w.ready();
    EXPECT_EQ(inited, 1);
    EXPECT_EQ(w.pm->getLocalPrice("dia1", true), "$0.99");
    EXPECT_EQ(purchase_manager::ar_prod.size(), 4u);
    EXPECT_EQ(purchase_manager::ar_prodData[1], "$9.99");
    EXPECT_EQ(purchase_manager::dic_prodData.at("noads"), "$2.99");
    purchase_manager::OnInited.remove(id);
    w.pm->checkInit(); // no listener: nothing raised
    EXPECT_EQ(inited, 1);
}

TEST(purchase, dia1_through_the_confirmation_box_grants_600_once_and_acknowledges_after_saving) {
    store_world w;
    w.ready();
    std::vector<std::string> purchased;
    const int id = purchase_manager::OnPurchased.add([&](const std::string& code) { purchased.push_back(code); });
    w.pm->purchase("dia1", true);
    EXPECT_TRUE(w.loading->active_self());
    ASSERT_TRUE(w.confirm->active_self());
    EXPECT_EQ(w.confirm->find("name")->get_component<engine::text_element>()->text, "600 Diamonds");
    EXPECT_EQ(w.confirm->find("price")->get_component<engine::text_element>()->text, "$0.99");
    // A second purchase while this one is open is refused: the box still asks about the first.
    w.pm->purchase("dia2", true);
    EXPECT_EQ(w.sandbox->question()->name, "dia1");

    kolva::pop_storeConfirm::instance->OnBuy();
    EXPECT_FALSE(w.confirm->active_self());
    EXPECT_FALSE(w.loading->active_self());
    EXPECT_EQ(kolva::DataBase::dia(), 600);
    EXPECT_EQ(purchased, std::vector<std::string>{"dia1"});
    EXPECT_TRUE(w.sandbox->pending().empty()); // acknowledged
    EXPECT_EQ(kolva::purchase_ledger::products(w.stores->data), std::vector<std::string>{"dia1"});
    ASSERT_EQ(w.log->ar_str.size(), 1u);
    EXPECT_EQ(w.log->ar_str[0], "<sprite name=dia> x600");
    EXPECT_EQ(w.log->ar_color[0], "FF00FF");
    EXPECT_FALSE(w.messageOpen());

    // The same receipt again (a second delivery) grants nothing.
    std::string txId;
    for (const std::string& key : w.stores->data.keys())
        if (key.starts_with(kolva::purchase_ledger::keyPrefix))
            txId = key.substr(kolva::purchase_ledger::keyPrefix.size());
    ASSERT_FALSE(txId.empty());
    store_receipt again = kolva::receipt_signer(w.stores->preferences).sign("dia1", txId, 1);
    w.pm->purchaseCompleted(again);
    EXPECT_EQ(kolva::DataBase::dia(), 600);
    EXPECT_EQ(purchased.size(), 1u);
    purchase_manager::OnPurchased.remove(id);
}

TEST(purchase, noads_sets_its_preference_grants_no_diamonds_shows_owned_and_is_restored) {
    store_world w;
    w.ready();
    w.pm->purchase("noads", false);
    kolva::pop_storeConfirm::instance->OnBuy();
    EXPECT_EQ(w.stores->preferences.get_int("noAds"), 1);
    EXPECT_TRUE(purchase_manager::noAds());
    EXPECT_EQ(kolva::DataBase::dia(), 0);
    EXPECT_TRUE(w.log->ar_str.empty());
    EXPECT_EQ(w.pm->getLocalPrice("noads", false), "p");
    w.pm->purchase("noads", false); // owned: ignored
    EXPECT_FALSE(w.confirm->active_self());
    EXPECT_FALSE(w.loading->active_self());

    // Restore delivers it again: not a second grant, but the preference comes back if it was lost.
    w.stores->preferences.delete_key("noAds");
    w.pm->restorePurchases();
    w.run();
    EXPECT_TRUE(purchase_manager::noAds());
    EXPECT_EQ(kolva::purchase_ledger::products(w.stores->data).size(), 1u);
    EXPECT_EQ(w.shownMessage(), "Success\nRestore Success");
}

TEST(purchase, a_cancel_says_nothing_and_a_failure_says_so_both_leave_the_balance) {
    store_world w;
    w.ready();
    kolva::DataBase::dia(25);
    w.pm->purchase("dia1", true);
    kolva::pop_storeConfirm::instance->OnCancel();
    EXPECT_FALSE(w.loading->active_self());
    EXPECT_FALSE(w.messageOpen());
    EXPECT_EQ(kolva::DataBase::dia(), 25);
    EXPECT_FALSE(w.pm->isPurchasing());

    // The store fails the sale (here: no box to ask in).
    w.sandbox->ask = nullptr;
    w.pm->purchase("dia1", true);
    EXPECT_TRUE(w.loading->active_self());
    w.run();
    EXPECT_FALSE(w.loading->active_self());
    EXPECT_TRUE(w.messageOpen());
    EXPECT_EQ(w.shownMessage(), "The purchase failed.");
    EXPECT_EQ(kolva::DataBase::dia(), 25);
}

TEST(purchase, receipts_that_do_not_verify_or_name_no_known_product_grant_nothing) {
    store_world w;
    w.ready();
    const kolva::receipt_signer signer(w.stores->preferences);
    const store_receipt good = signer.sign("dia1", "sandbox-aaaa", 1);
    struct bad_case {
        const char* name;
        store_receipt receipt;
        const char* logged;
    };
    store_receipt otherProduct = good;
    otherProduct.product = "dia4"; // the payload still says dia1
    store_receipt badSignature = good;
    badSignature.signature[0] = badSignature.signature[0] == '0' ? '1' : '0';
    store_receipt otherKey = kolva::receipt_signer(w.stores->data).sign("dia4", "sandbox-bbbb", 1);
    store_receipt odd = good;
    odd.transactionId = "sandbox-aaaa'; DROP TABLE entries; --";
    const bad_case cases[] = {
        {"product swapped", otherProduct, "does not verify"},
        {"signature changed", badSignature, "does not verify"},
        {"signed with another key", otherKey, "does not verify"},
        {"odd transaction id", odd, "does not verify"},
        {"unknown product", signer.sign("gems9", "sandbox-cccc", 1), "not one the game rewards"},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.name);
        kolva_test::log_capture lines;
        w.pm->purchase("dia1", true);
        w.pm->purchaseCompleted(c.receipt);
        EXPECT_FALSE(w.loading->active_self());
        EXPECT_EQ(kolva::DataBase::dia(), 0);
        EXPECT_TRUE(kolva::purchase_ledger::products(w.stores->data).empty());
        EXPECT_TRUE(lines.contains(c.logged));
        EXPECT_FALSE(w.messageOpen());
        kolva::pop_storeConfirm::instance->OnCancel();
    }
}

TEST(purchase, a_grant_that_cannot_be_saved_grants_nothing_and_comes_again_on_the_next_start) {
    store_world w;
    w.ready();
    kolva::DataBase::dia(10);
    w.stores->data.set_writable(false);
    w.pm->purchase("dia2", true);
    kolva::pop_storeConfirm::instance->OnBuy();
    w.stores->data.set_writable(true);
    EXPECT_EQ(kolva::DataBase::dia(), 10);
    EXPECT_TRUE(kolva::purchase_ledger::products(w.stores->data).empty());
    EXPECT_EQ(w.shownMessage(), "The purchase could not be saved.");
    EXPECT_FALSE(w.loading->active_self());
    ASSERT_EQ(w.sandbox->pending().size(), 1u); // not acknowledged: the store still holds it

    w.close();
    w.open();
    w.ready(); // delivered again once the service is ready
    EXPECT_EQ(kolva::DataBase::dia(), 6610);
    EXPECT_TRUE(w.sandbox->pending().empty());
}

// The store completes, the game saves the grant, and the process dies before it acknowledges: the store
// delivers the purchase again after the restart, and the ledger keeps it from being granted twice.
TEST(purchase, a_process_killed_before_the_acknowledgement_is_granted_exactly_once) {
    kolva_test::temp_dir shared;
    const std::filesystem::path dir = shared.path();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        {
            engine::stores stores(dir);
            kolva::storage::attach(&stores);
            // The store's own side, and the game's grant, then death where the acknowledgement would go.
            struct dies_at_acknowledge : kolva::store_events {
                sandbox_store* store;
                void initializeSucceeded() override {}
                void purchaseCompleted(const store_receipt& r) override {
                    purchase_manager pm; // the real grant, with a service that dies when told
                    struct killer : sandbox_store {
                        using sandbox_store::sandbox_store;
                        void acknowledge(const store_receipt&) override { ::_exit(0); }
                    };
                    pm.useService(std::make_unique<killer>(kolva::storage::prefs(), catalogue(), 0));
                    pm.getPurchaseReward(r);
                    ::_exit(3); // never reached
                }
                void purchaseFailed(const std::string&, bool) override { ::_exit(4); }
                void purchaseDeferred(const std::string&) override {}
                void restoreCompleted() override {}
                void restoreFailed() override {}
            } events;
            sandbox_store store(stores.preferences, catalogue(), 0);
            store.ask = [](const store_product&) {};
            store.initialize(events);
            store.update(0);
            store.purchase("dia1");
            store.answer(true);
        }
        ::_exit(5);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the child did not die at the acknowledgement";

    engine::stores stores(dir);
    kolva::storage::attach(&stores);
    EXPECT_EQ(kolva::DataBase::dia(), 600); // the grant was saved before the death
    {
        engine::scene s;
        auto& pm = node(s, nullptr, "purchase", false).add_component<purchase_manager>();
        auto service = std::make_unique<sandbox_store>(stores.preferences, catalogue(), 0);
        sandbox_store* sandbox = service.get();
        ASSERT_EQ(sandbox->pending().size(), 1u);
        pm.useService(std::move(service));
        pm.object().set_active(true);
        s.run_frame({0.1, 5});
        EXPECT_EQ(kolva::DataBase::dia(), 600);
        EXPECT_TRUE(sandbox->pending().empty());
    }
    kolva::storage::detach();
}

} // namespace

namespace {

// A reloaded scene brings a second manager: it goes, and the first stays the instance with its service.
TEST(purchase, a_second_manager_destroys_itself_and_the_first_survives_scene_loads) {
    store_world w;
    engine::game_object& second = node(*w.s, nullptr, "purchase2", false);
    auto& copy = second.add_component<purchase_manager>();
    second.set_active(true);
    EXPECT_EQ(copy.service(), nullptr); // it never started a service of its own
    w.run();
    EXPECT_EQ(purchase_manager::instance.get(), w.pm);
    EXPECT_EQ(w.s->find("purchase2"), nullptr);
    EXPECT_TRUE(w.pm->object().survives_scene_load());
}

} // namespace

namespace {

// A store that never answers cannot leave the screen covered: the overlay goes after its time-out (the box
// still waits for the player's answer).
TEST(purchase, the_loading_overlay_goes_by_itself_after_its_time_out) {
    store_world w;
    w.ready();
    w.pm->purchase("dia1", true);
    ASSERT_TRUE(w.loading->active_self());
    w.run(195); // 19.5 s
    EXPECT_TRUE(w.loading->active_self());
    kolva_test::log_capture lines;
    w.run(6);
    EXPECT_FALSE(w.loading->active_self());
    EXPECT_TRUE(lines.contains("the overlay is taken away"));
    EXPECT_TRUE(w.confirm->active_self());
}

} // namespace

namespace {

// The offline store is never ready: prices read loading, buying does nothing, restoring fails aloud.
TEST(purchase, the_offline_store_never_sells_and_its_restore_fails) {
    store_world w;
    w.pm->useService(std::make_unique<kolva::offline_store>());
    w.run(10);
    EXPECT_EQ(w.pm->getLocalPrice("dia1", true), "l");
    w.pm->purchase("dia1", true);
    EXPECT_FALSE(w.loading->active_self());
    w.pm->restorePurchases();
    w.run();
    EXPECT_EQ(w.shownMessage(), "Fail\nRestore Fail");
    EXPECT_EQ(kolva::DataBase::dia(), 0);
}

// A grant near the top of what a balance holds stops there instead of wrapping round.
TEST(purchase, diamonds_granted_near_the_ceiling_are_clamped) {
    store_world w;
    w.ready();
    kolva::DataBase::dia(INT_MAX - 100);
    w.pm->purchase("dia2", true);
    kolva::pop_storeConfirm::instance->OnBuy();
    EXPECT_EQ(kolva::DataBase::dia(), INT_MAX);
}

} // namespace
