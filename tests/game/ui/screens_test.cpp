// The small screens over the database: the first-run character and name screens moving the start-up step,
// the game-over screen's choices by map, the arena dialog's step and the dungeon list's labels.
#include <gtest/gtest.h>

#include <regex>

#include "engine/widgets/image.h"
#include "engine/widgets/text_element.h"
#include "engine/widgets/text_input.h"
#include "game/core/hero.h"
#include "game/core/heroSkin.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/data/data_world.h"
#include "game/flow/dungeon.h"
#include "game/flow/game.h"
#include "game/local/localStr.h"
#include "game/ui/ui_dialog_arena.h"
#include "game/ui/ui_dialog_dungeon.h"
#include "game/ui/ui_gameOver.h"
#include "game/ui/ui_setChar.h"
#include "game/ui/ui_setName.h"
#include "ui_probe.h"

namespace {

using kolva::DataBase;
using kolva::ui_setName;
using ui_test::node;

// Both screens hang under one "ui" object in the test world, and the tests call them directly. The
// pointers lead into the scene of w, so they hold only while the fixture lives. SetUp leaves the
// start-up step as the world gives it, which the first test checks to be 0.
struct first_run : ::testing::Test {
    data_test::world w;
    kolva::ui_setChar* setChar = nullptr;
    ui_setName* setName = nullptr;
    engine::text_input* input = nullptr;
    kolva::hero* player = nullptr;

    void SetUp() override {
        engine::scene& s = w.scene();
        // The hero is made and set as playerHero before either screen exists, since both screens
        // write to the player's hero: the look goes to its heroSkin, the name to its name field.
        engine::game_object& hero = kolva::util::makeHero({0, 0}, 1);
        kolva::game::playerHero = &hero;
        player = hero.get_component<kolva::hero>();
        engine::game_object& ui = node(s, nullptr, "ui");
        setChar = &node(s, &ui, "setChar").add_component<kolva::ui_setChar>();
        // Created inactive so that inputField is set before the screen first becomes active.
        engine::game_object& nameScreen = node(s, &ui, "setName", false);
        input = &node(s, &nameScreen, "input").add_component<engine::text_input>();
        setName = &nameScreen.add_component<ui_setName>();
        setName->inputField = input;
        nameScreen.set_active(true);
        ui_test::frame(s);
    }
    // playerHero is static and outlives the fixture, so it is cleared before w goes. Otherwise the
    // next test would start with a hero from a scene that no longer exists.
    void TearDown() override { kolva::game::playerHero.reset(); }
};

TEST_F(first_run, ChoosingALookThenANameMovesTheStepOnce) {
    // The steps checked below count from 0: a look moves 0 to 1, a name moves 1 to 2. With another
    // start the later checks would say nothing about a single move.
    ASSERT_EQ(DataBase::startSettingStep(), 0);
    ASSERT_NE(player, nullptr);
    setChar->selectChar(1);
    EXPECT_EQ(DataBase::startSettingStep(), 1);
    EXPECT_EQ(DataBase::selectedChar(), 1);
    EXPECT_EQ(player->object().get_component_in_children<kolva::heroSkin>(true)->skinN(), 1);
    EXPECT_FALSE(setChar->object().active_self()) << "the screen closes on a choice";

    input->set_text("Kim");
    setName->setName();
    EXPECT_EQ(DataBase::startSettingStep(), 2);
    EXPECT_EQ(DataBase::playerName(), "Kim");
    EXPECT_EQ(player->name, "Kim");
    EXPECT_FALSE(setName->object().active_self());

    // Later visits of either screen never move the step back or past 2.
    setChar->selectChar(0);
    EXPECT_EQ(DataBase::selectedChar(), 0);
    input->set_text("Lee");
    setName->setName();
    // One check covers both calls above: selectChar(0) and setName each ran at step 2 and left it
    // there, though the look and the name themselves were replaced.
    EXPECT_EQ(DataBase::startSettingStep(), 2);
    EXPECT_EQ(DataBase::playerName(), "Lee");

    // A name confirmed before a look is chosen does not skip the character screen.
    DataBase::startSettingStep(0);
    // The field still holds "Lee", so this is a valid name. The step stays 0 because a name moves
    // it only from 1, the value that a chosen look leaves behind.
    setName->setName();
    EXPECT_EQ(DataBase::startSettingStep(), 0);
}

TEST_F(first_run, AnEmptyNameBecomesPlayerWithFourDigits) {
    // The group captures the digits alone, so the number can be read back from the name below.
    const std::regex form("player(\\d{4})");
    bool low = false, high = false;
    // Numbers below 100 and above 900 are 99 values each out of 999. With an even spread, 400
    // draws miss one of these ranges with a chance of about 1 in 10^18, so the check after the
    // loop does not fail by bad luck.
    for (int i = 0; i < 400; ++i) {
        // Even rounds type only blanks and odd rounds nothing. Both must end in a default name, so
        // blanks count as empty.
        input->set_text(i % 2 ? "" : " \t ");
        setName->setName();
        const std::string name = DataBase::playerName();
        std::smatch m;
        // This has to be an ASSERT: without a match m[1] is empty and std::stoi would throw.
        // std::stoi reads base 10, so the leading zeros do no harm: "0042" gives 42.
        ASSERT_TRUE(std::regex_match(name, m, form)) << name;
        const int n = std::stoi(m[1]);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 999);
        low = low || n < 100;
        high = high || n > 900;
        EXPECT_EQ(player->name, name);
    }
    EXPECT_TRUE(low && high) << "the numbers spread over 1 to 999";
    EXPECT_EQ(ui_setName::defaultName(1), "player0001");
    EXPECT_EQ(ui_setName::defaultName(42), "player0042");
    EXPECT_EQ(ui_setName::defaultName(999), "player0999");
}

