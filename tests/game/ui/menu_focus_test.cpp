// The pad and the keys through the shipped screens in the running town: the focus ring moving, pressing and
// going back, the hero left alone meanwhile, and the controls page binding a key that then plays and is saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_events.h"
#include "engine/widgets/button.h"
#include "engine/widgets/focus_ring.h"
#include "engine/widgets/text_element.h"
#include "game/flow/keyBindings.h"
#include "game/flow/town_world.h"
#include "game/ui/ui_controls.h"

namespace {

using engine::pad_button;

struct menu_world : kolva_test::town_world {
    menu_world() { pad({{engine::pad_event::kind::connected}}); }

    void pad(std::vector<engine::pad_event> events) {
        engine::window_events e;
        e.pad = std::move(events);
        scene().input().push(e);
        step();
    }
    void press(pad_button b) {
        pad({{engine::pad_event::kind::button_down, b}, {engine::pad_event::kind::button_up, b}});
        step(); // the screens' own frame after the press (opening, closing)
    }
    void key(const std::string& name) {
        engine::window_events e;
        e.keys = {{name, true, false}, {name, false, false}};
        scene().input().push(e);
        step();
        step();
    }
    // A tap of the mouse at a point of the 720 x 1280 window (the reference box).
    void tap(engine::vec2 at) {
        engine::window_events e;
        e.pointer = {{engine::pointer_action::down, at, 1}, {engine::pointer_action::up, at, 1}};
        scene().input().push(e);
        step();
    }
    engine::focus_ring& ring() { return *engine::scene_focus_ring(scene()); }
    // The focused widget's path below the screen tree's root.
    std::string focused() {
        const engine::selectable* f = ring().focused();
        if (!f) return "(none)";
        std::string p;
        for (const engine::game_object* o = &f->object(); o && o != kolva::ui_manager::box_ui.get();
             o = o->parent())
            p = p.empty() ? o->name() : o->name() + "/" + p;
        return p;
    }
    engine::button& button(const std::string& path) const {
        return *kolva::ui_manager::getGbj(path)->get_component<engine::button>();
    }
    std::string text(const std::string& path) const {
        return kolva::ui_manager::getGbj(path)->get_component<engine::text_element>()->text;
    }
};

TEST(MenuFocus, APadOpensTheOptionsMovesThroughThemPressesAndGoesBackScreenByScreen) {
    menu_world w;
    EXPECT_FALSE(engine::menu_holds_input(w.scene())) << "in the field the pad steers the hero";
    w.press(pad_button::start);
    ASSERT_TRUE(kolva::ui_manager::isOpen("option"));
    ASSERT_TRUE(engine::menu_holds_input(w.scene()));

    w.press(pad_button::dpad_down); // shows the ring on the screen's first widget
    EXPECT_EQ(w.focused(), "option/box/row_bgm/bt");
    EXPECT_NE(w.ring().drawn(), nullptr);
    w.press(pad_button::a);
    EXPECT_EQ(w.button("option/box/row_bgm/bt").click_count(), 1);
    struct step_case {
        pad_button button;
        const char* to;
    };
    const step_case through_the_screen[] = {
        {pad_button::dpad_down, "option/box/row_sound/bt"}, {pad_button::dpad_down, "option/box/bt_lang"},
        {pad_button::dpad_down, "option/box/bt_access"},    {pad_button::dpad_right, "option/box/bt_controls"},
        {pad_button::dpad_down, "option/box/bt_close"},     {pad_button::dpad_up, "option/box/bt_access"},
        {pad_button::dpad_right, "option/box/bt_controls"},
    };
    for (const step_case& c : through_the_screen) {
        w.press(c.button);
        EXPECT_EQ(w.focused(), c.to);
    }

    // The hero stays put while the stick and the spin button work the menu.
    const engine::vec3 at = w.hero().object().position();
    engine::pad_event stick{engine::pad_event::kind::axis};
    stick.axis = engine::pad_axis::left_y, stick.value = -1;
    w.pad({stick});
    w.run(0.3);
    stick.value = 0;
    w.pad({stick});
    EXPECT_NEAR(engine::distance(w.hero().object().position(), at), 0, 0.01f);
    EXPECT_EQ(w.focused(), "option/box/bt_lang") << "the flick moved the focus instead";
    w.press(pad_button::dpad_down);
    w.press(pad_button::dpad_right);

    // A opens the controls page over the options; the focus goes to its first row.
    w.press(pad_button::a);
    ASSERT_TRUE(kolva::ui_manager::isOpen("controls"));
    EXPECT_EQ(w.focused(), "controls/box/rows/row_moveUp/key");
    EXPECT_FALSE(w.hero().isSpin());

    // B closes the page; the options have their focus back where it was, and B again closes them.
    w.press(pad_button::b);
    EXPECT_FALSE(kolva::ui_manager::isOpen("controls"));
    EXPECT_EQ(w.focused(), "option/box/bt_controls");
    w.press(pad_button::b);
    EXPECT_FALSE(kolva::ui_manager::isOpen("option"));
    EXPECT_FALSE(engine::menu_holds_input(w.scene()));
    EXPECT_EQ(w.ring().focused(), nullptr);
}

TEST(MenuFocus, AKeyBoundOnTheControlsPagePlaysRefusesAKeyInUseAndIsSavedForTheNextStart) {
    std::string saved;
    {
        menu_world w;
        kolva::ui_manager::open("controls");
        w.step();
        // With the keys: the first shows the ring on "move up", four more reach "spin", Return asks for its key.
        for (int i = 0; i < 5; ++i) w.key("Down");
        ASSERT_EQ(w.focused(), "controls/box/rows/row_spin/key");
        w.key("Return");
        EXPECT_EQ(w.text("controls/box/rows/row_spin/key/label"), kolva::localStr::getStr("ctrl_pressKey"));
        w.key("J");
        EXPECT_EQ(w.text("controls/box/rows/row_spin/key/label"), "J");
        EXPECT_EQ(w.focused(), "controls/box/rows/row_spin/key") << "the bound key neither moves nor presses";

        // A key another action has is refused by that action's name.
        w.key("Return");
        w.key("W");
        EXPECT_NE(w.text("controls/box/message").find("Move up"), std::string::npos)
            << w.text("controls/box/message");
        EXPECT_EQ(w.scene().input().actions.binding("spin").keys, (std::vector<std::string>{"J"}));

        // The back key while waiting gives up waiting only; the next one closes the page.
        w.key("Return");
        w.key("Escape");
        EXPECT_TRUE(kolva::ui_manager::isOpen("controls"));
        EXPECT_EQ(w.text("controls/box/rows/row_spin/key/label"), "J");
        w.key("Return");
        w.tap({360, 20}); // on the dim above the page: a player without keys gives up so
        EXPECT_EQ(w.text("controls/box/rows/row_spin/key/label"), "J");
        EXPECT_TRUE(w.button("controls/box/bt_close").interactable);
        w.key("Escape");
        EXPECT_FALSE(kolva::ui_manager::isOpen("controls"));

        // In play, J spins and Space no longer does.
        w.key("Space");
        EXPECT_FALSE(w.hero().isSpin());
        w.key("J");
        EXPECT_TRUE(w.hero().isSpin());
        saved = kolva::storage::prefs().get_string(kolva::keyBindings::prefsKey);
        EXPECT_NE(saved.find("spin=J\n"), std::string::npos) << saved;
    }
    // The next start reads them from the preferences; "defaults" puts Space back and saves that too.
    menu_world w;
    kolva::storage::prefs().set_string(kolva::keyBindings::prefsKey, saved);
    kolva::keyBindings::load(w.scene().input().actions, w.scene().content());
    EXPECT_EQ(w.scene().input().actions.binding("spin").keys, (std::vector<std::string>{"J"}));
    kolva::ui_manager::open("controls");
    w.step();
    EXPECT_EQ(w.text("controls/box/rows/row_spin/key/label"), "J");
    w.button("controls/box/bt_defaults").click();
    EXPECT_EQ(w.text("controls/box/rows/row_spin/key/label"), "Space");
    EXPECT_NE(kolva::storage::prefs().get_string(kolva::keyBindings::prefsKey).find("spin=Space\n"),
              std::string::npos);
}

} // namespace
