/*
 * Turns the words of the command line into one filled options value, or throws usage_error with a
 * message for the user. parse_options walks the words once from left to right, and values with a
 * range or a fixed form are checked as they are read. Rules that need the whole line, such as
 * required arguments, pairs that exclude each other and defaults that depend on the command, wait
 * until the walk is over. Paths, scenes and maps stay plain text here, with no look at whether
 * they exist.
 */
#include "app/options.h"

#include <cmath>
#include <string_view>
#include <tuple>
#include <utility>

#include "engine/core/whole_number.h"
#include "engine/scene/describe.h"

namespace kolva::app {

// The result points at a string literal, so it lives as long as the program and is not freed. The
// ranges written in it are repeated by hand in the parsers below (64 to 8192 for --window, 0 to 12
// for --lang), so a change to one needs the same change in the other.
const char* usage_text() {
    // The raw string ends at the first closing parenthesis followed directly by a double quote, so
    // the text must not contain that pair.
    return R"(kolva — a top-down action RPG

usage: kolva [options] <command> [command options]

commands:
  play                 the game in a window (540 x 960, resizable); needs a display. The portrait
                       frame keeps its shape in a window of any size, with bars beside or above it.
                       F11 switches desktop fullscreen on and off, Escape is the back key, and the
                       game pauses (time and sound) while the window is in the background
      --frame-stats      on exit, print the frames, frames per second, and the 50th and 99th
                         percentile frame times in ms (input, update, draw and present of each frame),
                         then the same percentiles of each part: input and update, drawing, presenting,
                         and of the processor time the whole process spent on a frame
      --quit-after S     end play after S seconds of real time, as closing the window does
      --window WxH       open the window W x H pixels large (default 540x960; 64 to 8192 each way)
      --open PATH        open a screen by its path 0.8 s into play (as shot does)
      --press PATH       then press the button at that screen path, one press every 0.8 s once it can
                         be pressed; repeatable (for watching and measuring a screen's animation; such
                         a run is not recorded as a replay)
      --map CODE         start on that map instead of the town (for checks and measurements; the
                         save is the player's own), with --floor N as for sim
      --auto             with --map on a farm dungeon: automatic play switched on, as the toggle does
      --no-splash        start in the town, past the intro (play starts on the intro, which a key or
                         a click skips)
      --record FILE      write the run's replay to FILE (every run in the window is recorded anyway,
                         into the replays folder of the data directory, which keeps the last 20)
      --replay FILE      show a recorded run instead of playing: keys 1, 2 and 4 set the speed, the
                         run's own save is used (the player's is not touched); --force as for replay
      --speed N          with --replay: start at 1, 2 or 4 times the recorded speed (default 1)
  sim                  the same game headless, as fast as the machine allows
      --seconds S        seconds of play to simulate at 60 frames a second (default 60); the frames of
                         the hit-stop freeze count, so the game clock ("seconds") may end lower
      --map CODE         the map to play: lobby, dungeon1 .. dungeon10, arena1 .. arena20 (default lobby)
      --floor N          the floor of a dungeon map, 1 to 3 (default 1)
      --auto             switch automatic play on, as the toggle does; it exists only in farm dungeons
                         (dungeon1 .. dungeon10), where the hero then farms by itself
      --revive           when the hero dies, revive it 2 s later for 50 diamonds (the game-over screen's
                         diamond revive) while there are enough, on any map, though that screen offers
                         it only in arenas; without it, or short of diamonds, the run stops at the death
      --json             print one JSON summary object on standard output: seed, map, floor, seconds,
                         frames, physics_steps, wall_seconds, ended ("time" or "death"), auto, player,
                         kills, gold, dia, arena_step, level_ups (game time and level of each),
                         drops (equipment by grade, food, coins and their gold), deaths (game time of
                         each), revives, population, objects, state_hash, physics_recoveries
                         (bodies put back after the solver lost them), and "cost" with --cost
      --dia N            the player holds N diamonds when play starts (--revive spends 50 a revive), so
                         a weak hero on a hard floor can play on for a long run
      --cost             measure: the wall time per simulated second of each third of the run, beside
                         a bare Box2D world holding copies of the same bodies (copied afresh each game
                         second, then stepped as many times as the game stepped), and their ratio
  shot                 render the game offscreen into a 540 x 960 PNG
      --out FILE.png     where to write it (required)
      --seconds S        game seconds to run before the shot (default 0.5)
      --map CODE         the map to show (default lobby)
      --floor N          its floor, 1 to 3 (default 1)
      --open PATH        a screen to open by its path before the shot ("basic/gameOver")
      --show-ad KIND     a sandbox test ad on screen: interstitial or rewarded (with --ads sandbox,
                         which it implies); --seconds counts from when it shows
      --press PATH       after --open, press the button (or tap the item slot) at that screen path
                         ("inven/box/grid/view/content/list/slot0"); repeatable, pressed in the order
                         given, one frame apart, so a shot can show what only a tap opens; a button
                         not yet pressable (a store row before the store is ready) is waited for, up
                         to 3 s
      --key NAME         then press the key of that name ("Down", "Return"), one frame apart;
                         repeatable (shows the focus ring of the keys and the pad)
  balance              play many seeded careers of a fresh save headless, by the policy of a sensible
                       player, and report the game's pacing: a table on standard output, and in the
                       --out folder report.html (charts drawn in the page, nothing fetched) with the
                       same figures as CSV files; a progress line on standard error. The same
                       arguments give the same report, whatever --jobs. The player, between runs in
                       the town: crafts every item it has the copies for, wears the strongest of each
                       part, combines copies of items it has outgrown, reinforces what it wears
                       (cheapest first), buys with its gold the cheapest step up the shop sells and
                       opens chests with the diamonds beyond one revive; then it tries the next arena
                       step when stronger than at its last loss there (every other run; it plays there
                       as the rivals do, at full skill, and loses a try after 10 minutes), otherwise
                       farms floor 1 of the deepest dungeon it survives for 10 minutes with automatic
                       play; it revives with diamonds where the game-over screen offers it
      --runs N           careers to play (default 16)
      --hours H          game hours of each career (default 2)
      --jobs J           careers played at once, each in a child process of its own (default: one a
                         core); the game keeps its state in globals, so one process plays one career
      --out DIR          the report's folder (default balance-report; made when missing)
      --seed S           the report's seed, from which each career's seed is drawn (default 1)
      --career K         play career K alone, printing "p SECONDS" as it plays and then "r" and its
                         record as one line of JSON, or "e" and the reason it failed (what each
                         child does)
  check-content        load every content file and report each problem as file:line: message
      --layout           also lay out every screen in every language offscreen (720 x 1280) and report
                         each text that overflows its box, cuts a word, overlaps a neighbour or falls
                         outside the frame, as file:line: screen path [language]: message
      --text-scale P     with --layout: texts at P % of their size (default 100)
  save show            print the saved progress of the data directory as JSON (balances, arena step,
                       start-up step, look, name, every item's count and level, the equipped lists,
                       the preferences); it writes nothing
  save set KEY VALUE   set one saved value, checked as the game needs it: gold, dia (0 up), arenaStep
                       (1 to 20), startSettingStep (0 to 2), selectedChar (0 or 1), playerName,
                       chickFirstApple (true or false), ITEM.count, EQUIPMENT.reinforceLv (0 to 20),
                       equip.PART (an equipment of that part, or "" for none), food.SLOT (a food of that
                       slot, or ""), lang (0 to 12), option_sound and option_bgm (0 or 1), the
                       accessibility options option_shake, option_flash, option_hitStop,
                       option_colorBlind and option_highContrast (0 or 1) and option_textSize (50 to
                       300, the page offers 100, 125 and 150); with --data-dir they set up a shot. An
                       unknown key or a refused value is a usage error (exit status 2)
  replay FILE          play a recorded run headless, as fast as the machine allows, from the save,
                       the scene (the intro or the town), the ad services and the wall-clock time it
                       started with, and print the summary of sim; exit 1 when the final state differs
                       from the recorded one, or when the file is damaged or cut short
      --json             print the summary as sim --json does
      --force            play a replay recorded by another version or on other content (with a
                         warning) instead of refusing it

