// The heads-up display and the floating texts: the fading log of gains, damage numbers and messages over the
// field, the run information box, texts bound to named values, and the indicator layer hidden under covering
// screens.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/tween/tween_runner.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_layout.h"
#include "engine/widgets/text_element.h"
#include "game/core/hero.h"
#include "game/core/util.h"
#include "game/data/data_world.h"
#include "game/flow/dungeon.h"
#include "game/flow/game.h"
#include "game/local/localStr.h"
#include "game/ui/bound_value.h"
#include "game/ui/indicatorHider.h"
#include "game/ui/tx_custom.h"
#include "game/ui/tx_custom_update.h"
#include "game/ui/tx_dmg.h"
#include "game/ui/tx_indicator.h"
#include "game/ui/ui_floorLabel.h"
#include "game/ui/ui_log.h"
#include "game/ui/ui_standings.h"
#include "game/ui/ui_status.h"
#include "game/ui/ui_subInfo.h"
#include "ui_probe.h"

namespace {

using engine::text_element;
using ui_test::frame;
using ui_test::node;

// ---- the log of gains ----

struct log_screen : ::testing::Test {
    // The scene owns the objects, so the two raw pointers below are valid only as long as it lives
    // and the log's object is not destroyed.
    engine::scene s;
    kolva::ui_log* log = nullptr;
    text_element* text = nullptr;

    // The text is added before the log, so it is already on the object when the log component is
    // created.
    void SetUp() override {
        engine::game_object& o = node(s, nullptr, "log");
        text = &o.add_component<text_element>();
        log = &o.add_component<kolva::ui_log>();
    }
};

// Text, colour and timer of a line sit in three parallel lists, which must grow and shrink
// together or later lines would take another line's colour or time. No frame runs here, so the
// drop has to happen inside log() itself.
TEST_F(log_screen, TheEleventhLineDropsTheOldestAtOnce) {
    ASSERT_EQ(kolva::ui_log::instance, log);
    for (int i = 1; i <= 10; ++i) log->log("line" + std::to_string(i), {1, 0, 0, 1});
    ASSERT_EQ(log->ar_str.size(), 10u);
    log->log("line11", {0, 1, 0, 1});
    ASSERT_EQ(log->ar_str.size(), 10u);
    EXPECT_EQ(log->ar_str.front(), "line2");
    EXPECT_EQ(log->ar_str.back(), "line11");
    EXPECT_EQ(log->ar_color.size(), 10u);
    EXPECT_EQ(log->ar_timer.size(), 10u);
    // A colour is kept as six hex digits without alpha; the alpha byte is added when the text is
    // composed, from the time the line has left.
    EXPECT_EQ(log->ar_color.front(), "FF0000");
    EXPECT_EQ(log->ar_color.back(), "00FF00");
}

// One frame is 0.02 s, so 150 frames make 3 s. A line lives 5 s, and its alpha is the time left
// divided by half its life, at most 1: with 2 s left that is 2 / 2.5 = 0.8, or 204, which is CC.
TEST_F(log_screen, LinesAreOpaqueForHalfTheirTimeThenFadeAndGoAfterFiveSeconds) {
    kolva::ui_log::write("<sprite name=dia> x50", {1, 0, 1, 1});
    frame(s);
    EXPECT_EQ(text->text, "<color=#FF00FFFF><sprite name=dia> x50</color>\n");
    frame(s, 149); // 3 s
    EXPECT_EQ(text->text, "<color=#FF00FFCC><sprite name=dia> x50</color>\n") << "2 s left: 0.8 of 255";
    // This line starts 3 s after the first, so when the first goes at 5.02 s it is 2.02 s old and
    // has 2.98 s left.
    log->log("<sprite name=gold> x10", {1, 0.922f, 0.016f, 1});
    frame(s, 99); // 4.98 s
    ASSERT_EQ(log->ar_str.size(), 2u);
    frame(s, 2); // 5.02 s
    ASSERT_EQ(log->ar_str.size(), 1u) << "the first line's time is up";
    EXPECT_EQ(log->ar_str.front(), "<sprite name=gold> x10");
    EXPECT_NEAR(log->ar_timer.front(), 2.98f, 1e-3f) << "later lines keep counting when an earlier one goes";
    // The opening tag is 17 characters long. Green 0.922 * 255 is about 235, or EB, and blue 0.016
    // * 255 is about 4, or 04; the alpha is still FF because more than 2.5 s are left.
    EXPECT_EQ(text->text.substr(0, 17), "<color=#FFEB04FF>");
    // Another 3 s outlast the remaining 2.98 s, and the text has to be cleared once no line is
    // left to compose.
    frame(s, 150);
    EXPECT_TRUE(log->ar_str.empty());
    EXPECT_EQ(text->text, "");
}

TEST(log_alpha, FollowsTheTimeLeft) {
    // Half the life of 5 s is the threshold: 2.5 s still gives FF. At 1.25 s the byte is 0.5 * 255
    // = 127.5, rounded up to 80 in hex, and 0.01 s gives 1.02, so 01.
    const std::pair<float, const char*> cases[] = {{5, "FF"},     {2.5f, "FF"},  {2, "CC"},
                                                   {1.25f, "80"}, {0.01f, "01"}, {0, "00"}};
    for (const auto& [timer, byte] : cases) EXPECT_EQ(kolva::ui_log::alphaByte(timer, 5), byte) << timer;
}

// ---- floating texts ----

TEST(damage_number, RoundsHalvesToTheEvenNumber) {
    // The pair 12.5 and 13.5 tells this rounding from the usual one: both go to the even
    // neighbour, 12 and 14. A small negative amount must read "0" without a minus sign, and a
    // large one is written out without grouping or exponent.
    const std::pair<float, const char*> cases[] = {{12.5f, "12"},  {13.5f, "14"},       {12.49f, "12"},
                                                   {12.51f, "13"}, {0.5f, "0"},         {-0.4f, "0"},
                                                   {-1.5f, "-2"},  {1234567, "1234567"}};
    for (const auto& [amount, text] : cases) EXPECT_EQ(kolva::tx_dmg::amountText(amount), text) << amount;
}

struct floating_texts : ::testing::Test {
    // The world has to be declared before the reference, because members are initialised in order
    // of declaration and s is bound to a scene that w provides.
    data_test::world w;
    engine::scene& s = w.scene();

