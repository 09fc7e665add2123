// The townsmen's option dialog: one button per option, the others hidden; options open a screen and then
// message it, or message the townsman; the box slides in.
#include <gtest/gtest.h>

#include "engine/scene/describe_json.h"
#include "engine/widgets/rect_layout.h"
#include "engine/widgets/text_element.h"
#include "game/flow/npc.h"
#include "game/local/localStr.h"
#include "game/ui/dialogInfo.h"
#include "game/ui/ui_dialog.h"
#include "support/test_support.h"
#include "ui_probe.h"

namespace {

using kolva::dialogInfo;
using kolva::ui_dialog;
using ui_test::node;

// The pointers lead to objects that the scene s owns. The two probes stand in for a screen and a
// townsman and record the messages they receive.
struct option_dialog : ::testing::Test {
    engine::scene s;
    engine::game_object* pop = nullptr;
    engine::rect_layout* box = nullptr;
    std::vector<engine::game_object*> bt;
    ui_test::probe* shop = nullptr;
    ui_test::probe* townsman = nullptr;

    // ui (ui_manager): dialog (ui_dialog): pop: box: box_bt: bt0..bt3 (each with a label below a frame)
    //                  shop (hidden, probe)
    void SetUp() override {
        kolva::localStr::setTable({{"dlg_shop", "Shop"}, {"dlg_talk", "Talk"}, {"dlg_bye", "Bye"}});
        engine::game_object& ui = node(s, nullptr, "ui");
        ui.add_component<kolva::ui_manager>();
        // The shop is a child of "ui" and starts hidden, so an option with the path "shop" can
        // find it there and a test can see it being opened.
        shop = &node(s, &ui, "shop", false).add_component<ui_test::probe>();
        engine::game_object& dialog = node(s, &ui, "dialog", false);
        pop = &node(s, &dialog, "pop");
        engine::game_object& b = node(s, pop, "box");
        box = &b.add_component<engine::rect_layout>();
        engine::game_object& buttons = node(s, &b, "box_bt");
        for (int i = 0; i < 4; ++i) {
            // The temporary string lives until the end of this statement, so the name is valid for
            // the duration of the call only.
            engine::game_object& one = node(s, &buttons, ("bt" + std::to_string(i)).c_str());
            // The label is two levels below its button, so the dialog has to search for it deeper
            // than the direct children.
            node(s, &node(s, &one, "frame"), "label").add_component<engine::text_element>();
            bt.push_back(&one);
        }
        // The fields are set before the dialog is activated, since the lists of buttons and texts
        // are expected to be filled from box_bt by the time a test starts.
        auto& d = dialog.add_component<ui_dialog>();
        d.pop = pop;
        d.box = &b;
        d.box_bt = &buttons;
        dialog.set_active(true);
        townsman = &node(s, nullptr, "npc").add_component<ui_test::probe>();
    }
    void TearDown() override { kolva::localStr::setTable({}); }
    std::string label(int i) { return bt[i]->get_component_in_children<engine::text_element>(true)->text; }
};

TEST_F(option_dialog, ShowsOneLabelledButtonPerOptionAndHidesTheRest) {
    // Both lists are static. A size of exactly 4 shows that they were filled from this dialog and
    // that nothing was left over from an earlier test.
    ASSERT_EQ(ui_dialog::ar_bt.size(), 4u);
    ASSERT_EQ(ui_dialog::ar_tx.size(), 4u);
    ui_dialog::open(&townsman->object(), {{"dlg_shop", "shop", ""}, {"dlg_bye", "", ""}});
    EXPECT_TRUE(pop->active_self());
    const bool shown[] = {true, true, false, false};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bt[i]->active_self(), shown[i]) << "button " << i;
    EXPECT_EQ(label(0), "Shop");
    EXPECT_EQ(label(1), "Bye");

    // A wider dialog afterwards shows the buttons again.
    ui_dialog::open(&townsman->object(), {{"dlg_talk", "", "talk"}, {"dlg_shop", "", ""}, {"dlg_bye", "", ""}});
    // Button 2 was hidden by the two options before, so opening must switch buttons on as well as
    // off.
    EXPECT_TRUE(bt[2]->active_self());
    EXPECT_EQ(label(0), "Talk");
    ui_dialog::close();
    EXPECT_FALSE(pop->active_self());
}

