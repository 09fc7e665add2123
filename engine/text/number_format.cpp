/*
 * Writes whole numbers, floats and doubles as text by way of their decimal digits, so that
 * rounding follows the digits a reader would see. A `number` yields a `decimal`, a digit string
 * with a power of ten; the formats shift its scale, round it and then lay it out. format_number
 * tries non-finite values first, then the empty format, the standard letters and last the custom
 * patterns. A custom pattern is split into sections, scanned into a layout and rendered in a
 * second pass, which must skip quotes, escapes and exponents just as the scan does.
 */
#include "engine/text/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

namespace engine::detail {
namespace {

constexpr int float_digits = 7;   // significant digits a float carries into formatting
constexpr int double_digits = 15; // the same for a double

// A non-negative decimal number: 0.d1 d2 d3 ... times 10^scale. No leading or trailing zeros; no digits is 0.
struct decimal {
    // 1234.5 is "12345" with scale 4, and 0.05 is "5" with scale -1. Scaling by a power of ten
    // therefore changes only scale.
    std::string digits;
    int scale = 0;
    // Stays set when rounding leaves zero, so the writers test is_zero() as well before they put a
    // minus sign.
    bool negative = false;

    bool is_zero() const { return digits.empty(); }
    // Digit number k of the buffer, 0 outside it.
    char at(int k) const { return k >= 0 && k < static_cast<int>(digits.size()) ? digits[k] : '0'; }
    // Can exceed the buffer's length: 1200 is "12" with scale 4, and at() supplies the two zeros.
    int int_digits() const { return is_zero() ? 0 : std::max(scale, 0); }

    void trim() {
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        // Gives zero a single form, no digits and scale 0, which the scale arithmetic elsewhere
        // counts on.
        if (digits.empty()) scale = 0;
    }

    // Keeps the first `keep` digits of the buffer, rounding half away from zero on the dropped ones.
    void round_to_length(int keep) {
        // keep counts buffer positions, not decimals. Nothing is dropped when the buffer is
        // already that short.
        if (is_zero() || keep >= static_cast<int>(digits.size())) return;
        // The first digit then lies at least one place below the rounding digit, too small to
        // round up: 0.04 to no decimals has scale -1, so keep is -1 and the result is 0.
        if (keep < 0) {
            digits.clear();
            scale = 0;
            return;
        }
        // The first dropped digit decides alone, because halves go away from zero. keep may be 0:
        // 0.6 to no decimals empties the buffer, and the carry below makes it "1" with scale 1.
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            // Carries through trailing nines. 999.6 to no decimals keeps "999", turns it into
            // "000", and the inserted 1 with the raised scale gives 1000.
            int i = keep - 1;
            while (i >= 0 && digits[i] == '9') digits[i--] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits.insert(digits.begin(), '1');
                ++scale;
            }
        }
        trim();
    }

    // Rounds to `decimals` digits after the point.
    void round_to_decimals(int decimals) { round_to_length(scale + decimals); }
};

decimal from_unsigned(std::uint64_t magnitude, bool negative) {
    decimal d;
    d.negative = negative;
    if (magnitude == 0) return d;
    // The largest 64-bit value has 20 digits, so the conversion cannot run out of room.
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, magnitude);
    d.digits.assign(buf, end);
    d.scale = static_cast<int>(d.digits.size());
    d.trim();
    return d;
}

decimal from_int(std::int64_t v) {
    const bool negative = v < 0;
    // Negated as unsigned, because the lowest 64-bit value has no positive counterpart in the
    // signed type.
    const std::uint64_t magnitude = negative ? ~static_cast<std::uint64_t>(v) + 1 : static_cast<std::uint64_t>(v);
    return from_unsigned(magnitude, negative);
}

