/*
 * Plays one career by driving a headless game frame by frame and noting what comes of it.
 * balance_career fixes the run settings, starts the game and hands it to career, whose loop takes
 * a town turn and then an arena try or a farm run until the frames are used up. Time in the record
 * comes from the frame counter, which frame() alone advances, so the machine's speed does not show
 * in it. frame() is also where a stop signal or a failed save becomes an exception, which ends the
 * career without a record. Moves, sessions and the ledger build on frame(), and record() gathers
 * their tallies at the end.
 */
#include "game/balance/balance_career.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <vector>

#include "engine/device/wall_clock.h"
#include "engine/scene/game_object.h"
#include "engine/sound/audio_system.h"
#include "game/ai/ai_hero.h"
#include "game/core/hero.h"
#include "game/core/unit.h"
#include "game/data/DataBase.h"
#include "game/data/saveFailure.h"
#include "game/data/storage.h"
#include "game/flow/balance_policy.h"
#include "game/flow/career_plan.h"
#include "game/flow/dungeon.h"
#include "game/flow/game.h"
#include "game/flow/playerControl.h"
#include "game/flow/run_stats.h"
#include "game/run/game_run.h"
#include "game/run/run_commands.h"
#include "game/ui/ui_gameOver.h"

namespace kolva {

namespace {

// The whole-number conversions below (frames_ / 60, 3600 * 60) count on 60 frames a second as
// well, so a change here alone would skew the times in the record.
constexpr double frame_dt = 1.0 / 60.0;
// Every career starts on the same day, so the game's clock-driven parts (free chests, offers) play alike.
constexpr engine::ticks career_wall_start = engine::unix_epoch_ticks + 1767225600LL * engine::ticks_per_second;

// A figure kept to a fixed number of decimals (per = 100: two), free of single-precision dust.
double rounded(float v, double per) { return std::round(static_cast<double>(v) * per) / per; }

// Null when there is no player object or it carries no hero, so callers test the result.
hero* playerHero() { return game::playerHero ? game::playerHero->get_component<hero>() : nullptr; }

// What killed the player's hero: the living unit nearest to it as it fell (a rival hero, or the monster by
// name), or "fall" when nothing stands within reach.
std::string deathCause(const hero& h) {
    const dungeon* map = dungeon::instance;
    if (!map) return "unknown";
    std::string cause = "fall";
    // Compared with squared distances, which saves the root: a monster 1 across and 2 up has 5 and
    // is within the 9, and a rival 2 across has 4 and takes its place.
    float best = 3.0f * 3.0f; // a blow lands from at most a few units away
    const engine::vec2 at = h.position().xy();
    auto look = [&](const std::vector<engine::object_ref>& list, bool rivals) {
        for (const engine::object_ref& r : list) {
            const engine::game_object* o = r.get();
            if (!o || !o->active_in_hierarchy()) continue;
            // A player's hero found in the list would be at distance 0 and win outright; being
            // dead keeps it out.
            if (const auto* u = o->get_component<unit>(); u && u->isDead) continue; // fell in the same fight
            const engine::vec2 d = o->position().xy() - at;
            const float dd = d.x * d.x + d.y * d.y;
            // The comma puts both assignments under the if. The test is strict and monsters are
            // looked at first, so at equal distance the monster keeps the blame.
            if (dd < best) best = dd, cause = rivals ? std::string("rival hero") : o->name();
        }
    };
    look(map->ar_mon, false);
    look(map->ar_hero, true);
    return cause;
}

// Spending is held as a positive amount, not as a negative earning.
struct hour_ledger {
    long long goldEarned = 0, goldSpent = 0, diaEarned = 0, diaSpent = 0;
};

class career {
public:
    // The ledger gets an entry beyond the hours asked for, because the last frame of a whole
    // number of hours already falls in the next one: 2 hours are 432000 frames, which hourNow
    // turns into index 2 of 3 entries.
    career(game_run& run, double hours) : run_(run), totalFrames_(std::lround(hours * 3600.0 / frame_dt)) {
        ledger_.resize(static_cast<std::size_t>(std::ceil(hours)) + 1);
    }

