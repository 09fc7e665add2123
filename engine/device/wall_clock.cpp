/*
 * Timers reach the time through wall_clock::current(), which returns the attached clock or else
 * one shared device clock. Saved times travel as decimal text written by ticks_text and read back
 * through read_saved_time, which uses parse_ticks and never returns a value below zero, nor one
 * above a non-negative now.
 */
#include "engine/device/wall_clock.h"

#include <charconv>
#include <chrono>
#include <cstdio>

namespace engine {

namespace {
const system_wall_clock& device_clock() {
    static const system_wall_clock c;
    return c;
}
// Not owned: a clock must be attached over or detached before it is destroyed.
const wall_clock* attached = nullptr;
} // namespace

const wall_clock& wall_clock::current() { return attached ? *attached : device_clock(); }

const wall_clock* wall_clock::attach(const wall_clock* clock) {
    const wall_clock* previous = attached;
    attached = clock;
    return previous;
}

ticks system_wall_clock::now() const {
    // system_clock is UTC since the Unix epoch (C++20).
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // One tick is 100 ns, so the division drops the remainder: 250 ns counts as 2 ticks.
    return unix_epoch_ticks + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

ticks ticks_of_utc(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    const sys_days d = year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                      std::chrono::day{static_cast<unsigned>(day)}};
    const ticks days_since_unix = d.time_since_epoch().count();
    return unix_epoch_ticks + days_since_unix * ticks_per_day + hour * ticks_per_hour + minute * ticks_per_minute +
           second * ticks_per_second;
}

std::optional<ticks> parse_ticks(std::string_view text) {
    ticks v = 0;
    if (text.empty()) return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The end check refuses trailing characters such as "12x"; ec catches overflow and text that
    // starts with no number.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::string ticks_text(ticks t) { return std::to_string(t); }

std::string format_hms(ticks span) {
    if (span < 0) span = 0;
    const long long seconds = span / ticks_per_second;
    char buf[32];
    // Hours are not wrapped at 24: 90061 seconds give "25:01:01".
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return buf;
}

saved_time read_saved_time(std::string_view text, ticks now) {
    saved_time out;
    const std::optional<ticks> t = parse_ticks(text);
    // A negative count parses, but is treated like unreadable text.
    if (!t || *t < 0) {
        out.unreadable = true;
        out.value = 0;
        return out;
    }
    out.value = *t;
    if (out.value > now) {
        out.value = now;
        out.was_future = true;
    }
    return out;
}

} // namespace engine
