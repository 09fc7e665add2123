#pragma once
// Balances (gold, diamonds) change through 64-bit sums clamped to what a balance holds, 0 to the largest
// whole number the save keeps as a balance: a gain never wraps to a debt, a cost never leaves a negative.
#include <cstdint>
#include <limits>

namespace kolva {

class currency {
public:
    static constexpr std::int64_t maxBalance = std::numeric_limits<int>::max();
    static int add(std::int64_t balance, std::int64_t amount) {
        std::int64_t sum = balance;
        // Amounts come from tables and prices: far inside 64 bits, so the sum itself cannot overflow.
        if (amount > 0) sum = amount > maxBalance - balance ? maxBalance : balance + amount;
        if (amount < 0) sum = balance + amount;
        return static_cast<int>(sum < 0 ? 0 : sum > maxBalance ? maxBalance : sum);
    }
};

} // namespace kolva
