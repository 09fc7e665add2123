// The message pop-up: one pop-up whose latest message wins, a box sized to the text, and the reply that goes
// out one frame end after the click, once the pop-up is closed.
#include <gtest/gtest.h>

#include "engine/widgets/rect_layout.h"
#include "engine/widgets/text_element.h"
#include "game/local/localStr.h"
#include "game/ui/pop_message.h"
#include "ui_probe.h"

namespace {

using kolva::pop_message;
using ui_test::node;

// Drives a hand-built pop-up through open, OnClick and close, with a probe component as the object
// that receives the replies. SetUp wires the element tree into pop_message; each test then opens
// messages and looks at the elements they changed. Replies and the box's new size are read only
// after ui_test::frame has run, since they are not due at the call itself. The probe logs a reply
// as name:index, so its calls list shows both the operation that ran and the button that was
// clicked.
struct message_popup : ::testing::Test {
    engine::scene s;
    pop_message* pm = nullptr;
    engine::game_object* pop = nullptr;
    engine::text_element* tx = nullptr;
    engine::rect_layout* box = nullptr;
    engine::game_object* bt[2] = {};
    engine::text_element* label[2] = {};
    ui_test::probe* controller = nullptr;

    // popMessage (pop_message): pop: box (rect_layout): tx, bt0: label, bt1: label
    void SetUp() override {
        kolva::localStr::setTable({{"ok", "OK"}});
        // Created inactive, so that the component has all its references before set_active(true)
        // below brings it to life.
        engine::game_object& root = node(s, nullptr, "popMessage", false);
        pop = &node(s, &root, "pop");
        engine::game_object& b = node(s, pop, "box");
        box = &b.add_component<engine::rect_layout>();
        box->size_delta = {560, 300};
        engine::game_object& t = node(s, &b, "tx");
        t.add_component<engine::rect_layout>().stretch();
        tx = &t.add_component<engine::text_element>();
        for (int i = 0; i < 2; ++i) {
            bt[i] = &node(s, &b, i == 0 ? "bt0" : "bt1");
            label[i] = &node(s, bt[i], "label").add_component<engine::text_element>();
        }
        pm = &root.add_component<pop_message>();
        pm->pop = pop;
        pm->tx = tx;
        pm->ar_bt = {bt[0], bt[1]};
        pm->ar_tx_bt = {label[0], label[1]};
        pm->tr_box = box;
        pm->autoResizeMargin = 80;
        root.set_active(true);
        controller = &node(s, nullptr, "game").add_component<ui_test::probe>();
    }
    // The string table is static and outlives the fixture, so it is emptied for the tests that
    // follow.
    void TearDown() override { kolva::localStr::setTable({}); }
};

TEST_F(message_popup, StartsClosedAndEachFormShowsItsButtons) {
    EXPECT_EQ(pop_message::instance, pm);
    EXPECT_FALSE(pop->active_self());

    // One row for each form of open. label1 is compared only when second is true, so the empty
    // string in the other rows is just a filler.
    struct form_case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; the pop-up and
        // the reply's target come in as arguments.
        void (*open)(pop_message&, engine::object_ref);
        bool second;
        const char* label0;
        const char* label1;
    };
    const form_case cases[] = {
        {"message", [](pop_message& p, engine::object_ref) { p.open("Not enough gold."); }, false, "OK", ""},
        {"one button",
         [](pop_message& p, engine::object_ref t) { p.open("Not enough gold.", "Fine", t, "OnArenaVictoryBt"); },
         false, "Fine", ""},
        {"two buttons",
         [](pop_message& p, engine::object_ref t) {
             p.open("Not enough gold.", "Continue", "Back to Town", t, "OnArenaVictoryBt");
         },
         true, "Continue", "Back to Town"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open(*pm, &controller->object());
        EXPECT_TRUE(pop->active_self());
        EXPECT_TRUE(pm->isOpen);
        EXPECT_EQ(tx->text, "Not enough gold.");
        EXPECT_TRUE(bt[0]->active_self());
        EXPECT_EQ(bt[1]->active_self(), c.second);
        EXPECT_EQ(label[0]->text, c.label0);
        if (c.second) {
            EXPECT_EQ(label[1]->text, c.label1);
        }
        // Closing between rows makes the next open start from a hidden pop-up, so that its
        // active_self check proves something.
        pm->close();
        EXPECT_FALSE(pop->active_self());
        EXPECT_FALSE(pm->isOpen);
    }
}

TEST_F(message_popup, TheReplyGoesOutAtTheEndOfTheClicksFrameAfterClosing) {
    pm->open("Return to town?", "Continue", "Back to Town", &controller->object(), "OnOpenExitToLobbyPopup");
    // The reply opens a new message in the same pop-up: it must find the pop-up closed and stay on screen.
    controller->askOnReply = "Arena Victory!";
    // Index 1 is the second button, and the same number comes back as the ":1" of the logged
    // reply.
    pm->OnClick(1);
    EXPECT_FALSE(pop->active_self());
    EXPECT_TRUE(controller->calls.empty()) << "not before the end of the frame";
    ui_test::frame(s);
    EXPECT_EQ(controller->calls, std::vector<std::string>{"OnOpenExitToLobbyPopup:1"});
    EXPECT_TRUE(pop->active_self());
    EXPECT_EQ(tx->text, "Arena Victory!");
    // Further frames would expose a reply that is sent again.
    ui_test::frame(s, 3);
    EXPECT_EQ(controller->calls.size(), 1u) << "one click, one reply";
}

TEST_F(message_popup, ANewMessageReplacesAQuestionAndItsOkSendsNothing) {
    pm->open("Return to town?", "Continue", "Back to Town", &controller->object(), "OnOpenExitToLobbyPopup");
    // There is no close in between: this open must also drop the question's target and method, or
    // the OK below would send OnOpenExitToLobbyPopup:0.
    pm->open("Not enough gold.");
    EXPECT_EQ(tx->text, "Not enough gold.");
    EXPECT_FALSE(bt[1]->active_self());
    pm->OnClick(0);
    ui_test::frame(s, 2);
    EXPECT_FALSE(pop->active_self());
    EXPECT_TRUE(controller->calls.empty());

    // A target that has no such operation, or one that is gone, is ignored.
    pm->open("Return to town?", "Continue", "Back to Town", &controller->object(), "noSuchReply");
    pm->OnClick(1);
    ui_test::frame(s);
    engine::game_object& gone = node(s, nullptr, "gone");
    gone.add_component<ui_test::probe>();
    pm->open("Return to town?", "Continue", "Back to Town", &gone, "OnOpenExitToLobbyPopup");
    pm->OnClick(1);
    // Destroyed after the click but before the end of the frame, so the reply is already due when
    // its target goes.
    gone.destroy();
    ui_test::frame(s, 2);
    EXPECT_TRUE(controller->calls.empty());
}

TEST_F(message_popup, TheBoxTakesTheTextsHeightPlusTheMargin) {
    pm->open("OK");
    ui_test::frame(s);
    // The height of 300 from SetUp has to be replaced, not added to: a text 40 high would give a
    // box of 40 + 80 = 120. The result is also the baseline that the wrapped message must exceed.
    const float oneLine = box->size().y;
    EXPECT_FLOAT_EQ(oneLine, tx->preferred_height() + 80);
    EXPECT_GT(tx->preferred_height(), 0);
    EXPECT_FLOAT_EQ(box->size().x, 560) << "the width is kept";

    pm->open("A much longer message that cannot fit on one line of the box, so it wraps onto several lines "
             "and the box must grow to hold all of them.");
    ui_test::frame(s);
    EXPECT_GT(box->size().y, oneLine);
    EXPECT_FLOAT_EQ(box->size().y, tx->preferred_height() + 80);

    // Empty text adds no height, so the box comes to 0 + 80 = 80.
    pm->open("");
    ui_test::frame(s);
    EXPECT_FLOAT_EQ(box->size().y, 80) << "never below the margin";
}

} // namespace
