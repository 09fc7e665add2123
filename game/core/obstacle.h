#pragma once
// A breakable obstacle (a house): it rises out of the floor when placed, takes blows from spinning heroes of
// at least its level, shakes, and at 0 hp flies off and spills experience orbs of its level. Its first child
// is its visual.
#include "engine/time/routine.h"
#include "game/core/obj.h"

namespace kolva {

class unit;

class obstacle : public obj {
    KOLVA_COMPONENT(obstacle)

public:
    int hp = 3;             // blows' worth of damage left
    int deathDropXpNum = 1; // experience orbs spilled when it breaks

    en_type type() const override { return en_type::obstacle; }
    engine::vec2 lastHitFrom() const { return lastAttackForceOrigin; }

    // The rise: the visual from local z 2 at a random turn about z to local z 0 in 2 s (ease-out-back).
    void on_create() override;
    // setLv(n) and local scale (s, s, s) with s the scale of row n; returns the obstacle.
    obstacle& setLvLocal(int n);
    // One blow by attacker: the player's hero freezes the game 4 frames and shakes the camera even when the
    // blow does nothing; a weaker attacker does nothing more; otherwise hp −= level difference + 1, a shake,
    // and the break at 0 hp.
    void affactDmg(unit& attacker);
    // Starts the break unconditionally.
    void death();

private:
    engine::routine co_death();
};

} // namespace kolva
