#include "game/run/run_commands.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/content_error.h"
#include "engine/core/log.h"
#include "engine/render/font_settings.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/render/window_renderer.h"
#include "engine/sound/audio_system.h"
#include "engine/store/data_dir.h"
#include "engine/store/store_error.h"
#include "engine/view/cost_meter.h"
#include "engine/view/focus_pause.h"
#include "engine/view/frame_stats.h"
#include "engine/view/letterbox.h"
#include "engine/widgets/selectable.h"
#include "game/core/hero.h"
#include "game/data/DataBase.h"
#include "game/data/saveFailure.h"
#include "game/data/storage.h"
#include "game/flow/dungeon.h"
#include "game/flow/game.h"
#include "game/flow/playerControl.h"
#include "game/flow/run_stats.h"
#include "game/flow/splash_main.h"
#include "game/game_classes.h"
#include "game/run/game_run.h"
#include "game/run/replay.h"
#include "game/run/replay_run.h"
#include "game/services/ads_manager.h"
#include "game/ui/field_view.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_quit.h"

namespace kolva {

namespace {

constexpr double sim_frame_dt = 1.0 / 60.0; // the headless runner's exact frame time
constexpr engine::vec2i view_size{540, 960};

// A key went down (not a repeat) among the window's events.
bool pressed(const engine::window_events& events, std::string_view key) {
    for (const engine::key_event& k : events.keys)
        if (k.down && !k.repeat && k.name == key) return true;
    return false;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

engine::font_settings fonts_of(const game_run& run) {
    try {
        return engine::load_font_settings(run.content().root());
    } catch (const engine::content_error& e) {
        engine::log_warning(std::string(e.what()) + " (text uses the default fonts)");
        return {};
    }
}

// Attaches a sound output for as long as it lives, then puts the previous one back.
class sound_attachment {
public:
    explicit sound_attachment(engine::audio_system* output) : previous_(engine::audio_system::attach(output)) {}
    ~sound_attachment() { engine::audio_system::attach(previous_); }
    sound_attachment(const sound_attachment&) = delete;
    sound_attachment& operator=(const sound_attachment&) = delete;

private:
    engine::audio_system* previous_;
};

// SIGINT and SIGTERM during a headless run: the run stops at the end of its frame and leaves as a failure,
// so its scratch data folder is removed on the way out. Handlers are in place while the guard lives.
volatile std::sig_atomic_t stop_signal = 0;
extern "C" void note_stop_signal(int signal) { stop_signal = signal; }

class stop_on_signals {
public:
    stop_on_signals() {
        stop_signal = 0;
        struct sigaction action {};
        action.sa_handler = note_stop_signal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &previous_int_);
        sigaction(SIGTERM, &action, &previous_term_);
    }
    ~stop_on_signals() {
        sigaction(SIGINT, &previous_int_, nullptr);
        sigaction(SIGTERM, &previous_term_, nullptr);
    }
    stop_on_signals(const stop_on_signals&) = delete;
    stop_on_signals& operator=(const stop_on_signals&) = delete;
    // Throws when a signal has come.
    static void check() {
        if (stop_signal)
            throw std::runtime_error(std::string("stopped by ") + (stop_signal == SIGINT ? "SIGINT" : "SIGTERM"));
    }

private:
    struct sigaction previous_int_ {};
    struct sigaction previous_term_ {};
};

// Frames for the given game seconds at 60 frames a second, rounded to the nearest frame.
long frames_for(double seconds) { return std::lround(seconds / sim_frame_dt); }

// Floats in the summary to six decimals, free of binary dust.
double tidy(double v) { return std::round(v * 1e6) / 1e6; }

// The state of play: the map, the player's hero and the run's counters.
void add_play_summary(nlohmann::ordered_json& summary) {
    const dungeon* map = dungeon::instance;
    summary["map"] = game::currentMapName;
    summary["floor"] = map ? map->floor : 0;
    const hero* h = game::playerHero ? game::playerHero->get_component<hero>() : nullptr;
    nlohmann::ordered_json player = nlohmann::ordered_json::object();
    if (h) {
        player["scale_lv"] = h->scaleLv();
        player["xp"] = tidy(h->xp);
        player["max_xp"] = tidy(h->maxXp);
        player["hp"] = tidy(h->hp());
        player["max_hp"] = tidy(h->maxHp);
        player["dead"] = h->isDead;
    }
    summary["player"] = player;
    summary["kills"] = game::killCount;
    summary["gold"] = DataBase::gold();
    summary["dia"] = DataBase::dia();
    summary["arena_step"] = DataBase::arenaStep();
}

// What lives on the current map.
void add_population(nlohmann::ordered_json& summary) {
    const dungeon* map = dungeon::instance;
    nlohmann::ordered_json population;
    population["monsters"] = map ? dungeon::liveCount(map->ar_mon) : 0;
    population["rivals"] = map ? dungeon::liveCount(map->ar_hero) : 0;
    population["obstacles"] = map ? dungeon::liveCount(map->ar_obstacle) : 0;
    population["items"] = map ? dungeon::liveCount(map->ar_item) : 0;
    summary["population"] = population;
}

// The game-over screen opens 1.5 s after the hero dies; the revive button is pressed half a second later.
constexpr double revive_press_delay = 2.0;
// How long a shot's --press waits for its button to become pressable.
constexpr double press_wait_seconds = 3.0;
// The time between play's --press presses: long enough for a chest's reveal.
constexpr double press_interval = 0.8;

} // namespace

bool switch_auto_play_on() {
    playerControl* input = playerControl::instance;
    const dungeon* map = dungeon::instance;
    if (!input) {
        engine::log_warning("--auto: the game has no input controller, so no automatic play");
        return false;
    }
    if (!map || map->type != dungeon::en_type::farm) {
        engine::log_warning("--auto: automatic play exists only in farm dungeons, not on " + game::currentMapName);
        return false;
    }
    input->autoChecked = true;
    input->auto_check();
    if (const hero* h = playerControl::hero(); h && !playerControl::autoBrain(*h))
        engine::log_warning(std::string("--auto: the player's hero has no ") + playerControl::autoBrainType +
                            " brain, so it stands where it is");
    return input->useAuto;
}

namespace {

void add_run_stats(nlohmann::ordered_json& summary, const run_stats& stats) {
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const auto& l : stats.levelUps()) levels.push_back({{"time", tidy(l.time)}, {"scale_lv", l.scaleLv}});
    summary["level_ups"] = levels;
    nlohmann::ordered_json equip = nlohmann::ordered_json::object();
    for (int g = 1; g <= DataBase::gradeCount; ++g) equip[std::to_string(g)] = stats.drops().equipByGrade[g - 1];
    summary["drops"] = {{"equip", equip},
                        {"food", stats.drops().food},
                        {"coins", stats.drops().coins},
                        {"gold", stats.drops().gold}};
    nlohmann::ordered_json deaths = nlohmann::ordered_json::array();
    for (const double t : stats.deaths()) deaths.push_back(tidy(t));
    summary["deaths"] = deaths;
    summary["revives"] = stats.revives();
}

// The play window's frame, timed in its parts for --frame-stats: drawing the field and the screens, and
// presenting (the rest of a frame is input and update).
class timed_window_frame : public engine::frame_hooks {
public:
    explicit timed_window_frame(engine::renderer& window) : framed_(window), view_(framed_) {}

