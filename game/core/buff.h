#pragma once
// A timed stat bonus. A buff made from a food shares the food's stat block rather than copying it.
#include <memory>

#include "game/core/stats.h"

namespace kolva {

class buff {
public:
    std::shared_ptr<const kolva::stats> stats = std::make_shared<kolva::stats>(); // the bonus while it lasts
    float leftTime = 1;                                                           // seconds left

    buff() = default;
    // Shares the given block.
    buff(std::shared_ptr<const kolva::stats> shared, float leftTime_);
    // Holds its own copy of the block.
    buff(const kolva::stats& own, float leftTime_);

    // True when leftTime <= 0.
    bool isTimeOut() const;
};

} // namespace kolva
