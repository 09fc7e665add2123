// The shipped screen tree: the paths the game names, every label a code of the shipped table, every button
// bound to an operation its target has, and the first-run screens and the message pop-up driven through
// their buttons.
#include <gtest/gtest.h>

#include <functional>

#include "engine/widgets/button.h"
#include "engine/widgets/text_element.h"
#include "engine/widgets/text_input.h"
#include "game/data/DataBase.h"
#include "game/data/data_world.h"
#include "game/local/localStr.h"
#include "game/local/local_label.h"
#include "game/ui/pop_message.h"
#include "game/ui/ui_dialog.h"
#include "game/ui/ui_manager.h"
#include "ui_probe.h"

namespace {

using kolva::ui_manager;

// Loads the shipped interface tree into a data world and checks it first by inspection, then by
// clicking. SetUp fills the string table, selects a language, instantiates the tree and runs one
// frame, so the tests see the screens in their starting state. Elements are reached by
// slash-separated paths below the tree's root. Two tests examine structure: paths, starting
// visibility, label codes and button operations. The other two press buttons and read the outcome
// from DataBase, from which screens are open, or from a probe's list of replies.
struct shipped_screens : ::testing::Test {
    data_test::world w;
    engine::game_object* ui = nullptr;

    void SetUp() override {
        kolva::localStr::setTableText(w.scene().content()->read_text("local/localStr", ".csv"));
        kolva::localStr::selectLanguage(1);
        ui = &w.scene().instantiate("ui/ui");
        ui_test::frame(w.scene());
    }
    void TearDown() override { kolva::localStr::setTable({}); }