    engine::letterbox_renderer& framed() { return framed_; }
    field_view& view() { return view_; }
    void render(engine::scene& s) override {
        const auto t0 = std::chrono::steady_clock::now();
        framed_.present_ms = 0;
        view_.render(s);
        render_ms = 1000.0 * seconds_since(t0);
    }
    double render_ms = 0; // of the last frame, presenting included
    double present_ms() const { return framed_.present_ms; }

private:
    struct presenting : engine::letterbox_renderer {
        using engine::letterbox_renderer::letterbox_renderer;
        void end_frame() override {
            const auto t0 = std::chrono::steady_clock::now();
            engine::letterbox_renderer::end_frame();
            present_ms = 1000.0 * seconds_since(t0);
        }
        double present_ms = 0;
    };
    presenting framed_;
    field_view view_;
};

} // namespace

namespace {

// The recording's header once the run's seed and the window's size are known.
replay recorded_header(const replay_recorder& rec, std::uint64_t seed, engine::vec2i window_size,
                       std::int64_t wall_start) {
    replay header = rec.header();
    header.seed = seed;
    header.wall_start = wall_start;
    header.window_size = window_size;
    return header;
}

// Writes the window's recording: to --record FILE, or into the data folder's replays (the last 20 kept).
// A recording that cannot be written is reported, and play still ends well.
void save_recording(const replay_recorder& rec, game_run& run, const run_settings& o) {
    try {
        std::filesystem::path file = o.record;
        if (file.empty()) {
            const std::filesystem::path folder = replay_folder(engine::resolve_data_dir(o.data_dir));
            file = next_replay_file(folder);
            write_replay_bytes(file, rec.finish(run.state_hash()));
            prune_replays(folder);
        } else {
            write_replay_bytes(file, rec.finish(run.state_hash()));
        }
        engine::log_info("kolva: the run's replay is in " + file.string() + " (" +
                         std::to_string(rec.frame_count()) + " frames)");
    } catch (const std::exception& e) {
        engine::log_warning(std::string("kolva: the run's replay was not saved: ") + e.what());
    }
}

} // namespace

