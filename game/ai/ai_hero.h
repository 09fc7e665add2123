#pragma once
// The brain of a rival hero: it plays the hero the way a person would. It hunts other heroes (monsters are
// neither threats nor targets to it), walks to items of its level, spins into close targets, sprints, and
// turns away from floor edges. The map attaches it to every rival and removes it when the rival dies.
#include "game/ai/ai_base.h"

namespace kolva {

class ai_hero : public ai_base {
    KOLVA_COMPONENT(ai_hero)

public:
    engine::ref<kolva::hero> hero; // the controlled hero on the same object, found when created

    kolva::unit* body() const override;
    // Finds the hero, draws move_dir.
    void on_create() override;

protected:
    bool isThreat(const obj& o) const override { return heroThreat(o); }
    bool isEnemy(const obj& o) const override { return heroEnemy(o); }
    bool isPursuable(const obj& o) const override;
    // Items of at least its own scale level − 1: the highest level, then the nearest.
    obj* findTarget_item(const std::vector<obj*>& seen) const override { return bestItem(seen, false); }
    bool usesFallPrevention() const override { return true; }
    // Walks into the target without stopping; a spin when close on roll 0.4, else a sprint on roll 0.4.
    void steerKill(obj& t) override;
};

} // namespace kolva
