/*
 * Condenses a set of finished careers, held as JSON records, into percentile bands and renders
 * them as a plain text table, CSV files and one HTML page with inline SVG charts. Each figure
 * follows the same path: a query walks the careers and collects one number from each career that
 * has it, the numbers become a band of 10th, 50th and 90th percentiles, and a formatter turns the
 * band into text. Drops, deaths and arena tries take a side route through helpers that sum over
 * the careers first. The careers are fixed at construction and the renderers are const, so they
 * can be called in any order; writing to disk renders everything first and then stores it file by
 * file.
 */
#include "game/balance/balance_report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>

namespace kolva {

namespace {

// Sizes the per-grade arrays and bounds the grade loops. The table headings spell out four grades
// and table() prints per(0) to per(3), so a change here has to be carried there by hand.
constexpr int grades = 4;
constexpr int dungeons = 10;
constexpr int arena_steps = 20;

// Fixed-point text with the given number of decimals. snprintf bounds the result to 63 characters,
// so an extremely large value is cut short instead of overrunning the buffer.
std::string fmt(double v, int decimals = 2) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Works on one character at a time and appends to a new string, so the ampersand of a replacement
// is never escaped a second time.
std::string escape(const std::string& s) {
    std::string out;
    for (const char c : s) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

// A CSV field: quoted when it holds a comma or a quote.
std::string csv(const std::string& s) {
    // A line break also forces quoting, since a bare one would end the CSV row early.
    if (s.find_first_of(",\"\n") == std::string::npos) return s;
    std::string out = "\"";
    // Inner quotes are doubled as CSV readers expect: a"b becomes "a""b".
    for (const char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// An empty band still yields two commas, that is three empty fields, so the columns after it stay
// under their headings. An empty field also keeps "nobody got here" apart from a real zero.
std::string bandCsv(const balance_report::band& b, int decimals = 3) {
    if (b.n == 0) return ",,";
    return fmt(b.p10, decimals) + "," + fmt(b.p50, decimals) + "," + fmt(b.p90, decimals);
}

// ---- charts ----

struct series {
    // x and y run in parallel: y[i] is the band at x[i], and chart() indexes y by the size of x,
    // so the two must be filled together. The colour should be in #rrggbb form, or the band is
    // drawn as strongly as the line.
    std::string name;
    std::string colour;
    std::vector<double> x;
    std::vector<balance_report::band> y; // n == 0: no point there
};

// A nice step for about `want` ticks over the span.
double tickStep(double span, int want) {
    // A zero or negative span has no usable logarithm, so it gets a plain step of 1.
    if (span <= 0) return 1;
    // Rounds the raw step up to 1, 2, 5 or 10 times a power of ten. For a span of 37 and 5 wanted
    // ticks, raw is 7.4 and mag is 1; 1, 2 and 5 are too small, so the step is 10. Rounding up
    // means there may be fewer ticks than asked for.
    const double raw = span / want;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * mag) return m * mag;
    // Reached only when floating-point rounding leaves raw a hair above 10 * mag.
    return 10 * mag;
}

// A band's colour: a quarter of the line's over white (opaque, so every renderer draws it alike).
std::string pale(const std::string& colour) {
    // A colour in another form, such as a named one, is passed through unchanged because the digit
    // pairs below could not be cut from it.
    if (colour.size() != 7 || colour[0] != '#') return colour;
    std::string out = "#";
    for (int i = 0; i < 3; ++i) {
        // Takes the red, green and blue pairs in turn, at offsets 1, 3 and 5.
        const int v = std::stoi(colour.substr(1 + 2 * static_cast<std::size_t>(i), 2), nullptr, 16);
        char buf[3];
        // Keeps a quarter of the channel's distance from white. For #c0392b, c0 is 192, 63 / 4
        // gives 15 and the result is 240, or f0; the whole colour becomes #f0ceca. The value stays
        // within 192 to 255, so it is always two hex digits and fits buf with its terminator.
        std::snprintf(buf, sizeof buf, "%02x", 255 - (255 - v) / 4);
        out += buf;
    }
    return out;
}

// Makes two passes over the series: the first finds the ranges so that the scales can be fixed,
// the second places the points with them. Bands with n == 0 are skipped in both passes, so they
// neither stretch the axes nor draw anything.
std::string chart(const std::string& title, const std::string& xLabel, const std::string& yLabel,
                  const std::vector<series>& all) {
    // L, R, T and B are the margins around the plot area. W and H are repeated as literal numbers
    // in the SVG header and in the centred texts below, so they have to change together.
    constexpr double W = 640, H = 300, L = 60, R = 20, T = 52, B = 45;
    // The x range starts inverted so that the first real point sets both ends. y1 starts at 0
    // because the vertical axis begins at zero, whatever the data.
    double x0 = 1e300, x1 = -1e300, y1 = 0;
    for (const series& s : all)
        for (std::size_t i = 0; i < s.x.size(); ++i) {
            if (s.y[i].n == 0) continue;
            x0 = std::min(x0, s.x[i]);
            x1 = std::max(x1, s.x[i]);
            y1 = std::max(y1, s.y[i].p90);
        }
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"300\" viewBox=\"0 0 640 300\" "
        "font-family=\"sans-serif\" font-size=\"11\">\n<rect width=\"640\" height=\"300\" fill=\"#fff\"/>\n";
    svg += "<text x=\"320\" y=\"18\" text-anchor=\"middle\" font-size=\"14\" font-weight=\"bold\">" +
           escape(title) + "</text>\n";
    // The range is still inverted, so no series had a point; returning here keeps the sentinel
    // values out of the scale arithmetic.
    if (x0 > x1)
        return svg + "<text x=\"320\" y=\"150\" text-anchor=\"middle\">no career got here</text>\n</svg>\n";
    // A single x would make px() divide by zero. Widened by 1, the lone point sits at the left
    // edge of the plot.
    if (x1 == x0) x1 = x0 + 1;
    // With nothing above zero, py() would divide by zero, so the axis runs to 1 and the values lie
    // on the base line.
    if (y1 <= 0) y1 = 1;
    // Raises the top of the axis to a whole number of ticks: a largest p90 of 37 gives a step of
    // 10 and a top of 40, so the highest grid line closes the plot and the band stays below it.
    const double ys = tickStep(y1, 5);
    y1 = std::ceil(y1 / ys) * ys;
    // Maps x0 to 60 and x1 to 620, the inner edges of the left and right margins.
    auto px = [&](double x) { return L + (x - x0) / (x1 - x0) * (W - L - R); };
    // SVG y grows downwards, hence the subtraction: 0 lands at 255 and y1 at 52.
    auto py = [&](double y) { return H - B - y / y1 * (H - T - B); };
    // Axes and grid.
    for (double y = 0; y <= y1 + 1e-9; y += ys) {
        // The small allowance in the loop condition keeps the topmost line when repeated additions
        // of a step such as 0.2 end slightly above y1.
        svg += "<line x1=\"" + fmt(L, 1) + "\" y1=\"" + fmt(py(y), 1) + "\" x2=\"" + fmt(W - R, 1) + "\" y2=\"" +
               fmt(py(y), 1) + "\" stroke=\"#ddd\"/>\n";
        svg += "<text x=\"" + fmt(L - 5, 1) + "\" y=\"" + fmt(py(y) + 4, 1) + "\" text-anchor=\"end\">" +
               fmt(y, ys < 1 ? 1 : 0) + "</text>\n";
    }
    const double xs = tickStep(x1 - x0, 8);
    // Begins at the first multiple of the step not below x0, so the labels are round numbers even
    // when the data starts elsewhere. For steps 2 to 20 the tick step is 5 and the labels are 5,
    // 10, 15 and 20.
    for (double x = std::ceil(x0 / xs) * xs; x <= x1 + 1e-9; x += xs)
        svg += "<text x=\"" + fmt(px(x), 1) + "\" y=\"" + fmt(H - B + 15, 1) + "\" text-anchor=\"middle\">" +
               fmt(x, xs < 1 ? 1 : 0) + "</text>\n";
    svg += "<line x1=\"" + fmt(L, 1) + "\" y1=\"" + fmt(H - B, 1) + "\" x2=\"" + fmt(W - R, 1) + "\" y2=\"" +
           fmt(H - B, 1) + "\" stroke=\"#333\"/>\n";
    svg += "<text x=\"" + fmt((L + W - R) / 2, 1) + "\" y=\"" + fmt(H - 8, 1) + "\" text-anchor=\"middle\">" +
           escape(xLabel) + "</text>\n";
    svg += "<text x=\"8\" y=\"" + fmt(T - 8, 1) + "\">" + escape(yLabel) + "</text>\n";
    // Every band first, then the medians over them, then the legend.
    std::string bands, lines, legend;
    // Shared by the whole loop: each series puts its legend entry here and then moves it to the
    // right.
    double legendX = L + 10;
    for (const series& s : all) {
        // upper runs left to right along p90 and lower runs right to left along p10, so joined
        // they trace the outline of the band as one closed polygon.
        std::string upper, lower, median;
        for (std::size_t i = 0; i < s.x.size(); ++i) {
            // Leaving a point out makes no gap: the line and the band run straight between its
            // neighbours.
            if (s.y[i].n == 0) continue;
            upper += fmt(px(s.x[i]), 1) + "," + fmt(py(s.y[i].p90), 1) + " ";
            median += fmt(px(s.x[i]), 1) + "," + fmt(py(s.y[i].p50), 1) + " ";
        }
        // The test comes before the decrement takes effect in the body, so the unsigned index
        // visits size - 1 down to 0 and an empty series is skipped without wrapping.
        for (std::size_t i = s.x.size(); i-- > 0;)
            if (s.y[i].n != 0) lower += fmt(px(s.x[i]), 1) + "," + fmt(py(s.y[i].p10), 1) + " ";
        bands += "<polygon points=\"" + upper + lower + "\" fill=\"" + pale(s.colour) + "\" stroke=\"none\"/>\n";
        lines +=
            "<polyline points=\"" + median + "\" fill=\"none\" stroke=\"" + s.colour + "\" stroke-width=\"2\"/>\n";
        // Dots mark the medians only in series of at most 30 entries, empty ones included in that
        // count. On a curve sampled each minute they would merge into a thick line.
        for (std::size_t i = 0; i < s.x.size(); ++i)
            if (s.y[i].n != 0 && s.x.size() <= 30)
                lines += "<circle cx=\"" + fmt(px(s.x[i]), 1) + "\" cy=\"" + fmt(py(s.y[i].p50), 1) +
                         "\" r=\"2.5\" fill=\"" + s.colour + "\"/>\n";
        legend += "<rect x=\"" + fmt(legendX, 1) + "\" y=\"" + fmt(T - 26, 1) +
                  "\" width=\"10\" height=\"10\" fill=\"" + s.colour + "\"/><text x=\"" + fmt(legendX + 14, 1) +
                  "\" y=\"" + fmt(T - 17, 1) + "\">" + escape(s.name) + " (median, 10th-90th)</text>\n";
        // The text width is estimated, not measured: 7 units a character, with 20 for the suffix
        // added above, plus 14 for the colour square. "earned" takes 14 + 7 * 26 = 196, so the
        // next entry starts at 266.
        legendX += 14 + 7.0 * static_cast<double>(s.name.size() + 20);
    }
    // SVG paints in document order, so this order keeps one series' band from covering another's
    // median line.
    svg += bands + lines + legend;
    return svg + "</svg>\n";
}

// Headings and cells are escaped here, so callers pass raw text; text escaped beforehand would
// show its entities. Rows are not matched against the head, so each caller must supply as many
// cells as headings.
std::string htmlTable(const std::vector<std::string>& head, const std::vector<std::vector<std::string>>& rows) {
    std::string t = "<table>\n<tr>";
    for (const auto& h : head) t += "<th>" + escape(h) + "</th>";
    t += "</tr>\n";
    for (const auto& r : rows) {
        t += "<tr>";
        for (const auto& c : r) t += "<td>" + escape(c) + "</td>";
        t += "</tr>\n";
    }
    return t + "</table>\n";
}

// Gives the median first, then the spread, as in "2.00 (1.00-3.00)". A lone dash means that no
// career supplied a value, which is different from 0.
std::string bandText(const balance_report::band& b, int decimals = 2) {
    if (b.n == 0) return "-";
    return fmt(b.p50, decimals) + " (" + fmt(b.p10, decimals) + "-" + fmt(b.p90, decimals) + ")";
}

} // namespace

// Interpolates linearly between the two nearest ranks of its own sorted copy, so the caller's
// order is left alone. For {1, 2, 3, 4} and q = 0.1, at is 0.3, lo is 0 and the result is 1.3. q
// must lie in 0 to 1; hi is capped at the last index so that q = 1, or a single value, stays in
// range. An empty list gives 0, which bandOf() avoids by returning earlier.
double balance_report::quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double at = q * static_cast<double>(values.size() - 1);
    const auto lo = static_cast<std::size_t>(std::floor(at));
    const std::size_t hi = std::min(values.size() - 1, lo + 1);
    return values[lo] + (values[hi] - values[lo]) * (at - static_cast<double>(lo));
}

// n carries the number of values behind the percentiles. With no values it is 0, the mark by which
// the formatters and chart() tell that the band has no figures.
balance_report::band balance_report::bandOf(const std::vector<double>& values) {
    band b;
    b.n = static_cast<int>(values.size());
    if (values.empty()) return b;
    b.p10 = quantile(values, 0.1);
    b.p50 = quantile(values, 0.5);
    b.p90 = quantile(values, 0.9);
    return b;
}

balance_report::balance_report(std::vector<nlohmann::json> careers, double hours, std::uint64_t seed)
    : careers_(std::move(careers)), hours_(hours), seed_(seed) {}

// Looks the step up under its decimal text and turns seconds into hours: 5400 becomes 1.5. Careers
// without the entry are left out, not counted as zero, so n is the number that got there and the
// percentiles describe only those. A low median with a small n may therefore just reflect a few
// fast careers.
balance_report::band balance_report::arenaStep(int step) const {
    std::vector<double> v;
    for (const auto& c : careers_) {
        const auto& a = c.at("arena_reached");
        // A step beyond the last one yields an empty band.
        if (step <= arena_steps) {
            if (const auto it = a.find(std::to_string(step)); it != a.end())
                v.push_back(it->get<double>() / 3600.0);
        }
    }
    return bandOf(v);
}

// Same scheme as arenaStep(): keyed by the number as text, seconds to hours, and careers without
// the entry left out.
balance_report::band balance_report::dungeon(int d) const {
    std::vector<double> v;
    for (const auto& c : careers_) {
        const auto& a = c.at("dungeon_first");
        if (const auto it = a.find(std::to_string(d)); it != a.end()) v.push_back(it->get<double>() / 3600.0);
    }
    return bandOf(v);
}

// The longest career decides, so later minutes may be backed by fewer careers than earlier ones.
int balance_report::minutes() const {
    std::size_t m = 0;
    for (const auto& c : careers_) m = std::max(m, c.at("samples").size());
    return static_cast<int>(m);
}

// minute counts from 1 while the samples are indexed from 0. A career that has no sample for that
// minute drops out of the band instead of repeating its last value. Testing minute >= 1 first
// keeps a zero or negative number away from the unsigned conversion.
balance_report::band balance_report::sampled(const char* key, int minute) const {
    std::vector<double> v;
    for (const auto& c : careers_) {
        const auto& s = c.at("samples");
        if (minute >= 1 && static_cast<std::size_t>(minute) <= s.size())
            v.push_back(s[static_cast<std::size_t>(minute - 1)].at(key).get<double>());
    }
    return bandOf(v);
}

int balance_report::hourCount() const {
    std::size_t h = 0;
    for (const auto& c : careers_) h = std::max(h, c.at("hours").size());
    return static_cast<int>(h);
}

// hour counts from 0, unlike the minute of sampled(); the renderers add 1 when they print it.
// Careers with fewer hours are left out of the band.
balance_report::band balance_report::ledger(const char* key, int hour) const {
    std::vector<double> v;
    for (const auto& c : careers_) {
        const auto& hs = c.at("hours");
        if (static_cast<std::size_t>(hour) < hs.size())
            v.push_back(hs[static_cast<std::size_t>(hour)].at(key).get<double>());
    }
    return bandOf(v);
}

namespace {

// Equipment drops by grade and play time, per map kind, summed over careers.
struct drop_totals {
    // Both maps are filled under the same kind, so a kind found in byGrade can be looked up in
    // seconds with at(). Index 0 of the array holds grade 1.
    std::map<std::string, std::array<long long, grades>> byGrade;
    std::map<std::string, double> seconds;
};

drop_totals dropTotals(const std::vector<nlohmann::json>& careers) {
    drop_totals t;
    for (const auto& c : careers)
        for (const auto& [kind, d] : c.at("drops").items()) {
            // The first use of a kind creates its array with zeros, so the sums below start clean.
            auto& g = t.byGrade[kind];
            // The index into "grades" is not range-checked by [], so each record must carry at
            // least four counts.
            for (int i = 0; i < grades; ++i)
                g[static_cast<std::size_t>(i)] += d.at("grades")[static_cast<std::size_t>(i)].get<long long>();
            t.seconds[kind] += d.at("seconds").get<double>();
        }
    return t;
}

// Map kinds in play order: dungeon1 .. dungeon10, then the arena.
std::vector<std::string> kindsInOrder(const drop_totals& t) {
    // The map's own order is alphabetical and would put dungeon10 before dungeon2, so the dungeons
    // are looked up by number first. Other kinds follow in alphabetical order, which means a new
    // kind shows up in the report without a change here.
    std::vector<std::string> kinds;
    for (int d = 1; d <= dungeons; ++d)
        if (t.byGrade.count("dungeon" + std::to_string(d))) kinds.push_back("dungeon" + std::to_string(d));
    for (const auto& [k, g] : t.byGrade)
        if (std::find(kinds.begin(), kinds.end(), k) == kinds.end()) kinds.push_back(k);
    return kinds;
}

// Deaths by map and cause, summed over careers, most first.
std::vector<std::pair<std::pair<std::string, std::string>, int>>
deathTotals(const std::vector<nlohmann::json>& careers) {
    // Counting in a map sorts the pairs by map and then cause. The stable sort keeps that order
    // among equal counts, so the same careers always give the same list.
    std::map<std::pair<std::string, std::string>, int> count;
    for (const auto& c : careers)
        for (const auto& d : c.at("deaths"))
            count[{d.at("map").get<std::string>(), d.at("cause").get<std::string>()}] += 1;
    std::vector<std::pair<std::pair<std::string, std::string>, int>> out(count.begin(), count.end());
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return out;
}

} // namespace

std::string balance_report::csvArena() const {
    std::string s = "arena_step,careers_reaching,careers,hours_p10,hours_p50,hours_p90\n";
    // Starts at step 1, whereas table() and html() list the arena from step 2.
    for (int step = 1; step <= arena_steps; ++step) {
        const band b = arenaStep(step);
        s += std::to_string(step) + "," + std::to_string(b.n) + "," + std::to_string(careers_.size()) + "," +
             bandCsv(b) + "\n";
    }
    return s;
}

std::string balance_report::csvDungeons() const {
    std::string s = "dungeon,careers_reaching,careers,hours_p10,hours_p50,hours_p90\n";
    for (int d = 1; d <= dungeons; ++d) {
        const band b = dungeon(d);
        s += std::to_string(d) + "," + std::to_string(b.n) + "," + std::to_string(careers_.size()) + "," +
             bandCsv(b) + "\n";
    }
    return s;
}

std::string balance_report::csvProgress() const {
    // The headings are matched to the values by position only: the order here must follow the
    // order of the sampled() calls in the loop.
    std::string s =
        "minute,scale_lv_p10,scale_lv_p50,scale_lv_p90,grade_p10,grade_p50,grade_p90,power_p10,power_p50,"
        "power_p90,arena_step_p10,arena_step_p50,arena_step_p90\n";
    for (int m = 1; m <= minutes(); ++m)
        s += std::to_string(m) + "," + bandCsv(sampled("scale_lv", m)) + "," + bandCsv(sampled("grade", m)) + "," +
             bandCsv(sampled("power", m)) + "," + bandCsv(sampled("arena_step", m)) + "\n";
    return s;
}

std::string balance_report::csvCurrency() const {
    std::string s =
        "hour,gold_earned_p10,gold_earned_p50,gold_earned_p90,gold_spent_p10,gold_spent_p50,gold_spent_p90,"
        "dia_earned_p10,dia_earned_p50,dia_earned_p90,dia_spent_p10,dia_spent_p50,dia_spent_p90\n";
    // ledger() counts hours from 0, the printed column from 1.
    for (int h = 0; h < hourCount(); ++h)
        s += std::to_string(h + 1) + "," + bandCsv(ledger("gold_earned", h), 1) + "," +
             bandCsv(ledger("gold_spent", h), 1) + "," + bandCsv(ledger("dia_earned", h), 1) + "," +
             bandCsv(ledger("dia_spent", h), 1) + "\n";
    return s;
}

std::string balance_report::csvDrops() const {
    const drop_totals t = dropTotals(careers_);
    std::string s = "map,grade,drops,hours_played,drops_per_hour\n";
    for (const std::string& k : kindsInOrder(t)) {
        // The rate is worked out from the unrounded hours, so dividing the printed columns may
        // give a slightly different figure. A kind with no time played gets a rate of 0 instead of
        // a division by zero.
        const double h = t.seconds.at(k) / 3600.0;
        for (int g = 0; g < grades; ++g) {
            const long long n = t.byGrade.at(k)[static_cast<std::size_t>(g)];
            s += k + "," + std::to_string(g + 1) + "," + std::to_string(n) + "," + fmt(h, 3) + "," +
                 fmt(h > 0 ? static_cast<double>(n) / h : 0, 2) + "\n";
        }
    }
    return s;
}

std::string balance_report::csvDeaths() const {
    std::string s = "map,cause,deaths,per_career\n";
    // Map and cause go through csv() because they are text taken from the records, and a comma in
    // one would shift the columns after it.
    for (const auto& [key, n] : deathTotals(careers_))
        s += csv(key.first) + "," + csv(key.second) + "," + std::to_string(n) + "," +
             fmt(static_cast<double>(n) / static_cast<double>(std::max<std::size_t>(1, careers_.size())), 3) +
             "\n";
    return s;
}

namespace {

// Arena tries by step: how many, how many won, and the players' best scale level and length of a try.
struct arena_try_totals {
    // Each try adds one entry to both lists, so their length equals tries, and wins can't exceed
    // it.
    int tries = 0, wins = 0;
    std::vector<double> bestLv, seconds;
};

std::map<int, arena_try_totals> arenaTries(const std::vector<nlohmann::json>& careers) {
    std::map<int, arena_try_totals> t;
    for (const auto& c : careers) {
        // Unlike the keys read with at(), which throw when absent, this one is optional: a career
        // without it simply adds no tries.
        const auto it = c.find("arena_tries");
        if (it == c.end()) continue;
        for (const auto& a : *it) {
            // The first try at a step creates its totals with zeros; the map keeps the steps in
            // ascending order for the renderers.
            arena_try_totals& s = t[a.at("step").get<int>()];
            s.tries += 1;
            s.wins += a.at("won").get<bool>() ? 1 : 0;
            s.bestLv.push_back(a.at("best_lv").get<double>());
            s.seconds.push_back(a.at("seconds").get<double>());
        }
    }
    return t;
}

} // namespace

std::string balance_report::csvArenaTries() const {
    std::string s =
        "arena_step,tries,wins,best_lv_p10,best_lv_p50,best_lv_p90,seconds_p10,seconds_p50,seconds_p90\n";
    // These bands are taken over tries, not careers, so a career that tried a step ten times
    // weighs ten times as much as one that tried it once.
    for (const auto& [step, t] : arenaTries(careers_))
        s += std::to_string(step) + "," + std::to_string(t.tries) + "," + std::to_string(t.wins) + "," +
             bandCsv(bandOf(t.bestLv), 1) + "," + bandCsv(bandOf(t.seconds), 1) + "\n";
    return s;
}

std::string balance_report::csvCareers() const {
    std::string s = "career,seed,arena_step,deepest_dungeon,power,grade,gold,dia,deaths,sessions\n";
    // The career number is the position in careers_. The seed comes from the career's own record
    // and is read as 64 bits unsigned, so large seeds keep their value.
    for (std::size_t k = 0; k < careers_.size(); ++k) {
        const auto& c = careers_[k];
        const auto& f = c.at("final");
        s += std::to_string(k) + "," + std::to_string(c.at("seed").get<std::uint64_t>()) + "," +
             std::to_string(f.at("arena_step").get<int>()) + "," +
             std::to_string(f.at("deepest_dungeon").get<int>()) + "," + fmt(f.at("power").get<double>()) + "," +
             fmt(f.at("grade").get<double>(), 3) + "," + std::to_string(f.at("gold").get<long long>()) + "," +
             std::to_string(f.at("dia").get<long long>()) + "," + std::to_string(c.at("deaths").size()) + "," +
             std::to_string(c.at("sessions").get<int>()) + "\n";
    }
    return s;
}

std::string balance_report::table() const {
    std::string s = "balance report: " + std::to_string(careers_.size()) + " careers of " + fmt(hours_, 2) +
                    " game hours, seed " + std::to_string(seed_) + "\n";
    s += "\nreached            careers  hours: median (10th-90th)\n";
    // Prints one aligned line with the number that got there over the total, such as "12/40". The
    // buffer is bounded by snprintf, so an overlong line would lose its end, including the line
    // break.
    auto row = [&](const std::string& what, const band& b) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%-18s %3d/%-3zu  %s\n", what.c_str(), b.n, careers_.size(),
                      bandText(b).c_str());
        s += buf;
    };
    for (int d = 1; d <= dungeons; ++d) row("dungeon " + std::to_string(d), dungeon(d));
    for (int step = 2; step <= arena_steps; ++step) row("arena step " + std::to_string(step), arenaStep(step));
    s += "\nhour  gold earned          gold spent           diamonds earned      diamonds spent\n";
    for (int h = 0; h < hourCount(); ++h) {
        char buf[200];
        std::snprintf(buf, sizeof buf, "%4d  %-20s %-20s %-20s %s\n", h + 1,
                      bandText(ledger("gold_earned", h), 0).c_str(), bandText(ledger("gold_spent", h), 0).c_str(),
                      bandText(ledger("dia_earned", h), 0).c_str(), bandText(ledger("dia_spent", h), 0).c_str());
        s += buf;
    }
    // The figures come from the last minute that any career sampled; careers that stopped earlier
    // are not part of them. Without samples the paragraph is left out.
    const int m = minutes();
    if (m > 0) {
        s += "\nat the end (minute " + std::to_string(m) + "): equipment grade " + bandText(sampled("grade", m)) +
             ", power " + bandText(sampled("power", m)) + ", arena step " + bandText(sampled("arena_step", m), 0) +
             "\n";
    }
    const drop_totals t = dropTotals(careers_);
    s += "\nequipment drops per hour played   grade 1   grade 2   grade 3   grade 4\n";
    for (const std::string& k : kindsInOrder(t)) {
        const double h = t.seconds.at(k) / 3600.0;
        char buf[160];
        const auto& g = t.byGrade.at(k);
        // Takes a grade index from 0, so per(0) is grade 1, and gives 0 for a kind with no time
        // played.
        auto per = [&](int i) { return h > 0 ? static_cast<double>(g[static_cast<std::size_t>(i)]) / h : 0.0; };
        std::snprintf(buf, sizeof buf, "%-12s (%7.2f h)          %7.2f   %7.2f   %7.2f   %7.2f\n", k.c_str(), h,
                      per(0), per(1), per(2), per(3));
        s += buf;
    }
    s += "\narena tries   tries   wins   best scale level      seconds a try\n";
    for (const auto& [step, a] : arenaTries(careers_)) {
        char buf[200];
        std::snprintf(buf, sizeof buf, "step %-7d %6d %6d   %-20s  %s\n", step, a.tries, a.wins,
                      bandText(bandOf(a.bestLv), 1).c_str(), bandText(bandOf(a.seconds), 0).c_str());
        s += buf;
    }
    s += "\ndeaths by cause (all careers)\n";
    const auto deaths = deathTotals(careers_);
    if (deaths.empty()) s += "  none\n";
    for (const auto& [key, n] : deaths) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "  %-12s %-20s %5d\n", key.first.c_str(), key.second.c_str(), n);
        s += buf;
    }
    return s;
}

