#pragma once
// The brain of a monster, beside its unit on the same object (the monster templates carry it). It perceives,
// fears and chases heroes only, seeks no items, and stops within attack range to let the unit strike.
#include "game/ai/ai_base.h"

namespace kolva {

class ai_unit : public ai_base {
    KOLVA_COMPONENT(ai_unit)

public:
    engine::ref<kolva::unit> unit; // the controlled unit on the same object, found when created

    kolva::unit* body() const override;
    // Finds the unit, draws move_dir.
    void on_create() override;

protected:
    // Living heroes that can hurt the monster.
    bool isThreat(const obj& o) const override { return heroThreat(o); }
    // Living heroes the monster can hurt.
    bool isEnemy(const obj& o) const override { return heroEnemy(o); }
    bool isPursuable(const obj& o) const override;
};

} // namespace kolva
