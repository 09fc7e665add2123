#pragma once
// One run of the game: the content, the stores in the data directory, the seeded random source and the scene
// it starts in. The window, the headless sim and the shot all drive the same run.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/device/wall_clock.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "engine/store/stores.h"
#include "game/run/run_settings.h"

namespace kolva {

class game_run {
public:
    // Sets everything up and loads the start scene; throws std::runtime_error (a one-line reason) or
    // engine::content_error, also for tables the game cannot read or index (before any store is opened). A run
    // without --data-dir and with `scratch_data` uses a temporary folder that is removed afterwards, so
    // simulations never touch the player's progress. `on_stores`, when given, sees the stores once they are open
    // and before the game reads them (a replay takes its snapshot there, or puts back the one it recorded).
    game_run(const run_settings& o, const char* argv0, bool scratch_data,
             const std::function<void(engine::stores&)>& on_stores = {});
    ~game_run();

    engine::scene& world() { return *scene_; }
    const engine::content_library& content() const { return *content_; }
    engine::stores& stores() { return *stores_; }
    std::uint64_t seed() const { return seed_; }
    // The wall clock the game reads during this run: it starts at the device's time (or the options'
    // wall_start, for a replay) and moves on only by the real time of the frames run, so a replay that feeds
    // the same frame times sees the same clock.
    engine::ticks wall_start() const { return wall_start_; }
    void advance_wall_clock(double seconds);
    // Runs frames until the game scene has its controller and the player's hero (the start scene hands over
    // within a frame), then moves to the map of the options unless that is floor 1 of the lobby, where the
    // game starts anyway. Throws engine::content_error for a map without a template.
    void start_play(const run_settings& o);
    // A digest of every object's name, activity and transform, in scene order: the same seed and content
    // give the same digest frame for frame.
    std::string state_hash() const;

private:
    // The services' choices a run makes (the provider, failing loads) hold while it lives: the ones before it
    // are put back when it ends, or when it fails to start.
    struct service_overrides {
        service_overrides();
        ~service_overrides();
        service_overrides(const service_overrides&) = delete;
        service_overrides& operator=(const service_overrides&) = delete;
        std::string ads, offerwall;
        std::optional<bool> fail_loads;
    };

    service_overrides overrides_;
    std::uint64_t seed_;
    engine::ticks wall_start_ = 0;
    engine::fake_wall_clock wall_clock_;
    const engine::wall_clock* previous_wall_clock_ = nullptr;
    std::filesystem::path scratch_dir_;
    std::unique_ptr<engine::content_library> content_;
    std::unique_ptr<engine::stores> stores_;
    std::unique_ptr<engine::scene> scene_;
};

} // namespace kolva