// Builds the page as one string with its style and charts inline, so report.html can be opened or
// moved without the other files.
std::string balance_report::html() const {
    std::string h =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Kolva balance "
        "report</title>\n"
        "<style>body{font-family:sans-serif;max-width:720px;margin:2em auto;color:#222}"
        "table{border-collapse:collapse;margin:1em 0}td,th{border:1px solid #ccc;padding:2px 8px;text-align:right}"
        "th{background:#f3f3f3}svg{display:block;margin:1em 0;border:1px solid #eee}</style>\n</head>\n<body>\n";
    h += "<h1>Kolva balance report</h1>\n<p>" + std::to_string(careers_.size()) + " careers of " + fmt(hours_, 2) +
         " game hours each from a fresh save, report seed " + std::to_string(seed_) +
         ". Figures are medians over the careers with their 10th to 90th percentile band; a time to reach "
         "something counts only the careers that reached it (the column \"careers\").</p>\n";

    // x and y are pushed in pairs. Steps nobody reached are still added, with n == 0, and chart()
    // passes over them.
    series arena{"arena step", "#c0392b", {}, {}};
    for (int step = 2; step <= arena_steps; ++step) {
        arena.x.push_back(step);
        arena.y.push_back(arenaStep(step));
    }
    h += "<h2>Time to each arena step</h2>\n" +
         chart("Game hours to reach each arena step", "arena step", "hours", {arena});
    series dung{"dungeon", "#2471a3", {}, {}};
    for (int d = 1; d <= dungeons; ++d) {
        dung.x.push_back(d);
        dung.y.push_back(dungeon(d));
    }
    h += "<h2>Time to each dungeon</h2>\n" +
         chart("Game hours to first farm each dungeon", "dungeon", "hours", {dung});
    std::vector<std::vector<std::string>> rows;
    for (int d = 1; d <= dungeons; ++d)
        rows.push_back({"dungeon " + std::to_string(d), std::to_string(dungeon(d).n), bandText(dungeon(d))});
    for (int step = 2; step <= arena_steps; ++step)
        rows.push_back(
            {"arena step " + std::to_string(step), std::to_string(arenaStep(step).n), bandText(arenaStep(step))});
    h += htmlTable({"reached", "careers", "hours: median (10th-90th)"}, rows);

    // Builds one series per sampled key with the minute turned into hours: minute 90 is drawn at
    // 1.5. Dividing by 60.0 matters, since an integer division would stack sixty samples on one x.
    auto overTime = [&](const char* key, const std::string& name, const std::string& colour) {
        series s{name, colour, {}, {}};
        for (int m = 1; m <= minutes(); ++m) {
            s.x.push_back(m / 60.0);
            s.y.push_back(sampled(key, m));
        }
        return s;
    };
    h += "<h2>Player level and equipment over time</h2>\n";
    h += chart("Hero's scale level (sampled each game minute)", "game hours", "scale level",
               {overTime("scale_lv", "scale level", "#8e44ad")});
    h += chart("Mean grade of the worn equipment", "game hours", "grade", {overTime("grade", "grade", "#d68910")});
    h += chart("Equipment power (each stat against the best common item of its part)", "game hours", "power",
               {overTime("power", "power", "#117a65")});
    h += chart("Arena step", "game hours", "step", {overTime("arena_step", "arena step", "#c0392b")});

    // Same idea for the hourly ledger: index 0 is drawn as hour 1.
    auto perHour = [&](const char* key, const std::string& name, const std::string& colour) {
        series s{name, colour, {}, {}};
        for (int i = 0; i < hourCount(); ++i) {
            s.x.push_back(i + 1);
            s.y.push_back(ledger(key, i));
        }
        return s;
    };
    h += "<h2>Gold and diamonds per hour</h2>\n";
    // Both series go into one chart so that they share a vertical scale and earnings can be
    // compared with spending directly.
    h += chart("Gold earned and spent in each hour", "hour", "gold",
               {perHour("gold_earned", "earned", "#b7950b"), perHour("gold_spent", "spent", "#566573")});
    h += chart("Diamonds earned and spent in each hour", "hour", "diamonds",
               {perHour("dia_earned", "earned", "#af7ac5"), perHour("dia_spent", "spent", "#566573")});
    // rows is reused for each table, so it has to be emptied first or the previous table's rows
    // would appear again.
    rows.clear();
    for (int i = 0; i < hourCount(); ++i)
        rows.push_back({std::to_string(i + 1), bandText(ledger("gold_earned", i), 0),
                        bandText(ledger("gold_spent", i), 0), bandText(ledger("dia_earned", i), 0),
                        bandText(ledger("dia_spent", i), 0)});
    h += htmlTable({"hour", "gold earned", "gold spent", "diamonds earned", "diamonds spent"}, rows);

    h += "<h2>Equipment drops by grade</h2>\n<p>Equipment that fell on the field, per hour played on the map, "
         "over all careers.</p>\n";
    const drop_totals t = dropTotals(careers_);
    rows.clear();
    for (const std::string& k : kindsInOrder(t)) {
        const double hrs = t.seconds.at(k) / 3600.0;
        std::vector<std::string> r{k, fmt(hrs, 2)};
        for (int g = 0; g < grades; ++g)
            r.push_back(
                fmt(hrs > 0 ? static_cast<double>(t.byGrade.at(k)[static_cast<std::size_t>(g)]) / hrs : 0, 2));
        rows.push_back(r);
    }
    h += htmlTable({"map", "hours played", "grade 1", "grade 2", "grade 3", "grade 4"}, rows);

    h += "<h2>Arena tries</h2>\n<p>An arena step is won at scale level 8; the best level is the highest the "
         "player's "
         "hero reached in a try.</p>\n";
    rows.clear();
    for (const auto& [step, a] : arenaTries(careers_))
        rows.push_back({std::to_string(step), std::to_string(a.tries), std::to_string(a.wins),
                        bandText(bandOf(a.bestLv), 1), bandText(bandOf(a.seconds), 0)});
    h += htmlTable({"arena step", "tries", "wins", "best scale level", "seconds a try"}, rows);
    h += "<h2>Deaths by cause</h2>\n<p>What stood nearest to where the killing blow came from.</p>\n";
    rows.clear();
    for (const auto& [key, n] : deathTotals(careers_))
        rows.push_back(
            {key.first, key.second, std::to_string(n),
             fmt(static_cast<double>(n) / static_cast<double>(std::max<std::size_t>(1, careers_.size())), 2)});
    h += htmlTable({"map", "cause", "deaths", "per career"}, rows);
    h += "<p>The same figures: arena_steps.csv, dungeons.csv, progress.csv, currency.csv, drops.csv, deaths.csv, "
         "careers.csv.</p>\n";
    return h + "</body>\n</html>\n";
}

