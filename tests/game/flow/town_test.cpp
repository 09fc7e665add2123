// Arrival at entrances, touch and floor portals, and the townsmen's screens and dialogs, on the shipped maps.
#include <gtest/gtest.h>

#include "engine/input/input_events.h"
#include "engine/time/routine.h"
#include "engine/widgets/button.h"
#include "engine/widgets/text_element.h"
#include "game/flow/entrance.h"
#include "game/flow/npc.h"
#include "game/flow/portal.h"
#include "game/flow/portal_target.h"
#include "town_world.h"

namespace {

using kolva_test::town_world;

engine::vec2 entranceAt(const engine::game_object& map, int num) {
    for (const kolva::entrance* e : map.get_components_in_children<kolva::entrance>())
        if (e->num == num) return e->object().position().xy();
    ADD_FAILURE() << map.name() << " has no entrance " << num;
    return {};
}

TEST(Town, MovesArriveAtTheNumberedEntrance) {
    town_world w;
    struct arrival {
        const char* map;
        int floor;
        int entrance;
    };
    for (const arrival a : {arrival{"dungeon1", 1, 0}, {"dungeon4", 2, 1}, {"dungeon9", 3, 0}, {"lobby", 1, 1}}) {
        SCOPED_TRACE(a.map);
        ASSERT_TRUE(w.controller().moveMap(a.map, a.floor, a.entrance));
        EXPECT_EQ(w.map()->name(), a.map);
        EXPECT_EQ(w.dungeon().floor, a.floor);
        const engine::vec2 at = w.hero().object().position().xy();
        EXPECT_LT(engine::distance(at, entranceAt(*w.map(), a.entrance)), 1e-3f);
        w.step();
    }
    // An entrance the map lacks: one of its entrances.
    ASSERT_TRUE(w.controller().moveMap("arena7", 1, -1));
    const engine::vec2 at = w.hero().object().position().xy();
    bool atOne = false;
    for (const kolva::entrance* e : w.map()->get_components_in_children<kolva::entrance>())
        atOne = atOne || engine::distance(at, e->object().position().xy()) < 1e-3f;
    EXPECT_TRUE(atOne);
}

TEST(Town, WalkingIntoTheTouchPortalLeavesForItsMapUnlessAutoPlaySteers) {
    town_world w;
    engine::game_object* portalNode = w.node("portal_dungeon1");
    ASSERT_NE(portalNode, nullptr);
    const auto* target = portalNode->get_component<kolva::portal_target>();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->mapCode, "dungeon1");
    const int arrival = target->num; // the portal goes with the town

    // Under automatic play the farming brain may walk it through the portal: the player stays in town.
    w.input().useAuto = true;
    w.walkOnto(portalNode->position().xy());
    w.step();
    EXPECT_EQ(w.map()->name(), "lobby");
    w.walkAway();

    // A rival walking in takes nobody anywhere.
    w.input().useAuto = false;
    engine::game_object& rival = w.scene().instantiate("unit/hero", {0, -190, 0});
    w.step();
    w.walkOnto(*rival.get_component<kolva::hero>(), portalNode->position().xy());
    w.step();
    EXPECT_EQ(w.map()->name(), "lobby");

    // With automatic play on but the stick held, the player steers: walking right into the portal takes it.
    w.input().useAuto = true;
    const engine::vec2 left = portalNode->position().xy() - engine::vec2{2.5f, 0};
    w.hero().object().set_position({left.x, left.y, 0});
    engine::window_events press;
    press.keys.push_back({"D", true});
    w.scene().input().push(press);
    for (int i = 0; i < 60 && w.map()->name() == "lobby"; ++i) w.step();
    EXPECT_EQ(w.map()->name(), "dungeon1");
    EXPECT_EQ(w.dungeon().floor, 1);
    EXPECT_LT(engine::distance(w.hero().object().position().xy(), entranceAt(*w.map(), arrival)), 1e-3f);
}

TEST(Town, FloorPortalsNameWhereTheyLeadAndTheLastFloorHasNoWayOn) {
    town_world w;
    struct row {
        int floor;
        const char* prev;
        const char* next; // nullptr: hidden
    };
    for (const row r : {row{1, "Town", "Area 2"}, {2, "Area 1", "Area 3"}, {3, "Area 2", nullptr}}) {
        SCOPED_TRACE(r.floor);
        ASSERT_TRUE(w.controller().moveMap("dungeon5", r.floor, 0));
        w.step();
        engine::game_object* prev = w.node("portal_prev");
        engine::game_object* next = w.node("portal_next");
        ASSERT_TRUE(prev && next);
        EXPECT_TRUE(prev->active_self());
        EXPECT_EQ(prev->get_component<kolva::portal>()->tx_name->text, r.prev);
        EXPECT_EQ(next->active_self(), r.next != nullptr);
        if (r.next) {
            EXPECT_EQ(next->get_component<kolva::portal>()->tx_name->text, r.next);
        }
    }
}

engine::routine clickLater(int option) {
    co_await engine::next_frame();
    kolva::ui_dialog::instance->OnBtClick(option);
}