nlohmann::ordered_json simulate(game_run& run, const run_settings& o,
                                const std::function<void(long)>& before_frame) {
    if (o.dia >= 0) DataBase::dia(o.dia);
    run.start_play(o);
    const bool autoOn = o.autoplay && switch_auto_play_on();
    run_stats stats;
    stats.observe(run.world().clock().time);
    const auto t0 = std::chrono::steady_clock::now();
    const long frames = frames_for(o.seconds);
    std::optional<engine::cost_meter> cost;
    if (o.cost) cost.emplace(frames);
    bool diedForGood = false;
    for (long i = 0; i < frames && !diedForGood; ++i) {
        if (before_frame) before_frame(i);
        stop_on_signals::check();
        run.advance_wall_clock(sim_frame_dt);
        const auto frame_start = std::chrono::steady_clock::now();
        run.world().run_frame(run.world().driver().advance(sim_frame_dt, run.world().clock().scale()));
        engine::audio_system::current().advance(sim_frame_dt); // headless, sounds end as they would heard
        if (cost) cost->frame_done(run.world(), i, seconds_since(frame_start));
        // A headless run whose progress the save file did not take has failed: it stops with the reason.
        if (saveFailure::happened())
            throw std::runtime_error("progress cannot be saved: " + saveFailure::reason());
        if (const std::string& failed = storage::data().first_write_failure(); !failed.empty())
            throw std::runtime_error("progress cannot be saved: " +
                                     std::string(storage::data().first_write_failure_was_disk_full()
                                                     ? "the disk is full (" + failed + ")"
                                                     : failed));
        const double now = run.world().clock().time;
        stats.observe(now);
        if (!stats.heroDead()) continue;
        if (!o.revive || DataBase::dia() < game::reviveDiaPrice || !game::instance) {
            diedForGood = true;
        } else if (now - stats.deaths().back() >= revive_press_delay - 1e-9) {
            game::instance->tryReviveWithDia();
        }
    }
    nlohmann::ordered_json summary = run_summary(run, stats, seconds_since(t0), diedForGood, autoOn);
    if (cost) summary["cost"] = cost->finish();
    return summary;
}

nlohmann::ordered_json run_summary(game_run& run, const run_stats& stats, double wall, bool diedForGood,
                                   bool autoOn) {
    const auto& clock = run.world().clock();
    nlohmann::ordered_json summary;
    summary["seed"] = run.seed();
    summary["map"] = nullptr; // filled below, kept in this place
    summary["floor"] = nullptr;
    summary["seconds"] = tidy(clock.time); // frame sums carry binary dust
    summary["frames"] = clock.frame;
    summary["physics_steps"] = clock.fixed_steps;
    summary["wall_seconds"] = wall;
    summary["ended"] = diedForGood ? "death" : "time";
    summary["auto"] = autoOn;
    add_play_summary(summary);
    add_run_stats(summary, stats);
    add_population(summary);
    summary["objects"] = run.world().object_count();
    summary["state_hash"] = run.state_hash();
    summary["physics_recoveries"] = run.world().physics().recoveries();
    return summary;
}

