#include "game/core/skinPose.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/anim/animator.h"
#include "engine/scene/content.h"
#include "engine/scene/game_object.h"
#include "engine/scene/look.h"
#include "engine/scene/scene.h"
#include "game/game_classes.h"

namespace {

using engine::vec3;
using kolva::skinPose;

// A bare model with the hero's animator and a posed arm (30 degrees at rest), on the shipped content.
struct pose_world {
    engine::content_library content{KOLVA_CONTENT};
    engine::content_library fixtures{KOLVA_FIXTURES};
    std::unique_ptr<engine::scene> scene;
    engine::game_object* model = nullptr;
    engine::game_object* arm = nullptr;
    engine::animator* ani = nullptr;
    skinPose* pose = nullptr;

    pose_world() {
        static const bool registered = (kolva::register_game_classes(), true);
        (void)registered;
        scene = std::make_unique<engine::scene>(&content);
        model = &scene->instantiate_node(fixtures.json("skins/pose_rig"), "", nullptr);
        arm = model->find_child("arm");
        ani = model->get_component<engine::animator>();
        pose = model->get_component<skinPose>();
    }
    // Whole frames of 25 ms, the time the swing's moments fall on.
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene->advance(0.025);
    }
};

TEST(SkinPose, SwingPassesItsMomentsInOrder) {
    skinPose p; // the defaults: wind-up at 0.3, the blow at 0.45, follow-through to 0.65
    p.swingWindUp = -80;
    p.swingStrike = 40;
    p.swingFollow = 60;
    struct row {
        double t;
        float turn;
    };
    for (const row r : {row{0, 0}, row{0.3, -80}, row{0.45, 40}, row{0.65, 60}, row{1, 0}, row{1.5, 0}})
        EXPECT_NEAR(p.armTurn(r.t), r.turn, 1e-4) << r.t;
    // Drawn back before the blow, sweeping forward through it, and on the way home after the follow-through.
    EXPECT_LT(p.armTurn(0.15), 0);
    EXPECT_GT(p.armTurn(0.15), -80);
    EXPECT_GT(p.armTurn(0.4), -80);
    EXPECT_LT(p.armTurn(0.4), 40);
    EXPECT_GT(p.armTurn(0.8), 0);
    EXPECT_LT(p.armTurn(0.8), 60);
    // The body leans in for the blow and is back to its size when the swing ends.
    EXPECT_NEAR(p.lungeAt(0.45), p.lunge, 1e-5);
    EXPECT_LT(p.lungeAt(0.2), 0);
    EXPECT_FLOAT_EQ(p.lungeAt(1), 0);
}

TEST(SkinPose, ArmStrikesAtTheHitMomentAndRestsOutsideTheSwing) {
    pose_world w;
    ASSERT_TRUE(w.arm && w.ani && w.pose);
    w.frames(2);
    EXPECT_FLOAT_EQ(w.arm->local_euler.z, 30) << "idle: the arm keeps its own angle";
    EXPECT_EQ(w.model->local_scale, (vec3{1, 1, 1}));
    EXPECT_FLOAT_EQ(w.model->local_euler.z, 0);

    // The hero's swing lasts 0.5 s at speed 1: the hit moment, 0.45 of it, is 0.225 s in.
    w.ani->play("attack", 1);
    w.frames(9);
    ASSERT_TRUE(w.ani->is_in_state("attack", 1));
    ASSERT_NEAR(w.ani->normalized_time(1), 0.45, 1e-6);
    EXPECT_NEAR(w.arm->local_euler.z, 30 + 40, 1e-2) << "at the strike";
    EXPECT_NEAR(w.model->local_scale.y, 1.2f, 1e-3) << "the body lunges into the blow";

    w.frames(2);
    EXPECT_GT(w.arm->local_euler.z, 30 + 40) << "following through";
    w.frames(12); // the swing is over
    EXPECT_FALSE(w.ani->is_in_state("attack", 1));
    EXPECT_FLOAT_EQ(w.arm->local_euler.z, 30);
    EXPECT_EQ(w.model->local_scale, (vec3{1, 1, 1}));
}

TEST(SkinPose, WalkSwaysAndDeathSquashes) {
    pose_world w;
    ASSERT_TRUE(w.ani && w.pose);
    w.ani->set_float("move", 1);
    float lowest = 0, highest = 0, biggest = 1;
    for (int i = 0; i < 40; ++i) {
        w.frames(1);
        ASSERT_TRUE(w.ani->is_in_state("move", 0));
        lowest = std::min(lowest, w.model->local_euler.z);
        highest = std::max(highest, w.model->local_euler.z);
        biggest = std::max(biggest, w.model->local_scale.x);
        EXPECT_GE(w.model->local_scale.x, 1);
        EXPECT_LE(w.model->local_scale.x, 1.05f + 1e-5f);
    }
    EXPECT_LT(lowest, -4) << "a stride sways to one side";
    EXPECT_GT(highest, 4) << "and to the other";
    EXPECT_GE(lowest, -6 - 1e-4);
    EXPECT_LE(highest, 6 + 1e-4);
    EXPECT_GT(biggest, 1.03f) << "each step bobs";

    w.ani->set_float("move", 0);
    w.ani->set_bool("death", true);
    w.frames(40);
    ASSERT_TRUE(w.ani->is_in_state("death", 0));
    EXPECT_NEAR(w.model->local_scale.y, 0.5f, 1e-5) << "flat after the fall";
    EXPECT_NEAR(w.model->local_scale.x, 1.3f, 1e-5);
    EXPECT_FLOAT_EQ(w.model->local_euler.z, 0);
}