    engine::game_object* layer() { return s.find("Canvas_Indicator"); }
    text_element* textOf(engine::game_object& o) { return o.get_component_in_children<text_element>(true); }
};

TEST_F(floating_texts, ADamageNumberSwellsInLiftsAndGoesAfterASecond) {
    // Slot 1 is the one the fire type reads below; giving it a known colour makes the check
    // independent of the loaded settings.
    kolva::util::instance->ar_dmgTypeColor[1] = {1, 0.5f, 0, 1};
    engine::game_object& o = kolva::util::tx_dmg({3, 4}, 13.5f, kolva::dmg::en_type::fire);
    // The handle turns false once the object is gone, while the plain reference would dangle. Past
    // the point where the number may be destroyed, only the handle may be asked.
    const engine::object_ref handle = &o;
    ASSERT_NE(textOf(o), nullptr);
    EXPECT_EQ(textOf(o)->text, "14");
    EXPECT_EQ(textOf(o)->color, (engine::color{1, 0.5f, 0, 1}));
    EXPECT_FLOAT_EQ(o.local_scale.x, 3);

    // An even shrink from 3 to 1 over half a second would still stand at 3 - 2 * 0.48 = 2.04 here,
    // so a scale below 2 shows that the early part runs faster.
    frame(s, 12); // 0.24 s
    EXPECT_GT(handle->local_scale.x, 1.05f);
    EXPECT_LT(handle->local_scale.x, 2) << "ease-out: most of the shrink comes first";
    frame(s, 14); // 0.52 s
    EXPECT_FLOAT_EQ(handle->local_scale.x, 1);
    // 12 + 14 + 23 = 49 frames, or 0.98 s. The single frame after this one completes the second
    // and removes the object.
    frame(s, 23); // 0.98 s
    ASSERT_TRUE(handle) << "still there just before its second is up";
    frame(s);
    EXPECT_FALSE(handle);
}

// Towards the viewer means a smaller z, so the lift lowers it. The lowest value is gathered over
// all frames because the overshoot lies somewhere in the middle and is gone again by the end.
TEST_F(floating_texts, TheLiftEndsOneUnitTowardsTheViewer) {
    engine::game_object& o = kolva::util::tx_dmg({0, 0}, 5, kolva::dmg::en_type::phy);
    const float z0 = o.position().z;
    float lowest = z0;
    // The loop stops at 49 frames on purpose: the 50th would destroy the number, and reading its
    // position through o would then be invalid.
    for (int i = 0; i < 49; ++i) {
        frame(s);
        lowest = std::min(lowest, o.position().z);
    }
    EXPECT_LT(lowest, z0 - 1) << "the elastic lift overshoots";
    EXPECT_NEAR(o.position().z, z0 - 1, 0.05f);
}

// The text is made one unit below the point asked for and at z -2, so {3, 4} becomes {3, 3, -2}.
// The lift of half a unit then ends at -2.5, checked on the last frame before the text goes.
TEST_F(floating_texts, AMessageTakesItsTextColourAndScaleAndLiftsHalfAUnit) {
    engine::game_object& o = kolva::util::tx({3, 4}, "+12", {1, 0.922f, 0.016f, 1}, 1.5f);
    const engine::object_ref handle = &o;
    EXPECT_EQ(o.position(), (engine::vec3{3, 3, -2}));
    EXPECT_EQ(textOf(o)->text, "+12");
    EXPECT_EQ(textOf(o)->color, (engine::color{1, 0.922f, 0.016f, 1}));
    EXPECT_FLOAT_EQ(o.local_scale.x, 1.5f);
    frame(s, 49);
    ASSERT_TRUE(handle);
    EXPECT_NEAR(handle->position().z, -2.5f, 0.01f);
    frame(s);
    EXPECT_FALSE(handle);
}

TEST_F(floating_texts, LiveUnderTheIndicatorLayerAndGoWhenItIsHidden) {
    engine::game_object& a = kolva::util::tx({0, 0}, "before");
    EXPECT_EQ(a.parent(), nullptr) << "without a layer a text is a root";

    // The layer is created only now, so the same helpers can be seen making a root without it and
    // a child of it afterwards.
    engine::game_object& indicator = node(s, nullptr, "Canvas_Indicator");
    engine::game_object& b = kolva::util::tx_dmg({2, 2}, 7, kolva::dmg::en_type::phy);
    engine::game_object& c = kolva::util::tx({2, 2}, "+3");
    // These texts are destroyed further down, so they are followed through handles from here on.
    const engine::object_ref hb = &b, hc = &c;
    EXPECT_EQ(b.parent(), &indicator);
    EXPECT_EQ(c.parent(), &indicator);
    EXPECT_FLOAT_EQ(c.position().y, 1) << "placed at the same world point under the layer";

    // The screen is built inactive, so the hider takes no effect until the screen is shown.
    engine::game_object& screen = node(s, nullptr, "shop", false);
    screen.add_component<kolva::indicatorHider>();
    screen.set_active(true);
    EXPECT_FALSE(indicator.active_self());
    // A text made while the layer is hidden goes too, rather than waiting there.
    const engine::object_ref hd = &kolva::util::tx({2, 2}, "+4");
    // Destroyed objects go at the end of a frame, so one has to pass before the handles are empty.
    frame(s);
    EXPECT_FALSE(hb);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hd);
    screen.set_active(false);
    EXPECT_TRUE(indicator.active_self());
    // Nothing may be left under the layer when it returns, or old texts would reappear with it.
    EXPECT_TRUE(indicator.children().empty());
}

