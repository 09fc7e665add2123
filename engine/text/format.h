#pragma once
// Number, time-span and composite formatting, the same on every machine: a point for decimals, a comma for
// thousands, and nothing ever read from the C locale.
//
// Numeric formats (to_text):
//   - empty                  the plain text of the value (floats with 7 significant digits, doubles with 15,
//                            whole numbers exactly, bools as "True"/"False", strings unchanged)
//   - a standard format      one letter and up to two digits of precision:
//                            D (whole number, minimum digits), X / x (hexadecimal, upper / lower case,
//                            minimum digits), F (fixed decimals, default 2), N (as F with thousands
//                            separators), P (times 100, then " %"), E / e (scientific, default 6 decimals),
//                            G / g (general; by default as the plain text), R (shortest round trip).
//                            D and X on a float or double first round it to a whole number.
//   - anything else          a custom pattern: "0" a digit always written, "#" a digit written only when
//                            significant, "." the decimal point, "," thousands separators between digit
//                            placeholders (or, right before the point, divide by 1000), "%" times 100,
//                            "E+0" / "e-0" exponents, "\x" and '...' / "..." literals, every other character
//                            literal. Up to three sections "positive;negative;zero": a negative section
//                            carries its own sign, and a value that rounds to zero uses the zero section
//                            when there is one. Every "0" left of the point forces the digits to its right,
//                            so "000#" writes 7 as 0007.
//   Rounding is half away from zero on the value's decimal digits. A float carries 7 significant digits and a
//   double 15 before the pattern rounds, so 0.35f with "0.0" gives 0.4. A negative value that rounds to zero
//   is written without a minus sign. Infinity and not-a-number are "Infinity", "-Infinity" and "NaN".
//   No pattern is an error: a letter that is not a standard format with its digits is read as a custom
//   pattern, and characters without meaning are written as they are.
//
// Time spans (format_time_span): "c" or empty gives [-][d.]hh:mm:ss[.fffffff], "g" gives
//   [-][d:]h:mm:ss[.FFFFFFF], "G" gives [-]d:hh:mm:ss.fffffff; otherwise a custom pattern of d..dddddddd (days),
//   h / hh (hours 0-23), m / mm, s / ss, f.. (fraction, up to 7 digits, cut), F.. (the same without trailing
//   zeros), "\x" and quoted literals. Custom patterns write no sign. A character without meaning (an
//   unescaped ":") or an over-long run ("hhh") is written as it stands instead of failing.
//
// Composite formatting (compose): "{index[,alignment][:format]}" is replaced by the text of that argument
//   (alignment pads to its width, on the left when positive, on the right when negative); "{{" and "}}" are
//   single braces. A placeholder that cannot be read (no closing brace, an index that is not a number or has
//   no argument, a bad alignment) is kept in the output exactly as written; compose never throws. The format
//   part ends at the first "}".
#include <chrono>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// A time span in ticks of 100 nanoseconds.
using time_ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// One argument of a format: a whole number (held as a signed 64-bit value), a float, a double, a text, a bool
// or a time span (formatted by format_time_span, so "{0:hh\\:mm\\:ss}" works in compose).
class format_arg {
public:
    using value_type = std::variant<std::int64_t, float, double, std::string, bool, time_ticks>;

    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) format_arg(T v)
        : value_(static_cast<std::int64_t>(v)) {}
    format_arg(bool v) : value_(v) {}
    format_arg(float v) : value_(v) {}
    format_arg(double v) : value_(v) {}
    format_arg(char c) : value_(std::string(1, c)) {}
    format_arg(const char* s) : value_(std::string(s ? s : "")) {}
    format_arg(std::string_view s) : value_(std::string(s)) {}
    format_arg(std::string s) : value_(std::move(s)) {}
    format_arg(time_ticks t) : value_(t) {}

    const value_type& value() const { return value_; }

private:
    value_type value_;
};

// The text of one value with an optional numeric or time-span format (see above).
std::string to_text(const format_arg& value, std::string_view format = {});

// A time span formatted with a standard ("c", "g", "G") or custom pattern (see above).
std::string format_time_span(time_ticks span, std::string_view pattern = {});

// Composite formatting: placeholders replaced by the arguments' texts (see above).
std::string compose(std::string_view pattern, std::span<const format_arg> args);
std::string compose(std::string_view pattern, std::initializer_list<format_arg> args);

} // namespace engine
