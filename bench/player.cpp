// The player's side of a frame: the input controller steering the player's hero with a held touch stick, the
// spin and sprint buttons, a row of four food buttons with their images and the camera rig, against the
// same frame with the hero alone, so the difference is what input, buttons and camera cost each frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/core/random.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "engine/store/stores.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text_element.h"
#include "game/core/hero.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/data/food.h"
#include "game/data/storage.h"
#include "game/flow/bt_food.h"
#include "game/flow/bt_run.h"
#include "game/flow/bt_spin.h"
#include "game/flow/game.h"
#include "game/flow/grid_bt_food.h"
#include "game/flow/heroCam.h"
#include "game/flow/playerControl.h"
#include "game/game_classes.h"

#include "bench_support.h"

namespace {

namespace fs = std::filesystem;

// Creates a named child of the parent with an image on it. The scene owns both, so callers may
// keep the address for as long as the scene keeps the object.
engine::image& image(engine::scene& s, const std::string& name, engine::game_object& parent) {
    return s.create(name, &parent).add_component<engine::image>();
}

class player_frame {
public:
    explicit player_frame(bool withInput) {
        // The static flag makes the registration run once per process, however many player_frame
        // objects the benchmark runs create.
        static const bool registered = (kolva::register_game_classes(), true);
        (void)registered;
        // Reseeded for each object, so the runs with and without input start from the same random
        // state.
        engine::shared_random().reseed(5);
        scene_ = std::make_unique<engine::scene>(&kolva_bench::shipped_content());
        auto& s = *scene_;
        auto& g = s.create("game");
        g.add_component<kolva::game>();
        g.add_component<kolva::util>();
        if (withInput) {
            s.create("control").add_component<kolva::playerControl>();
            auto& rig = s.create("heroCam");
            rig.add_component<kolva::heroCam>();
            s.create("camera", &rig);
            auto& spin = s.create("bt_spin");
            spin.add_component<kolva::bt_spin>().img_coolDown = &image(s, "coolDown", spin);
            auto& run = s.create("bt_run");
            run.add_component<kolva::bt_run>().img_coolDown = &image(s, "coolDown", run);
            auto& row = s.create("foods");
            // The row stays inactive while its buttons are put together, and is switched on only
            // after each has its images, count text and colours and the row has its grid_bt_food.
            row.set_active(false);
            for (int i = 0; i < 4; ++i) {
                auto& b = s.create("food" + std::to_string(i), &row);
                auto& bt = b.add_component<kolva::bt_food>();
                bt.img_bg = &image(s, "bg", b);
                bt.img_coolDown = &image(s, "coolDown", b);
                bt.img_icon = &image(s, "icon", b);
                bt.tx_count = &s.create("count", &b).add_component<engine::text_element>();
                bt.ar_bgColor = {{1, 1, 1, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}};
            }
            row.add_component<kolva::grid_bt_food>();
            row.set_active(true);
        }
        auto& h = s.instantiate("unit/hero");
        // Set before the first advance, so that the control and the camera rig have a hero from
        // their first frame on.
        kolva::game::playerHero = &h;
        hero_ = h.get_component<kolva::hero>();
        if (withInput) {
            // A finger held on the stick, dragged up and to the right.
            engine::window_events e;
            e.pointer.push_back({engine::pointer_action::down, {360, 1000}, 1});
            s.input().push(e);
            // A frame between press and move, so that the press is handled on its own first. The
            // move then replaces the event list, which keeps the press from being sent twice. It
            // goes from (360, 1000) to (400, 960), 40 right and 40 up, and no release follows, so
            // the stick stays held.
            s.advance(1.0 / 60);
            e.pointer = {{engine::pointer_action::move, {400, 960}, 0}};
            s.input().push(e);
        }
        s.advance(1.0 / 60);
    }
    ~player_frame() {
        // The shared handle refers to an object of this scene, so it is cleared before the scene
        // is destroyed.
        kolva::game::playerHero.reset();
        scene_.reset();
    }
    void frame() {
        scene_->advance(1.0 / 60);
        // Keeps the hero near the middle, so a long run does not wander off.
        if (hero_->position().x > 50) hero_->object().set_position({0, 0, 0});
    }

private:
    std::unique_ptr<engine::scene> scene_;
    // Points into scene_ and is valid only as long as that scene lives.
    kolva::hero* hero_ = nullptr;
};

void frames(benchmark::State& state, bool withInput) {
    kolva_bench::scratch_store store("player");
    // A copy of the shared food list, put back at the end so that later benchmarks find it as it
    // was.
    auto foods = kolva::DataBase::ar_useFood;
    auto apple = std::make_shared<kolva::food>();
    apple->defName = "bench_apple";
    apple->grade = 2;
    // Two filled and two empty slots, so the row covers both cases. The list is in place before
    // player_frame builds the buttons, and is set for the hero alone too, so both runs share the
    // same data.
    kolva::DataBase::ar_useFood = {apple, nullptr, apple, nullptr};
    {
        // The inner block destroys the scene before the food list is restored and before the store
        // goes away.
        player_frame f(withInput);
        for (auto _ : state) f.frame();
    }
    kolva::DataBase::ar_useFood = foods;
    // One item per frame, so the reported item rate reads as frames per second.
    state.SetItemsProcessed(state.iterations());
}

void BM_frame_hero_alone(benchmark::State& state) { frames(state, false); }
void BM_frame_with_input_buttons_and_camera(benchmark::State& state) { frames(state, true); }

} // namespace

BENCHMARK(BM_frame_hero_alone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_frame_with_input_buttons_and_camera)->Unit(benchmark::kMicrosecond);