TEST(SkinPose, FindsItsStatesAgainInEachNewController) {
    // The pose knows its states by their places in the controller, found once per controller. Controllers
    // with the states at other places, or without some, take turns on one animator: each pose is what the
    // state names say (walk at a quarter stride, fallen, at the hit moment of the swing).
    constexpr const char* first = R"({"layers": [
      {"states": [{"name": "idle", "loop": true}, {"name": "move", "loop": true}, {"name": "death"}]},
      {"states": [{"name": "none", "loop": true}, {"name": "attack"}]}]})";
    constexpr const char* turned = R"({"layers": [
      {"states": [{"name": "death"}, {"name": "idle", "loop": true}, {"name": "move", "loop": true}]},
      {"states": [{"name": "attack"}, {"name": "none", "loop": true}]}]})";
    constexpr const char* bare =
        R"({"layers": [{"states": [{"name": "move", "loop": true}, {"name": "idle", "loop": true}]}]})";
    skinPose p; // the defaults: sway 6, bob 0.05, squash 0.45, lunge 0.12
    const vec3 walking{1.05f, 1.05f, 1.05f}, fallen{1.27f, 0.55f, 1}, striking{1.042f, 1.12f, 1}, rest{1, 1, 1};
    struct row {
        const char* controller;
        const char* body;
        double bodyTime;
        const char* action; // nullptr: leave the layer (if any) where it is
        vec3 scale;
        float turn;
    };
    const row rows[] = {
        {first, "move", 0.25, "none", walking, 6},  {turned, "move", 0.25, "none", walking, 6},
        {turned, "death", 1, "none", fallen, 0},    {first, "death", 1, "none", fallen, 0},
        {turned, "idle", 0, "attack", striking, 0}, {first, "idle", 0, "attack", striking, 0},
        {bare, "idle", 0, nullptr, rest, 0},        {bare, "move", 0.25, nullptr, walking, 6},
        {turned, "idle", 0.25, "none", rest, 0},
    };
    engine::scene s;
    engine::animator& a = s.create("model").add_component<engine::animator>();
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.body) + (r.action ? std::string(" + ") + r.action : ""));
        a.set_controller(std::make_shared<const engine::anim_controller>(
            engine::anim_controller::parse(engine::parse_json_doc(r.controller, "anim/rig.json"))));
        a.play(r.body, 0, static_cast<float>(r.bodyTime));
        if (r.action) a.play(r.action, 1, static_cast<float>(p.swingStrikeAt));
        const vec3 scale = p.modelScale(a);
        EXPECT_NEAR(scale.x, r.scale.x, 1e-5);
        EXPECT_NEAR(scale.y, r.scale.y, 1e-5);
        EXPECT_NEAR(scale.z, r.scale.z, 1e-5);
        EXPECT_NEAR(p.modelTurn(a), r.turn, 1e-4);
    }
}

// Every shipped model is posed and drawn: one shadow under the body, a swinging arm wherever one is named, and
// no two monster kinds with the same outline.
TEST(SkinPose, ShippedModelsArePosedAndDrawn) {
    pose_world w;
    std::set<std::string> outlines;
    for (const std::string& path : w.content.list("unit", ".json")) {
        SCOPED_TRACE(path);
        engine::game_object& o = w.scene->instantiate(path, {0, 0, 0});
        engine::game_object* model = o.find("visual/skin/model");
        ASSERT_NE(model, nullptr);
        auto* pose = model->get_component<skinPose>();
        ASSERT_NE(pose, nullptr);
        ASSERT_NE(model->get_component<engine::animator>(), nullptr);
        int shadows = 0;
        for (const engine::look* l : o.get_components_in_children<engine::look>(true)) {
            if (l->shadow) ++shadows;
            EXPECT_FALSE(l->shapes.empty()) << l->object().path();
        }
        if (path == "unit/hero") {
            EXPECT_EQ(shadows, 2) << "one under each body";
            ASSERT_NE(pose->tr_arm.get(), nullptr);
            EXPECT_NE(pose->tr_arm->find("Hand_R"), nullptr) << "the swing carries the hammer hand";
            continue;
        }
        EXPECT_EQ(shadows, 1);
        const engine::look* body = model->get_component<engine::look>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->shadow);
        // The outline: the kinds of shapes and how far the body reaches each way.
        float left = 0, right = 0, back = 0, front = 0;
        std::string kinds;
        for (const engine::look* l : model->get_components_in_children<engine::look>(true))
            for (const engine::look_shape& s : l->shapes) {
                kinds += engine::enum_name(s.shape).substr(0, 2);
                const engine::vec2 at = l->object().local_position.xy();
                const auto reach = [&](engine::vec2 p, float r) {
                    left = std::min(left, at.x + p.x - r);
                    right = std::max(right, at.x + p.x + r);
                    back = std::min(back, at.y + p.y - r);
                    front = std::max(front, at.y + p.y + r);
                };
                if (s.shape == engine::look_kind::polygon || s.shape == engine::look_kind::line)
                    for (engine::vec2 p : s.points) reach(p, 0);
                else
                    reach(s.at, s.shape == engine::look_kind::rect ? std::max(s.size.x, s.size.y) / 2 : s.radius);
            }
        const auto cm = [](float v) { return std::to_string(static_cast<int>(std::lround(v * 20))); };
        const auto [it, fresh] =
            outlines.insert(kinds + " " + cm(left) + " " + cm(right) + " " + cm(back) + " " + cm(front));
        EXPECT_TRUE(fresh) << "looks like another kind: " << *it;
    }
    EXPECT_EQ(outlines.size(), 12u);
}

} // namespace
