/*
 * Checks that a text becomes a number only when the whole of it is one and the value lies between
 * the two bounds, both included; otherwise the answer is empty, not a value clamped to the nearer
 * bound.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/whole_number.h"

TEST(whole_number, reads_all_of_the_text_within_its_bounds_or_nothing) {
    struct row {
        const char* text;
        int low, high;
        std::optional<int> expected;
    };
    const row rows[] = {
        {"3", 1, 3, 3},
        {"1", 1, 3, 1},
        {"0", 1, 3, std::nullopt},  // below
        {"4", 1, 3, std::nullopt},  // above
        {"-2", -5, 5, -2},          // a minus sign is a number's own
        {"+2", 0, 5, std::nullopt}, // a plus sign is not
        {" 2", 0, 5, std::nullopt}, // nor blanks
        {"2 ", 0, 5, std::nullopt},
        {"2.5", 0, 5, std::nullopt},
        {"12x", 0, 100, std::nullopt},
        {"", 0, 5, std::nullopt},
        {"99999999999", 0, 2147483647, std::nullopt}, // too large for the type
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string("\"") + r.text + "\"");
        EXPECT_EQ(engine::whole_number(r.text, r.low, r.high), r.expected);
    }
    // Without bounds the type's own range applies: the largest 64-bit value is read, and -1 is
    // refused instead of wrapping round to it.
    EXPECT_EQ(engine::whole_number<std::uint64_t>("18446744073709551615"), UINT64_MAX);
    EXPECT_EQ(engine::whole_number<std::uint64_t>("-1"), std::nullopt);
}
