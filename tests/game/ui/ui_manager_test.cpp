// Screens reached by a path of names below the manager's root: resolution anew on each call, visibility
// through the parents, messages by name and the effect marker.
#include <gtest/gtest.h>

#include "game/ui/ui_manager.h"
#include "support/test_support.h"
#include "ui_probe.h"

namespace {

using kolva::ui_manager;
using ui_test::node;

// Each test gets its own small tree. Screens are built hidden or shown on purpose, so that an
// object's own flag and its visibility through its parents can differ.
struct screen_tree : ::testing::Test {
    engine::scene s;
    engine::game_object* root = nullptr;
    engine::game_object* marker = nullptr;

    // ui (manager)
    //   basic: gameOver, tg_auto, bt_exit      setChar (hidden)      shop (hidden): list: row
    void SetUp() override {
        // The root starts inactive and is switched on only after the manager has its marker, so
        // the manager never becomes active with the marker unset.
        engine::game_object& ui = node(s, nullptr, "ui", false);
        engine::game_object& basic = node(s, &ui, "basic");
        node(s, &basic, "gameOver");
        node(s, &basic, "tg_auto");
        node(s, &basic, "bt_exit");
        node(s, &ui, "setChar", false);
        engine::game_object& shop = node(s, &ui, "shop", false);
        // The inner call creates "list" and returns it as the parent of "row". One probe sits on
        // the row and one on the shop, two levels above, which tells a message to one object from
        // a message to a subtree.
        node(s, &node(s, &shop, "list"), "row").add_component<ui_test::probe>();
        shop.add_component<ui_test::probe>();
        marker = &node(s, &ui, "efPoint");
        auto& m = ui.add_component<ui_manager>();
        m.gbj_ef_point = marker;
        ui.set_active(true);
        root = &ui;
    }
};

TEST_F(screen_tree, PathsResolveNameByNameAndOpenIsVisibleThroughTheParents) {
    ASSERT_EQ(ui_manager::instance, root->get_component<ui_manager>());
    EXPECT_EQ(ui_manager::box_ui.get(), root);
    EXPECT_FALSE(marker->active_self()) << "the marker starts hidden";

    // Opening sets only the row's own flag. Its parent "shop" is still hidden, so the row is not
    // open until the shop is opened too.
    ui_manager::open("shop/list/row");
    EXPECT_TRUE(ui_manager::getGbj("shop/list/row")->active_self());
    EXPECT_FALSE(ui_manager::isOpen("shop/list/row")) << "shown, but under a hidden screen";
    ui_manager::open("shop");
    EXPECT_TRUE(ui_manager::isOpen("shop/list/row"));
    // Closing a parent leaves the flags of its children alone, so gameOver is no longer open while
    // its own flag stays set and it would show again with "basic".
    ui_manager::close("basic");
    EXPECT_FALSE(ui_manager::isOpen("basic/gameOver"));
    EXPECT_TRUE(ui_manager::getGbj("basic/gameOver")->active_self());

    // Never cached: a screen renamed or added at run time is found by its new path.
    ui_manager::getGbj("setChar")->set_name("setName");
    // The hidden screen now answers to "setName" and a shown one takes over "setChar". A lookup
    // remembered from before the renaming would find the hidden screen under "setChar".
    node(s, root, "setChar");
    EXPECT_FALSE(ui_manager::isOpen("setName"));
    EXPECT_TRUE(ui_manager::isOpen("setChar"));
}

TEST_F(screen_tree, APathThatNamesNothingIsLoggedWithThePathAndChangesNothing) {
    // The cases cover a difference in letter case only, an unknown name, a step below an object
    // without children, and an empty piece at either end of a path.
    const char* bad[] = {"basic/gameover", "nowhere", "basic/gameOver/deeper", "basic/", "/basic", ""};
    for (const char* path : bad) {
        SCOPED_TRACE(path);
        kolva_test::log_capture log;
        ui_manager::open(path);
        ui_manager::close(path);
        EXPECT_FALSE(ui_manager::isOpen(path));
        ui_manager::control_sendMessage(path, "refresh");
        EXPECT_EQ(ui_manager::getGbj(path), nullptr);
        EXPECT_TRUE(log.contains("\"" + std::string(path) + "\""));
    }
    // Both objects are as they were built. In particular, closing "basic/" did not close "basic",
    // and closing "basic/gameOver/deeper" did not close gameOver.
    EXPECT_TRUE(ui_manager::isOpen("basic/gameOver"));
    EXPECT_FALSE(ui_manager::isOpen("setChar"));
}

TEST_F(screen_tree, MessagesByNameReachTheScreenOrItsWholeSubtree) {
    auto* shop = ui_manager::getGbj("shop")->get_component<ui_test::probe>();
    auto* row = ui_manager::getGbj("shop/list/row")->get_component<ui_test::probe>();
    {
        kolva_test::log_capture log;
        // The shop is hidden here and still receives the message; delivery does not depend on
        // visibility.
        ui_manager::control_sendMessage("shop", "refresh");
        EXPECT_EQ(shop->calls, std::vector<std::string>{"refresh"});
        EXPECT_TRUE(row->calls.empty());
        EXPECT_TRUE(log.lines().empty());
    }
    {
        kolva_test::log_capture log;
        ui_manager::control_Broadcast("shop", "talk");
        EXPECT_EQ(shop->calls.back(), "talk");
        EXPECT_EQ(row->calls, std::vector<std::string>{"talk"}) << "hidden or not, the elements below hear it";
        EXPECT_TRUE(log.lines().empty());
    }
    // Neither of these objects, nor anything below "basic", has a component with the operation, so
    // each of the two calls logs one line, even the broadcast that has children to visit.
    for (const char* path : {"basic/tg_auto", "basic"}) {
        kolva_test::log_capture log;
        ui_manager::control_sendMessage(path, "refresh");
        ui_manager::control_Broadcast(path, "refresh");
        EXPECT_EQ(log.lines().size(), 2u) << path << ": both report the missing operation";
        EXPECT_TRUE(log.contains("refresh"));
    }
}

TEST_F(screen_tree, TheMarkerStaysItsTimeAndAFreshPointRestartsIt) {
    ui_manager::ef_point({3, 4, 0});
    EXPECT_TRUE(marker->active_self());
    EXPECT_FLOAT_EQ(marker->position().x, 3);
    EXPECT_FLOAT_EQ(marker->position().y, 4);
    ui_test::frame(s, 50); // 1 s
    EXPECT_TRUE(marker->active_self());
    ui_manager::ef_point({-1, 0, 0}); // the first hide is cancelled
    // Together with the check after 80 frames this places the hiding between 1.4 s and 1.6 s after
    // a call. A hide left over from the first point would come 0.4 s to 0.6 s after the second,
    // well within these 70 frames.
    ui_test::frame(s, 70);            // 1.4 s after the second point, 2.4 s after the first
    EXPECT_TRUE(marker->active_self());
    EXPECT_FLOAT_EQ(marker->position().x, -1);
    ui_test::frame(s, 10); // 1.6 s
    EXPECT_FALSE(marker->active_self());
}

TEST_F(screen_tree, TheManagersStaticsGoWithIt) {
    // The object is gone after the next frame, so the fixture's root and marker must not be used
    // below. The static calls must still answer, with false and a log line.
    root->destroy();
    ui_test::frame(s);
    EXPECT_EQ(ui_manager::instance, nullptr);
    kolva_test::log_capture log;
    EXPECT_FALSE(ui_manager::isOpen("basic"));
    EXPECT_FALSE(log.lines().empty());
}

} // namespace