TEST(Town, AFloorPortalsDialogOptionChangesTheFloor) {
    town_world w;
    ASSERT_TRUE(w.controller().moveMap("dungeon2", 1, 0));
    w.step();
    // Standing in the next portal opens its dialog; its option sends "move" to the portal.
    w.walkOnto(w.node("portal_next")->position().xy());
    ASSERT_TRUE(w.dialogPop->active_self());
    ASSERT_EQ(kolva::ui_dialog::sendMsgTarget.get(), w.node("portal_next"));
    // The click comes in the middle of a frame, after its physics step, as a button's does.
    w.controller().start_routine(clickLater(0));
    w.step();
    EXPECT_EQ(w.map()->name(), "dungeon2");
    EXPECT_EQ(w.dungeon().floor, 2);
    EXPECT_LT(engine::distance(w.hero().object().position().xy(), entranceAt(*w.map(), 0)), 1e-3f);
    w.step();
    EXPECT_FALSE(w.dialogPop->active_self()) << "the dialog of the floor left behind closed with it";

    // Back from floor 2 arrives at entrance 1 of floor 1; back from floor 1 is the town.
    w.node("portal_prev")->get_component<kolva::portal>()->move();
    EXPECT_EQ(w.dungeon().floor, 1);
    EXPECT_LT(engine::distance(w.hero().object().position().xy(), entranceAt(*w.map(), 1)), 1e-3f);
    w.step();
    w.node("portal_prev")->get_component<kolva::portal>()->move();
    w.step();
    EXPECT_EQ(w.map()->name(), "lobby");
}

TEST(Town, TownsmenOpenWhatTheyOfferForThePlayersHeroOnlyAndCloseItAgain) {
    town_world w;
    engine::game_object& rival = w.scene().instantiate("unit/hero", {0, -190, 0});
    w.step();
    kolva::hero& rivalHero = *rival.get_component<kolva::hero>();
    struct row {
        const char* npc;
        const char* screen; // nullptr: the option dialog
        const char* dialogScreen;
    };
    for (const row r : {row{"npc_merchant", "shop", nullptr},
                        {"npc_smith", "inven", nullptr},
                        {"npc_elder", "option", nullptr},
                        {"npc_arena", nullptr, "arena"},
                        {"npc_guide", nullptr, "dungeon"}}) {
        SCOPED_TRACE(r.npc);
        engine::game_object* townsman = w.node(r.npc);
        ASSERT_NE(townsman, nullptr);
        const engine::vec2 at = townsman->position().xy();
        auto isShown = [&] { return r.screen ? kolva::ui_manager::isOpen(r.screen) : w.dialogPop->active_self(); };

        w.walkOnto(rivalHero, at);
        EXPECT_FALSE(isShown()) << "a rival opened it";
        w.walkAway(rivalHero);

        w.walkOnto(at);
        EXPECT_TRUE(isShown());
        if (!r.screen) {
            EXPECT_EQ(kolva::ui_dialog::sendMsgTarget.get(), townsman);
            ASSERT_EQ(kolva::ui_dialog::ar_dialogInfo.size(), 1u);
            EXPECT_EQ(kolva::ui_dialog::ar_dialogInfo[0].uiPath, r.dialogScreen);
            EXPECT_NE(kolva::ui_manager::getGbj(r.dialogScreen), nullptr) << "the layout has the option's screen";
        }
        // Nothing else opened.
        for (const std::string& s : town_world::screens)
            if (!r.screen || s != r.screen) {
                EXPECT_FALSE(kolva::ui_manager::isOpen(s)) << s;
            }

        w.walkAway();
        EXPECT_FALSE(isShown());
    }
}

TEST(Town, ATownsmansLabelShowsItsNameAtOneSizeHoweverItIsScaled) {
    town_world w;
    auto& man = w.scene().create("townsman");
    man.set_active(false);
    man.local_scale = {2.5f, 2.5f, 2.5f};
    auto& label = w.scene().create("label", &man);
    auto& text = label.add_component<engine::text_element>();
    auto& n = man.add_component<kolva::npc>();
    n.name = "npc_merchant";
    n.tx_name = &text;
    man.set_active(true);
    EXPECT_EQ(text.text, kolva::localStr::getStr("npc_merchant"));
    EXPECT_NE(text.text, "#none");
    EXPECT_FLOAT_EQ(label.local_scale.x, 0.4f);
    EXPECT_FLOAT_EQ(label.local_scale.z, 0.4f);
    EXPECT_NEAR(label.lossy_scale().y, 1.0f, 1e-5f);
}

} // namespace

namespace {

// The guide's dungeon list and the arena keeper's dialog start a run and close behind themselves, so the
// map they lead to is not covered by them.
TEST(Town, TheDungeonListAndTheArenaDialogCloseOnceTheyHaveStartedARun) {
    town_world w;
    struct row {
        const char* screen;
        const char* button; // path of the button that starts the run
        const char* map;
    };
    for (const row r :
         {row{"dungeon", "dungeon/box/box_bt/bt2", "dungeon2"}, {"arena", "arena/box/bt_enter", "arena1"}}) {
        SCOPED_TRACE(r.screen);
        kolva::ui_manager::control(r.screen, true);
        w.step();
        ASSERT_TRUE(kolva::ui_manager::isOpen(r.screen));
        engine::game_object* bt = kolva::ui_manager::getGbj(r.button);
        ASSERT_NE(bt, nullptr);
        bt->get_component<engine::button>()->click();
        w.step();
        EXPECT_EQ(kolva::game::currentMapName, r.map);
        EXPECT_FALSE(kolva::ui_manager::isOpen(r.screen));
        kolva::game::instance->moveMap("lobby", 1, -1);
        w.step();
    }
}

} // namespace
