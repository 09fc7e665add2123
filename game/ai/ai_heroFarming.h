#pragma once
// The brain of automatic play on the player's own hero: it hunts the monsters around (other heroes are
// neither threats nor targets), picks up experience orbs it can reach, runs straight at its target spinning
// whenever it can, and turns away from floor edges. Added disabled; input enables it while automatic play is
// on and the stick is untouched.
#include "game/ai/ai_base.h"

namespace kolva {

class ai_heroFarming : public ai_base {
    KOLVA_COMPONENT(ai_heroFarming)

public:
    engine::ref<kolva::hero> hero; // the controlled hero on the same object, found when created

    // Plays without error and dares anything: smart 1, aggression 999.
    ai_heroFarming();
    kolva::unit* body() const override;
    // Finds the hero, draws move_dir.
    void on_create() override;

protected:
    // Living monsters that can hurt the hero.
    bool isThreat(const obj& o) const override;
    // Other living monsters the hero can hurt.
    bool isEnemy(const obj& o) const override;
    bool isPursuable(const obj& o) const override;
    // Experience orbs of at least its own scale level − 1 with no obstacle 100 units along their line.
    obj* findTarget_xp(const std::vector<obj*>& seen) const { return bestItem(seen, true); }
    obj* findTarget_item(const std::vector<obj*>& seen) const override { return findTarget_xp(seen); }
    bool usesFallPrevention() const override { return true; }
    // Straight at the target, moving at once, and a spin whenever it is ready.
    void steerKill(obj& t) override;
};

} // namespace kolva
