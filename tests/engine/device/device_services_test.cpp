// The device services: UTC ticks and saved times, the install's id, and which links open.
#include <gtest/gtest.h>

#include "engine/device/install_id.h"
#include "engine/device/link_opener.h"
#include "engine/device/wall_clock.h"
#include "engine/store/kv_store.h"
#include "support/test_support.h"

namespace {

TEST(wall_clock, ticks_count_from_year_one_in_utc) {
    EXPECT_EQ(engine::ticks_of_utc(1970, 1, 1), engine::unix_epoch_ticks);
    EXPECT_EQ(engine::ticks_of_utc(1, 1, 1), 0);
    // A date given without an hour means midnight, so from noon on the 26th to the 27th is half a
    // day.
    EXPECT_EQ(engine::ticks_of_utc(2026, 12, 27) - engine::ticks_of_utc(2026, 12, 26, 12),
              engine::ticks_per_day / 2);
    // The device clock is in the same count and near enough to now.
    const engine::ticks now = engine::system_wall_clock().now();
    // The bounds are wide because this reads the real clock; the test needs the machine's date to
    // lie between 2024 and 2100.
    EXPECT_GT(now, engine::ticks_of_utc(2024, 1, 1));
    EXPECT_LT(now, engine::ticks_of_utc(2100, 1, 1));
}

TEST(wall_clock, saved_times_read_as_timers_need_them) {
    // A fixed moment stands in for the present, so which rows count as future does not depend on
    // the day the test runs.
    const engine::ticks now = engine::ticks_of_utc(2026, 12, 26, 12);
    struct row {
        const char* text;
        engine::ticks value;
        bool future, unreadable;
    } rows[] = {
        {"638000000000000000", 638000000000000000, false, false},
        {"", 0, false, true},
        {"12:00", 0, false, true},
        {"1e18", 0, false, true},
        {" 5", 0, false, true},
        {"-5", 0, false, true},
        {"99999999999999999999999", 0, false, true}, // past the range
        {"700000000000000000", now, true, false},    // in the future
    };
    // A past time comes back unchanged, a future one is pulled back to now and flagged, and
    // unreadable text gives 0 with its own flag, which tells it from a real zero.
    for (const row& r : rows) {
        const engine::saved_time t = engine::read_saved_time(r.text, now);
        EXPECT_EQ(t.value, r.value) << r.text;
        EXPECT_EQ(t.was_future, r.future) << r.text;
        EXPECT_EQ(t.unreadable, r.unreadable) << r.text;
    }
}

// A negative span shows as zero, the 9999999 ticks short of a further second are dropped and not
// rounded up, and hours run on past 23 instead of turning into days.
TEST(wall_clock, spans_format_as_hours_minutes_seconds) {
    EXPECT_EQ(engine::format_hms(0), "00:00:00");
    EXPECT_EQ(engine::format_hms(-engine::ticks_per_hour), "00:00:00");
    EXPECT_EQ(engine::format_hms(engine::ticks_per_hour * 3 + engine::ticks_per_minute * 4 +
                                 engine::ticks_per_second * 5 + 9999999),
              "03:04:05");
    EXPECT_EQ(engine::format_hms(engine::ticks_per_day + engine::ticks_per_second), "24:00:01");
}

TEST(install_id, is_made_once_and_kept) {
    // Declared before the store so that it is destroyed after it.
    kolva_test::temp_dir dir;
    engine::kv_store prefs = engine::kv_store::open(dir.path() + "/prefs.sqlite");
    const std::string id = engine::install_id(prefs);
    EXPECT_TRUE(engine::is_install_id(id)) << id;
    EXPECT_EQ(engine::install_id(prefs), id);
    EXPECT_EQ(prefs.get_string(engine::install_id_key), id);
    // A newly made id differs from the first, so the equal answers above can only come from the
    // stored value.
    EXPECT_NE(engine::make_install_id(), id);
    // A stored value of another form is replaced.
    prefs.set_string(engine::install_id_key, "not-an-id");
    EXPECT_TRUE(engine::is_install_id(engine::install_id(prefs)));
}

// The scheme matches in either case, a host must follow it, and a blank or line break anywhere
// refuses the address.
TEST(link_opener, opens_only_http_and_https_addresses) {
    struct row {
        const char* url;
        bool opens;
    } rows[] = {
        {"https://example.org/help", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/a?b=c", true},
        {"ftp://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--x", false},
        {"", false},
        {"-oProxyCommand=x", false},
    };
    engine::fake_link_opener fake;
    // The attached opener is shared and the fake lives on this test's stack, so the previous one
    // is put back before the test ends. The checks between are EXPECT, which carry on after a
    // failure and so cannot skip that step.
    engine::link_opener* previous = engine::link_opener::attach(&fake);
    for (const row& r : rows) EXPECT_EQ(engine::link_opener::current().open(r.url), r.opens) << r.url;
    engine::link_opener::attach(previous);
    // Only the accepted addresses reach the fake, in table order and with their capitals kept.
    EXPECT_EQ(fake.opened, (std::vector<std::string>{"https://example.org/help", "http://example.org",
                                                     "HTTPS://Example.org/a?b=c"}));
}

} // namespace
