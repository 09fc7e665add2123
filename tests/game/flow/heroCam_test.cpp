#include <gtest/gtest.h>

#include "game/core/unit_world.h"

using kolva::heroCam;
using kolva_test::unit_world;

namespace {

struct cam_world : unit_world {
    engine::game_object* rig;
    engine::game_object* cam;
    cam_world() {
        rig = &scene->create("rig");
        rig->add_component<heroCam>();
        cam = &scene->create("camera", rig);
        rig->local_position = {7, 7, 0};
    }
};

} // namespace

TEST(heroCam, a_weaker_shake_never_cuts_a_stronger_one_short) {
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
    EXPECT_FLOAT_EQ(w.cam->local_position.z, -3);

    heroCam::shake(0.9f);
    int shaken = 0;
    for (int i = 0; i < 12; ++i) {
        w.frame();
        shaken += !(w.rig->position() == h.position());
    }
    EXPECT_EQ(shaken, 8);
    EXPECT_FLOAT_EQ(heroCam::currentShake(), 0);

    h.setup(kolva::DataBase::maxScaleLv);
    w.frame();
    EXPECT_NEAR(w.cam->local_position.z, 2 - 5 * kolva::game::calScale(8), 1e-4);
    EXPECT_NEAR(w.cam->local_position.z, -15.9f, 0.05f);
    EXPECT_NEAR(heroCam::camDistance(h.scale, true), -11.9f, 0.05f);
}