// The digits of |v| correctly rounded to `count` significant digits.
decimal scientific_digits(double v, int count) {
    decimal d;
    char buf[64];
    // The precision counts digits after the point, hence count - 1. The longest request here is 39
    // digits, which fits the buffer with point and exponent.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, count - 1);
    const std::string_view text(buf, static_cast<std::size_t>(end - buf));
    const std::size_t e = text.find('e');
    d.digits.reserve(static_cast<std::size_t>(count) + 1);
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.') d.digits.push_back(text[i]);
    int exponent = 0;
    // from_chars accepts a minus sign but no plus, so a plus is stepped over.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    // Scientific text has its point after the first digit, decimal before it: 1.5e+02 becomes
    // scale 3. Trailing zeros stay in for now, since from_floating looks at digits by position.
    d.scale = exponent + 1;
    return d;
}

// The finite value v with `precision` significant digits, rounded half away from zero on its exact value.
decimal from_floating(double v, int precision) {
    if (v == 0) {
        decimal zero;
        zero.negative = std::signbit(v);
        return zero;
    }
    // Three more digits decide the rounding unless they read 500, which may be a tie or close to one: then 24
    // more digits, since the exact value of a double is never that close to a tie without being one.
    decimal d = scientific_digits(v, precision + 3);
    if (d.digits.compare(static_cast<std::size_t>(precision), 3, "500") == 0)
        d = scientific_digits(v, precision + 24);
    d.negative = std::signbit(v);
    // This is where binary noise goes. 0.35f is really 0.34999999403..., read as "3499999940"; cut
    // to 7 digits it rounds up and trims to "35", so a later rounding to one decimal gives 0.4.
    d.round_to_length(precision);
    return d;
}

// --- numeric values ---------------------------------------------------------------------------------------

enum class kind { whole, single, dbl };

struct number {
    kind k = kind::whole;
    std::int64_t whole = 0;
    // Holds floats too: widening to double is exact, and k remembers that only 7 digits count.
    double floating = 0;

    bool finite() const { return k == kind::whole || std::isfinite(floating); }
    int precision() const { return k == kind::single ? float_digits : double_digits; }
    decimal digits() const { return k == kind::whole ? from_int(whole) : from_floating(floating, precision()); }
    // The value as a whole number, halves away from zero (for D and X on floating values).
    std::int64_t rounded() const {
        if (k == kind::whole) return whole;
        const double r = std::round(floating);
        // Converting a double outside the 64-bit range is undefined, so large values are pinned
        // first. 9.2e18 lies just below the limit of about 9.223e18.
        if (!(r > -9.2e18)) return std::numeric_limits<std::int64_t>::min();
        if (!(r < 9.2e18)) return std::numeric_limits<std::int64_t>::max();
        return static_cast<std::int64_t>(r);
    }
};