int run_play(const run_settings& o, const char* argv0) {
    if (o.verbose) engine::set_log_threshold(engine::log_level::debug);
    if (!engine::window_renderer::display_available()) {
        std::cerr << "kolva: no display to open a window on (set DISPLAY or WAYLAND_DISPLAY, or use kolva sim)\n";
        return 1;
    }
    // The sound device before the game: the scene's players take the output that is attached when they are
    // made, and it must outlive them (it is declared first, so it goes last).
    const std::unique_ptr<engine::audio_system> sound = engine::audio_system::open_device();
    const sound_attachment attached(sound.get());
    // A replay plays a recorded run from its own save, in a scratch folder; any other run is recorded.
    std::optional<replay> playback;
    if (!o.replay_file.empty()) {
        playback = read_replay(o.replay_file);
        if (!replay_fits(*playback, content_root_of(o, argv0), o.force)) return 1;
    }
    const run_settings po = playback ? settings_of(*playback, o) : o;
    std::optional<replay_recorder> recording;
    std::optional<game_run> started_run;
    try {
        started_run.emplace(po, argv0, playback.has_value(), [&](engine::stores& s) {
            if (playback) {
                restore_replay_save(s, *playback);
                return;
            }
            replay header = replay_header_of(o, content_root_of(o, argv0), view_size);
            header.save = snapshot_stores(s);
            // A run steered by --open and --press would not play again from its window events alone.
            if (o.open.empty() && o.press.empty()) recording.emplace(header);
        });
    } catch (const engine::store_error& e) {
        // The save is left where it is: the player reads why in a box, mends it and starts again.
        std::cerr << "kolva: " << e.what() << "\n";
        engine::window_renderer::show_error("Kolva", std::string("Your progress cannot be opened, so the game "
                                                                 "stops here and leaves it untouched.\n\n") +
                                                         e.what());
        return 1;
    }
    game_run& run = *started_run;
    engine::log_info("kolva: seed " + std::to_string(run.seed()));
    engine::window_options wo;
    wo.size = {o.window_w, o.window_h};
    wo.title = "Kolva";
    wo.fonts = fonts_of(run);
    engine::window_renderer window(wo);
    // The field and the screens draw in the portrait frame, letterboxed in the window.
    timed_window_frame drawing(window);
    engine::letterbox_renderer& framed = drawing.framed();
    field_view& view = drawing.view();
    const float view_zoom = view.base_pixels_per_unit; // the field's zoom in a frame of view_size
    engine::window_events events;
    engine::focus_pause pause(engine::pause_device_sound);
    engine::frame_stats stats, update_stats, draw_stats, present_stats;
    engine::frame_stats cpu_stats; // the processor time the process spent on each frame, all its threads
    engine::game_clock& clock = run.world().clock();

    // The seed is known once the run exists; the window's size is the one the input starts with.
    if (recording)
        recording = replay_recorder(recorded_header(*recording, run.seed(), window.size(), run.wall_start()));
    start_window_run(run, po, playback ? playback->window_size : window.size());

    const auto started = std::chrono::steady_clock::now();
    auto last = started;
    std::size_t next = 0; // the replay's next frame
    int speed = o.speed;
    // --open and --press: the screen opened at once, then one press every press_interval seconds once its
    // button can be pressed (for watching and measuring a screen's animation in the window).
    std::size_t nextPress = 0;
    double lastPress = 0;
    bool opened = o.open.empty();
    while (true) {
        const auto frame_start = std::chrono::steady_clock::now();
        const std::clock_t cpu_start = std::clock();
        window.poll_events(events);
        if (events.close_requested) break;
        if (o.quit_after >= 0 && seconds_since(started) >= o.quit_after) break;
        if (pressed(events, "F11")) window.toggle_fullscreen();
        // The field keeps the zoom it has in the default window, scaled with the frame.
        framed.refit();
        view.base_pixels_per_unit = view_zoom * static_cast<float>(framed.size().y) / view_size.y;
        drawing.render_ms = 0;
        if (playback) {
            // The recorded frames, `speed` of them a shown frame; the window's own events only steer that.
            for (const char* k : {"1", "2", "4"})
                if (pressed(events, k)) speed = k[0] - '0';
            for (int i = 0; i < speed && next < playback->frames.size(); ++i, ++next) {
                const bool shown = i + 1 == speed || next + 1 == playback->frames.size();
                play_frame(run, pause, playback->frames[next], shown ? &drawing : nullptr);
                ui_quit::takeQuitRequest();
            }
            if (next == playback->frames.size()) break;
        } else {
            const double now = seconds_since(started);
            // The screen opens once the town has settled in, the presses follow.
            if (!opened && now >= press_interval) {
                if (game::instance) game::instance->showScreen(o.open, true);
                opened = true;
                lastPress = now;
            } else if (opened && nextPress < o.press.size() && now - lastPress >= press_interval) {
                engine::game_object* target = ui_manager::getGbj(o.press[nextPress]);
                engine::selectable* widget = target ? target->get_component<engine::selectable>() : nullptr;
                if (widget && widget->can_click()) {
                    widget->on_click();
                    ++nextPress;
                    lastPress = now;
                } else if (now - lastPress >= press_interval + press_wait_seconds) {
                    std::cerr << "kolva: --press " << o.press[nextPress] << ": no button there can be pressed\n";
                    ++nextPress;
                    lastPress = now;
                }
            }
            replay_frame f;
            f.elapsed_us = frame_microseconds(std::chrono::duration<double>(frame_start - last).count());
            f.focused = window.focused();
            f.focus_changed = f.focused == pause.paused();
            f.events = events;
            f.events.close_requested = false;
            play_frame(run, pause, f, &drawing);
            if (f.focus_changed)
                engine::log_info(pause.paused() ? "kolva: paused while the window is in the background"
                                                : "kolva: the window has the focus again");
            if (recording) recording->add(f);
        }
        last = frame_start;
        // A rumble the game asked for goes to the pad (a replay's too: it shows what the player felt).
        if (const auto r = run.world().input().take_rumble()) window.pad().rumble(r->strength, r->seconds);
        // The quit screen's "yes" ends play as closing the window does.
        if (ui_quit::takeQuitRequest()) break;
        const double frame_ms = 1000.0 * seconds_since(frame_start);
        cpu_stats.add(1000.0 * static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC);
        stats.add(frame_ms);
        update_stats.add(frame_ms - drawing.render_ms);
        draw_stats.add(drawing.render_ms - drawing.present_ms());
        present_stats.add(drawing.present_ms());
        // Hold the frame-rate target: sleep off what is left of this frame's share.
        const int target = std::max(1, clock.target_frame_rate);
        const double budget = 1.0 / target - seconds_since(frame_start);
        if (budget > 0) std::this_thread::sleep_for(std::chrono::duration<double>(budget));
    }
    if (playback) {
        const std::string hash = run.state_hash();
        std::cout << "replay: " << next << " of " << playback->frames.size() << " frames shown, state hash "
                  << hash
                  << (next == playback->frames.size()
                          ? (hash == playback->final_hash
                                 ? " (as recorded)"
                                 : " (the recorded run ended in " + playback->final_hash + ")")
                          : "")
                  << "\n";
    }
    if (recording) save_recording(*recording, run, o);
    if (o.frame_stats) {
        std::cout << stats.summary(seconds_since(started)) << "\n";
        std::cout << "  input and update " << update_stats.percentiles() << "; drawing "
                  << draw_stats.percentiles() << "; presenting " << present_stats.percentiles() << "\n";
        std::cout << "  processor time a frame (the whole process) " << cpu_stats.percentiles() << "\n";
    }
    return 0;
}

