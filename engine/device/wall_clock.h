#pragma once
// The wall clock the game's day and minute timers read: UTC, as a tick count of 100-nanosecond units since
// midnight of 1 January of year 1, so a clock set to another time zone or moved across a daylight-saving
// change cannot shift a timer. The device's clock serves unless a test attaches a fake one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using ticks = std::int64_t;

inline constexpr ticks ticks_per_second = 10'000'000;
inline constexpr ticks ticks_per_minute = 60 * ticks_per_second;
inline constexpr ticks ticks_per_hour = 60 * ticks_per_minute;
inline constexpr ticks ticks_per_day = 24 * ticks_per_hour;
// Ticks from 0001-01-01 to the Unix epoch, 1970-01-01.
inline constexpr ticks unix_epoch_ticks = 621'355'968'000'000'000;

class wall_clock {
public:
    virtual ~wall_clock() = default;
    // Now, in UTC ticks.
    virtual ticks now() const = 0;

    // The attached clock, else the device's.
    static const wall_clock& current();
    // Uses this clock from now on (nullptr: back to the device's); returns the previously attached one.
    static const wall_clock* attach(const wall_clock* clock);
};

// The device's clock.
class system_wall_clock : public wall_clock {
public:
    ticks now() const override;
};

// A clock that shows what it is told (tests).
class fake_wall_clock : public wall_clock {
public:
    explicit fake_wall_clock(ticks start = 0) : now_(start) {}
    ticks now() const override { return now_; }
    void set(ticks t) { now_ = t; }
    void advance(ticks by) { now_ += by; }

private:
    ticks now_;
};

// The ticks of a UTC date and time (proleptic Gregorian calendar).
ticks ticks_of_utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// A stored tick count: the decimal text of a whole number, nothing else; none for any other text.
std::optional<ticks> parse_ticks(std::string_view text);
std::string ticks_text(ticks t);
// "hh:mm:ss" of a span: whole hours (two digits at least, days counted in), minutes and seconds; a negative
// span reads 00:00:00.
std::string format_hms(ticks span);

// A saved time as timers read it: missing or unreadable text is the earliest time (long past); a time in the
// future (a clock that was set forward, then back) is now, so it cannot hold a timer back for longer than
// its own length.
struct saved_time {
    ticks value = 0;
    bool was_future = false;
    bool unreadable = false;
};
saved_time read_saved_time(std::string_view text, ticks now);

} // namespace engine