    nlohmann::ordered_json play(const std::function<void(double)>& progress) {
        progress_ = progress;
        // The opening balances are the baseline; without them the first reading would book the
        // starting gold and dia as earned.
        lastGold_ = DataBase::gold();
        lastDia_ = DataBase::dia();
        reachedArena(1);
        bool lastWasArena = false;
        // Time is checked between outings only. A session stops at totalFrames_ by itself, but the
        // frames of moving there and back still run, so a career can end a few frames over.
        while (frames_ < totalFrames_ && !ladderDone_) {
            townTurn();
            // Asked after the town turn, so the plan judges the power the hero has once that turn
            // is done.
            const career_plan::choice c = plan_.next(DataBase::arenaStep(), balance_policy::power(), lastWasArena);
            if (c.kind == career_plan::en_kind::arena) {
                arena(c.number);
                lastWasArena = true;
            } else {
                farm(c.number);
                lastWasArena = false;
            }
        }
        // A finished ladder leaves the rest of the career to the farm.
        while (frames_ < totalFrames_) {
            townTurn();
            farm(plan_.dungeonFor(balance_policy::power()));
        }
        return record();
    }

private:
    game_run& run_;
    const long totalFrames_;
    // The career's clock: times, hours and limits are derived from it.
    long frames_ = 0;
    std::function<void(double)> progress_;
    career_plan plan_;
    bool ladderDone_ = false;
    int sessions_ = 0;
    long long lastGold_ = 0, lastDia_ = 0;
    std::vector<hour_ledger> ledger_;
    std::map<int, double> dungeonFirst_; // dungeon: game seconds of the first entry
    std::map<int, double> arenaReached_; // arena step: game seconds it was reached
    // All arena steps share the one key "arena", while each dungeon has a key of its own.
    std::map<std::string, std::array<long long, DataBase::gradeCount>> drops_; // map kind: equipment by grade
    std::map<std::string, double> farmSeconds_;                                // map kind: seconds played there
    nlohmann::ordered_json deaths_ = nlohmann::ordered_json::array();
    nlohmann::ordered_json arenaTries_ = nlohmann::ordered_json::array();
    // Reset at the start of each session and read by arena() after it, so it must be used before
    // the next session begins.
    int sessionBestLv_ = 0; // the highest scale level of the player's hero in the last session
    nlohmann::ordered_json samples_ = nlohmann::ordered_json::array();

    double seconds() const { return static_cast<double>(frames_) * frame_dt; }
    hour_ledger& hourNow() {
        // An hour is 216000 frames: frame 215999 is in hour 0 and frame 216000 in hour 1. The
        // clamp keeps frames past the planned end in the last entry.
        const auto h = std::min(ledger_.size() - 1, static_cast<std::size_t>(frames_ / (3600 * 60)));
        return ledger_[h];
    }
    void reachedArena(int step) {
        // Only the first time counts; later calls for the same step change nothing.
        if (!arenaReached_.count(step)) arenaReached_[step] = seconds();
    }

    // The balances against the last reading: a rise is earned, a fall is spent.
    void readLedger() {
        // A reading sees the net change only: 50 earned and 20 spent since the last one are booked
        // as 30 earned. That is why readings are frequent and why the town turn has one on either
        // side.
        const long long gold = DataBase::gold(), dia = DataBase::dia();
        hour_ledger& h = hourNow();
        if (gold > lastGold_) h.goldEarned += gold - lastGold_;
        if (gold < lastGold_) h.goldSpent += lastGold_ - gold;
        if (dia > lastDia_) h.diaEarned += dia - lastDia_;
        if (dia < lastDia_) h.diaSpent += lastDia_ - dia;
        lastGold_ = gold;
        lastDia_ = dia;
    }