int run_sim(const run_settings& o, const char* argv0) {
    engine::set_log_threshold(o.verbose ? engine::log_level::debug : engine::log_level::warning);
    const stop_on_signals stopping;
    game_run run(o, argv0, true);
    stop_on_signals::check();
    const nlohmann::ordered_json summary = simulate(run, o);
    if (o.json) {
        std::cout << summary.dump() << "\n";
        return 0;
    }
    std::printf("simulated %.2f s in %lld frames and %llu physics steps (%.3f s of wall time), seed %llu\n",
                summary["seconds"].get<double>(), summary["frames"].get<long long>(),
                summary["physics_steps"].get<unsigned long long>(), summary["wall_seconds"].get<double>(),
                static_cast<unsigned long long>(run.seed()));
    std::printf("map %s floor %d: %s\n", game::currentMapName.c_str(),
                dungeon::instance ? dungeon::instance->floor : 0, summary["population"].dump().c_str());
    if (o.autoplay) std::printf("automatic play: %s\n", summary["auto"].get<bool>() ? "on" : "off");
    std::printf("level-ups %zu, kills %d, drops %s, deaths %zu, revives %d\n", summary["level_ups"].size(),
                summary["kills"].get<int>(), summary["drops"].dump().c_str(), summary["deaths"].size(),
                summary["revives"].get<int>());
    if (summary["physics_recoveries"].get<std::size_t>() > 0)
        std::printf("physics: bodies put back after the solver lost them %zu times\n",
                    summary["physics_recoveries"].get<std::size_t>());
    if (summary.contains("cost")) {
        const auto& c = summary["cost"];
        for (std::size_t t = 0; t < 3; ++t) {
            const auto& third = c["thirds"][t];
            std::printf(
                "cost, third %zu (%.0f s simulated, %ld physics steps): game %.3f ms per simulated second, "
                "bare Box2D %.3f ms, ratio %.2f\n",
                t + 1, third["simulated_seconds"].get<double>(), third["steps"].get<long>(),
                third["game_ms_per_second"].get<double>(), third["bare_ms_per_second"].get<double>(),
                third["ratio"].get<double>());
        }
        std::printf("cost, whole run: game %.3f ms per simulated second, bare Box2D %.3f ms, ratio %.2f; "
                    "last third %.2f times the first\n",
                    c["game_ms_per_second"].get<double>(), c["bare_ms_per_second"].get<double>(),
                    c["ratio"].get<double>(), c["last_to_first_third"].get<double>());
    }
    if (summary["ended"] == "death")
        std::printf("the hero died at %.2f s and was not revived%s; the run stopped there\n",
                    summary["deaths"].back().get<double>(),
                    o.revive ? " (too few diamonds)" : " (--revive revives it with diamonds)");
    return 0;
}

