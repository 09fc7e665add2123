/*
 * Pins down the text that numbers, booleans, strings and time spans give under custom and standard
 * format patterns, and how compose puts such texts into a template. Most tests are tables of
 * pattern, value and expected text that expect_all runs through to_text; time spans and compose
 * have loops or direct checks of their own. The C++ type of a value matters, since a float and a
 * double carry different numbers of digits.
 */
#include "engine/text/format.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using engine::format_arg;
using engine::to_text;

// The value keeps the type of its literal, so 0.35f and 0.35 are different cases. Dropping the
// suffix changes what a row tests.
struct number_case {
    const char* pattern;
    format_arg value;
    const char* expected;
};

// Does not stop at the first mismatch; the pattern is printed because the failing line number is
// the same for all rows.
void expect_all(const std::vector<number_case>& cases) {
    for (const auto& c : cases)
        EXPECT_EQ(to_text(c.value, c.pattern), c.expected) << "pattern \"" << c.pattern << "\"";
}

// The value is first cut to its significant digits, then rounded with halves going away from zero:
// 5.25 gives 5.3, where rounding to even would give 5.2. A carry may reach the integer part, as
// 0.95 becoming 1.0.
TEST(Format, CustomDigitsRoundHalfAwayFromZero) {
    expect_all({
        {"0.#", 5.0, "5"},
        {"0.#", 7.5f, "7.5"},
        {"0.#", 5.25, "5.3"},
        {"0.#", 0.05, "0.1"},
        {"0.#", 0.04, "0"},
        {"0.#", -0.04, "0"}, // never a negative zero
        {"0.#", -7.25, "-7.3"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0", 0.5f, "1"},
        {"0", 1e20, "100000000000000000000"},
        {"0.0", 0.95, "1.0"},
        {"0.00", 2.675, "2.68"}, // the double is 2.67499999..., but carries 15 digits
        {"0.0", 0.35f, "0.4"},   // the float is 0.3499999940..., but carries 7 digits
        {"0.00", 1, "1.00"},
        {"0.##", 1.05, "1.05"},
        {"#.##", 0.5, ".5"},
        {"#", 0, ""},
        {"0.#", 0, "0"},
        {"0.#", std::numeric_limits<double>::infinity(), "Infinity"},
        {"0.#", -std::numeric_limits<float>::infinity(), "-Infinity"},
        {"0.#", std::numeric_limits<double>::quiet_NaN(), "NaN"},
    });
}

// Commas between digit places group by thousands, while commas right before the decimal point
// divide by 1000 each: "0,," turns 12345678 into 12.345678 and writes 12. Surplus leading digits
// go to the first place, so "#-#" writes 1234 as 123-4. With an exponent, 9.96 rounds to 10.0 and
// is rescaled to 1.0E+1.
TEST(Format, CustomLeadingZerosGroupsAndScaling) {
    expect_all({
        {"000#", 7, "0007"},
        {"000#", 42, "0042"},
        {"000#", 12345, "12345"},
        {"#,##0", 1234567, "1,234,567"},
        {"#,##0", 0, "0"},
        {"#,##0", -1234.5, "-1,235"},
        {"#,##0.00", 1234.5, "1,234.50"},
        {"0,000", 5, "0,005"},
        {"0,,", 12345678, "12"},
        {"0,.0", 1500, "1.5"},
        {"0%", 0.25, "25%"},
        {"0.0 %", 0.123, "12.3 %"},
        {"#-#", 1234, "123-4"},
        {"0.00E+00", 1234.5, "1.23E+03"},
        {"0.0e0", 0.00012, "1.2e-4"},
        {"0.0E+0", 9.96, "1.0E+1"},
    });
}

// Sections are for positive, negative and zero values, and the choice looks at the rounded number:
// 0.2 under "0" is zero and takes the third section. A negative section of its own drops the minus
// sign, so the pattern must supply one; without such a section the sign goes before all literals,
// as in -(5).
TEST(Format, CustomSectionsAndLiterals) {
    expect_all({
        {"+0.#;-0.#", 50.0f, "+50"},
        {"+0.#;-0.#", -12.5, "-12.5"},
        {"+0.#;-0.#", 0, "+0"},
        {"+0.#;-0.#", -0.01, "+0"}, // rounds to zero: written by the first section
        {"0;(0)", -5, "(5)"},
        {"0;", -5, "-5"}, // an empty negative section falls back to the first, with its sign
        {"0;(0);zero", 0, "zero"},
        {"0;(0);zero", 0.2, "zero"},
        {"0;(0);zero", -0.2, "zero"},
        {"0;(0);zero", 3, "3"},
        {"(0)", -5, "-(5)"},
        {"'#'0", 5, "#5"},
        {"\\#0", 5, "#5"},
        {"\"0;\"0", 5, "0;5"},
        {"X100", 5, "X105"}, // not a standard format: a literal X, a literal 1 and two digits
        {"abc", -5, "-abc"},
    });
}

// Hexadecimal of a negative int is its 32-bit two's complement, and a fractional value is rounded
// first, so 127.5 becomes 128 and prints 80. G switches to an exponent once the number has more
// integer digits than the precision: 1234.5 has four, so G3 gives 1.23E+03 and G4 gives 1235.
TEST(Format, StandardFormats) {
    expect_all({
        {"X2", 255, "FF"},
        {"X2", 10, "0A"},
        {"x2", 171, "ab"},
        {"X8", 0xFF0000FFu, "FF0000FF"},
        {"X", -1, "FFFFFFFF"},
        {"X2", 127.5f, "80"},
        {"D3", 7, "007"},
        {"D", -42, "-42"},
        {"F1", 2.25, "2.3"},
        {"F", 3, "3.00"},
        {"F0", -0.4, "0"},
        {"N0", 1234567.5, "1,234,568"},
        {"N2", -1234.5, "-1,234.50"},
        {"P1", 0.1234, "12.3 %"},
        {"E2", 12345, "1.23E+004"},
        {"e", 0, "0.000000e+000"},
        {"G3", 1234.5, "1.23E+03"},
        {"G4", 1234.5, "1235"},
        {"R", 0.1f, "0.1"},
        {"R", 1.0 / 3, "0.3333333333333333"},
    });
}

// Without a pattern a float shows up to 7 digits and a double up to 15, one fewer than R needs for
// a third. Very large or small values switch to an exponent, here at 1e7f and at 0.00001.
TEST(Format, PlainTextOfValues) {
    expect_all({
        {"", 12, "12"},
        {"", -3.5, "-3.5"},
        {"", 0.1f, "0.1"},
        {"", 1.0f / 3, "0.3333333"},
        {"", 1.0 / 3, "0.333333333333333"},
        {"", 1e7f, "1E+07"},
        {"", 123456.0f, "123456"},
        {"", 0.0001, "0.0001"},
        {"", 0.00001, "1E-05"},
        {"", true, "True"},
        {"", false, "False"},
        {"0.#", "text", "text"}, // a text ignores the format
    });
}

// One tick is 100 nanoseconds, so a second has ten million.
constexpr std::int64_t tick_s = 10'000'000;

TEST(Format, TimeSpans) {
    using engine::format_time_span;
    using engine::time_ticks;
    // 1 h 2 min 3 s, which is 3723 seconds.
    const time_ticks t(((1 * 60 + 2) * 60 + 3) * tick_s);
    struct span_case {
        std::int64_t ticks;
        const char* pattern;
        const char* expected;
    };
    // Custom patterns leave out the sign, so a negative span reads like a positive one, while "c"
    // writes it. Fractions are cut, not rounded: 456789 ticks are 0.0456789 s and "fff" gives 045.
    // "FFF" also drops trailing zeros, so 0.040 s becomes 04.
    const std::vector<span_case> cases = {
        {t.count(), "hh\\:mm\\:ss", "01:02:03"},
        {-t.count(), "hh\\:mm\\:ss", "01:02:03"},
        {25 * 3600 * tick_s, "hh\\:mm\\:ss", "01:00:00"}, // hours of the day only
        {25 * 3600 * tick_s, "d\\.hh\\:mm", "1.01:00"},
        {t.count(), "hh:mm", "01:02"}, // an unescaped colon is written as it stands
        {t.count(), "hhh", "hhh"},     // so is an over-long run
        {t.count(), "'at 'h", "at 1"},
        {3 * tick_s + 456789, "ss\\.fff", "03.045"},
        {3 * tick_s + 400000, "ss\\.FFF", "03.04"},
        {0, "", "00:00:00"},
        {((26 * 60 + 3) * 60 + 4) * tick_s + 5000000, "c", "1.02:03:04.5000000"},
        {((26 * 60 + 3) * 60 + 4) * tick_s + 5000000, "g", "1:2:03:04.5"},
        {((26 * 60 + 3) * 60 + 4) * tick_s + 5000000, "G", "1:02:03:04.5000000"},
        {-t.count(), "c", "-01:02:03"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_time_span(time_ticks(c.ticks), c.pattern), c.expected) << c.pattern;
}

// The first colon in a placeholder starts the pattern and later ones belong to it, as the escaped
// time pattern shows. A positive alignment pads on the left, a negative one on the right, and
// doubled braces stand for one literal brace.
TEST(Format, ComposeFillsPlaceholders) {
    using engine::compose;
    EXPECT_EQ(compose("{0} and {1}", {1, "x"}), "1 and x");
    EXPECT_EQ(compose("{1}{0}{1}", {"a", "b"}), "bab");
    EXPECT_EQ(compose("{0:0.#}%", {12.25}), "12.3%");
    EXPECT_EQ(compose("{0:X2}{1:X2}", {255, 0}), "FF00");
    EXPECT_EQ(compose("<sprite name=dia>x{0}", {600}), "<sprite name=dia>x600");
    EXPECT_EQ(compose("[{0,5}|{0,-5}]", {42}), "[   42|42   ]");
    EXPECT_EQ(compose("({0:hh\\:mm\\:ss})", {engine::time_ticks(3723 * tick_s)}), "(01:02:03)");
    EXPECT_EQ(compose("{{0}} {0}}}", {7}), "{0} 7}");
}

TEST(Format, ComposeKeepsUnreadablePlaceholders) {
    using engine::compose;
    // Compose is given the single argument 5. A placeholder it cannot read is copied as it stands
    // and does not stop the others: the last row still fills {0}.
    const struct {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"{1}", "{1}"},             // no such argument
        {"{x}", "{x}"},             // not a number
        {"{ 0}", "{ 0}"},           // no space before the index
        {"{0,}", "{0,}"},           // alignment without digits
        {"{0,99999}", "{0,99999}"}, // alignment out of bounds
        {"a{0", "a{0"},             // no closing brace
        {"a}b", "a}b"},             // a lone closing brace
        {"{}", "{}"},
        {"{0} {9999999}", "5 {9999999}"},
    };
    for (const auto& c : cases) EXPECT_EQ(compose(c.pattern, {5}), c.expected) << c.pattern;
}

} // namespace