    void sample() {
        // Without a hero the sample still goes in, with level 0, so the samples stay evenly
        // spaced.
        const hero* h = playerHero();
        samples_.push_back({{"t", frames_ / 60},
                            {"scale_lv", h ? h->scaleLv() : 0},
                            {"grade", rounded(balance_policy::wornGrade(), 1000)},
                            {"power", rounded(balance_policy::power(), 100)},
                            {"arena_step", DataBase::arenaStep()},
                            {"gold", DataBase::gold()},
                            {"dia", DataBase::dia()}});
    }

    void frame() {
        // The wall clock moves by the same 1/60 s as the frame, so clock-driven offers keep pace
        // with game time however fast the career is computed.
        run_.advance_wall_clock(frame_dt);
        run_.world().run_frame(run_.world().driver().advance(frame_dt, run_.world().clock().scale()));
        engine::audio_system::current().advance(frame_dt);
        ++frames_;
        // The checks come after the world's frame has finished, so the exception leaves between
        // frames and not from the middle of one.
        if (balance_career::stopSignal)
            throw std::runtime_error("stopped by signal " + std::to_string(balance_career::stopSignal));
        if (saveFailure::happened())
            throw std::runtime_error("progress cannot be saved: " + saveFailure::reason());
        if (const std::string& failed = storage::data().first_write_failure(); !failed.empty())
            throw std::runtime_error("progress cannot be saved: " + failed);
        // A minute's last frame is a multiple of both intervals, so the ledger is read before that
        // minute's sample is taken.
        if (frames_ % ledgerFrames() == 0) readLedger();
        if (frames_ % balance_career::sampleFrames == 0) {
            sample();
            if (progress_) progress_(seconds());
        }
    }
    static long ledgerFrames() { return balance_career::ledgerFrames; }

    void townTurn() {
        // Books the income so far before anything is bought: 300 earned on the last map and 200
        // spent here would otherwise show as 100 earned and nothing spent.
        readLedger();
        balance_policy::townTurn(run_.world(), game::reviveDiaPrice);
        readLedger(); // what the turn paid is spent in this hour
    }

    void moveTo(const std::string& code, int entrance) {
        // A refused move ends the whole career, as the session after it would be played and
        // recorded on the wrong map.
        if (!game::instance || !game::instance->moveMap(code, 1, entrance))
            throw std::runtime_error("the career cannot move to " + code);
        frame(); // the map's first frame populates it
    }

    void backToTown() {
        if (game::instance) game::instance->moveToLobby();
        frame();
    }

    // Plays until the session's time is up, the arena is won, or the hero dies and is not revived. Returns
    // true for a death not revived.
    bool session(const std::string& kind, double limitSeconds, bool arena) {
        run_stats stats;
        stats.observe(run_.world().clock().time);
        // In frames: 600 seconds are 36000, or less when the career has less left. With nothing
        // left the loop is skipped and the session counts as survived.
        const long end = std::min(totalFrames_, frames_ + std::lround(limitSeconds / frame_dt));
        const long start = frames_;
        bool diedForGood = false;
        sessionBestLv_ = 0;
        std::size_t deathsSeen = 0;
        long deathFrame = -1;
        while (frames_ < end) {
            frame();
            stats.observe(run_.world().clock().time);
            if (const hero* h = playerHero()) sessionBestLv_ = std::max(sessionBestLv_, h->scaleLv());
            // Tested before the deaths, so a victory granted in the very frame the hero falls
            // still counts as a win.
            if (arena && dungeon::instance && dungeon::instance->arenaVictoryGranted()) break;
            // The hero stays dead for many frames; comparing the count records each death once,
            // and a second death after a revive again.
            if (stats.deaths().size() > deathsSeen) {
                deathsSeen = stats.deaths().size();
                deathFrame = frames_;
                const hero* h = playerHero();
                deaths_.push_back(
                    {{"t", std::round(seconds())}, {"map", kind}, {"cause", h ? deathCause(*h) : "unknown"}});
            }
            if (!stats.heroDead()) {
                // Repeated each frame the hero lives, which gives the brain back if a revived hero
                // comes without it; with one in place the call does nothing.
                if (arena) arenaBrain(true);
                continue;
            }
            // The game-over screen is up 1.5 s after the death; the player decides half a second later.
            if (frames_ - deathFrame < std::lround(2.0 / frame_dt)) continue;
            if (reviveOffered() && DataBase::dia() >= game::reviveDiaPrice && game::instance) {
                game::instance->tryReviveWithDia();
                // Success is not assumed: the next frame's heroDead() decides, and a hero still
                // dead is tried again as long as the offer and the dia last.
                continue;
            }
            diedForGood = true;
            break;
        }
        // The entry is made even when nothing dropped, so each map played appears in the record.
        auto& d = drops_[kind];
        for (int g = 0; g < DataBase::gradeCount; ++g)
            d[static_cast<std::size_t>(g)] += stats.drops().equipByGrade[static_cast<std::size_t>(g)];
        // Only frames inside the session count, not those of moving to the map and back.
        farmSeconds_[kind] += static_cast<double>(frames_ - start) * frame_dt;
        ++sessions_;
        return diedForGood;
    }