std::string non_finite_text(double v) {
    // Tested first, because a comparison with NaN is false and would fall through to "Infinity".
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

// Integer digits of d (at least one) with optional thousands separators.
void append_integer(std::string& out, const decimal& d, bool group) {
    // pos counts places from the units, so a comma follows each digit whose place is a multiple of
    // three, except the units: 1234567 gets one after places 6 and 3.
    const int n = d.int_digits();
    if (n == 0) {
        out.push_back('0');
        return;
    }
    for (int pos = n - 1; pos >= 0; --pos) {
        out.push_back(d.at(d.scale - 1 - pos));
        if (group && pos > 0 && pos % 3 == 0) out.push_back(',');
    }
}

void append_fraction(std::string& out, const decimal& d, int decimals) {
    if (decimals <= 0) return;
    out.push_back('.');
    // Decimal f sits at buffer index scale + f - 1. For 0.05, with scale -1, the first is index -1
    // and reads as 0, the second is index 0 and reads as 5.
    for (int f = 1; f <= decimals; ++f) out.push_back(d.at(d.scale + f - 1));
}

void append_exponent(std::string& out, int exponent, char letter, bool always_sign, int min_digits) {
    out.push_back(letter);
    if (exponent < 0)
        out.push_back('-');
    else if (always_sign)
        out.push_back('+');
    // min_digits only pads; a longer exponent is written in full.
    std::string digits = std::to_string(std::abs(exponent));
    if (static_cast<int>(digits.size()) < min_digits) out.append(min_digits - digits.size(), '0');
    out += digits;
}

std::string format_fixed(const number& n, int decimals, bool group, int extra_scale) {
    decimal d = n.digits();
    // Shifted before rounding, so the decimals asked for are those of the scaled value: 0.12345 as
    // a percentage becomes 12.345 and then 12.35. Zero keeps its scale of 0.
    if (!d.is_zero()) d.scale += extra_scale;
    d.round_to_decimals(decimals);
    std::string out;
    // Decided after rounding, so -0.001 with two decimals is "0.00".
    if (d.negative && !d.is_zero()) out.push_back('-');
    append_integer(out, d, group);
    append_fraction(out, d, decimals);
    return out;
}

std::string format_scientific(const number& n, int decimals, char letter) {
    decimal d = n.digits();
    // One digit before the point plus the decimals. A carry raises scale and the exponent follows:
    // 9.996 with two decimals becomes "1.00E+001".
    d.round_to_length(decimals + 1);
    std::string out;
    if (d.negative && !d.is_zero()) out.push_back('-');
    out.push_back(d.is_zero() ? '0' : d.digits[0]);
    if (decimals > 0) {
        out.push_back('.');
        for (int i = 1; i <= decimals; ++i) out.push_back(d.at(i));
    }
    // Zero has scale 0, which would read as exponent -1, so it is given 0 outright.
    append_exponent(out, d.is_zero() ? 0 : d.scale - 1, letter, true, 3);
    return out;
}

// "G": fixed notation while the exponent lies in (-5, threshold), else d.dddE+xx; trailing zeros dropped.
std::string format_general_digits(decimal d, int threshold, char letter) {
    std::string out;
    if (d.negative && !d.is_zero()) out.push_back('-');
    if (d.is_zero()) {
        out.push_back('0');
        return out;
    }
    const int exponent = d.scale - 1;
    const int len = static_cast<int>(d.digits.size());
    if (exponent > -5 && exponent < threshold) {
        // Below 1 the negative scale tells how many zeros follow the point: 0.00012 is "12" with
        // scale -3.
        if (d.scale <= 0) {
            out += "0.";
            out.append(-d.scale, '0');
            out += d.digits;
        } else {
            // Runs to the longer of the two lengths: 1200 is filled up with zeros, and 12.5 gets
            // its point at index 2. When no digits lie past the point, i never reaches scale and
            // no point is written.
            for (int i = 0; i < std::max(d.scale, len); ++i) {
                if (i == d.scale) out.push_back('.');
                out.push_back(d.at(i));
            }
        }
        return out;
    }
    out.push_back(d.digits[0]);
    if (len > 1) {
        out.push_back('.');
        out.append(d.digits, 1);
    }
    append_exponent(out, exponent, letter, true, 2);
    return out;
}

std::string format_general(const number& n, int precision, char letter) {
    // Whole numbers without a precision are written in full and never switch to an exponent.
    if (n.k == kind::whole && precision == 0) return format_fixed(n, 0, false, 0);
    decimal d = n.digits();
    // A precision of 0 counts as none given. The result serves both as the digit count and as the
    // exponent threshold, so 1234567 with "G3" rounds to 123 and, at exponent 6, becomes
    // "1.23E+06".
    const int p = precision > 0 ? precision : (n.k == kind::whole ? 19 : n.precision());
    d.round_to_length(p);
    return format_general_digits(std::move(d), p, letter);
}

std::string format_round_trip(const number& n, char letter) {
    if (n.k == kind::whole) return format_fixed(n, 0, false, 0);
    char buf[64];
    // A float is narrowed back first, because the shortest digits depend on the type: 0.1f needs
    // one digit as a float but many as the double it was widened to.
    auto [end, ec] =
        n.k == kind::single
            ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(n.floating), std::chars_format::scientific)
            : std::to_chars(buf, buf + sizeof buf, n.floating, std::chars_format::scientific);
    // The shortest digits, laid out like "G".
    const std::string_view text(buf, static_cast<std::size_t>(end - buf));
    decimal d;
    d.negative = text.front() == '-';
    const std::size_t e = text.find('e');
    for (std::size_t i = d.negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.') d.digits.push_back(text[i]);
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    d.scale = exponent + 1;
    // Zero arrives as a single "0" digit; trimming turns it into the empty form that is_zero()
    // expects.
    d.trim();
    if (d.is_zero()) d.scale = 0;
    // The shortest form of a double can need more than 15 digits. Raising the threshold to their
    // number keeps 1234567890123456 in plain notation.
    const int threshold = std::max(static_cast<int>(d.digits.size()), n.precision());
    return format_general_digits(std::move(d), threshold, letter);
}

std::string format_hex(const number& n, int min_digits, bool upper) {
    const std::int64_t v = n.rounded();
    // A negative number is written in two's complement, 32 bits wide when it fits.
    std::uint64_t bits = static_cast<std::uint64_t>(v);
    // So -1 is eight F's rather than sixteen, while a value below the 32-bit range keeps all 64
    // bits.
    if (v < 0 && v >= std::numeric_limits<std::int32_t>::min()) bits &= 0xffffffffULL;
    const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string digits;
    // The body runs at least once, so zero still gets a digit.
    do {
        digits.push_back(alphabet[bits & 0xf]);
        bits >>= 4;
    } while (bits != 0);
    // Digits are collected lowest first, so zeros appended here end up in front after the
    // reversal: 255 with "X4" goes from "FF00" to "00FF".
    if (static_cast<int>(digits.size()) < min_digits) digits.append(min_digits - digits.size(), '0');
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::string format_decimal_digits(const number& n, int min_digits) {
    const decimal d = from_int(n.rounded());
    std::string out;
    if (d.negative) out.push_back('-');
    const int len = d.int_digits();
    // The sign is not counted in the minimum: -5 with "D3" is "-005".
    if (len < min_digits) out.append(min_digits - len, '0');
    // Zero has no digits of its own. The padding above writes it when a minimum is given, this
    // line when none is.
    if (len == 0 && min_digits == 0) out.push_back('0');
    for (int i = 0; i < len; ++i) out.push_back(d.at(i));
    return out;
}

// A standard format: one letter and up to two digits. Nothing when the text is a custom pattern instead.
std::optional<std::string> format_standard(const number& n, std::string_view f) {
    if (f.empty() || f.size() > 3) return std::nullopt;
    const char letter = f[0];
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return std::nullopt;
    // Tells a missing precision from an explicit 0: "F" writes two decimals, "F0" none.
    int precision = -1;
    if (f.size() > 1) {
        precision = 0;
        for (char c : f.substr(1)) {
            // A letter followed by something other than digits, such as "E+0", belongs to the
            // custom patterns.
            if (c < '0' || c > '9') return std::nullopt;
            precision = precision * 10 + (c - '0');
        }
    }
    const auto p = [&](int fallback) { return precision < 0 ? fallback : precision; };
    switch (letter) {
    case 'D':
    case 'd':
        return format_decimal_digits(n, p(0));
    case 'X':
        return format_hex(n, p(0), true);
    case 'x':
        return format_hex(n, p(0), false);
    case 'F':
    case 'f':
        return format_fixed(n, p(2), false, 0);
    case 'N':
    case 'n':
        return format_fixed(n, p(2), true, 0);
    case 'P':
    case 'p':
        return format_fixed(n, p(2), true, 2) + " %";
    case 'E':
    case 'e':
        return format_scientific(n, p(6), letter);
    case 'G':
    case 'g':
        // The exponent letter follows the case of the format letter.
        return format_general(n, p(0), letter == 'G' ? 'E' : 'e');
    case 'R':
    case 'r':
        return format_round_trip(n, 'E');
    default:
        // An unknown letter is not an error: format_custom then writes it as a literal.
        return std::nullopt;
    }
}

// --- custom numeric patterns ------------------------------------------------------------------------------

constexpr std::string_view per_mille = "\xE2\x80\xB0";

// Splits a pattern at semicolons outside quotes and escapes; sections after the third are ignored.
std::vector<std::string_view> split_sections(std::string_view pattern) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (quote) {
            // Only the same kind of quote closes the text; the other kind, a backslash or a
            // semicolon inside it is plain text.
            if (c == quote) quote = 0;
        } else if (c == '\\') {
            // Steps over the escaped character, so an escaped semicolon does not split.
            ++i;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            sections.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    // Added even when empty, so the result has at least one section and format_custom can use the
    // first without checking.
    sections.push_back(pattern.substr(std::min(start, pattern.size())));
    if (sections.size() > 3) sections.resize(3);
    return sections;
}

// Length of an exponent marker at i ("E0", "e+00", "E-0"), 0 when the letter is a plain literal.
std::size_t exponent_length(std::string_view s, std::size_t i, int* zeros = nullptr, bool* plus = nullptr) {
    if (i >= s.size() || (s[i] != 'E' && s[i] != 'e')) return 0;
    std::size_t j = i + 1;
    bool has_plus = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) has_plus = s[j++] == '+';
    std::size_t k = j;
    while (k < s.size() && s[k] == '0') ++k;
    // Without a zero after it the letter is ordinary text, and the outputs stay untouched.
    if (k == j) return 0;
    if (zeros) *zeros = static_cast<int>(k - j);
    // True for "E+0" but not for "E-0" or "E0", which write a sign only for negative exponents.
    if (plus) *plus = has_plus;
    return k - i;
}

// What scan() learns about a section before anything is written. "#,##0.0#" gives digit_count 6,
// decimal_pos 4, first_zero 3, last_zero 5 and group set, so one integer digit and one decimal are
// forced.
struct section_layout {
    int digit_count = 0;  // digit placeholders before the exponent
    int decimal_pos = -1; // placeholders before the point
    // Index of the first "0" among the placeholders; the maximum stands for none. last_zero is one
    // past the index of the last "0".
    int first_zero = std::numeric_limits<int>::max();
    int last_zero = 0;
    bool group = false;
    int scale_adjust = 0; // powers of ten from %, per mille and scaling commas
    bool scientific = false;
    int exponent_zeros = 0;
    bool exponent_plus = false;
};

section_layout scan(std::string_view s) {
    section_layout l;
    int comma_at = -1; // digit count at the latest run of commas in the integer part
    int comma_run = 0;
    // Commas that end the integer part divide by 1000 each.
    const auto end_integer_part = [&] {
        // Only commas with no digit placeholder after them count here. "0,," has a run of two, so
        // scale_adjust is -6 and 1234567890 is written as 1235.
        if (comma_at >= 0 && comma_at == l.digit_count) l.scale_adjust -= 3 * comma_run;
        l.decimal_pos = l.digit_count;
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        switch (c) {
        case '0':
        case '#':
            if (c == '0') {
                if (l.first_zero == std::numeric_limits<int>::max()) l.first_zero = l.digit_count;
                l.last_zero = l.digit_count + 1;
            }
            ++l.digit_count;
            // Commas between digit placeholders are thousands separators.
            if (l.decimal_pos < 0 && comma_at >= 0) {
                // A further digit placeholder shows that the commas were separators, so the run is
                // forgotten and will not divide as well.
                l.group = true;
                comma_at = -1;
                comma_run = 0;
            }
            break;
        case '.':
            // Only the first point ends the integer part; later ones change nothing.
            if (l.decimal_pos < 0) end_integer_part();
            break;
        case ',':
            // Commas before the first digit placeholder or after the point have no effect.
            if (l.digit_count > 0 && l.decimal_pos < 0) {
                if (comma_at == l.digit_count) {
                    ++comma_run;
                } else {
                    comma_at = l.digit_count;
                    comma_run = 1;
                }
            }
            break;
        case '%':
            l.scale_adjust += 2;
            break;
        case '\\':
            ++i;
            break;
        case '"':
        case '\'': {
            const std::size_t close = s.find(c, i + 1);
            // A quote that is never closed takes the rest of the section.
            i = close == std::string_view::npos ? s.size() : close;
            break;
        }
        case 'E':
        case 'e':
            if (!l.scientific) {
                if (const std::size_t len = exponent_length(s, i, &l.exponent_zeros, &l.exponent_plus)) {
                    l.scientific = true;
                    // The loop adds the last step itself. Skipping the marker keeps its zeros from
                    // being counted as digit placeholders.
                    i += len - 1;
                }
            }
            break;
        default:
            if (s.compare(i, per_mille.size(), per_mille) == 0) {
                l.scale_adjust += 3;
                i += per_mille.size() - 1;
            }
            break;
        }
    }
    if (l.decimal_pos < 0) end_integer_part();
    // Clamping makes the forced counts in render() zero instead of negative when a side has no
    // "0". "#.00" forces no integer digit, so 0.5 comes out as ".50".
    if (l.first_zero > l.decimal_pos) l.first_zero = l.decimal_pos;
    if (l.last_zero < l.decimal_pos) l.last_zero = l.decimal_pos;
    return l;
}

// The number as one section lays it out: scaled and rounded. Returns the exponent for scientific sections.
int prepare(decimal& d, const section_layout& l) {
    const int decimals = l.digit_count - l.decimal_pos;
    // Applied before rounding, so the decimals are those of the scaled value.
    if (!d.is_zero()) d.scale += l.scale_adjust;
    if (!l.scientific) {
        d.round_to_decimals(decimals);
        return 0;
    }
    if (d.is_zero()) return 0;
    // The value is shifted to fill the integer placeholders and the exponent makes up the
    // difference. 12345 with "00.0E+0" has scale 5 and two places, so the exponent is 3 and the
    // text "12.3E+3".
    int exponent = d.scale - l.decimal_pos;
    d.scale = l.decimal_pos;
    d.round_to_decimals(decimals);
    if (d.scale > l.decimal_pos) { // 9.99 became 10.0
        // Takes the extra place into the exponent: 9.96 with "0.0E+0" rounds to 10, which becomes
        // 1.0 with exponent 1.
        exponent += d.scale - l.decimal_pos;
        d.scale = l.decimal_pos;
    }
    return exponent;
}

std::string render(std::string_view s, const section_layout& l, const decimal& d, int exponent, bool sign) {
    std::string out;
    if (sign) out.push_back('-');
    const int int_digits = d.int_digits();
    const int forced_int = l.decimal_pos - l.first_zero;
    const int forced_frac = l.last_zero - l.decimal_pos;
    // The point is written when a decimal is forced or when digits remain past the point after
    // rounding, so 5 with "0.##" is just "5".
    const bool has_fraction = forced_frac > 0 || static_cast<int>(d.digits.size()) > d.scale;
    int placeholder = 0;
    bool point_written = false;
    bool exponent_written = false;

    const auto integer_digit = [&](int pos) {
        if (pos < int_digits)
            out.push_back(d.at(d.scale - 1 - pos));
        else if (pos < forced_int)
            out.push_back('0');
        else
            return;
        // Not reached for a place that wrote nothing, so no separator stands before the first
        // digit. Forced zeros do get one: 7 with "0,000" is "0,007".
        if (l.group && pos > 0 && pos % 3 == 0) out.push_back(',');
    };

    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        switch (c) {
        case '0':
        case '#':
            if (placeholder < l.decimal_pos) {
                const int pos = l.decimal_pos - 1 - placeholder;
                // The first placeholder also writes the digits that have no placeholder of their
                // own, so 12345 with "0" is not cut short.
                if (placeholder == 0)
                    for (int over = int_digits - 1; over > pos; --over) integer_digit(over);
                integer_digit(pos);
            } else {
                const int f = placeholder - l.decimal_pos + 1;
                const int k = d.scale + f - 1;
                // An optional decimal appears while digits remain, so zeros inside the number are
                // kept and trailing ones dropped: 1.05 with "0.0##" is "1.05".
                if (f <= forced_frac || k < static_cast<int>(d.digits.size())) out.push_back(d.at(k));
            }
            ++placeholder;
            break;
        case '.':
            if (!point_written && has_fraction) out.push_back('.');
            point_written = true;
            break;
        // Commas are never copied; scan() has already turned them into grouping or scaling.
        case ',':
            break;
        case '\\':
            if (i + 1 < s.size()) out.push_back(s[++i]);
            break;
        case '"':
        case '\'': {
            const std::size_t close = s.find(c, i + 1);
            const std::size_t end = close == std::string_view::npos ? s.size() : close;
            out.append(s.substr(i + 1, end - i - 1));
            i = end;
            break;
        }
        case 'E':
        case 'e':
            // scan() took the first marker as the exponent, so the first one is replaced here and
            // later letters are literals.
            if (l.scientific && !exponent_written) {
                if (const std::size_t len = exponent_length(s, i)) {
                    append_exponent(out, exponent, c, l.exponent_plus, l.exponent_zeros);
                    exponent_written = true;
                    i += len - 1;
                    break;
                }
            }
            out.push_back(c);
            break;
        default:
            out.push_back(c);
            break;
        }
    }
    return out;
}

