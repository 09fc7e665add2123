/*
 * Checks how the camera rig follows the player's hero, shakes, and keeps its distance. The rig
 * object takes the hero's position plus a shake offset, while its child camera carries the
 * distance in its local z, which depends on the hero's scale and on whether a dialog is open.
 * Shake strength is shared static state that fades as frames run, so a test that needs a still
 * camera has to start from none. The last test ties these together through the values the view
 * reads: centre, zoom, distance and offset.
 */
#include <gtest/gtest.h>

#include "game/core/unit_world.h"
#include "game/ui/ui_dialog.h"

using kolva::heroCam;
using kolva_test::unit_world;

namespace {

struct cam_world : unit_world {
    engine::game_object* rig;
    engine::game_object* cam;
    cam_world() {
        rig = &scene().create("rig");
        rig->add_component<heroCam>();
        cam = &scene().create("camera", rig);
        // The rig starts away from the origin so that staying put without a hero can be told from
        // being moved to zero.
        rig->local_position = {7, 7, 0};
    }
};

} // namespace

TEST(heroCam, a_weaker_shake_never_cuts_a_stronger_one_short) {
    // The strength is static and would outlast the test, so it is cleared at both ends.
    heroCam::resetShake();
    heroCam::shake(0.5f);
    heroCam::shake(0.2f);
    EXPECT_FLOAT_EQ(heroCam::currentShake(), 0.5f);
    heroCam::shake(0.9f);
    EXPECT_FLOAT_EQ(heroCam::currentShake(), 0.9f);
    heroCam::resetShake();
}

TEST(heroCam, follows_the_players_hero_shakes_for_a_few_frames_and_backs_off_as_it_grows) {
    cam_world w;
    EXPECT_EQ(heroCam::instance, w.rig->get_component<heroCam>());
    w.frame();
    EXPECT_EQ(w.rig->position(), (engine::vec3{7, 7, 0})) << "no hero: the rig stays";

    auto& h = w.spawn<kolva::hero>("unit/champion", {2, 3}, true);
    w.frame();
    EXPECT_EQ(w.rig->position(), h.position());
    // At level 1 the distance is 2 − 5 × 1 = −3.
    EXPECT_FLOAT_EQ(w.cam->local_position.z, -3);

    heroCam::shake(0.9f);
    int shaken = 0;
    for (int i = 0; i < 12; ++i) {
        w.frame();
        shaken += !(w.rig->position() == h.position());
    }
    // With the strength halving per frame, as 0.5 does to 0.25 in the last test, 0.9 has shrunk to
    // about 0.007 by the eighth frame, and after that the rig sits on the hero again.
    EXPECT_EQ(shaken, 8);
    EXPECT_FLOAT_EQ(heroCam::currentShake(), 0);

    h.setup(kolva::DataBase::maxScaleLv);
    w.frame();
    EXPECT_NEAR(w.cam->local_position.z, 2 - 5 * kolva::game::calScale(8), 1e-4);
    EXPECT_NEAR(w.cam->local_position.z, -15.9f, 0.05f);
    // An open dialog adds 4 to the same distance: −15.9 + 4 = −11.9.
    EXPECT_NEAR(heroCam::camDistance(h.scale, true), -11.9f, 0.05f);
}

TEST(heroCam, a_dialog_brings_the_camera_4_units_closer_and_the_view_reads_centre_zoom_and_shake) {
    cam_world w;
    auto& h = w.spawn<kolva::hero>("unit/champion", {2, 3}, true);
    auto& screens = w.scene().create("dialog");
    auto& pop = w.scene().create("pop", &screens);
    pop.set_active(false);
    // The screens stay inactive until the dialog has its pop object, so that it does not wake half
    // configured.
    screens.set_active(false);
    screens.add_component<kolva::ui_dialog>().pop = &pop;
    screens.set_active(true);
    heroCam& rig = *heroCam::instance;

    struct row {
        int scaleLv;
        bool dialog;
        float distance;
        float zoom; // (viewHeight + 3) ÷ (viewHeight − distance), viewHeight 5
    };
    const float big = 2 - 5 * kolva::game::calScale(8);
    // At level 1 the zoom is 8 ÷ (5 + 3) = 1, and with a dialog 8 ÷ (5 − 1) = 2. At level 8 the
    // distance of about −15.9 gives roughly 0.38, and 0.47 with a dialog.
    const row rows[] = {
        {1, false, -3, 1}, {1, true, 1, 2}, {8, false, big, 8 / (5 - big)}, {8, true, big + 4, 8 / (1 - big)}};
    for (const row& r : rows) {
        SCOPED_TRACE(std::to_string(r.scaleLv) + (r.dialog ? " in a dialog" : ""));
        h.setup(r.scaleLv);
        if (r.dialog)
            kolva::ui_dialog::open({}, {});
        else
            kolva::ui_dialog::close();
        EXPECT_EQ(heroCam::isDialogOpen(), r.dialog);
        w.frame();
        EXPECT_NEAR(w.cam->local_position.z, r.distance, 1e-4);
        EXPECT_NEAR(rig.distance(), r.distance, 1e-4);
        EXPECT_NEAR(rig.zoom(), r.zoom, 1e-4);
        EXPECT_EQ(rig.centre(), h.position().xy());
        EXPECT_EQ(rig.shakeOffset(), (engine::vec2{0, 0}));
    }

    heroCam::shake(0.5f);
    w.frame();
    EXPECT_FLOAT_EQ(heroCam::currentShake(), 0.25f);
    heroCam::shake(0.2f); // weaker than what is left: ignored
    EXPECT_FLOAT_EQ(heroCam::currentShake(), 0.25f);
    const engine::vec2 off = rig.shakeOffset();
    EXPECT_GT(off.length(), 0);
    // The offset was drawn at strength 0.5, before the fade to 0.25, so the older value is its
    // limit.
    EXPECT_LE(off.length(), 0.5f + 1e-5f);
    EXPECT_EQ(rig.centre(), h.position().xy() + off);
}