  sim and shot start with a fresh save unless --data-dir is given, and skip the first-run screens with
  a default look and name when the save has none (and then save them).

options:
  --content DIR        the content folder (default: the one beside the program)
  --data-dir DIR       where saved progress lives (default: $XDG_DATA_HOME/kolva or ~/.local/share/kolva);
                       sim and shot use a fresh temporary folder unless this is given
  --seed N             the run's random seed (play: from the clock, logged; sim and shot: 1)
  --scene NAME         the scene to start in (play: splash, the intro, which loads lobby; sim and
                       shot: lobby, which loads the game)
  --ads PROVIDER       the ad and offerwall services: sandbox (test ads drawn by the game) or offline
                       (nothing ever loads). play: as content/settings says (sandbox); sim and shot:
                       offline, since nobody would close an ad there
  --ad-fail-loads      every sandbox ad load fails, so the retries after 2, 4, 8 ... s can be watched
  --lang N             the language, by number: 0 Korean, 1 English, 2 Spanish, 3 French, 4 German,
                       5 Japanese, 6 simplified Chinese, 7 traditional Chinese, 8 Russian,
                       9 Indonesian, 10 Portuguese, 11 Thai, 12 Vietnamese (saved as the choice, as
                       the language screen does; sim and shot save it in their fresh folder)
  --verbose            also print the game's diagnostic lines (what it loads, chooses and does)
  --help               this text

exit status: 0 success, 1 failure (a one-line reason on standard error), 2 usage error
)";
}