std::string format_custom(const number& n, std::string_view pattern) {
    const auto sections = split_sections(pattern);
    const decimal value = n.digits();
    // d is taken by value because prepare() rescales and rounds it, while a second call may need
    // the value untouched. The flag returned tells whether rounding left zero.
    const auto apply = [&](std::size_t index, decimal d, bool sign) {
        const std::string_view s = sections[index];
        const section_layout l = scan(s);
        const int exponent = prepare(d, l);
        return std::make_pair(render(s, l, d, exponent, sign && !d.is_zero()), d.is_zero());
    };
    // An empty third section counts as absent, like an empty second one below.
    const bool has_zero_section = sections.size() >= 3 && !sections[2].empty();
    if (value.is_zero() && has_zero_section) return apply(2, value, false).first;

    std::size_t index = 0;
    if (value.negative && sections.size() >= 2 && !sections[1].empty()) index = 1;
    // The minus sign is added only in the first section; a negative section shows it in its own
    // way, so -5 with "0;(0)" is "(5)".
    auto [text, rounded_to_zero] = apply(index, value, value.negative && index == 0);
    // The first text is discarded when a nonzero value rounded to zero: -0.4 with "0;(0)" would
    // read "(0)", but is laid out again by the first section as "0".
    if (!rounded_to_zero || value.is_zero()) return text;
    // A value that rounds to zero is written as zero by the zero section, or the first one.
    return apply(has_zero_section ? 2 : 0, decimal{}, false).first;
}

std::string format_number(const number& n, std::string_view format) {
    // Must come first: infinity and NaN have no digits or exponent for the code below to read.
    if (!n.finite()) return non_finite_text(n.floating);
    if (format.empty()) return format_general(n, 0, 'E');
    // Standard formats win over patterns, so "E2" is scientific with two decimals, not a letter
    // followed by a literal.
    if (auto standard = format_standard(n, format)) return *standard;
    return format_custom(n, format);
}

} // namespace

std::string format_whole(std::int64_t v, std::string_view format) {
    return format_number(number{kind::whole, v, 0}, format);
}
std::string format_single(float v, std::string_view format) {
    return format_number(number{kind::single, 0, v}, format);
}
std::string format_double(double v, std::string_view format) {
    return format_number(number{kind::dbl, 0, v}, format);
}

} // namespace engine::detail
