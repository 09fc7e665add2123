// The back key: the shared focus stack, one action per press for the topmost screen, the four kinds of
// answer, and the quit confirmation of the shipped screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_events.h"
#include "engine/scene/content.h"
#include "engine/scene/describe_json.h"
#include "engine/scene/scene.h"
#include "engine/widgets/button.h"
#include "game/data/data_world.h"
#include "game/game_classes.h"
#include "game/local/localStr.h"
#include "game/ui/Panel.h"
#include "game/ui/androidEscapeBase.h"
#include "game/ui/androidEscapeFunc.h"
#include "game/ui/ui_dialog.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_quit.h"
#include "support/test_support.h"
#include "ui_probe.h"

namespace {

using kolva::androidEscapeBase;
using kolva::ui_manager;

// One frame; with `back`, the back key goes down (and up again) in it.
void frame(engine::scene& s, bool back = false, const char* key = "Escape") {
    // Press and release arrive in one batch, so the key is not left held for the next frame.
    // Without a press an empty batch is pushed.
    engine::window_events e;
    if (back) e.keys = {{key, true, false}, {key, false, false}};
    s.input().push(e);
    s.run_frame({0.02, 1});
}

// Lists the stack from bottom to top, the most recently opened screen last. An entry whose object
// no longer exists reads "(gone)" instead of being followed.
std::vector<std::string> stack_names() {
    std::vector<std::string> out;
    for (const auto& r : androidEscapeBase::ar_focus) out.push_back(r ? r->name() : "(gone)");
    return out;
}

// Two screens, each closed by its own button, in one tree.
const char* const two_screens = R"({
  "name": "root",
  "children": [
    {"name": "lower", "active": false,
     "components": [{"type": "Panel"}, {"type": "androidEscapeBt", "bt_target": "lower/bt_close"}],
     "children": [{"name": "bt_close", "components": [{"type": "button", "method": "hide", "target": "lower"}]}]},
    {"name": "upper", "active": false,
     "components": [{"type": "Panel"}, {"type": "androidEscapeBt", "bt_target": "upper/bt_close"}],
     "children": [{"name": "bt_close", "components": [{"type": "button", "method": "hide", "target": "upper"}]}]}
  ]
})";

// The scene belongs to a single test, but the focus stack is static and shared by all scenes, so
// what one test leaves on it would change the next.
struct back_key : ::testing::Test {
    engine::scene s;
    engine::game_object* root = nullptr;

    // The layouts name their components by type, such as "Panel", so the classes must be
    // registered before any tree is built.
    static void SetUpTestSuite() { kolva::register_game_classes(); }
    void SetUp() override { ASSERT_TRUE(androidEscapeBase::ar_focus.empty()) << "left over by an earlier scene"; }

    // Builds the tree and runs one frame without a press, so components that act on their first
    // frame have done so before the test goes on.
    engine::game_object& build(const char* json) {
        const engine::json_doc doc = engine::parse_json_doc(json, "screen.json");
        root = &s.instantiate_node(doc, "", nullptr);
        frame(s);
        return *root;
    }
    // The path starts below the root and must exist, since the result is followed without a check.
    engine::game_object& at(const char* path) const { return *root->find(path); }
    int clicks(const char* path) const { return at(path).get_component<engine::button>()->click_count(); }
};

TEST_F(back_key, OnePressClosesOnlyTheMostRecentlyOpenedScreen) {
    // Both opening orders: the screen updated first is once the upper, once the lower one, so a press the upper
    // one used must not reach the lower one once it is uncovered in the same frame.
    for (const bool lowerFirst : {true, false}) {
        SCOPED_TRACE(lowerFirst ? "lower opened first" : "upper opened first");
        build(two_screens);
        const char* first = lowerFirst ? "lower" : "upper";
        const char* second = lowerFirst ? "upper" : "lower";
        at(first).set_active(true);
        at(second).set_active(true);
        // Checked before any frame has run: activating a screen puts it on the stack at once, in
        // the order of the calls.
        EXPECT_EQ(stack_names(), (std::vector<std::string>{first, second}));

        frame(s, true);
        EXPECT_TRUE(at(first).active_self());
        EXPECT_FALSE(at(second).active_self());
        // The count shows that the screen closed through its button's own click, not by being
        // hidden directly.
        EXPECT_EQ(clicks((std::string(second) + "/bt_close").c_str()), 1) << "the button itself was pressed";
        EXPECT_EQ(clicks((std::string(first) + "/bt_close").c_str()), 0);
        EXPECT_EQ(stack_names(), (std::vector<std::string>{first}));

        frame(s); // no press: nothing
        EXPECT_TRUE(at(first).active_self());
        frame(s, true, "AC Back"); // Android's own back key
        EXPECT_FALSE(at(first).active_self());
        EXPECT_TRUE(androidEscapeBase::ar_focus.empty());
        // Both rounds share one scene, so the first tree has to go before the second round builds
        // another with the same names.
        root->destroy();
        frame(s);
    }
}

