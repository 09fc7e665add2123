/*
 * Holds a stat bonus in one of two ways: a shared block shows later changes its owner makes, while
 * a copied one keeps the values it had at construction.
 */
#include "game/core/buff.h"

namespace kolva {

buff::buff(std::shared_ptr<const kolva::stats> shared, float leftTime_)
    : stats(std::move(shared)), leftTime(leftTime_) {}

buff::buff(const kolva::stats& own, float leftTime_)
    : stats(std::make_shared<kolva::stats>(own)), leftTime(leftTime_) {}

bool buff::isTimeOut() const { return leftTime <= 0; }

} // namespace kolva