TEST_F(option_dialog, OptionsOpenAScreenThenMessageItOrMessageTheTownsman) {
    // An option is a label key, a screen path and a message. With a path the message goes to that
    // screen, without one to the townsman, and either part may be empty.
    ui_dialog::open(&townsman->object(), {{"dlg_shop", "shop", "refresh"},
                                          {"dlg_talk", "", "talk"},
                                          {"dlg_bye", "", ""},
                                          {"dlg_shop", "shop", ""}});
    auto& d = *ui_dialog::instance;
    d.OnBtClick(0);
    EXPECT_TRUE(shop->object().active_self());
    EXPECT_EQ(shop->calls, std::vector<std::string>{"refresh"});
    EXPECT_EQ(shop->shown, std::vector<bool>{true}) << "the screen is open when it hears the message";
    EXPECT_TRUE(townsman->calls.empty());

    d.OnBtClick(1);
    EXPECT_EQ(townsman->calls, std::vector<std::string>{"talk"});
    // The shop is hidden again so that the check below proves that option 3 opened it and not the
    // first click. That option has no message, so the shop's calls stay at 1.
    shop->object().set_active(false);
    d.OnBtClick(2); // nothing to do
    d.OnBtClick(3); // a screen only
    d.OnBtClick(7); // no such option
    EXPECT_TRUE(shop->object().active_self());
    EXPECT_EQ(shop->calls.size(), 1u);
    EXPECT_EQ(townsman->calls.size(), 1u);
    EXPECT_TRUE(pop->active_self()) << "the dialog waits for its owner to close it";

    // A reply the townsman lacks is ignored; a screen path that names nothing is logged.
    kolva_test::log_capture log;
    // The first option has a message but no one who understands it, the second a path that leads
    // nowhere. Neither click may throw, and only the path has to show up in the log.
    ui_dialog::open(&townsman->object(), {{"dlg_talk", "", "noSuchOp"}, {"dlg_shop", "nowhere", "refresh"}});
    d.OnBtClick(0);
    d.OnBtClick(1);
    EXPECT_TRUE(log.contains("\"nowhere\""));
}

TEST_F(option_dialog, TheBoxSlidesInFromTheRight) {
    ui_dialog::open(&townsman->object(), {{"dlg_bye", "", ""}});
    // The box is at its starting place as soon as the dialog opens, before a frame has run, so it
    // is not seen at its final place first.
    EXPECT_FLOAT_EQ(box->anchored_position.x, 100);
    EXPECT_FLOAT_EQ(box->anchored_position.y, -0.19f);
    ui_test::frame(s, 5); // 0.1 s: ease-out covers most of the way early
    const float early = box->anchored_position.x;
    // The way from 100 to -288 is 388 long and a third of it is about 129.3, so x must be below
    // about -29.3 by now. The next check makes sure that it has not arrived yet.
    EXPECT_LT(early, 100 - (100 + 288) / 3.0f);
    EXPECT_GT(early, -288);
    // 16 frames of 0.02 s make 0.32 s in all. The box must then stand exactly at its target,
    // neither short of it nor past it.
    ui_test::frame(s, 11);
    EXPECT_FLOAT_EQ(box->anchored_position.x, -288);
}

TEST(dialog_option, ReadsFromLayoutObjectsOrText) {
    using codec = engine::codec<dialogInfo>;
    dialogInfo v;
    // The message is missing from the object and reads as an empty string.
    engine::json_read(engine::json::parse(R"({"btLabel": "dlg_shop", "uiPath": "shop"})"), v);
    EXPECT_EQ(v, (dialogInfo{"dlg_shop", "shop", ""}));
    // v still holds "shop" from the read above, so the empty middle part must overwrite the old
    // path and not leave it.
    codec::from_text("dlg_talk||talk", v);
    EXPECT_EQ(v, (dialogInfo{"dlg_talk", "", "talk"}));
    std::vector<dialogInfo> list;
    // One list may mix both forms. "b|c" has two parts, so the message stays empty.
    engine::json_read(engine::json::parse(R"([{"btLabel": "a"}, "b|c"])"), list);
    EXPECT_EQ(list, (std::vector<dialogInfo>{{"a", "", ""}, {"b", "c", ""}}));
    // In order: a key in the wrong case, a number in place of a text, a value that is neither
    // object nor text, and a text with four parts where three are allowed. Each must throw and not
    // be read in part without notice.
    for (const char* bad : {R"({"btlabel": "x"})", R"({"uiPath": 3})", "7", R"("a|b|c|d")"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(engine::json_read(engine::json::parse(bad), v), engine::value_error);
    }
}

// The box shows the townsman's own line above the options; a townsman without a line of its own shows none.
TEST_F(option_dialog, ShowsTheTownsmansLine) {
    // This replaces the whole table from SetUp, so "dlg_shop" has to be given again.
    kolva::localStr::setTable({{"dlg_shop", "Shop"}, {"say_smith", "Bring me copies, I make them stronger."}});
    auto* d = pop->parent()->get_component<ui_dialog>();
    auto& say = node(s, pop, "say").add_component<engine::text_element>();
    // The field is set on a dialog that is already active, so the dialog has to look at it when it
    // opens.
    d->tx_say = &say;
    auto& smith = node(s, nullptr, "npc_smith").add_component<kolva::npc>();
    // The key of the line comes from the name: "npc_smith" leads to "say_smith".
    smith.name = "npc_smith";
    ui_dialog::open(&smith.object(), {{"dlg_shop", "shop", ""}});
    EXPECT_EQ(say.text, "Bring me copies, I make them stronger.");
    auto& elder = node(s, nullptr, "npc_elder").add_component<kolva::npc>();
    elder.name = "npc_elder";
    ui_dialog::open(&elder.object(), {{"dlg_shop", "shop", ""}});
    EXPECT_EQ(say.text, ""); // no "say_elder" in this table
    // This townsman has no npc component at all, only a probe. The dialog still has to open, with
    // an empty line.
    ui_dialog::open(&townsman->object(), {{"dlg_shop", "shop", ""}});
    EXPECT_EQ(say.text, "");
}

} // namespace