    // The game-over screen shows its revive buttons (the game decides where a revive is offered).
    bool reviveOffered() const {
        for (engine::component* c : run_.world().components_of(ui_gameOver::static_desc())) {
            const auto* screen = static_cast<const ui_gameOver*>(c);
            const engine::game_object* r = screen->revive.get();
            // Both the screen and its button must be showing; a hidden screen left in the world is
            // no offer.
            if (screen->object().active_in_hierarchy() && r && r->active_in_hierarchy()) return true;
        }
        return false;
    }

    void farm(int n) {
        const std::string code = "dungeon" + std::to_string(n);
        // Noted before the move, so the time is that of setting out.
        if (!dungeonFirst_.count(n)) dungeonFirst_[n] = seconds();
        moveTo(code, 0);
        switch_auto_play_on();
        const bool died = session(code, balance_career::farmSessionSeconds, false);
        // The plan hears of a death and of the power at the end of the run, which steer its later
        // choices.
        plan_.farmed(n, died, balance_policy::power());
        backToTown();
    }

    // In the arena the player plays as the game's rivals do, a person's way (hunting heroes, fleeing threats),
    // without their mistakes: the rivals' brain at full skill, for as long as the hero lives there.
    static void arenaBrain(bool on) {
        engine::game_object* o = game::playerHero.get();
        if (!o) return;
        ai_hero* brain = o->get_component<ai_hero>();
        // Adds or removes only when needed, so calls may repeat freely in either direction.
        if (on && !brain) o->add_component<ai_hero>().setup(1.0f);
        if (!on && brain) o->remove_component(*brain);
    }

    void arena(int step) {
        moveTo("arena" + std::to_string(step), -1);
        const long start = frames_;
        const bool died = session("arena", balance_career::arenaSessionSeconds, true);
        // Taken off before the hero leaves, so the rivals' brain does not go along to the town and
        // the farm.
        arenaBrain(false);
        // Read while the arena is still the current map. A session that ran out of time is no
        // death, but without a granted victory it is lost all the same.
        const bool won = !died && dungeon::instance && dungeon::instance->arenaVictoryGranted();
        plan_.arenaTried(step, won, balance_policy::power());
        arenaTries_.push_back({{"t", start / 60},
                               {"step", step},
                               {"won", won},
                               {"seconds", (frames_ - start) / 60},
                               {"best_lv", sessionBestLv_},
                               {"power", rounded(balance_policy::power(), 100)}});
        if (won) {
            // Past the last step there is nothing to climb: the flag ends the first loop of
            // play(), and the remaining time goes to farming.
            if (step >= DataBase::maxArenaStep)
                ladderDone_ = true;
            else
                reachedArena(step + 1);
            if (game::instance) game::instance->OnArenaVictoryBt(1); // back to the town
            frame();
        } else {
            backToTown();
        }
    }

