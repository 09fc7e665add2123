// The accessibility options in the running game: each one changes what the next frame draws, and each is read
// back from the preferences after a restart.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/scene/look.h"
#include "engine/scene/scene.h"
#include "engine/store/stores.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text_element.h"
#include "game/core/dmg.h"
#include "game/core/ef_pulse.h"
#include "game/core/hero.h"
#include "game/core/unit.h"
#include "game/core/unitSkin.h"
#include "game/core/util.h"
#include "game/data/accessibility.h"
#include "game/data/storage.h"
#include "game/flow/dungeon.h"
#include "game/flow/game.h"
#include "game/flow/heroCam.h"
#include "game/run/game_run.h"
#include "game/run/run_settings.h"
#include "game/ui/tx_dmg.h"
#include "game/ui/ui_hudContrast.h"
#include "game/ui/ui_manager.h"
#include "support/test_support.h"

namespace {

using kolva::accessibility;

// One run of the game on a data folder that outlives it, so a second run is the same player's restart.
struct a11y_run {
    kolva::run_settings o;
    std::unique_ptr<kolva::game_run> run;

    // Starts a run and plays three frames, so that the map, hero and interface are up before a
    // test touches them. The fixed seed keeps runs alike, and language 1 makes the labels English,
    // which the "On" and "Off" checks rely on.
    a11y_run(const std::string& dataDir, const std::string& map) {
        o.content_dir = KOLVA_CONTENT;
        o.data_dir = dataDir;
        o.seed = 5;
        o.lang = 1;
        o.map = map;
        run = std::make_unique<kolva::game_run>(o, nullptr, false);
        run->start_play(o);
        frames(3);
    }
    // The scale is static and outlives the run, so it would otherwise enlarge the text of later
    // tests.
    ~a11y_run() { engine::text_element::text_scale = 1; }
    // Advances the world by n steps of a sixtieth of a second each.
    void frames(int n) {
        for (int i = 0; i < n; ++i) run->world().advance(1.0 / 60.0, nullptr);
    }
    // Clicks through the button component itself. A failed ASSERT leaves only this function, so
    // the calling test goes on after reporting the path.
    void press(const std::string& path) {
        engine::game_object* o = kolva::ui_manager::getGbj(path);
        ASSERT_NE(o, nullptr) << path;
        auto* b = o->get_component<engine::button>();
        ASSERT_NE(b, nullptr) << path;
        b->click();
    }
    // A missing label comes back as a message naming its path, so the failed comparison tells what
    // was not found.
    std::string text(const std::string& path) {
        engine::game_object* o = kolva::ui_manager::getGbj(path);
        auto* t = o ? o->get_component<engine::text_element>() : nullptr;
        return t ? t->text : "(no text at " + path + ")";
    }
};

// The player's hero lands one fire blow on the first monster of the floor.
kolva::unit* landFireBlow(a11y_run& r) {
    // Returns null when the hero, the floor or its monster list is missing; callers must check
    // before using the victim.
    engine::game_object* heroObject = kolva::game::playerHero.get();
    kolva::unit* hero = heroObject ? heroObject->get_component<kolva::unit>() : nullptr;
    kolva::dungeon* floor = kolva::dungeon::instance;
    if (!hero || !floor || floor->ar_monPre.empty()) return nullptr;
    // Placed one unit to the hero's right.
    kolva::unit* victim =
        floor->makeMonster(floor->ar_monPre.front(), heroObject->position().xy() + engine::vec2{1, 0});
    if (!victim) return nullptr;
    r.frames(1); // the monster's first frame
    // No chance to dodge, so the blow lands on every run.
    victim->avoidPer = 0;
    // Clears shake and freeze left from earlier, so what is measured afterwards comes from this
    // blow alone.
    kolva::heroCam::resetShake();
    kolva::game::leftFreezeTick = 0;
    victim->affectDmg(hero, {kolva::dmg(5, kolva::dmg::en_type::fire, 0, 0)});
    return victim;
}

TEST(accessibility, OptionsReadBackAndASavedTextSizeOutOfRangeReadsAsNormal) {
    kolva_test::temp_dir dir;
    engine::stores stores(dir.path());
    // Attaching returns the stores used before, which are put back at the end because these live
    // only as long as the test.
    engine::stores* before = kolva::storage::attach(&stores);
    // Defaults: everything as designed, nothing turned off.
    EXPECT_TRUE(accessibility::shake());
    EXPECT_TRUE(accessibility::flash());
    EXPECT_TRUE(accessibility::hitStop());
    EXPECT_FALSE(accessibility::colorBlind());
    EXPECT_FALSE(accessibility::highContrast());
    EXPECT_EQ(accessibility::textSize(), 100);

    struct row {
        std::int64_t saved;
        int read;
    };
    // Sizes outside the range read as 100 and are not pulled to the nearest limit: 999 does not
    // become 150. The last row leaves -3 saved, which a check further down relies on.
    for (const row r : {row{125, 125}, {150, 150}, {999, 100}, {10, 100}, {-3, 100}}) {
        stores.preferences.set_int(accessibility::key_textSize, r.saved);
        EXPECT_EQ(accessibility::textSize(), r.read) << r.saved;
    }
    // The sizes go round: 100, 125, 150, then 100 again.
    EXPECT_EQ(accessibility::nextTextSize(100), 125);
    EXPECT_EQ(accessibility::nextTextSize(125), 150);
    EXPECT_EQ(accessibility::nextTextSize(150), 100);
    EXPECT_EQ(accessibility::nextTextSize(175), 100); // a size the page does not offer starts the round again
    accessibility::setTextSize(400);                  // refused: the saved size stays
    // Still the -3 from the loop's last row: neither the refused size nor the earlier reads
    // rewrote it.
    EXPECT_EQ(stores.preferences.get_int(accessibility::key_textSize), -3);
    kolva::storage::attach(before);
    engine::text_element::text_scale = 1;
}

TEST(accessibility, ABlowShakesFlashesAndFreezesOnlyWhileThoseOptionsAreOn) {
    struct row {
        const char* name;
        bool on; // shake, flashes and hit-stop on, the usual palette; off: all three off, colour-blind palette
    };
    for (const row r : {row{"as designed", true}, {"turned off, colour-blind palette", false}}) {
        SCOPED_TRACE(r.name);
        // A fresh folder for each row, so options saved by the first cannot reach the second.
        kolva_test::temp_dir dir;
        a11y_run run(dir.path(), "dungeon1");
        // Set while the game is already running, so the options must take effect without a
        // restart.
        accessibility::setShake(r.on);
        accessibility::setFlash(r.on);
        accessibility::setHitStop(r.on);
        // Inverted: the row with all effects on uses the usual palette.
        accessibility::setColorBlind(!r.on);
        kolva::unit* victim = landFireBlow(run);
        ASSERT_NE(victim, nullptr);

        EXPECT_EQ(kolva::game::leftFreezeTick > 0, r.on);
        EXPECT_EQ(kolva::heroCam::currentShake() > 0, r.on);
        ASSERT_NE(victim->skin.get(), nullptr);
        EXPECT_EQ(victim->skin->isFlashing(), r.on);
        // The fire hit's flash disc: drawn only while flashes are on.
        bool sawFlash = false;
        // With flashes off the disc is still created, but fully transparent. That is why the loop
        // checks its alpha and also notes that it met a disc at all; without sawFlash, an empty
        // list would pass.
        for (engine::component* c : run.run->world().components_of(kolva::ef_pulse::static_desc())) {
            auto* p = static_cast<kolva::ef_pulse*>(c);
            auto* l = p->get_component<engine::look>();
            if (!p->flash || !l) continue;
            sawFlash = true;
            EXPECT_EQ(l->tint.a > 0, r.on);
        }
        EXPECT_TRUE(sawFlash);
        // The number: the usual orange-red, or vermilion after the fire triangle.
        const kolva::tx_dmg* number = nullptr;
        // Keeps the last number found; only one blow has been struck.
        for (engine::component* c : run.run->world().components_of(kolva::tx_dmg::static_desc()))
            number = static_cast<const kolva::tx_dmg*>(c);
        ASSERT_NE(number, nullptr);
        // The text sits on the number's first child, not on the object that carries tx_dmg.
        const engine::game_object* text = number->object().child(0);
        ASSERT_NE(text, nullptr);
        const auto* t = text->get_component<engine::text_element>();
        ASSERT_NE(t, nullptr);
        // Entry 1 is the fire colour in both palettes.
        const engine::color want =
            r.on ? kolva::util::defaultDmgTypeColors()[1] : kolva::util::colorBlindDmgTypeColors()[1];
        EXPECT_EQ(t->color, want);
        // Searching backwards from position 0 can only match at the very start, so this asks
        // whether the text begins with the triangle.
        EXPECT_EQ(t->text.rfind("\u25B2", 0) == 0, !r.on) << t->text;

        // The next frame: the camera rig sits on the hero unless it shakes.
        run.frames(1);
        ASSERT_NE(kolva::heroCam::instance, nullptr);
        const engine::vec2 off = kolva::heroCam::instance->shakeOffset();
        EXPECT_EQ(off.x != 0 || off.y != 0, r.on);
        // The blow only sets the remaining freeze; the world's clock stands still from the frame
        // after it.
        EXPECT_EQ(run.run->world().clock().time_scale == 0, r.on);

        // The weapon's fire orb: as content drew it (a round highlight), or in the palette's vermilion with a
        // dark triangle, so its type reads without its colour.
        std::function<const engine::game_object*(const engine::game_object&)> orbsUnder =
            [&](const engine::game_object& o) -> const engine::game_object* {
            if (o.name() == "orbs") return &o;
            for (std::size_t i = 0; i < o.child_count(); ++i)
                if (const auto* found = orbsUnder(*o.child(i))) return found;
            return nullptr;
        };
        const engine::game_object* orbs = orbsUnder(*kolva::game::playerHero.get());
        ASSERT_NE(orbs, nullptr);
        // The order of the children gives the type: 1 is fire and 3 is air, as used below.
        ASSERT_EQ(orbs->child_count(), 4u);
        const auto* fireOrb = orbs->child(1)->get_component<engine::look>();
        ASSERT_NE(fireOrb, nullptr);
        // The first shape is the orb's body, the second the mark on it.
        ASSERT_EQ(fireOrb->shapes.size(), 2u);
        EXPECT_EQ(fireOrb->shapes[1].shape, r.on ? engine::look_kind::circle : engine::look_kind::polygon);
        // A circle carries no points, a triangle three.
        EXPECT_EQ(fireOrb->shapes[1].points.size(), r.on ? 0u : 3u);
        // Only the colour-blind fill is compared, as the usual one comes from the content files.
        if (!r.on) {
            EXPECT_EQ(fireOrb->shapes[0].fill, kolva::util::colorBlindDmgTypeColors()[1]);
        }
        const auto* airOrb = orbs->child(3)->get_component<engine::look>();
        ASSERT_NE(airOrb, nullptr);
        // The air orb's mark is a rectangle, so it differs from the fire triangle in shape as well
        // as colour.
        EXPECT_EQ(airOrb->shapes.back().shape, r.on ? engine::look_kind::circle : engine::look_kind::rect);
    }
}

TEST(accessibility, ThePagesButtonsSetTextSizeAndContrastWhichSurviveARestart) {
    kolva_test::temp_dir dir;
    // Negative channels stand for "no bar found", a value no drawn colour has.
    const auto plateColor = [] {
        engine::game_object* o = kolva::ui_manager::getGbj("basic/topBar");
        auto* img = o ? o->get_component<engine::image>() : nullptr;
        return img ? img->color : engine::color{-1, -1, -1, -1};
    };
    // Measures the laid-out height, so the test sees the scale reach a real label and not just the
    // static number. A missing label gives -1, which fails the check for a positive height.
    const auto floorLabelHeight = [] {
        engine::game_object* o = kolva::ui_manager::getGbj("basic/topBar/floor");
        auto* t = o ? o->get_component<engine::text_element>() : nullptr;
        return t ? t->preferred_height() : -1.0f;
    };
    engine::color usual;
    float usualHeight = 0;
    {
        // The inner block ends this run before the second one opens the same folder, as quitting
        // and starting again would.
        a11y_run run(dir.path(), "lobby");
        usual = plateColor();
        usualHeight = floorLabelHeight();
        EXPECT_LT(usual.a, 1); // a translucent bar over the field
        EXPECT_GT(usualHeight, 0);
        kolva::ui_manager::open("option");
        // The accessibility page is reached through the options page, as a player would reach it.
        run.press("option/box/bt_access");
        run.frames(1);
        EXPECT_EQ(run.text("access/box/row_textSize/bt/label"), "100%");
        EXPECT_EQ(run.text("access/box/row_contrast/bt/label"), "Off");
        // Two presses take the size from 100 through 125 to 150.
        run.press("access/box/row_textSize/bt");
        run.press("access/box/row_textSize/bt");
        run.press("access/box/row_contrast/bt");
        run.press("access/box/row_shake/bt");
        EXPECT_EQ(run.text("access/box/row_textSize/bt/label"), "150%");
        EXPECT_EQ(run.text("access/box/row_contrast/bt/label"), "On");
        EXPECT_EQ(run.text("access/box/row_shake/bt/label"), "Off");
        EXPECT_FLOAT_EQ(engine::text_element::text_scale, 1.5f);
        // High contrast turns the translucent bar opaque black at once, in the same frame as the
        // press.
        EXPECT_EQ(plateColor(), (engine::color{0, 0, 0, 1}));
    }
    // Back to normal before the restart, so the 1.5 seen next must come from the saved preference.
    engine::text_element::text_scale = 1;
    {
        a11y_run run(dir.path(), "lobby");
        EXPECT_FLOAT_EQ(engine::text_element::text_scale, 1.5f);
        EXPECT_FALSE(accessibility::shake());
        EXPECT_EQ(plateColor(), (engine::color{0, 0, 0, 1}));
        // The limit sits below the full factor of 1.5, since a label's height need not grow
        // exactly with the scale: a height of 20 would have to exceed 26.
        EXPECT_GT(floorLabelHeight(), usualHeight * 1.3f);
        // Off again: every colour as it was.
        kolva::ui_manager::open("access");
        run.press("access/box/row_contrast/bt");
        // This run began with contrast already on, so the bar's own colour must have been kept
        // aside for it to return.
        EXPECT_EQ(plateColor(), usual);
        ASSERT_NE(kolva::ui_hudContrast::instance, nullptr);
        EXPECT_FALSE(kolva::ui_hudContrast::instance->applied());
    }
}

} // namespace
