// The options screen (switches saved, the language locked outside the town, the test box on test devices,
// the install's id, the version) and the small platform components.
#include <gtest/gtest.h>

#include "engine/device/install_id.h"
#include "engine/device/link_opener.h"
#include "engine/scene/game_object.h"
#include "engine/widgets/rect_layout.h"
#include "game/audio/sound_manager.h"
#include "game/flow/dungeon.h"
#include "game/ui/ButtonExpand.h"
#include "game/ui/androidOnly.h"
#include "game/ui/rotate.h"
#include "game/ui/setActiveGroup.h"
#include "game/ui/tx_version.h"
#include "game/ui/ui_option.h"
#include "game/ui/ui_pointerState.h"
#include "game/ui/urlLink.h"
#include "services_world.h"

namespace {

using kolva::ui_option;

constexpr const char* testDevice = "0276774f3fe67c4f82f22dfe9a926623"; // listed in settings/testDevices

// The screen is built by open rather than SetUp, so one test can open it several times, as
// restarts would. The earlier screen has to be destroyed, and a frame run, before the next open.
struct options_screen : ::testing::Test {
    services_test::world w;
    ui_option* screen = nullptr;
    engine::game_object* box_test = nullptr;
    engine::game_object* hint = nullptr;
    engine::button* bt_lang = nullptr;
    engine::image* bgm = nullptr;
    engine::text_element* id = nullptr;
    kolva::dungeon* map = nullptr;