// Pairs each file name with its full text. Everything is rendered in memory before write() opens
// its first file, so a record that lacks a required key throws before any report file is touched.
std::vector<std::pair<std::string, std::string>> balance_report::files() const {
    return {{"report.html", html()},
            {"arena_steps.csv", csvArena()},
            {"dungeons.csv", csvDungeons()},
            {"progress.csv", csvProgress()},
            {"currency.csv", csvCurrency()},
            {"drops.csv", csvDrops()},
            {"arena_tries.csv", csvArenaTries()},
            {"deaths.csv", csvDeaths()},
            {"careers.csv", csvCareers()}};
}

// Stores each text under a temporary name and renames it when complete, so a reader does not find
// a half-written report under the final name. The first failure throws: files already renamed stay
// in place, later ones are not written, and the .part file at hand may remain.
void balance_report::write(const std::filesystem::path& folder) const {
    std::error_code ec;
    // An existing folder is not an error, so a report can be written over an earlier one.
    std::filesystem::create_directories(folder, ec);
    if (ec) throw std::runtime_error("cannot make the report folder " + folder.string() + ": " + ec.message());
    for (const auto& [name, text] : files()) {
        const std::filesystem::path p = folder / name;
        // Kept in the same folder as the target, so the rename does not have to cross file
        // systems.
        const std::filesystem::path tmp = folder / (name + ".part");
        {
            // Binary mode keeps the line ends as built on every platform. The inner block closes
            // the stream before the rename, which Windows may refuse for a file that is still
            // open.
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out << text;
            // Pushes the buffered text out now, so that a failure such as a full disk shows up in
            // the check that follows.
            out.flush();
            if (!out) throw std::runtime_error("cannot write " + tmp.string());
        }
        // Replaces a file of the same name left by an earlier report.
        std::filesystem::rename(tmp, p, ec);
        if (ec) throw std::runtime_error("cannot write " + p.string() + ": " + ec.message());
    }
}

} // namespace kolva