namespace {
// Runs frames until the sandbox has an ad of the kind loaded (at most 10 s), then puts it on screen.
void show_test_ad(game_run& run, ad_kind kind) {
    ads_manager* ads = ads_manager::instance;
    if (!ads || !ads->provider()) throw std::runtime_error("--show-ad: the game has no ad manager");
    for (int i = 0; i < 600 && !ads->provider()->isReady(kind); ++i)
        run.world().run_frame(run.world().driver().advance(sim_frame_dt, run.world().clock().scale()));
    if (!ads->provider()->isReady(kind))
        throw std::runtime_error("--show-ad: no test ad loaded in 10 s (is --ad-fail-loads on?)");
    ads->provider()->show(kind);
}
} // namespace

int run_shot(const run_settings& o, const char* argv0) {
    engine::set_log_threshold(o.verbose ? engine::log_level::debug : engine::log_level::warning);
    const stop_on_signals stopping;
    game_run run(o, argv0, true);
    // The intro is shot as it plays; every other scene starts the game first.
    const bool intro = run.world().find_component<splash_main>() != nullptr;
    if (!intro) run.start_play(o);
    if (!o.open.empty()) {
        // Screens open through the screen manager; a path it does not know is no shot of that screen.
        if (!game::instance || !ui_manager::getGbj(o.open))
            throw std::runtime_error("no screen \"" + o.open + "\" to open (--open)");
        game::instance->showScreen(o.open, true);
    }
    // Each press takes a frame first, so what the last one opened has filled itself in; a button that cannot
    // be pressed yet (a store row before the store is ready) is waited for, up to press_wait_seconds.
    for (const std::string& path : o.press) {
        run.world().run_frame(run.world().driver().advance(sim_frame_dt, run.world().clock().scale()));
        engine::game_object* target = ui_manager::getGbj(path);
        engine::selectable* widget = target ? target->get_component<engine::selectable>() : nullptr;
        if (!widget) {
            std::cerr << "kolva: --press " << path << ": no button at that screen path\n";
            return 1;
        }
        for (long waited = 0; !widget->can_click() && waited < frames_for(press_wait_seconds); ++waited) {
            run.world().run_frame(run.world().driver().advance(sim_frame_dt, run.world().clock().time_scale));
            target = ui_manager::getGbj(path);
            widget = target ? target->get_component<engine::selectable>() : nullptr;
            if (!widget) break;
        }
        if (!widget || !widget->can_click()) {
            std::cerr << "kolva: --press " << path
                      << ": the button there cannot be pressed now (hidden or disabled)\n";
            return 1;
        }
        widget->on_click();
    }
    for (const std::string& key : o.keys) {
        engine::window_events e;
        e.keys = {{key, true, false}, {key, false, false}};
        run.world().input().push(e);
        run.world().run_frame(run.world().driver().advance(sim_frame_dt, run.world().clock().scale()));
    }
    engine::offscreen_renderer surface(view_size, fonts_of(run));
    field_view view(surface);
    if (!o.show_ad.empty()) show_test_ad(run, o.show_ad == "rewarded" ? ad_kind::rewarded : ad_kind::interstitial);
    const long frames = std::max(1L, frames_for(o.seconds));
    for (long i = 0; i < frames; ++i) {
        stop_on_signals::check();
        const bool last = i + 1 == frames;
        run.world().run_frame(run.world().driver().advance(sim_frame_dt, run.world().clock().scale()),
                              last ? &view : nullptr);
        engine::audio_system::current().advance(sim_frame_dt);
    }
    if (!surface.save_png(o.out)) {
        std::cerr << "kolva: cannot write " << o.out << "\n";
        return 1;
    }
    return 0;
}

} // namespace kolva