    nlohmann::ordered_json record() {
        // Books what changed since the last whole second before the hours are written out.
        readLedger();
        nlohmann::ordered_json r;
        r["seconds"] = frames_ / 60;
        r["sessions"] = sessions_;
        nlohmann::ordered_json dungeons = nlohmann::ordered_json::object();
        for (const auto& [n, t] : dungeonFirst_) dungeons[std::to_string(n)] = std::round(t);
        r["dungeon_first"] = dungeons;
        nlohmann::ordered_json arena = nlohmann::ordered_json::object();
        for (const auto& [s, t] : arenaReached_) arena[std::to_string(s)] = std::round(t);
        if (ladderDone_) arena["done"] = true;
        r["arena_reached"] = arena;
        nlohmann::ordered_json hours = nlohmann::ordered_json::array();
        // Writes each hour begun: 5400 seconds give hours 0 and 1. The h == 0 part keeps one entry
        // even for a career under a second.
        for (std::size_t h = 0; h * 3600 < static_cast<std::size_t>(frames_ / 60) || h == 0; ++h) {
            if (h >= ledger_.size()) break;
            const hour_ledger& l = ledger_[h];
            hours.push_back({{"gold_earned", l.goldEarned},
                             {"gold_spent", l.goldSpent},
                             {"dia_earned", l.diaEarned},
                             {"dia_spent", l.diaSpent}});
        }
        r["hours"] = hours;
        nlohmann::ordered_json drops = nlohmann::ordered_json::object();
        // Safe to index by kind, since session() fills both maps under the same key.
        for (const auto& [kind, g] : drops_)
            drops[kind] = {{"seconds", std::round(farmSeconds_[kind])}, {"grades", g}};
        r["drops"] = drops;
        r["deaths"] = deaths_;
        r["arena_tries"] = arenaTries_;
        r["samples"] = samples_;
        r["final"] = {{"arena_step", DataBase::arenaStep()},
                      {"deepest_dungeon", plan_.deepestSurvived()},
                      {"power", rounded(balance_policy::power(), 100)},
                      {"grade", rounded(balance_policy::wornGrade(), 1000)},
                      {"gold", DataBase::gold()},
                      {"dia", DataBase::dia()}};
        return r;
    }
};

} // namespace

balance_career::balance_career(const run_settings& base, std::uint64_t seed, double hours)
    : o_(base), hours_(hours) {
    // These replace whatever base says, so careers built from the same base differ only in seed
    // and hours.
    o_.windowed = false; // a run without a player: the first-run screens are skipped
    o_.seed = seed;
    o_.map = "lobby";
    o_.floor = 1;
    o_.scene = "lobby";
    o_.data_dir.clear();
    o_.ads = "offline";
    o_.wall_start = career_wall_start;
}

nlohmann::ordered_json balance_career::play(const char* argv0, const std::function<void(double)>& progress) {
    // Declared before the career that holds a reference to it, so it is destroyed after it, also
    // when an exception passes through.
    game_run run(o_, argv0, true);
    run.start_play(o_);
    career c(run, hours_);
    nlohmann::ordered_json r;
    r["seed"] = run.seed();
    // Built apart and then copied in, so that the seed stays the first key: ordered_json keeps the
    // order of insertion.
    nlohmann::ordered_json played = c.play(progress);
    for (auto& [k, v] : played.items()) r[k] = v;
    return r;
}

// The unsigned products wrap by design. The + 1 keeps seed 0 with career 0 from starting at zero,
// which the mixing steps would leave at zero, and the final remainder gives a seed from 0 to
// 1000000006.
std::uint64_t balance_career::careerSeed(std::uint64_t reportSeed, int career) {
    // splitmix64 of the pair
    std::uint64_t z = reportSeed * 0x9E3779B97F4A7C15ULL + static_cast<std::uint64_t>(career) + 1;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return (z ^ (z >> 31)) % 1000000007ULL;
}

} // namespace kolva