// ---- covering screens ----

TEST(indicator_layer, HiddenWhileAnyHiderIsShown) {
    engine::scene s;
    engine::game_object& indicator = node(s, nullptr, "Canvas_Indicator");
    engine::game_object& ui = node(s, nullptr, "ui");
    // Both screens start inactive and under different parents. The hider reacts to being shown, so
    // the list below is still empty after the components are added.
    engine::game_object& shop = node(s, &ui, "shop", false);
    engine::game_object& pop = node(s, &node(s, &ui, "popMessage"), "pop", false);
    shop.add_component<kolva::indicatorHider>();
    pop.add_component<kolva::indicatorHider>();
    EXPECT_TRUE(kolva::indicatorHider::ar_focus.empty());

    // The list of shown hiders works like a count: the layer is hidden while it has entries and
    // comes back when the last one leaves. With two entries, closing the pop-up leaves one, so the
    // field's texts stay hidden.
    shop.set_active(true);
    pop.set_active(true);
    EXPECT_EQ(kolva::indicatorHider::ar_focus.size(), 2u);
    EXPECT_FALSE(indicator.active_self());
    pop.set_active(false);
    EXPECT_FALSE(indicator.active_self()) << "the shop still covers the field";
    shop.set_active(false);
    EXPECT_TRUE(indicator.active_self());

    // A hider that goes while shown leaves the list and shows the layer again.
    shop.set_active(true);
    EXPECT_EQ(kolva::indicatorHider::ar_focus.size(), 1u);
    // The shop is destroyed without being hidden first. If it stayed in the static list, the layer
    // would remain hidden and the entry would leak into later tests.
    shop.destroy();
    frame(s);
    EXPECT_TRUE(kolva::indicatorHider::ar_focus.empty());
    EXPECT_TRUE(indicator.active_self());
}