// The three calls show the ways to name a receiver: "target", "target_path" from the root down, or
// neither, which means the screen itself. An argument reaches the method, so 3 is recorded as
// "OnArenaVictoryBt:3".
TEST_F(back_key, AFuncRunsItsCallsInOrder) {
    build(R"({
      "name": "root",
      "children": [
        {"name": "recv"},
        {"name": "screen",
         "components": [{"type": "Panel"}, {"type": "androidEscapeFunc", "func": [
           {"target": "recv", "method": "talk"},
           {"target_path": "root/recv", "method": "OnArenaVictoryBt", "argument": 3},
           {"method": "hide"}]}]}
      ]
    })");
    // Added after the layout has been built, which works because the calls name an object and a
    // method, not a component.
    auto& recv = at("recv").add_component<ui_test::probe>();
    frame(s);
    EXPECT_TRUE(recv.calls.empty()) << "nothing without the back key";
    frame(s, true);
    EXPECT_EQ(recv.calls, (std::vector<std::string>{"talk", "OnArenaVictoryBt:3"}));
    EXPECT_FALSE(at("screen").active_self()) << "a call without a target goes to the screen itself";
}

// The text form is path, method and argument separated by bars. One part alone is the method, with
// an empty path and argument 0.
TEST_F(back_key, AFuncCallReadsFromTheLayoutAndRefusesMistakes) {
    using call = kolva::androidEscapeCall;
    using codec = engine::codec<call>;
    call c;
    // The first part lands in the second field, the path, and leaves the target empty.
    codec::from_text("game|moveMap|2", c);
    EXPECT_EQ(c, (call{"", "game", "moveMap", 2}));
    // The same variable is read into again, so the path "game" and the argument 2 from before must
    // be cleared, not kept.
    codec::from_text("hide", c);
    EXPECT_EQ(c, (call{"", "", "hide", 0}));
    // A round trip: the call is written as JSON and read back, this time with a target instead of
    // a path.
    engine::json_read(engine::json_value(call{"a/b", "", "open", 5}), c);
    EXPECT_EQ(c, (call{"a/b", "", "open", 5}));

    // In turn: a misspelled field, no method, both ways of naming the receiver at once, a
    // fractional argument, a method that is not text, and a value that is no object.
    for (const char* bad : {R"({"method": "hide", "targte": "x"})", R"({"target": "x"})",
                            R"({"target": "x", "target_path": "y", "method": "hide"})",
                            R"({"method": "hide", "argument": 1.5})", R"({"method": 3})", R"(7)"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(engine::json_read(engine::json::parse(bad), c), engine::value_error);
    }
    // In turn: nothing at all, one part too many, an argument that is not a number, and a path
    // with no method after it.
    for (const char* bad : {"", "a|b|c|d", "game|moveMap|two", "game|"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(codec::from_text(bad, c), engine::value_error);
    }
}

// Two components put the same quit screen on the stack: the base, which pushes it while the screen
// is still hidden, and the quit screen's own when it opens. Each takes one copy off when it is
// hidden, so the pushes and removals balance.
TEST_F(back_key, HidingTakesOffTheFirstCopyOfItsElementOnly) {
    build(R"({
      "name": "root",
      "children": [
        {"name": "base", "components": [{"type": "androidEscapeQuitOpen", "gbj_quit": "quit"}]},
        {"name": "shop", "active": false, "components": [{"type": "androidEscapeGbj"}]},
        {"name": "quit", "active": false, "components": [{"type": "androidEscapeGbj"}]}
      ]
    })");
    EXPECT_EQ(stack_names(), (std::vector<std::string>{"quit"})) << "the base pushes the quit screen";
    at("shop").set_active(true);
    at("quit").set_active(true);
    EXPECT_EQ(stack_names(), (std::vector<std::string>{"quit", "shop", "quit"}));
    at("quit").set_active(false);
    // The lower copy went, not the top one: "quit, shop, quit" became "shop, quit", so the copy
    // that stays now lies above the shop.
    EXPECT_EQ(stack_names(), (std::vector<std::string>{"shop", "quit"}));
    // Hiding the base removes the remaining copy, although the shop was opened after the base had
    // pushed its own.
    at("base").set_active(false);
    EXPECT_EQ(stack_names(), (std::vector<std::string>{"shop"}));
    at("shop").set_active(false);
    EXPECT_TRUE(androidEscapeBase::ar_focus.empty());
}

// Neither screen is hidden first: the scene ends with the block while both are on the stack, and
// its end alone must take them off.
TEST_F(back_key, AScreenThatGoesWithItsSceneLeavesTheStack) {
    {
        engine::scene other;
        const engine::json_doc doc = engine::parse_json_doc(two_screens, "screen.json");
        engine::game_object& r = other.instantiate_node(doc, "", nullptr);
        r.find("lower")->set_active(true);
        r.find("upper")->set_active(true);
        frame(other);
        EXPECT_EQ(androidEscapeBase::ar_focus.size(), 2u);
    }
    EXPECT_TRUE(androidEscapeBase::ar_focus.empty());
}

// The shipped screen tree over a game's database.
struct shipped_back_key : ::testing::Test {
    data_test::world w;

    // The text table goes in before the screens are built. The table, the language and the quit
    // request are static, so they outlive the world.
    void SetUp() override {
        kolva::localStr::setTableText(w.scene().content()->read_text("local/localStr", ".csv"));
        kolva::localStr::selectLanguage(1);
        w.scene().instantiate("ui/ui");
        frame(w.scene());
        kolva::ui_quit::quitRequested = false;
    }
    // Empties the static table and drops any quit request, so that a later test does not take one
    // it never made.
    void TearDown() override {
        kolva::localStr::setTable({});
        kolva::ui_quit::quitRequested = false;
    }
    void press() { frame(w.scene(), true); }
    static bool open(const char* path) { return ui_manager::isOpen(path); }
};

// A press on the base screen opens the question, the next closes it, and a third opens it again.
TEST_F(shipped_back_key, TheBaseScreenAsksToQuitAndTheQuestionClosesOnTheNextPress) {
    ASSERT_FALSE(open("quit"));
    press();
    EXPECT_TRUE(open("quit")) << "opened, and not closed again by its own back component in the same frame";
    frame(w.scene());
    EXPECT_TRUE(open("quit"));
    press();
    EXPECT_FALSE(open("quit"));
    press();
    EXPECT_TRUE(open("quit")) << "a second time too, once its own back component has run before";

    // "no" closes it, "yes" quits.
    ui_manager::getGbj("quit/box/bt_no")->get_component<engine::button>()->click();
    // The click closes the question at once, with no frame in between, and "no" leaves no request
    // behind.
    EXPECT_FALSE(open("quit"));
    EXPECT_FALSE(kolva::ui_quit::takeQuitRequest());
    press();
    // Starts after the press that reopens the question, so it captures only what the click on
    // "yes" writes.
    kolva_test::log_capture log;
    ui_manager::getGbj("quit/box/bt_yes")->get_component<engine::button>()->click();
    EXPECT_TRUE(log.contains("quits"));
    // Taking the request also clears it, so the first call returns true and the second false.
    EXPECT_TRUE(kolva::ui_quit::takeQuitRequest());
    EXPECT_FALSE(kolva::ui_quit::takeQuitRequest()) << "taken once";
}

// The stack decides who answers, one screen per press. The quit question opens only when the base
// screen is the topmost left.
TEST_F(shipped_back_key, AnOpenScreenTakesThePressBeforeTheQuitQuestion) {
    ui_manager::open("shop");
    frame(w.scene());
    press();
    EXPECT_FALSE(open("shop"));
    EXPECT_FALSE(open("quit")) << "one press, one action";
    press();
    EXPECT_TRUE(open("quit"));

    // The language screen opened before the options: the options answer first, though drawn beneath.
    press();
    // The press before this closed the quit question, so both screens open over the base screen
    // alone. The options, opened last, lie on top of the stack, whatever the drawing order.
    ui_manager::open("lang");
    ui_manager::open("option");
    frame(w.scene());
    press();
    EXPECT_FALSE(open("option"));
    EXPECT_TRUE(open("lang"));
    EXPECT_FALSE(open("quit"));
    // The second press closes the language screen and is used up by that. The quit question would
    // need a third.
    press();
    EXPECT_FALSE(open("lang"));
    EXPECT_FALSE(open("quit"));
}

} // namespace

namespace {

// A townsman's dialog answers the back key before the quit question: one press closes it.
TEST_F(shipped_back_key, ATownsmansDialogClosesOnThePressBeforeTheQuitQuestion) {
    engine::game_object* pop = ui_manager::getGbj("dialog/pop");
    ASSERT_NE(pop, nullptr);
    // Opened with a null first argument and an empty second one: the pop-up still appears, which
    // is all the back key needs here.
    kolva::ui_dialog::open(nullptr, {});
    frame(w.scene());
    // Without this check the test could pass with a dialog that never opened, since a closed
    // pop-up is also what it expects after the press.
    ASSERT_TRUE(pop->active_self());
    press();
    EXPECT_FALSE(pop->active_self());
    EXPECT_FALSE(open("quit"));
    // With the dialog gone the base screen is topmost again, so this press brings up the quit
    // question.
    press();
    EXPECT_TRUE(open("quit"));
}

} // namespace
