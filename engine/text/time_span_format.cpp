/*
 * Turns a span of time into text, by a standard one-letter pattern or a custom one.
 * format_time_span has split break the tick count into a sign and unsigned parts once, then hands
 * those parts to format_span_standard or format_span_custom. Both build their numbers through
 * append_padded and fraction_digits, so padding and cutting work alike in the two. No state is
 * kept between calls.
 */
#include "engine/text/format.h"

#include <cstdint>
#include <string>

namespace engine {
namespace {

struct span_parts {
    bool negative = false;
    std::uint64_t days = 0;
    int hours = 0, minutes = 0, seconds = 0;
    int fraction = 0; // ticks within the second, 0 to 9999999
};

span_parts split(time_ticks span) {
    const std::int64_t t = span.count();
    span_parts p;
    p.negative = t < 0;
    // Negating in unsigned arithmetic also holds for the lowest 64-bit value, whose magnitude has
    // no signed counterpart.
    const std::uint64_t a = p.negative ? ~static_cast<std::uint64_t>(t) + 1 : static_cast<std::uint64_t>(t);
    constexpr std::uint64_t per_second = 10'000'000;
    const std::uint64_t total_seconds = a / per_second;
    p.fraction = static_cast<int>(a % per_second);
    // Days are not wrapped, the smaller units are: 90061 seconds give 1 day, 25 % 24 = 1 hour,
    // 1501 % 60 = 1 minute and 1 second.
    p.days = total_seconds / 86400;
    p.hours = static_cast<int>(total_seconds / 3600 % 24);
    p.minutes = static_cast<int>(total_seconds / 60 % 60);
    p.seconds = static_cast<int>(total_seconds % 60);
    return p;
}

// The width is a minimum: 5 at width 2 gives "05", while 123 at width 2 stays "123".
void append_padded(std::string& out, std::uint64_t v, int width) {
    const std::string digits = std::to_string(v);
    if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
    out += digits;
}

// The first `count` digits of the seven-digit fraction; trailing zeros dropped when `trim`.
std::string fraction_digits(int fraction, int count, bool trim) {
    std::string seven;
    // Padding to seven digits first keeps the leading zeros: 500000 ticks become "0500000", whose
    // first two digits are "05". Digits are cut, not rounded.
    append_padded(seven, static_cast<std::uint64_t>(fraction), 7);
    std::string digits = seven.substr(0, count);
    if (trim)
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
    return digits;
}

// One day, 2:03:04 and a half reads "1.02:03:04.5000000" in 'c', "1:2:03:04.5" in 'g' and
// "1:02:03:04.5000000" in 'G'. Only 'G' writes days and fraction when they are zero.
std::string format_span_standard(const span_parts& p, char style) {
    std::string out;
    if (p.negative) out.push_back('-');
    if (style == 'G') {
        out += std::to_string(p.days) + ":";
    } else if (p.days > 0) {
        out += std::to_string(p.days) + (style == 'c' ? "." : ":");
    }
    append_padded(out, static_cast<std::uint64_t>(p.hours), style == 'g' ? 1 : 2);
    out.push_back(':');
    append_padded(out, static_cast<std::uint64_t>(p.minutes), 2);
    out.push_back(':');
    append_padded(out, static_cast<std::uint64_t>(p.seconds), 2);
    if (style == 'G' || p.fraction > 0) {
        out.push_back('.');
        out += fraction_digits(p.fraction, 7, style == 'g');
    }
    return out;
}

std::string format_span_custom(const span_parts& p, std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (c == '\\') {
            if (i + 1 < s.size()) out.push_back(s[i + 1]);
            // A backslash that ends the pattern writes nothing; the index then passes the end,
            // which the loop test allows for.
            i += 2;
            continue;
        }
        if (c == '"' || c == '\'') {
            const std::size_t close = s.find(c, i + 1);
            // An unclosed quote takes the rest of the pattern as literal text.
            const std::size_t end = close == std::string_view::npos ? s.size() : close;
            out.append(s.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        if (c == '%') { // "%h": a single specifier on its own
            ++i;
            continue;
        }
        // A run of the same letter is one specifier and its length the number of digits, so "hh"
        // pads the hours to two.
        std::size_t run = 1;
        while (i + run < s.size() && s[i + run] == c) ++run;
        const int n = static_cast<int>(run);
        bool written = true;
        switch (c) {
        case 'd':
            if (n <= 8)
                append_padded(out, p.days, n);
            else
                written = false;
            break;
        case 'h':
            if (n <= 2)
                append_padded(out, static_cast<std::uint64_t>(p.hours), n);
            else
                written = false;
            break;
        case 'm':
            if (n <= 2)
                append_padded(out, static_cast<std::uint64_t>(p.minutes), n);
            else
                written = false;
            break;
        case 's':
            if (n <= 2)
                append_padded(out, static_cast<std::uint64_t>(p.seconds), n);
            else
                written = false;
            break;
        case 'f':
        case 'F':
            // For half a second "fff" gives "500" and "FFF" gives "5"; a zero fraction leaves
            // nothing of an 'F' run.
            if (n <= 7)
                out += fraction_digits(p.fraction, n, c == 'F');
            else
                written = false;
            break;
        default:
            written = false;
            break;
        }
        // Whatever is no specifier, an over-long run such as "hhh" included, is copied as it
        // stands.
        if (!written) out.append(s.substr(i, run));
        i += run;
    }
    return out;
}

} // namespace

std::string format_time_span(time_ticks span, std::string_view pattern) {
    const span_parts p = split(span);
    if (pattern.empty() || pattern == "c" || pattern == "t" || pattern == "T") return format_span_standard(p, 'c');
    if (pattern == "g" || pattern == "G") return format_span_standard(p, pattern[0]);
    return format_span_custom(p, pattern);
}

} // namespace engine
