#include "app/options.h"

#include <charconv>
#include <cmath>

#include "engine/scene/describe.h"

namespace kolva::app {

const char* usage_text() {
    return R"(kolva — a top-down action RPG

usage: kolva [options] <command> [command options]

commands:
  play                 the game in a window (540 x 960, resizable); needs a display
  sim                  the same game headless, as fast as the machine allows
      --seconds S        game seconds to simulate (default 60)
      --json             print one JSON summary object on standard output
  shot                 render the scene offscreen into a 540 x 960 PNG
      --out FILE.png     where to write it (required)
      --seconds S        game seconds to run before the shot (default 0.5)
  check-content        load every content file and report each problem as file:line: message

options:
  --content DIR        the content folder (default: the one beside the program)
  --data-dir DIR       where saved progress lives (default: $XDG_DATA_HOME/kolva or ~/.local/share/kolva);
                       sim and shot use a fresh temporary folder unless this is given
  --seed N             the run's random seed (play: from the clock, logged; sim and shot: 1)
  --scene NAME         the scene to start in (default: game)
  --help               this text

exit status: 0 success, 1 failure (a one-line reason on standard error), 2 usage error
)";
}

namespace {

std::uint64_t parse_seed(const std::string& v) {
    std::uint64_t n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc{} || end != v.data() + v.size()) throw usage_error("--seed takes a whole number, not \"" + v + "\"");
    return n;
}

double parse_seconds(const std::string& v) {
    double d = 0;
    if (!engine::parse_number(v, d) || d < 0 || d > 1e7)
        throw usage_error("--seconds takes a number of seconds from 0 up, not \"" + v + "\"");
    return d;
}

} // namespace

options parse_options(const std::vector<std::string>& args) {
    options o;
    bool have_command = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw usage_error(a + " needs a value");
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.cmd = command::help;
            return o;
        } else if (a == "--content") {
            o.content_dir = value();
        } else if (a == "--data-dir") {
            o.data_dir = value();
        } else if (a == "--seed") {
            o.seed = parse_seed(value());
        } else if (a == "--scene") {
            o.scene = value();
        } else if (a == "--seconds" && have_command && (o.cmd == command::sim || o.cmd == command::shot)) {
            o.seconds = parse_seconds(value());
        } else if (a == "--json" && have_command && o.cmd == command::sim) {
            o.json = true;
        } else if (a == "--out" && have_command && o.cmd == command::shot) {
            o.out = value();
        } else if (!a.empty() && a[0] == '-') {
            throw usage_error("unknown option " + a + (have_command ? " for this command" : ""));
        } else if (!have_command) {
            if (a == "play") o.cmd = command::play;
            else if (a == "sim") o.cmd = command::sim;
            else if (a == "shot") o.cmd = command::shot;
            else if (a == "check-content") o.cmd = command::check_content;
            else throw usage_error("unknown command \"" + a + "\"");
            have_command = true;
        } else {
            throw usage_error("unexpected argument \"" + a + "\"");
        }
    }
    if (!have_command) throw usage_error("no command given");
    if (o.cmd == command::shot && o.out.empty()) throw usage_error("shot needs --out FILE.png");
    if (o.seconds < 0) o.seconds = o.cmd == command::sim ? 60.0 : 0.5;
    return o;
}

} // namespace kolva::app