TEST(indicator_layer, FoundByNameBelowTheRootsAndAbsentWithoutOne) {
    engine::scene s;
    EXPECT_EQ(kolva::indicatorHider::findLayer(s), nullptr);
    engine::game_object& screen = node(s, nullptr, "cover", false);
    screen.add_component<kolva::indicatorHider>();
    screen.set_active(true); // nothing to hide: no failure
    screen.set_active(false);
    // The layer is created after the screen has already been shown once without it, and sits below
    // a root. Showing the screen again must find it, so a failed search may not be remembered.
    engine::game_object& deep = node(s, &node(s, nullptr, "world"), "Canvas_Indicator");
    EXPECT_EQ(kolva::indicatorHider::findLayer(s), &deep);
    screen.set_active(true);
    EXPECT_FALSE(deep.active_self());
    screen.set_active(false);
    EXPECT_TRUE(deep.active_self());
}

// ---- the status text and the run information box ----

struct hud_on_maps : ::testing::Test {
    // The scene reference depends on the world, so w has to stay the first member.
    data_test::world w;
    engine::scene& s = w.scene();

    // One table serves the tests of this fixture. A test that replaces it can call SetUp() again
    // to get these texts back.
    void SetUp() override {
        kolva::localStr::setTable({{"enemyInfo", "Enemy Info"},
                                   {"equipDropPer", "Drop Rate"},
                                   {"killCount", "Kills"},
                                   {"grade1", "Common"},
                                   {"grade2", "Rare"},
                                   {"grade3", "Epic"},
                                   {"grade4", "Legend"},
                                   {"attackType", "Attack"},
                                   {"immune", "Immune"},
                                   {"type_phy", "Physical"},
                                   {"type_fire", "Fire"},
                                   {"stat_hp", "Max HP"},
                                   {"stat_dmg_phy", "Damage"}});
    }
    // The text table, the kill count and the player's hero are static and outlive the fixture, so
    // they are put back here to keep one test from changing the next.
    void TearDown() override {
        kolva::localStr::setTable({});
        kolva::game::killCount = 0;
        kolva::game::playerHero.reset();
    }

    // Swaps the current map for a new one. The old map is destroyed and a frame run so that it is
    // really gone before the next exists; a reference returned by an earlier call is therefore
    // invalid afterwards.
    kolva::dungeon& enterMap(kolva::dungeon::en_type type) {
        if (kolva::dungeon::instance) kolva::dungeon::instance->object().destroy();
        frame(s);
        // Built inactive so that the type and the monster list are set before the dungeon wakes;
        // the frame after activation lets the rest of the scene see the new map.
        engine::game_object& map = node(s, nullptr, "map", false);
        auto& d = map.add_component<kolva::dungeon>();
        d.type = type;
        d.ar_monPre = {"unit/slime"};
        map.set_active(true);
        frame(s);
        return d;
    }
};

TEST_F(hud_on_maps, DropChanceEntriesSkipEmptyGradesAndStartWithACommaWithoutGradeOne) {
    // Position i in the list stands for grade i + 1, and a chance of 0 gives no entry. The comma
    // belongs to the front of each entry above grade one, which is why a list without grade one
    // starts with it. Chances are fractions: 0.0004 is written as 0.04%.
    const std::string g2 = kolva::util::gradeColorCode(2), g3 = kolva::util::gradeColorCode(3);
    EXPECT_EQ(kolva::ui_subInfo::dropChanceEntries({0, 0.05f, 0.0004f, 0}),
              ", " + g2 + "Rare 5.00%</color>, " + g3 + "Epic 0.04%</color>");
    EXPECT_EQ(kolva::ui_subInfo::dropChanceEntries({0.25f, 0, 0.1f}),
              kolva::util::gradeColorCode(1) + "Common 25.00%</color>, " + g3 + "Epic 10.00%</color>");
    EXPECT_EQ(kolva::ui_subInfo::dropChanceEntries({}), "");
}

