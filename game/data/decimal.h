#pragma once
// An exact decimal number as a table cell holds it: the digits are kept as written, never through a binary
// float, so "1.50" stays one and fifty hundredths and writes back as "1.50".
#include <optional>
#include <string>
#include <string_view>

namespace kolva {

class decimal {
public:
    // Blanks around, an optional sign, digits with at most one point and at least one digit ("12", "-1.5",
    // ".5", "5."); no exponent, no thousands separators. Nothing for any other text.
    static std::optional<decimal> parse(std::string_view text);

    // The canonical text: a minus only for a value that is not zero, the whole part without leading zeros
    // ("0" when empty), the fraction digits as written (".5" → "0.5", "-00.250" → "-0.250", "5." → "5").
    const std::string& text() const { return text_; }
    // The nearest double (for arithmetic that does not need exactness).
    double toDouble() const;

    bool operator==(const decimal&) const = default;

private:
    std::string text_;
};

} // namespace kolva
