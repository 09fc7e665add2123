#include "game/run/game_run.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/content_error.h"
#include "engine/core/current.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/store/data_dir.h"
#include "engine/store/temp_folder.h"
#include "game/check/content_check.h"
#include "game/data/DataBase.h"
#include "game/data/accessibility.h"
#include "game/data/saveFailure.h"
#include "game/data/saveKeptAside.h"
#include "game/data/storage.h"
#include "game/flow/game.h"
#include "game/flow/heroCam.h"
#include "game/game_classes.h"
#include "game/local/localStr.h"
#include "game/services/service_settings.h"
#include "game/util/verse.h"

namespace kolva {

namespace {
std::uint64_t clock_seed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000007ULL;
}

// FNV-1a over the bytes of the values that make up the state.
struct digest {
    std::uint64_t h = 1469598103934665603ULL;
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ULL;
    }
    template <class T> void value(const T& v) { bytes(&v, sizeof v); }
    void text(const std::string& s) { bytes(s.data(), s.size()); }
};

void hash_tree(digest& d, const engine::game_object& o) {
    d.text(o.name());
    d.value(o.active_self());
    d.value(o.local_position);
    d.value(o.local_euler);
    d.value(o.local_scale);
    d.value(o.components().size());
    for (const auto* c : o.children()) hash_tree(d, *c);
}
// The game does not start on content that check-content refuses (the same check): the first problem is the
// reason given, and check-content lists them all.
void refuse_bad_content(const engine::content_library& content) {
    content_report report;
    check_content(content, report);
    if (report.empty()) return;
    const content_problem& first = report.problems().front();
    std::string message = first.message;
    if (const std::size_t more = report.problems().size() - 1; more > 0)
        message += " (and " + std::to_string(more) + " more: kolva check-content lists them all)";
    throw engine::content_error(first.file, first.line, message);
}
} // namespace

game_run::service_overrides::service_overrides()
    : ads(ad_settings::providerOverride), offerwall(offerwall_settings::providerOverride),
      fail_loads(ad_settings::failLoadsOverride) {}

game_run::service_overrides::~service_overrides() {
    ad_settings::providerOverride = ads;
    offerwall_settings::providerOverride = offerwall;
    ad_settings::failLoadsOverride = fail_loads;
}

game_run::game_run(const run_settings& o, const char* argv0, bool scratch_data,
                   const std::function<void(engine::stores&)>& on_stores) {
    register_game_classes();
    seed_ = o.seed ? *o.seed : (o.windowed ? clock_seed() : 1);
    wall_start_ = o.wall_start ? o.wall_start : engine::system_wall_clock().now();
    wall_clock_.set(wall_start_);

    const std::filesystem::path root = content_root_of(o, argv0);
    if (!std::filesystem::is_directory(root)) throw std::runtime_error("no content folder at " + root.string());
    content_ = std::make_unique<engine::content_library>(root);
    // The services' keys and ids are checked before anything starts; the run's own choices win over the file.
    ad_settings::providerOverride = o.ads;
    offerwall_settings::providerOverride = o.ads;
    ad_settings::failLoadsOverride = o.ad_fail_loads ? std::optional<bool>(true) : std::nullopt;
    // Checked before the run is seeded: building every template for the check may draw random numbers.
    refuse_bad_content(*content_);
    check_service_settings(*content_);

    // What the game keeps across scenes starts each run as in a fresh process, so that a second run in one
    // process (a replay after its recording, in tests) plays as the first.
    engine::reset_statics();
    engine::shared_random().reseed(seed_);

    std::filesystem::path data;
    if (o.data_dir.empty() && scratch_data) {
        scratch_dir_ = engine::make_temp_folder("kolva-run");
        data = scratch_dir_;
    } else {
        data = engine::resolve_data_dir(o.data_dir);
    }
    stores_ = std::make_unique<engine::stores>(data, o.store_layer);
    saveFailure::clear();
    for (const auto& kept : stores_->kept_aside())
        engine::log_warning("a damaged store was kept aside as " + kept.string() + "; a fresh one was started");
    saveKeptAside::set(stores_->kept_aside());
    if (on_stores) on_stores(*stores_);
    // The game reads and writes its saved values through these stores from the scene's first object on.
    storage::attach(stores_.get());
    // A language asked for is the saved choice, as the language screen makes it.
    if (o.lang >= 0) storage::prefs().set_int(localStr::pref_lang, o.lang);
    // Texts are drawn at the player's text size from the first screen on (the intro included).
    accessibility::applyTextSize();
    // Runs without a player skip the first-run screens: a default look and name stand in for the choices.
    if (!o.windowed && DataBase::startSettingStep() < 2) {
        DataBase::selectedChar(DataBase::selectedChar());
        DataBase::playerName(DataBase::playerName());
        DataBase::startSettingStep(2);
    }
    // A map asked for without a template stops the run before it starts (a missing town is the game's own
    // first move, which logs it).
    if (!o.windowed && o.map != "lobby" && !content_->exists("map/" + o.map, ".json"))
        throw engine::content_error("map/" + o.map + ".json", 0, "no such map template (--map " + o.map + ")");

    previous_wall_clock_ = engine::wall_clock::attach(&wall_clock_);
    try {
        scene_ = std::make_unique<engine::scene>(content_.get());
        scene_->load_scene_now(o.scene);
    } catch (...) {
        // The destructor does not run for a run that never started: let go of the stores here.
        scene_.reset();
        engine::wall_clock::attach(previous_wall_clock_);
        storage::detach();
        throw;
    }
}

void game_run::start_play(const run_settings& o) {
    for (int i = 0; i < 8 && !(game::instance && game::playerHero); ++i) scene_->advance(1.0 / 60.0);
    if (!game::instance || !game::playerHero)
        throw std::runtime_error("the scene \"" + o.scene + "\" starts no game (no controller or hero)");
    if (o.map == "lobby" && o.floor == 1) return;
    // Dungeons are entered at entrance 0, arenas and the town at entrance -1.
    const int entrance = o.map.rfind("dungeon", 0) == 0 ? 0 : -1;
    if (!game::instance->moveMap(o.map, o.floor, entrance))
        throw engine::content_error("map/" + o.map + ".json", 0, "no such map template");
}

void game_run::advance_wall_clock(double seconds) {
    wall_clock_.advance(
        static_cast<engine::ticks>(std::llround(seconds * static_cast<double>(engine::ticks_per_second))));
}

game_run::~game_run() {
    scene_.reset();
    engine::wall_clock::attach(previous_wall_clock_);
    storage::detach();
    stores_.reset();
    if (!scratch_dir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(scratch_dir_, ec);
    }
}

std::string game_run::state_hash() const {
    digest d;
    for (const auto* r : scene_->roots()) hash_tree(d, *r);
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(d.h));
    return buf;
}

} // namespace kolva