TEST_F(hud_on_maps, TheInformationBoxFollowsTheMapAndFitsItsText) {
    // The box stays inactive until its background, text and margin are wired up below.
    engine::game_object& info = node(s, nullptr, "subInfo", false);
    engine::game_object& bg = node(s, &info, "bg");
    auto& bgLayout = bg.add_component<engine::rect_layout>();
    bg.add_component<engine::image>();
    engine::game_object& txObject = node(s, &info, "tx");
    txObject.add_component<engine::rect_layout>().size_delta = {400, 200};
    auto& tx = txObject.add_component<text_element>();
    auto& box = info.add_component<kolva::ui_subInfo>();
    box.bg = &bg;
    box.tx = &tx;
    // The margin is the total added to the text's size, not an amount for each side: the
    // background is expected at the preferred width plus 24 and the preferred height plus 14.
    box.bg_margin = {24, 14};
    info.set_active(true);

    // With no dungeon on the scene both parts hide themselves, while the object that carries the
    // component stays active and can show them again.
    frame(s);
    EXPECT_FALSE(bg.active_self()) << "no map";
    EXPECT_FALSE(txObject.active_self());

    kolva::game::killCount = 3;
    kolva::dungeon& farm = enterMap(kolva::dungeon::en_type::farm);
    farm.ar_equipDropPerForDesc = {0, 0.05f, 0, 0};
    frame(s);
    ASSERT_TRUE(bg.active_self());
    // Only grade two has a chance, so the drop line starts with its comma. No "Immune" line is
    // expected, although the table has a text for it.
    EXPECT_EQ(tx.text,
              "Enemy Info\nDrop Rate\n, " + kolva::util::gradeColorCode(2) + "Rare 5.00%</color>\nAttack : " +
                  kolva::util::dmgTypeColorCode(kolva::dmg::en_type::phy) + "Physical</color>\nKills : 3");
    EXPECT_FLOAT_EQ(bgLayout.size().x, tx.preferred_width() + 24);
    EXPECT_FLOAT_EQ(bgLayout.size().y, tx.preferred_height() + 14);
    EXPECT_GT(tx.preferred_height(), 0);
    // The player's text size, the language's texts and the box's parent: the box fits the text again.
    const float usual = bgLayout.size().y;
    // The changes are applied one after another and not undone in between, so the parent's scale
    // of 2 is still in force in the last step. That step also returns the static text scale to 1
    // for the tests that follow.
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"a larger text size", [] { text_element::text_scale = 1.5f; }},
        {"the language's texts",
         [] {
             kolva::localStr::setTable({{"enemyInfo", "Gegner"}, {"killCount", "K"}});
         }},
        {"the parent's scale",
         [&] {
             info.local_scale = {2, 2, 1};
         }},
        {"the usual size again", [] { text_element::text_scale = 1; }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        c.change();
        // A single frame is allowed for each change, so a box that fitted itself one frame late
        // would fail here.
        frame(s);
        EXPECT_FLOAT_EQ(bgLayout.size().x, tx.preferred_width() + 24);
        EXPECT_FLOAT_EQ(bgLayout.size().y, tx.preferred_height() + 14);
        // The comparison with the usual height only makes sense while the text is enlarged; the
        // shorter table leaves fewer words to show.
        if (text_element::text_scale > 1) {
            EXPECT_GT(bgLayout.size().y, usual);
        }
    }
    EXPECT_EQ(tx.text.rfind("Gegner", 0), 0u) << tx.text;
    // The two-entry table from the steps above would make other labels come out as missing, so the
    // full one is restored before the map changes.
    SetUp();
    info.local_scale = {1, 1, 1};

    // An arena shows the kill count alone, without the title, drop and attack lines of a farm.
    enterMap(kolva::dungeon::en_type::pk);
    EXPECT_TRUE(bg.active_self());
    EXPECT_EQ(tx.text, "Kills : 3");
    kolva::game::killCount = 4;
    frame(s);
    EXPECT_EQ(tx.text, "Kills : 4");

    // The lobby hides the background and the text again although both were showing, so the box has
    // to react to the kind of map and not just to whether there is one.
    enterMap(kolva::dungeon::en_type::lobby);
    EXPECT_FALSE(bg.active_self());
    EXPECT_FALSE(txObject.active_self());
}

TEST_F(hud_on_maps, AnArenaVictoryLogsItsDiamonds) {
    auto& log = node(s, nullptr, "log").add_component<kolva::ui_log>();
    // The reward is set on the dungeon of the current map, which is where arenaVictory() has to
    // take it from.
    enterMap(kolva::dungeon::en_type::pk).rewardCount = 50;
    // Diamonds are compared by difference, so the test does not depend on how many the world
    // starts with.
    const int before = kolva::DataBase::dia();
    ASSERT_NE(kolva::game::instance, nullptr);
    kolva::game::instance->arenaVictory();
    EXPECT_EQ(kolva::DataBase::dia(), before + 50);
    ASSERT_EQ(log.ar_str.size(), 1u);
    EXPECT_EQ(log.ar_str[0], "<sprite name=dia> x50");
    EXPECT_EQ(log.ar_color[0], "FF00FF");
}

TEST_F(hud_on_maps, TheMonsterTemplatesBaseStatsAreRead) {
    const kolva::stats slime = kolva::ui_subInfo::templateBaseStats(*s.content(), "unit/slime");
    // The slime's values, 20 health and 4 physical damage, come from the shipped template, so
    // rebalancing it means changing them here too. A template without a unit gives zeros, not a
    // failure.
    EXPECT_FLOAT_EQ(slime.hp, 20);
    EXPECT_FLOAT_EQ(slime.dmg_phy, 4);
    EXPECT_FLOAT_EQ(kolva::ui_subInfo::templateBaseStats(*s.content(), "ui/tx_dmg").hp, 0) << "no unit in it";
}