    // Throws instead of returning null, so a path that is missing or has no button ends the test
    // with that path in the message rather than with a null dereference.
    engine::button& button(const char* path) {
        engine::game_object* o = ui_manager::getGbj(path);
        if (!o || !o->get_component<engine::button>()) throw std::runtime_error(std::string("no button ") + path);
        return *o->get_component<engine::button>();
    }
    // Visits the element itself first and then its descendants, depth first.
    static void each(engine::game_object& o, const std::function<void(engine::game_object&)>& f) {
        f(o);
        for (engine::game_object* c : o.children()) each(*c, f);
    }
};

TEST_F(shipped_screens, HoldEveryPathTheGameNamesAndStartWithOnlyTheBasicsShown) {
    ASSERT_EQ(ui_manager::box_ui.get(), ui);
    for (const char* path : {"basic/gameOver", "basic/tg_auto", "basic/bt_exit", "setChar", "setName", "shop",
                             "inven", "option", "lang", "arena", "dungeon", "dialog", "popMessage"}) {
        EXPECT_NE(ui_manager::resolve(ui, path), nullptr) << path;
        // dialog and popMessage count as open from the start although no message is showing; for
        // the pop-up that is told by its own isOpen flag, checked below.
        EXPECT_EQ(ui_manager::isOpen(path),
                  std::string_view(path) == "dialog" || std::string_view(path) == "popMessage")
            << path;
    }
    EXPECT_TRUE(ui_manager::isOpen("basic"));
    ASSERT_NE(kolva::pop_message::instance, nullptr);
    EXPECT_FALSE(kolva::pop_message::instance->isOpen);
    ASSERT_NE(kolva::ui_dialog::instance, nullptr);
    EXPECT_EQ(kolva::ui_dialog::ar_bt.size(), 4u);
    for (const auto& t : kolva::ui_dialog::ar_tx) EXPECT_TRUE(t);
}

TEST_F(shipped_screens, EveryLabelIsAShippedCodeAndEveryButtonReachesItsOperation) {
    int labels = 0, buttons = 0;
    each(*ui, [&](engine::game_object& o) {
        if (auto* l = o.get_component<kolva::local_ui_tx>()) {
            ++labels;
            // "#none" is the answer that marks a code without a text, so a label with a mistyped
            // code is reported here with its path.
            EXPECT_NE(kolva::localStr::getStr(l->code), "#none") << o.path() << ": " << l->code;
        }
        if (auto* b = o.get_component<engine::button>()) {
            ++buttons;
            const engine::class_desc* receiver = nullptr;
            bool found = false;
            // The class name is the last part of the path, so "x/game" gives "game". Without a
            // slash rfind returns npos, and npos + 1 wraps to 0, which keeps the whole path.
            if (!b->target_path.empty()) {
                // Buttons reach the game scene's objects ("game", "playerControl"), each named after the
                // component that answers them; this tree is built without that scene.
                receiver = engine::class_registry::find(b->target_path.substr(b->target_path.rfind('/') + 1));
                found = receiver && receiver->find_op(b->method);
            } else {
                // Without a path the receiver is the assigned target, or else the button's own
                // element; one component that has the operation is enough.
                engine::game_object* target = b->target ? b->target.get() : &o;
                for (const auto& c : target->components()) found = found || c->desc().find_op(b->method);
            }
            EXPECT_TRUE(found) << o.path() << ": " << b->method;
        }
    });
    // Guards against a walk that meets no labels or buttons, where the checks in the lambda would
    // not run and the test would pass without testing anything.
    EXPECT_GT(labels, 30);
    EXPECT_GT(buttons, 30);
}

// The setting step goes from 0 to 1 once a look is chosen and to 2 once a name is accepted, and
// each button also closes its own screen.
TEST_F(shipped_screens, TheFirstRunScreensTakeALookAndANameThroughTheirButtons) {
    ASSERT_EQ(kolva::DataBase::startSettingStep(), 0);
    ui_manager::open("setChar");
    button("setChar/box/bt_char1").click();
    EXPECT_EQ(kolva::DataBase::startSettingStep(), 1);
    EXPECT_EQ(kolva::DataBase::selectedChar(), 1);
    EXPECT_FALSE(ui_manager::isOpen("setChar"));

    ui_manager::open("setName");
    // The tab must not reach the stored name, which is expected as "HammerTime".
    ui_manager::getGbj("setName/box/input")->get_component<engine::text_input>()->set_text("Hammer\tTime");
    button("setName/box/bt_ok").click();
    EXPECT_EQ(kolva::DataBase::startSettingStep(), 2);
    EXPECT_EQ(kolva::DataBase::playerName(), "HammerTime");
    EXPECT_FALSE(ui_manager::isOpen("setName"));
}

TEST_F(shipped_screens, TheMessagePopUpAnswersThroughItsButtons) {
    auto& asker = ui_test::node(w.scene(), nullptr, "asker").add_component<ui_test::probe>();
    auto& pm = *kolva::pop_message::instance;
    pm.open("Return to town?", "Continue", "Back to Town", &asker.object(), "OnOpenExitToLobbyPopup");
    EXPECT_TRUE(ui_manager::isOpen("popMessage/pop/box/bt1"));
    EXPECT_EQ(ui_manager::getGbj("popMessage/pop/box/bt1/label")->get_component<engine::text_element>()->text,
              "Back to Town");
    button("popMessage/pop/box/bt1").click();
    // The pop-up is closed by the click itself, while the reply is read only after the next frame.
    EXPECT_FALSE(ui_manager::isOpen("popMessage/pop"));
    ui_test::frame(w.scene());
    EXPECT_EQ(asker.calls, std::vector<std::string>{"OnOpenExitToLobbyPopup:1"});

    pm.open("Not enough gold.");
    EXPECT_FALSE(ui_manager::isOpen("popMessage/pop/box/bt1"));
    EXPECT_EQ(ui_manager::getGbj("popMessage/pop/box/bt0/label")->get_component<engine::text_element>()->text,
              "OK");
    button("popMessage/pop/box/bt0").click();
    ui_test::frame(w.scene());
    // Still the one reply from the question: the plain message was opened without a target, so its
    // OK adds none.
    EXPECT_EQ(asker.calls.size(), 1u);
}

} // namespace