namespace {

// The type is named so that seeds beyond the range of int are accepted, up to the largest 64-bit
// unsigned number.
std::uint64_t parse_seed(const std::string& v) {
    if (const auto n = engine::whole_number<std::uint64_t>(v)) return *n;
    throw usage_error("--seed takes a whole number, not \"" + v + "\"");
}

// whole_number gives an empty result when the text is not a whole number within the bounds, and
// just then control reaches the throw. The other whole-number parsers here follow the same
// pattern. Both bounds are included, so 1 and 3 pass while 0 and 4 are refused.
int parse_floor(const std::string& v) {
    if (const auto n = engine::whole_number(v, 1, 3)) return *n;
    throw usage_error("--floor takes a floor from 1 to 3, not \"" + v + "\"");
}

// Only a lower bound is passed, and 0 is a legal purse.
int parse_dia(const std::string& v) {
    if (const auto n = engine::whole_number(v, 0)) return *n;
    throw usage_error("--dia takes a whole number of diamonds from 0, not \"" + v + "\"");
}

// Emptiness has its own test because find_first_not_of returns npos for an empty string, which
// would pass as having no bad character. Slashes and dots are refused, so the code stays a single
// name below map/. A well-formed code for a map that does not exist still passes here.
std::string parse_map(const std::string& v) {
    // A map code names a template under map/: plain letters, digits and underscores only.
    if (v.empty() || v.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") !=
                         std::string::npos)
        throw usage_error("--map takes a map code such as lobby, dungeon1 or arena1, not \"" + v + "\"");
    return v;
}

double parse_quit_after(const std::string& v) {
    double d = 0;
    // NaN fails every comparison, so writing the test as !(d >= 0) refuses it, where d < 0 would
    // let it through. The upper limit of 1e7 seconds is about 115 days.
    if (!engine::parse_number(v, d) || !(d >= 0) || d > 1e7)
        throw usage_error("--quit-after takes a number of seconds from 0 up, not \"" + v + "\"");
    return d;
}

// "1080x1920": a window size in pixels, each side 64 to 8192.
std::pair<int, int> parse_window(const std::string& v) {
    // For "1080x1920" x is 4, so the width is read from the first four characters and the height
    // from position 5 on. Only a small x separates them, and a missing side ("800x") leaves an
    // empty text that is no number.
    const auto x = v.find('x');
    // A view lets both halves be cut out without copying; it is valid as long as v is.
    const std::string_view text(v);
    const auto w = engine::whole_number(text.substr(0, x), 64, 8192);
    // Without an x, find returns npos and npos + 1 wraps round to 0, so substr would give the
    // whole text again and "800" would pass as 800 x 800. The test for npos prevents that.
    const auto h = x == std::string::npos ? std::nullopt : engine::whole_number(text.substr(x + 1), 64, 8192);
    if (!w || !h)
        throw usage_error("--window takes a size such as 1080x1920 (64 to 8192 pixels each way), not \"" + v +
                          "\"");
    return {*w, *h};
}

// The text itself is compared, so other spellings of the same numbers, such as "02" or "2.0", are
// refused.
int parse_speed(const std::string& v) {
    if (v != "1" && v != "2" && v != "4") throw usage_error("--speed takes 1, 2 or 4, not \"" + v + "\"");
    // The check above leaves exactly one digit, so its distance from '0' is the number: "4" gives
    // 4.
    return v[0] - '0';
}

// Zero is legal, and fractions are kept, so "0.5" gives half a second. The message names only the
// lower bound, though anything above 1e7 is refused as well.
double parse_seconds(const std::string& v) {
    double d = 0;
    if (!engine::parse_number(v, d) || d < 0 || d > 1e7)
        throw usage_error("--seconds takes a number of seconds from 0 up, not \"" + v + "\"");
    return d;
}

// The bounds match the numbered language list in the usage text, so a new language means a change
// in both.
int parse_lang(const std::string& v) {
    if (const auto n = engine::whole_number(v, 0, 12)) return *n;
    throw usage_error("--lang takes a language number from 0 to 12, not \"" + v + "\"");
}

// Shared by --runs, --jobs and --career, which is why the option's name comes in for the message.
// Both bounds are included: with 1 and 1024, the text "1024" passes and "1025" throws.
int parse_count(const std::string& name, const std::string& v, int low, int high) {
    if (const auto n = engine::whole_number(v, low, high)) return *n;
    throw usage_error(name + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                      ", not \"" + v + "\"");
}

double parse_hours(const std::string& v) {
    double d = 0;
    // Zero is refused here, unlike for the seconds, since a career needs some length; "0.25"
    // passes. The form !(d > 0) also turns NaN away.
    if (!engine::parse_number(v, d) || !(d > 0) || d > 1000)
        throw usage_error("--hours takes a number of game hours above 0 and at most 1000, not \"" + v + "\"");
    return d;
}

int parse_text_scale(const std::string& v) {
    if (const auto n = engine::whole_number(v, 50, 300)) return *n;
    throw usage_error("--text-scale takes a percentage from 50 to 300, not \"" + v + "\"");
}

} // namespace