TEST(name_cleaning, DropsControlsAndBrokenBytesAndCutsToTheNameTag) {
    // One row is the text as typed and the name that cleanName must make of it.
    struct name_case {
        const char* typed;
        const char* name;
    };
    // The C1 row splits its literal because a hex escape takes every hex digit that follows, so
    // "\x85b" would be read as one escape. Controls are dropped, not turned into spaces: "Ki\tm"
    // gives "Kim". Of an escape sequence only the control byte goes, and "[31m" stays. "fifteen
    // letters x" has 17 characters. Its first 16 end in a space, which is trimmed as well and
    // leaves 15.
    const name_case cases[] = {
        {"Kim", "Kim"},
        {"  Kim Lee  ", "Kim Lee"},
        {"Ki\tm\n\r", "Kim"},
        {"\x1b[31mred\x7f", "[31mred"},
        {"a\xC2\x85"
         "b",
         "ab"},                             // a C1 control
        {"line\xE2\x80\xA8sep", "linesep"}, // the line separator
        {"\xFFok\xC3", "ok"},               // broken UTF-8
        {"Ünïcödé", "Ünïcödé"},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnop"},
        {"가나다라마바사아자차카타파하가나다라", "가나다라마바사아자차카타파하가나"}, // 16 characters, not bytes
        {"fifteen letters x", "fifteen letters"},                                     // the cut lands on a space
        {"\x01\x02\x03", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string name = ui_setName::cleanName(c.typed);
        EXPECT_EQ(name, c.name);
        // The limit counts code points. The sixteen Korean letters take 48 bytes in UTF-8 and
        // still fit.
        EXPECT_LE(engine::code_points(name), ui_setName::maxNameLength);
    }
}

struct map_screens : ::testing::Test {
    data_test::world w;

    // A map of the kind, as the controller would have moved to it.
    void enterMap(kolva::dungeon::en_type type) {
        // The map is inactive until its type is set, so the dungeon never becomes active with a
        // default type.
        engine::game_object& map = node(w.scene(), nullptr, "map", false);
        map.add_component<kolva::dungeon>().type = type;
        map.set_active(true);
    }
};

TEST_F(map_screens, GameOverOffersTheWaysTheMapAllows) {
    engine::scene& s = w.scene();
    engine::game_object& screen = node(s, nullptr, "gameOver", false);
    engine::game_object& revive = node(s, &screen, "revive");
    engine::game_object& exit = node(s, &screen, "exit");
    auto& g = screen.add_component<kolva::ui_gameOver>();
    g.revive = &revive;
    g.exit = &exit;

    using en = kolva::dungeon::en_type;
    // The map is an int and not an en_type so that -1 can stand for no map at all. The other
    // values are cast back in the loop.
    struct over_case {
        int map; // -1: no map
        int revives;
        bool revive, exit;
    };
    const over_case cases[] = {
        {-1, 0, false, false},
        {static_cast<int>(en::lobby), 0, false, false},
        {static_cast<int>(en::farm), 0, false, true},
        {static_cast<int>(en::pk), 0, true, true},
        {static_cast<int>(en::pk), 1, false, true}, // one revive per arena run
    };
    for (const auto& c : cases) {
        // Revives are 0 or 1 here, so the sum tells the rows apart; the row without a map gives
        // -10.
        SCOPED_TRACE(c.map * 10 + c.revives);
        // The map of the previous row goes first, and a frame runs before the next one enters. In
        // this way the row with -1 has no map and the others have one.
        if (kolva::dungeon::instance) kolva::dungeon::instance->object().destroy();
        ui_test::frame(s);
        if (c.map >= 0) enterMap(static_cast<en>(c.map));
        kolva::game::reviveCount = c.revives;
        // The choices are read right after activation with no frame between, so they must be set
        // as the screen opens. Hiding the screen at the end of each row makes the next row open it
        // anew.
        screen.set_active(true);
        EXPECT_EQ(revive.active_self(), c.revive);
        EXPECT_EQ(exit.active_self(), c.exit);
        screen.set_active(false);
    }
    // reviveCount is static, so a value left at 1 would take the revive away in later tests. The
    // loop has no ASSERT that could leave the test before this line.
    kolva::game::reviveCount = 0;
}

TEST_F(map_screens, ArenaDialogShowsTheCurrentStep) {
    // The tier's name is looked up by step, "arenaStep" plus 11, and {0} is where the dialog puts
    // the level.
    kolva::localStr::setTable({{"arena_tut", "Be the first to reach level {0}!"}, {"arenaStep11", "Gold I"}});
    engine::scene& s = w.scene();
    engine::game_object& body = node(s, nullptr, "arena", false);
    auto& a = body.add_component<kolva::ui_dialog_arena>();
    a.img_tier = &node(s, &body, "img").add_component<engine::image>();
    a.tx_tier = &node(s, &body, "tier").add_component<engine::text_element>();
    a.tx_tut = &node(s, &body, "tut").add_component<engine::text_element>();
    a.tx_rewardCount = &node(s, &body, "reward").add_component<engine::text_element>();
    ASSERT_TRUE(DataBase::isSetuped);

    DataBase::arenaStep(11);
    body.set_active(true);
    EXPECT_EQ(a.img_tier->sprite, "sprite/tier/2");
    EXPECT_EQ(a.tx_tier->text, "Gold I");
    EXPECT_EQ(a.tx_tut->text, "Be the first to reach level 8!");
    EXPECT_EQ(a.tx_rewardCount->text, "x250");

    // The pairs sit on the borders of the tiers, which are five steps wide: 1 to 5 give sprite 0,
    // 6 to 10 give 1, 11 to 15 give 2 and 16 to 20 give 3.
    const std::pair<int, const char*> tiers[] = {{1, "sprite/tier/0"},  {5, "sprite/tier/0"},
                                                 {6, "sprite/tier/1"},  {15, "sprite/tier/2"},
                                                 {16, "sprite/tier/3"}, {20, "sprite/tier/3"}};
    for (const auto& [step, sprite] : tiers) EXPECT_EQ(kolva::ui_dialog_arena::tierSprite(step), sprite) << step;
    DataBase::arenaStep(25); // read capped at 20
    // The dialog is already open, so the new step shows only after a refresh.
    a.refresh();
    EXPECT_EQ(a.img_tier->sprite, "sprite/tier/3");
    EXPECT_EQ(a.tx_rewardCount->text, "x600");
    kolva::localStr::setTable({});
}

TEST(dungeon_list, LabelsItsButtonsDungeonOneTwoThree) {
    kolva::localStr::setTable({{"dungeon", "Dungeon"}});
    engine::scene s;
    engine::game_object& list = node(s, nullptr, "list", false);
    engine::game_object& buttons = node(s, &list, "box_bt");
    std::vector<engine::text_element*> labels;
    // Each label sits one level below its button, and they are collected in button order: index 0
    // must read "Dungeon 1".
    for (int i = 0; i < 3; ++i)
        labels.push_back(&node(s, &node(s, &buttons, "bt"), "label").add_component<engine::text_element>());
    // box_bt is set while the list is still hidden, because the labels are expected as soon as it
    // is shown.
    list.add_component<kolva::ui_dialog_dungeon>().box_bt = &buttons;
    list.set_active(true);
    EXPECT_EQ(labels[0]->text, "Dungeon 1");
    EXPECT_EQ(labels[1]->text, "Dungeon 2");
    EXPECT_EQ(labels[2]->text, "Dungeon 3");
    kolva::localStr::setTable({});
}

} // namespace
