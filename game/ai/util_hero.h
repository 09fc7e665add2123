#pragma once
// The set-up of a rival hero as a pretend other player of the current difficulty: its strength from the level
// stat curve at a fractional level, one random damage kind, and the weapon look of its power.
#include <vector>

namespace kolva {

class hero;

class util_hero {
public:
    // rand.centerClosed(the hero's combat power factor, 0.2, 0.2) clamped to [0, 1].
    static float powerFactor(const hero& h);
    // The hero's base hp and the damage of one random kind from game.LvStatData read at statLvFloat, and the
    // weapon model of its power factor.
    static void heroToOtherUserSetup(hero& h, float statLvFloat);
    // The same on a given level stat curve.
    static void heroToOtherUserSetup(hero& h, float statLvFloat, const std::vector<float>& curve);
    // The weapon model of a power factor: p × (gradeCount − 1) rounded half to even.
    static int weaponOfPower(float p);
};

} // namespace kolva