TEST_F(hud_on_maps, TheStatusShowsTheHerosLevelAndStats) {
    engine::game_object& o = node(s, nullptr, "status");
    auto& text = o.add_component<text_element>();
    o.add_component<kolva::ui_status>();
    // A marker text shows whether the component wrote anything: without a hero it must leave the
    // text alone.
    text.text = "kept";
    frame(s);
    EXPECT_EQ(text.text, "kept") << "no hero yet";

    engine::game_object& heroObject = kolva::util::makeHero({0, 0}, 1);
    kolva::game::playerHero = &heroObject;
    auto& h = *heroObject.get_component<kolva::hero>();
    h.setLv(3);
    // The stats are cleared after setLv(), so whatever the level left there does not count. Only
    // the two values set below are non-zero, and the expected text lists just those, damage before
    // health.
    h.finalStats = {};
    h.finalStats.hp = 120;
    h.finalStats.dmg_phy = 16;
    // Called directly, so nothing else in the scene runs between setting the stats and reading the
    // text.
    o.get_component<kolva::ui_status>()->on_update();
    EXPECT_EQ(text.text, "LV.3\n\nDamage +16\nMax HP +120");
    h.finalStats.hp = 130;
    o.get_component<kolva::ui_status>()->on_update();
    EXPECT_EQ(text.text, "LV.3\n\nDamage +16\nMax HP +130");
}

// The floor label, built only when what it shows changed, against the label made afresh after each change.
TEST_F(hud_on_maps, TheFloorLabelFollowsTheFloorTheDungeonAndTheLanguage) {
    engine::game_object& o = node(s, nullptr, "floor");
    auto& text = o.add_component<text_element>();
    o.add_component<kolva::ui_floorLabel>();
    kolva::localStr::setTable({{"dungeon", "Dungeon"}, {"town", "Town"}});
    kolva::dungeon& farm = enterMap(kolva::dungeon::en_type::farm);
    struct step {
        const char* name;
        std::function<void()> change;
        const char* text;
    };
    // The steps build on each other. Setting a table replaces it whole, so the one with only
    // "dungeon" loses the town's text, and the lobby then reads "#none", the mark of a missing
    // code, until a table with "town" is set.
    const step steps[] = {
        {"entered", [] {}, "Dungeon 1 · 1/3"},
        {"the next floor", [&] { farm.floor = 2; }, "Dungeon 1 · 2/3"},
        {"another dungeon", [&] { farm.dungeonNum = 4; }, "Dungeon 4 · 2/3"},
        {"another table",
         [] {
             kolva::localStr::setTable({{"dungeon", "Mazmorra"}});
         },
         "Mazmorra 4 · 2/3"},
        {"the town", [&] { farm.type = kolva::dungeon::en_type::lobby; }, "#none"},
        {"the language's table again",
         [] {
             kolva::localStr::setTable({{"town", "Town"}});
         },
         "Town"},
    };
    for (const step& st : steps) {
        SCOPED_TRACE(st.name);
        st.change();
        frame(s);
        // The written-out text pins the wording, and the comparison below with a label made afresh
        // catches one left over from before the change.
        EXPECT_EQ(text.text, st.text);
        EXPECT_EQ(text.text, kolva::ui_floorLabel::labelOf(farm));
    }
}

