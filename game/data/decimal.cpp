#include "game/data/decimal.h"

#include <charconv>

namespace kolva {

namespace {
bool is_white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
} // namespace

std::optional<decimal> decimal::parse(std::string_view t) {
    while (!t.empty() && is_white(t.front())) t.remove_prefix(1);
    while (!t.empty() && is_white(t.back())) t.remove_suffix(1);
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    const auto point = t.find('.');
    std::string_view whole = t.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : t.substr(point + 1);
    // Turns away "", "-" and ".", which the digit loops below would let through because they have
    // nothing to test.
    if (whole.empty() && fraction.empty()) return std::nullopt;
    bool any_non_zero = false;
    for (char c : whole) {
        if (!is_digit(c)) return std::nullopt;
        any_non_zero |= c != '0';
    }
    for (char c : fraction) {
        if (!is_digit(c)) return std::nullopt;
        any_non_zero |= c != '0';
    }
    while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
    decimal d;
    // The minus waits until all digits are seen, so "-0.00" becomes "0.00".
    if (negative && any_non_zero) d.text_ = "-";
    d.text_ += whole.empty() ? std::string_view("0") : whole;
    if (!fraction.empty()) {
        d.text_ += '.';
        d.text_ += fraction;
    }
    return d;
}

double decimal::toDouble() const {
    double v = 0;
    // The canonical text has no leading plus, which from_chars would refuse. An empty text leaves
    // v at 0.
    std::from_chars(text_.data(), text_.data() + text_.size(), v);
    return v;
}

} // namespace kolva