    void SetUp() override {
        auto& m = w.scene().create("map");
        m.set_active(false);
        // The map object is never activated; open only changes its type, which the screen reads to
        // tell the town from other places.
        map = &m.add_component<kolva::dungeon>();
        kolva::dungeon::instance = map;
    }
    void TearDown() override { kolva::dungeon::instance = nullptr; }
    void open(kolva::dungeon::en_type where) {
        map->type = where;
        auto& o = w.scene().create("option");
        // Built inactive so that each field below is wired before the screen wakes; activating it
        // earlier would wake it with null pointers.
        o.set_active(false);
        box_test = &w.scene().create("box_test", &o);
        hint = &w.scene().create("langLocked", &o);
        bt_lang = &w.scene().create("bt_lang", &o).add_component<engine::button>();
        bgm = &w.scene().create("bgm", &o).add_component<engine::image>();
        id = &w.scene().create("id", &o).add_component<engine::text_element>();
        screen = &o.add_component<ui_option>();
        screen->pop = &o;
        screen->box_test = box_test;
        screen->tx_langLocked = hint;
        screen->bt_lang = bt_lang;
        screen->sr_bgm = bgm;
        // The order matters: index 0 is the picture for off and index 1 the one for on, matching
        // the stored 0 of a switch turned off.
        screen->spr_bgm = {"sprite/option/bgm_off", "sprite/option/bgm_on"};
        screen->tx_deviceId = id;
        o.set_active(true);
        w.frame();
    }
};

TEST_F(options_screen, the_language_button_works_only_in_the_town) {
    struct row {
        kolva::dungeon::en_type where;
        bool unlocked;
    } rows[] = {{kolva::dungeon::en_type::lobby, true},
                {kolva::dungeon::en_type::farm, false},
                {kolva::dungeon::en_type::pk, false}};
    for (const row& r : rows) {
        open(r.where);
        EXPECT_EQ(bt_lang->interactable, r.unlocked) << engine::enum_name(r.where);
        EXPECT_EQ(hint->active_self(), !r.unlocked) << engine::enum_name(r.where);
        screen->object().destroy();
        // Destroyed objects leave at the end of a frame, so this keeps the old screen from being
        // there when the next row creates another "option".
        w.frame();
    }
}

TEST_F(options_screen, music_switched_off_stays_off_and_shows_its_off_picture) {
    open(kolva::dungeon::en_type::lobby);
    EXPECT_EQ(bgm->sprite, "sprite/option/bgm_on");
    screen->bgmToggle();
    w.frame();
    EXPECT_EQ(bgm->sprite, "sprite/option/bgm_off");
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(w.prefs().get_int("option_bgm", -1), 0);
    // A new screen (a restart) reads it back.
    screen->object().destroy();
    w.frame();
    open(kolva::dungeon::en_type::lobby);
    EXPECT_EQ(bgm->sprite, "sprite/option/bgm_off");
    EXPECT_FALSE(kolva::sound_manager::option_bgm());
}

TEST_F(options_screen, shows_the_install_id_and_the_test_box_only_on_a_test_device) {
    open(kolva::dungeon::en_type::lobby);
    EXPECT_EQ(id->text, engine::install_id(w.prefs()));
    EXPECT_FALSE(box_test->active_self());
    screen->object().destroy();
    w.frame();
    // Storing a listed id under the install id's own key makes this install pass for a test
    // device; the screen opened next reads it, while the one before ran on the id the install had
    // made for itself.
    w.prefs().set_string(engine::install_id_key, testDevice);
    open(kolva::dungeon::en_type::lobby);
    EXPECT_TRUE(box_test->active_self());
    EXPECT_EQ(id->text, testDevice);
    // An empty id is refused even where the list holds an equally empty entry, so an install
    // without an id never matches by accident. An empty list matches nobody.
    EXPECT_FALSE(ui_option::isTestDevice("", {""}));
    EXPECT_FALSE(ui_option::isTestDevice("x", {}));
}

TEST(platform, the_version_label_and_the_platform_guards) {
    services_test::world w;
    auto& v = w.scene().create("version");
    auto& t = v.add_component<engine::text_element>();
    v.add_component<kolva::tx_version>();
    auto& ios = w.scene().create("iosOnly");
    ios.add_component<kolva::iosOnly>();
    auto& iosGone = w.scene().create("iosOnly2");
    // With bl_destroy the guard removes its object instead of switching it off: below, "iosOnly"
    // still exists but is inactive, while "iosOnly2" can no longer be found.
    iosGone.add_component<kolva::iosOnly>().bl_destroy = true;
    auto& android = w.scene().create("androidOnly");
    android.add_component<kolva::androidOnly>();
    w.frame();
    w.frame();
    EXPECT_EQ(t.text, "ver " + kolva::tx_version::version());
    EXPECT_FALSE(kolva::tx_version::version().empty());
    // The desktop takes the Android side.
    EXPECT_FALSE(ios.active_self());
    EXPECT_EQ(w.scene().find("iosOnly2"), nullptr);
    EXPECT_TRUE(android.active_self());
}

TEST(platform, links_open_through_the_device_only_for_web_addresses) {
    services_test::world w;
    engine::fake_link_opener fake;
    // The fake lives on this test's stack, so the previous opener is kept and put back before the
    // test ends; otherwise the attached pointer would dangle.
    engine::link_opener* previous = engine::link_opener::attach(&fake);
    auto& o = w.scene().create("links");
    auto& a = o.add_component<kolva::urlLink>();
    auto& p = o.add_component<kolva::urlLink_platform>();
    a.url = "https://example.org/help";
    a.link();
    // Only web addresses pass, so this one must leave no trace: three calls to link end in two
    // opened entries, the last being the Android address because the desktop takes that side.
    a.url = "file:///etc/passwd";
    a.link();
    p.url_android = "https://example.org/android";
    p.url_ios = "https://example.org/ios";
    p.link();
    engine::link_opener::attach(previous);
    EXPECT_EQ(fake.opened, (std::vector<std::string>{"https://example.org/help", "https://example.org/android"}));
}

TEST(platform, a_group_follows_its_element_and_layout_helpers_do_their_part) {
    services_test::world w;
    auto& parent = w.scene().create("screen");
    auto& tab = w.scene().create("tab", &parent);
    auto& list = w.scene().create("list", &parent);
    auto& deep = w.scene().create("deep", &list);
    tab.set_active(false);
    auto& g = tab.add_component<kolva::setActiveGroup>();
    // The paths name a sibling of the tab and a child of that sibling. They are set while the tab
    // is inactive, so its activation is the first change the group follows.
    g.ar_gbj = {"list", "list/deep"};
    tab.set_active(true);
    EXPECT_TRUE(list.active_self());
    tab.set_active(false);
    EXPECT_FALSE(list.active_self());
    // This reads the object's own flag, so it shows that deep was itself switched off and not
    // merely hidden by its parent.
    EXPECT_FALSE(deep.active_self());

    auto& spin = w.scene().create("spin");
    auto& r = spin.add_component<kolva::rotate>();
    r.rot = {0, 0, 1};
    r.speed = 0.5f;
    w.frame(); // its first frame starts it
    const float before = spin.local_euler.z;
    w.frame();
    // One frame turns it by 1/60 s × speed 0.5 × 100, about 0.83 on the z axis; the tolerance
    // covers float rounding.
    EXPECT_NEAR(spin.local_euler.z - before, 1.0f / 60 * 0.5f * 100, 1e-3);

    auto& dim = w.scene().create("dim");
    auto& layout = dim.add_component<engine::rect_layout>();
    // The layout starts at zero, so the 300 found on both axes after a frame comes from the
    // component alone.
    layout.size_delta = {0, 0};
    dim.add_component<kolva::deemBgOversize>();
    w.frame();
    EXPECT_EQ(layout.size_delta.x, 300);
    EXPECT_EQ(layout.size_delta.y, 300);
}

TEST(platform, button_expand_actions_reach_described_operations_only) {
    services_test::world w;
    auto& o = w.scene().create("opt");
    // The screen's fields are not wired here, so its object stays inactive and serves only as a
    // target whose described operations can be looked up.
    o.set_active(false);
    auto& screen = o.add_component<ui_option>();
    (void)screen;
    auto& b = w.scene().create("bt").add_component<kolva::ButtonExpand>();
    kolva_test::log_capture log;
    // The first action names no existing object, the second an object without that operation, and
    // the third has no colon to split at. Each must end in a log line at most, without stopping
    // the run.
    b.run({"nowhere:testGold", "opt:noSuchOp", "malformed"});
    EXPECT_TRUE(log.contains("reaches no such operation"));
    EXPECT_TRUE(log.contains("is not \"path:operation\""));
}

} // namespace

