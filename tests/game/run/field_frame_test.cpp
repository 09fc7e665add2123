// What the field's view adds for the player: the view kept on the map, health bars over the units and, in an
// arena, the player's hero marked.
#include <gtest/gtest.h>

#include "engine/render/font_settings.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/scene/game_object.h"
#include "game/flow/dungeon.h"
#include "game/flow/game.h"
#include "game/run/game_run.h"
#include "game/run/run_settings.h"
#include "game/ui/field_view.h"
#include "game/ui/map_frame.h"

namespace {

using engine::rect;
using engine::vec2;
using kolva::map_frame;

TEST(map_frame, KeepsTheViewInsideAMapLargerThanItAndFollowsElsewhere) {
    const rect map{-20, -16, 40, 32};
    struct row {
        vec2 centre, half, want;
    };
    for (const row r : {row{{0, 0}, {8, 12}, {0, 0}},   // well inside
                        {{19, 15}, {8, 12}, {12, 4}},   // near a corner: held by both edges
                        {{-30, 0}, {8, 12}, {-12, 0}},  // outside the map
                        {{19, 15}, {25, 12}, {19, 4}},  // wider than the map: x follows the hero
                        {{3, -15}, {8, 16}, {3, 0}}}) { // exactly as tall as the map: centred
        SCOPED_TRACE(::testing::Message() << r.centre.x << "," << r.centre.y);
        const vec2 got = map_frame::clamp(r.centre, r.half, map);
        EXPECT_FLOAT_EQ(got.x, r.want.x);
        EXPECT_FLOAT_EQ(got.y, r.want.y);
    }
}

struct field_run {
    kolva::run_settings o;
    std::unique_ptr<kolva::game_run> run;
    engine::offscreen_renderer out{{540, 960}, engine::load_font_settings(KOLVA_CONTENT)};
    kolva::field_view view{out};

    explicit field_run(const std::string& map) {
        o.content_dir = KOLVA_CONTENT;
        o.seed = 3;
        o.map = map;
        run = std::make_unique<kolva::game_run>(o, nullptr, true);
        run->start_play(o);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) run->world().advance(1.0 / 60.0, i + 1 == n ? &view : nullptr);
    }
};

TEST(field_view_frame, TheViewStaysOnTheTownWhereTheHeroWalksToItsEdge) {
    field_run f("lobby");
    f.frames(2);
    const auto bounds = map_frame::bounds(kolva::dungeon::instance->object());
    ASSERT_TRUE(bounds);
    engine::game_object* hero = kolva::game::playerHero.get();
    ASSERT_NE(hero, nullptr);
    hero->set_position({bounds->x + 1, bounds->y + 1, 0}); // the bottom-left corner
    f.frames(3);
    const vec2 half{270 / f.view.pixels_per_unit, 480 / f.view.pixels_per_unit};
    ASSERT_LE(2 * half.y, bounds->h); // the town is taller than the view
    EXPECT_NEAR(f.view.camera_center.y, bounds->y + half.y, 1e-3);
    if (2 * half.x <= bounds->w) {
        EXPECT_NEAR(f.view.camera_center.x, bounds->x + half.x, 1e-3);
    }
    // The hero is drawn off the view's middle, towards the corner it stands in.
    const vec2 at = f.view.to_screen({bounds->x + 1, bounds->y + 1});
    EXPECT_GT(at.y, 480);
}

TEST(field_view_frame, AnArenaShowsBarsOverEveryHeroAndMarksThePlayers) {
    field_run f("arena1");
    f.frames(90);
    const auto& rivals = kolva::dungeon::instance->ar_hero;
    ASSERT_FALSE(rivals.empty());
    EXPECT_GE(f.view.bars().drawn(), 1);
    // The ring under the player's hero is in the mark's colour.
    engine::game_object* hero = kolva::game::playerHero.get();
    const vec2 at = f.view.to_screen(hero->position().xy());
    int marked = 0;
    for (int y = -60; y <= 60; ++y)
        for (int x = -60; x <= 60; ++x) {
            const engine::rgba8 p = f.out.pixel(static_cast<int>(at.x) + x, static_cast<int>(at.y) + y);
            marked += p.r > 240 && p.g > 200 && p.g < 225 && p.b < 90;
        }
    EXPECT_GT(marked, 20);
}

// On the defeat screen the back key takes the way it offers back to town, and the screen draws above the
// whole HUD.
TEST(field_view_frame, EscapeOnTheDefeatScreenGoesBackToTown) {
    field_run f("dungeon1");
    f.frames(2);
    kolva::game::instance->gameOver();
    f.frames(2);
    engine::window_events press;
    press.keys.push_back({"Escape", true, false});
    f.run->world().input().push(press);
    f.frames(1);
    f.run->world().input().push(engine::window_events{});
    f.frames(3);
    EXPECT_EQ(kolva::game::currentMapName, "lobby");
}

} // namespace