// The standings box against a ranking of the heroes on the map made afresh, as the heroes in its places change:
// a level, a rival in place of another, one gone, the places reordered.
TEST_F(hud_on_maps, TheStandingsFollowTheHeroesInEachPlace) {
    engine::game_object& holder = node(s, nullptr, "standings");
    engine::game_object& box = node(s, &holder, "box");
    auto& text = box.add_component<text_element>();
    auto& standings = holder.add_component<kolva::ui_standings>();
    standings.box = &box;
    standings.tx = &text;
    kolva::dungeon& arena = enterMap(kolva::dungeon::en_type::pk);
    // Inactive, so they need no body: the box only reads them.
    const auto makeHero = [&](const std::string& name, int lv, bool player) -> kolva::hero& {
        engine::game_object& o = s.create(name);
        o.set_active(false);
        auto& h = o.add_component<kolva::hero>();
        h.name = name;
        h.setLv(lv);
        // The player is known through game::playerHero, not through the dungeon's list, which
        // holds the rivals alone.
        if (player) kolva::game::playerHero = &o;
        return h;
    };
    kolva::hero& me = makeHero("me", 3, true);
    kolva::hero& ace = makeHero("Ace", 4, false);
    kolva::hero& bee = makeHero("Bee", 2, false);
    arena.ar_hero = {&ace.object(), &bee.object()};
    // Composes the text the slow way, from the heroes as they are now. Empty places and dead
    // heroes are skipped, and a hero with a maxXp of 0 counts with an empty bar to avoid dividing
    // by zero.
    const auto expected = [&] {
        std::vector<kolva::ui_standings::entry> all;
        const auto add = [&](engine::game_object* o, bool player) {
            if (const auto* h = o ? o->get_component<kolva::hero>() : nullptr; h && !h->isDead)
                all.push_back({h->name, h->scaleLv(), h->maxXp > 0 ? h->xp / h->maxXp : 0, player});
        };
        add(kolva::game::playerHero.get(), true);
        for (const engine::object_ref& r : arena.ar_hero) add(r.get(), false);
        return kolva::ui_standings::textOf(kolva::ui_standings::rank(all));
    };
    struct step {
        const char* name;
        std::function<void()> change;
    };
    // Starting from Ace 4, me 3, Bee 2, the level step puts Bee first with 6. Cat then takes Ace's
    // place, so Ace must vanish although his object still exists. Bee's destruction leaves an
    // empty reference in the list, which the swap moves to the front; the last step puts the
    // player above Cat.
    const step steps[] = {
        {"as placed", [] {}},
        {"a level", [&] { bee.setLv(6); }},
        {"a new rival in a place", [&] { arena.ar_hero[0] = &makeHero("Cat", 5, false).object(); }},
        {"a rival gone", [&] { bee.object().destroy(); }},
        {"the places reordered", [&] { std::swap(arena.ar_hero[0], arena.ar_hero[1]); }},
        {"the player's level", [&] { me.setLv(9); }},
    };
    for (const step& st : steps) {
        SCOPED_TRACE(st.name);
        st.change();
        frame(s, 2); // an object destroyed goes at the end of the first
        EXPECT_EQ(text.text, expected());
    }
    // The loop only shows that both sides agree, which two empty texts would do as well; this
    // makes sure the standings really hold the player's new level.
    EXPECT_NE(text.text.find("LV.9"), std::string::npos);
}

// ---- bound texts ----

class gauge : public engine::component {
    // A small source for the bound texts: its two numbers are readable as described fields, while
    // doubled() and label() can be reached only after they are registered with bound_value.
    KOLVA_COMPONENT(gauge)

public:
    int value = 120;
    float ratio = 0.25f;
    int doubled() const { return value * 2; }
    std::string label() const { return "full"; }
};

// The description is built once, on first use, and kept. The methods are left out on purpose, so
// that a lookup by field cannot find them.
const engine::class_desc& gauge::static_desc() {
    static const engine::class_desc d = engine::describe<gauge>("gauge")
                                            .base<engine::component>()
                                            .field("value", &gauge::value)
                                            .field("ratio", &gauge::ratio)
                                            .done();
    return d;
}

struct bound_texts : ::testing::Test {
    engine::scene s;
    gauge* source = nullptr;

    // The setup runs before each test, so the same names are registered repeatedly and a repeated
    // add() has to be harmless. The kinds differ: "doubled" is a method and "label" a property,
    // which the read cases rely on.
    void SetUp() override {
        kolva::localStr::setTable({{"hp", "HP"}, {"atk", "ATK"}});
        kolva::bound_value::add(kolva::bound_value::kind::method, "doubled", &gauge::doubled);
        kolva::bound_value::add(kolva::bound_value::kind::property, "label", &gauge::label);
        source = &node(s, nullptr, "source").add_component<gauge>();
    }
    void TearDown() override { kolva::localStr::setTable({}); }

    // Makes a text bound to the source. The object is inactive while its fields are filled,
    // because the tags in the format are replaced when the component wakes. The starting text
    // "before" shows later whether anything was written.
    template <class T> T& bound(const std::string& format, kolva::tx_custom_base::en_type type, std::string name) {
        engine::game_object& o = node(s, nullptr, "text", false);
        o.add_component<text_element>().text = "before";
        auto& t = o.add_component<T>();
        t.format = format;
        t.type = type;
        t.targetName = std::move(name);
        t.cp = source;
        o.set_active(true);
        return t;
    }
};

TEST_F(bound_texts, ATranslateTagAndAFieldMakeTheText) {
    using en = kolva::tx_custom_base::en_type;
    // The format is resolved in two stages: the translate tag becomes "HP" once at creation, while
    // {0} stays in the format and is filled in at each refresh.
    auto& t = bound<kolva::tx_custom_update>("<translate=hp> {0}", en::field, "value");
    EXPECT_EQ(t.format, "HP {0}") << "tags are replaced when created";
    frame(s);
    EXPECT_EQ(t.tx->text, "HP 120");
    source->value = 95;
    frame(s);
    EXPECT_EQ(t.tx->text, "HP 95") << "refreshed every frame";

    struct read_case {
        const char* format;
        en type;
        const char* name;
        const char* text;
    };
    // The source's value is 95 by now, so "doubled" gives 190. An empty format writes the bare
    // value, and 0% multiplies by 100. When the name does not exist for the requested kind, the
    // text must stay as it was.
    const read_case cases[] = {
        {"", en::field, "ratio", "0.25"},        {"{0:0%}", en::field, "ratio", "25%"},
        {"x{0}", en::method, "doubled", "x190"}, {"{0}", en::property, "label", "full"},
        {"", en::property, "doubled", "before"},                                      // a method is not a property
        {"", en::field, "nothing", "before"},    {"", en::method, "value", "before"}, // a field is not a method
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& b = bound<kolva::tx_custom_base>(c.format, c.type, c.name);
        // check() is called directly, so these cases need no frame and do not depend on when a
        // text refreshes itself.
        b.check();
        EXPECT_EQ(b.tx->text, c.text);
    }
}

