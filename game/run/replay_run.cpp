#include "game/run/replay_run.h"

#include "engine/store/store_error.h"
#include "game/data/saveFailure.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/scene/content.h"
#include "engine/sound/audio_system.h"
#include "engine/view/focus_pause.h"
#include "game/flow/run_stats.h"
#include "game/run/game_run.h"
#include "game/run/run_commands.h"
#include "game/ui/ui_quit.h"

namespace kolva {

namespace {

std::string hex(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, v);
    return buf;
}

} // namespace

bool replay_fits(const replay& r, const std::filesystem::path& content_root, bool force) {
    std::string why;
    if (r.version != game_version())
        why = "it was recorded by version " + r.version + " of the game, this is version " + game_version();
    else if (const std::uint64_t here = content_hash(content_root); here != r.content_hash)
        why = "it was recorded on other content (content hash " + hex(r.content_hash) + ", this content " +
              hex(here) + ")";
    if (why.empty()) return true;
    if (!force) {
        std::cerr << "kolva: the replay cannot be played: " << why
                  << "; it would not play the same run (--force plays it anyway)\n";
        return false;
    }
    engine::log_warning("kolva: " + why + "; played anyway (--force): the run may differ from the recorded one");
    return true;
}

run_settings settings_of(const replay& r, const run_settings& o) {
    run_settings po = o;
    po.windowed = true; // the run is the window's: its first-run screens and its seed
    po.seed = r.seed;
    po.map = r.map;
    po.floor = r.floor;
    po.autoplay = r.autoplay;
    po.scene = r.scene;
    po.ads = r.ads;
    po.ad_fail_loads = r.ad_fail_loads;
    po.wall_start = r.wall_start;
    po.data_dir.clear();
    return po;
}

replay replay_header_of(const run_settings& o, const std::filesystem::path& content_root,
                        engine::vec2i window_size) {
    replay header;
    header.version = game_version();
    header.content_hash = content_hash(content_root);
    header.map = o.map;
    header.floor = o.floor;
    header.autoplay = o.autoplay;
    header.window_size = window_size;
    header.scene = o.scene;
    header.ads = o.ads;
    header.ad_fail_loads = o.ad_fail_loads;
    return header;
}

void restore_replay_save(engine::stores& s, const replay& r) {
    if (!restore_stores(s, r.save))
        throw std::runtime_error("cannot write the replay's save into a scratch store");
}

bool start_window_run(game_run& run, const run_settings& o, engine::vec2i window_size) {
    run.world().input().set_window_size(window_size);
    // --map starts on a map of its own choice, and --auto there farms by itself (both for checks).
    if (o.map != "lobby" || o.floor != 1) run.start_play(o);
    return o.autoplay && switch_auto_play_on(); // says why when it cannot
}

void play_frame(game_run& run, engine::focus_pause& pause, const replay_frame& f, engine::frame_hooks* hooks) {
    engine::game_clock& clock = run.world().clock();
    if (f.focus_changed) pause.set_focused(f.focused, clock);
    // The frame's input step reads what the window reported since the last frame (Escape arrives there as
    // the back key).
    run.world().input().push(f.events);
    pause.before_frame(clock);
    run.advance_wall_clock(f.elapsed_us / 1e6);
    try {
        run.world().advance(f.elapsed_us / 1e6, hooks);
    } catch (const engine::store_write_error& e) {
        // A write no pick-up or purchase guarded: the frame stops there, the player is told, play goes on.
        saveFailure::report(e);
    }
}

std::uint32_t frame_microseconds(double elapsed_seconds) {
    const double us = std::round(elapsed_seconds * 1e6);
    return static_cast<std::uint32_t>(std::clamp(us, 0.0, 10e6));
}

int run_replay(const run_settings& o, const char* argv0) {
    engine::set_log_threshold(engine::log_level::warning);
    const replay r = read_replay(o.replay_file);
    if (!replay_fits(r, content_root_of(o, argv0), o.force)) return 1;
    const run_settings po = settings_of(r, o);
    game_run run(po, argv0, true, [&](engine::stores& s) { restore_replay_save(s, r); });
    const bool autoOn = start_window_run(run, po, r.window_size);
    engine::focus_pause pause; // no sound to pause headless
    run_stats stats;
    stats.observe(run.world().clock().time);
    const bool progress = isatty(STDERR_FILENO) && !o.json;
    const auto t0 = std::chrono::steady_clock::now();
    auto shown = t0;
    for (std::size_t i = 0; i < r.frames.size(); ++i) {
        play_frame(run, pause, r.frames[i], nullptr);
        engine::audio_system::current().advance(r.frames[i].elapsed_us / 1e6); // headless, sounds end too
        stats.observe(run.world().clock().time);
        ui_quit::takeQuitRequest(); // the recorded run ended after this frame anyway
        if (progress && std::chrono::steady_clock::now() - shown > std::chrono::seconds(1)) {
            shown = std::chrono::steady_clock::now();
            std::fprintf(stderr, "\rreplay: frame %zu of %zu (%.0f %%)", i + 1, r.frames.size(),
                         100.0 * static_cast<double>(i + 1) / static_cast<double>(r.frames.size()));
        }
    }
    if (progress && shown != t0) std::fprintf(stderr, "\r%60s\r", "");
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    nlohmann::ordered_json summary = run_summary(run, stats, wall, stats.heroDead(), autoOn);
    if (o.json) {
        std::cout << summary.dump() << "\n";
    } else {
        std::printf("replayed %zu frames, %.2f s of game time (%.3f s of wall time), seed %llu, map %s\n",
                    r.frames.size(), summary["seconds"].get<double>(), wall,
                    static_cast<unsigned long long>(r.seed), summary["map"].get<std::string>().c_str());
        std::printf("kills %d, gold %lld, state hash %s\n", summary["kills"].get<int>(),
                    summary["gold"].get<long long>(), summary["state_hash"].get<std::string>().c_str());
    }
    if (summary["state_hash"] != r.final_hash) {
        std::cerr << "kolva: the replay ended in another state than the recorded run (state hash "
                  << summary["state_hash"].get<std::string>() << ", recorded " << r.final_hash << ")\n";
        return 1;
    }
    return 0;
}

} // namespace kolva