// Options that belong to every command are accepted anywhere on the line. The rest test
// have_command and o.cmd, so they count only after the command's word: "sim --json" works, while
// "--json sim" ends as an unknown option. When a single-valued option is repeated, the last one
// wins. The first error throws, so the caller never receives half-filled options.
options parse_options(const std::vector<std::string>& args) {
    options o;
    bool have_command = false;
    bool have_save_value = false; // save set takes "" as a value (an empty slot)
    // These record that an option was written, which its value cannot always tell: --seconds 0 is
    // legal and must not be replaced by the default. scene_given and no_splash keep the intro away
    // from play, and ads_given keeps an explicit --ads, even beside --show-ad.
    bool scene_given = false, no_splash = false, ads_given = false, seconds_given = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word as the option's value and moves i onto it, so the loop does not read
        // it again as an option. Call it once for each value, since every call consumes a word.
        // The word is taken whatever it looks like: in "--out --json" the file is named "--json".
        // The reference a still names the option afterwards, because args does not change.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw usage_error(a + " needs a value");
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            // Returns at once, so later words are not read and the closing checks are skipped;
            // "shot --help" works without --out. An error in an earlier word has already thrown by
            // then.
            o.cmd = command::help;
            return o;
        } else if (a == "--content") {
            o.run.content_dir = value();
        } else if (a == "--data-dir") {
            o.run.data_dir = value();
        } else if (a == "--seed") {
            o.run.seed = parse_seed(value());
        } else if (a == "--scene") {
            o.run.scene = value();
            scene_given = true;
        } else if (a == "--ads") {
            o.run.ads = value();
            ads_given = true;
            // Checked while the word is at hand, so the empty string can later be assigned as the
            // default of play and replay without meeting this test.
            if (o.run.ads != "sandbox" && o.run.ads != "offline")
                throw usage_error("--ads takes sandbox or offline, not \"" + o.run.ads + "\"");
        } else if (a == "--ad-fail-loads") {
            o.run.ad_fail_loads = true;
        } else if (a == "--no-splash" && have_command && o.cmd == command::play) {
            no_splash = true;
        } else if (a == "--show-ad" && have_command && o.cmd == command::shot) {
            o.run.show_ad = value();
            if (o.run.show_ad != "interstitial" && o.run.show_ad != "rewarded")
                throw usage_error("--show-ad takes interstitial or rewarded, not \"" + o.run.show_ad + "\"");
        } else if (a == "--lang") {
            o.run.lang = parse_lang(value());
        } else if (a == "--verbose") {
            o.run.verbose = true;
        } else if (a == "--layout" && have_command && o.cmd == command::check_content) {
            o.check.layout = true;
        } else if (a == "--text-scale" && have_command && o.cmd == command::check_content) {
            o.check.text_scale = parse_text_scale(value());
        } else if (a == "--seconds" && have_command && (o.cmd == command::sim || o.cmd == command::shot)) {
            o.run.seconds = parse_seconds(value());
            seconds_given = true;
        } else if (a == "--map" && have_command && o.cmd != command::check_content) {
            // Besides naming the map, this decides the intro: play opens with it only on lobby
            // floor 1, so --map dungeon1 starts without it, while --map lobby still shows it.
            o.run.map = parse_map(value());
        } else if (a == "--floor" && have_command && o.cmd != command::check_content) {
            o.run.floor = parse_floor(value());
        } else if (a == "--open" && have_command && (o.cmd == command::shot || o.cmd == command::play)) {
            o.run.open = value();
        } else if (a == "--press" && have_command && (o.cmd == command::shot || o.cmd == command::play)) {
            // Presses are appended, so a repeated option keeps all its values in the order given;
            // --key does the same below.
            o.run.press.push_back(value());
        } else if (a == "--key" && have_command && o.cmd == command::shot) {
            o.run.keys.push_back(value());
        } else if (a == "--record" && have_command && o.cmd == command::play) {
            o.run.record = value();
        } else if (a == "--replay" && have_command && o.cmd == command::play) {
            // The same field holds the FILE of the replay command, so the checks after the loop
            // must look at o.cmd to tell the two uses apart.
            o.run.replay_file = value();
        } else if (a == "--speed" && have_command && o.cmd == command::play) {
            o.run.speed = parse_speed(value());
        } else if (a == "--force" && have_command && (o.cmd == command::replay || o.cmd == command::play)) {
            o.run.force = true;
        } else if (a == "--json" && have_command && (o.cmd == command::sim || o.cmd == command::replay)) {
            o.run.json = true;
        } else if (a == "--auto" && have_command && (o.cmd == command::sim || o.cmd == command::play)) {
            o.run.autoplay = true;
        } else if (a == "--revive" && have_command && o.cmd == command::sim) {
            o.run.revive = true;
        } else if (a == "--dia" && have_command && o.cmd == command::sim) {
            o.run.dia = parse_dia(value());
        } else if (a == "--cost" && have_command && o.cmd == command::sim) {
            o.run.cost = true;
        } else if (a == "--frame-stats" && have_command && o.cmd == command::play) {
            o.run.frame_stats = true;
        } else if (a == "--quit-after" && have_command && o.cmd == command::play) {
            o.run.quit_after = parse_quit_after(value());
        } else if (a == "--window" && have_command && o.cmd == command::play) {
            // parse_window returns both sides together, so a bad height throws before the width is
            // stored.
            std::tie(o.run.window_w, o.run.window_h) = parse_window(value());
        } else if (a == "--runs" && have_command && o.cmd == command::balance) {
            o.balance.runs = parse_count("--runs", value(), 1, 10000);
        } else if (a == "--hours" && have_command && o.cmd == command::balance) {
            o.balance.hours = parse_hours(value());
        } else if (a == "--jobs" && have_command && o.cmd == command::balance) {
            o.balance.jobs = parse_count("--jobs", value(), 1, 1024);
        } else if (a == "--career" && have_command && o.cmd == command::balance) {
            // The low bound of 0 keeps the command line from passing a negative career, the value
            // that marks the parent. 9999 is the last career of the largest --runs, 10000; the
            // limit of the actual run is checked after the loop.
            o.balance.career = parse_count("--career", value(), 0, 9999);
        } else if (a == "--out" && have_command && (o.cmd == command::shot || o.cmd == command::balance)) {
            (o.cmd == command::shot ? o.run.out : o.balance.out) = value();
        } else if (have_command && o.cmd == command::save && a != "-" && (a.empty() || a[0] != '-')) {
            // The words of save fill action, key and value in turn: "set gold 500" gives set, then
            // gold, then 500. A word that starts with a dash does not come here, so "set gold -5"
            // is reported as an unknown option, while an empty word does, since it can be a value.
            if (o.save.action.empty()) {
                if (a != "show" && a != "set") throw usage_error("save takes show or set, not \"" + a + "\"");
                o.save.action = a;
            } else if (o.save.action == "set" && o.save.key.empty() && !a.empty()) {
                o.save.key = a;
            } else if (o.save.action == "set" && !have_save_value) {
                o.save.value = a;
                // From here the value counts as given even when it is empty, so a further word is
                // refused instead of overwriting it.
                have_save_value = true;
            } else {
                // Reached by a word too many: anything after "show", or a third word after "set".
                throw usage_error("unexpected argument \"" + a + "\"");
            }
        } else if (!a.empty() && a[0] == '-') {
            // An option of another command also lands here, such as --cost after shot, and the
            // added words tell the user that the command is the reason. Before any command they
            // are left out.
            throw usage_error("unknown option " + a + (have_command ? " for this command" : ""));
        } else if (!have_command) {
            // The first word that is neither an option nor an option's value must be the command,
            // matched exactly and with its case.
            if (a == "play")
                o.cmd = command::play;
            else if (a == "sim")
                o.cmd = command::sim;
            else if (a == "shot")
                o.cmd = command::shot;
            else if (a == "check-content")
                o.cmd = command::check_content;
            else if (a == "save")
                o.cmd = command::save;
            else if (a == "replay")
                o.cmd = command::replay;
            else if (a == "balance")
                o.cmd = command::balance;
            else
                throw usage_error("unknown command \"" + a + "\"");
            // Set only after a match. It opens the options bound to a command, and it sends later
            // free words to the branches for replay and save or to the error.
            have_command = true;
        } else if (o.cmd == command::replay && o.run.replay_file.empty()) {
            // Only the first free word is the file; a second one finds the field filled and is
            // refused.
            o.run.replay_file = a;
        } else {
            throw usage_error("unexpected argument \"" + a + "\"");
        }
    }
    // From here on the whole line is known, so these checks do not depend on the order in which
    // the options were written.
    if (!have_command) throw usage_error("no command given");
    if (o.cmd == command::save && o.save.action.empty()) throw usage_error("save needs show or set KEY VALUE");
    // Both "save set" and "save set gold" stop here. The flag is tested, not the value, because an
    // empty value is a legal way to clear a slot.
    if (o.cmd == command::save && o.save.action == "set" && !have_save_value)
        throw usage_error("save set needs a KEY and a VALUE");
    if (o.cmd == command::shot && o.run.out.empty()) throw usage_error("shot needs --out FILE.png");
    // Also catches an empty file name, which leaves the field as if nothing had been given.
    if (o.cmd == command::replay && o.run.replay_file.empty())
        throw usage_error("replay needs the replay FILE to play");
    if (o.cmd == command::play && !o.run.replay_file.empty() && !o.run.record.empty())
        throw usage_error("--record and --replay do not go together");
    // Either of the first two options clashes with either of the last two, so four pairings are
    // refused. The test is limited to play because shot uses --open and --press as a matter of
    // course.
    if (o.cmd == command::play && (!o.run.open.empty() || !o.run.press.empty()) &&
        (!o.run.record.empty() || !o.run.replay_file.empty()))
        throw usage_error("--open and --press do not go with --record or --replay");
    // The test relies on 1 being the default: "--speed 1" without a replay passes unnoticed, while
    // 2 or 4 throws.
    if (o.run.speed != 1 && o.run.replay_file.empty()) throw usage_error("--speed goes with --replay");
    // Careers count from 0, so with --runs 16 the last is 15 and 16 is refused. It is checked here
    // because --career may come before --runs. The parent's negative career passes for any number
    // of runs.
    if (o.cmd == command::balance && o.balance.career >= o.balance.runs)
        throw usage_error("--career takes a career from 0 to --runs - 1");
    // sim keeps the default that options starts with, and every other command gets half a second
    // unless --seconds was given.
    if (!seconds_given && o.cmd != command::sim) o.run.seconds = 0.5;
    // The intro opens play, unless play starts on another map (a check) or in a scene of its own choosing.
    if (o.cmd == command::play && !scene_given && !no_splash && o.run.map == "lobby" && o.run.floor == 1)
        o.run.scene = "splash";
    // A replay takes the services of the run it plays (its header says which).
    if (!ads_given)
        o.run.ads = o.cmd == command::play || o.cmd == command::replay ? ""
                    : o.run.show_ad.empty()                            ? "offline"
                                                                       : "sandbox";
    // Derived from the command alone, so play has a window even when it shows a replay, and the
    // replay command does not.
    o.run.windowed = o.cmd == command::play;
    return o;
}

} // namespace kolva::app