namespace {

// A screen with one button-sized image in its top-left corner, and the pointer state on it.
TEST(platform, the_pointer_is_on_the_interface_while_a_touch_is_down_over_an_element) {
    engine::scene s;
    // This test makes a bare scene without the services world, so it registers the classes itself;
    // the node below names its components by type.
    kolva::register_game_classes();
    s.input().set_window_size({720, 1280});
    // The button is anchored and pivoted at the top-left corner and is 200 by 100, so a press at
    // (50, 50) falls inside it and one at (500, 900) outside. The root's rect_layout fills the
    // whole screen but has no image, and must not count as an element under the pointer.
    const engine::json_doc doc = engine::parse_json_doc(R"({"name": "ui", "components": [
        {"type": "screen_canvas"}, {"type": "rect_layout", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]},
        {"type": "ui_pointerState"}],
      "children": [{"name": "bt", "components": [
        {"type": "rect_layout", "anchor_min": [0, 1], "anchor_max": [0, 1], "pivot": [0, 1], "size_delta": [200, 100]},
        {"type": "image"}]}]})",
                                                        "screen.json");
    s.instantiate_node(doc, "", nullptr);
    // Each event is followed by one frame, so the state checked after a press already takes that
    // event into account.
    auto press = [&](engine::pointer_action a, engine::vec2 at) {
        engine::window_events e;
        e.pointer.push_back({a, at, 1, false, 0});
        s.input().push(e);
        s.advance(1.0 / 60);
    };
    press(engine::pointer_action::down, {50, 50});
    EXPECT_TRUE(kolva::ui_pointerState::isPointerOnUI);
    // The release is at the same point, still over the button: the state clears because the touch
    // has ended, not because it moved away.
    press(engine::pointer_action::up, {50, 50});
    EXPECT_FALSE(kolva::ui_pointerState::isPointerOnUI);
    press(engine::pointer_action::down, {500, 900}); // the open field
    EXPECT_FALSE(kolva::ui_pointerState::isPointerOnUI);
    press(engine::pointer_action::up, {500, 900});
}

} // namespace