TEST_F(bound_texts, ShownTextsRefreshOnceAFrameAfterTheyAreShown) {
    // This kind reads its source once, in the frame after it is shown. The change to 7 therefore
    // goes unseen for three frames, until hiding and showing the object asks for another reading.
    auto& t = bound<kolva::tx_custom>("{0}", kolva::tx_custom_base::en_type::field, "value");
    EXPECT_EQ(t.tx->text, "before");
    frame(s);
    EXPECT_EQ(t.tx->text, "120");
    source->value = 7;
    frame(s, 3);
    EXPECT_EQ(t.tx->text, "120") << "only when shown";
    t.object().set_active(false);
    t.object().set_active(true);
    frame(s);
    EXPECT_EQ(t.tx->text, "7");

    // Without a source component the text stays.
    source->object().destroy();
    // The destroyed source goes at the end of this frame; showing the text before that could still
    // read the old component.
    frame(s);
    t.object().set_active(false);
    t.object().set_active(true);
    frame(s);
    EXPECT_EQ(t.tx->text, "7");
}

// A text composed only when needed reads as one composed every frame after each change that should show.
TEST_F(bound_texts, ATextRefreshedEveryFrameShowsEachChangeOfItsInputs) {
    // With one decimal, 0.25 reads 0.3 and 0.75 reads 0.8: halves go away from zero here, unlike
    // the damage numbers, which round to even.
    auto& t = bound<kolva::tx_custom_update>("{0:0.0}", kolva::tx_custom_base::en_type::field, "ratio");
    struct step {
        const char* name;
        std::function<void()> change;
        const char* text;
    };
    // Each step changes one input that a stored result depends on. The fourth changes none of them
    // but overwrites the text itself, so comparing inputs alone would leave "other" standing. The
    // last one switches from a float to an int field, and 120 must take the two decimals of the
    // current format.
    const step steps[] = {
        {"first", [] {}, "0.3"},
        {"the value", [&] { source->ratio = 0.75f; }, "0.8"},
        {"the same value", [] {}, "0.8"},
        {"the text written by someone else", [&] { t.tx->text = "other"; }, "0.8"},
        {"the format", [&] { t.format = "{0:0.00}"; }, "0.75"},
        {"the value back", [&] { source->ratio = 0.25f; }, "0.25"},
        {"a value of another kind", [&] { t.targetName = "value"; }, "120.00"},
    };
    for (const step& st : steps) {
        SCOPED_TRACE(st.name);
        st.change();
        frame(s);
        EXPECT_EQ(t.tx->text, st.text);
    }
}

TEST(translate_tags, ReplaceEveryCopyAndStopAtTheLimit) {
    kolva::localStr::setTable({{"hp", "HP"}, {"atk", "ATK"}});
    using kolva::tx_custom_base;
    EXPECT_EQ(tx_custom_base::translateTags("<translate=hp>/<translate=atk>/<translate=hp>"), "HP/ATK/HP");
    // An unknown code becomes "#none", and the {0} placeholder passes through untouched for the
    // later refresh.
    EXPECT_EQ(tx_custom_base::translateTags("<translate=zz> {0}"), "#none {0}");
    EXPECT_EQ(tx_custom_base::translateTags("a <translate=hp"), "a <translate=hp") << "no closing >";
    std::string many;
    // None of these 101 codes is in the table, so each replaced tag turns into the five characters
    // of "#none". After 100 replacements the last one starts at 99 * 5 = 495, and from position
    // 500 on the untouched tag with number 100 follows.
    for (int i = 0; i < 101; ++i) many += "<translate=c" + std::to_string(i) + ">";
    const std::string out = tx_custom_base::translateTags(many);
    EXPECT_EQ(out.rfind("#none"), 99u * 5) << "100 tags replaced";
    EXPECT_EQ(out.substr(100 * 5), "<translate=c100>") << "the 101st stays";
    kolva::localStr::setTable({});
}

} // namespace
