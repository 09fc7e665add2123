#pragma once
// The unit of the player and of the rival heroes: a spin that sweeps the weapon around the hero, a sprint, an
// experience bar that raises the scale level (the hero grows), the player's equipment in its stats and the
// pick-up of items by touch. Spin and sprint are counted in physics steps.
//
// Its template carries, besides the unit's parts, a body trigger on the hero's own object (the pick-up) and a
// weapon child with a trigger collider and a weaponHitBox.
#include <vector>

#include "game/core/unit.h"

namespace engine {
class collider;
}

namespace kolva {

class hero : public unit {
    KOLVA_COMPONENT(hero)

public:
    float stat_spinMoveSpeedMultiply = 1.2f;   // speed factor at the start of a spin
    float stat_sprintMoveSpeedMultiply = 1.5f; // speed factor while sprinting
    float stat_spinSpeed = 30;                 // base turning of the skin per physics step while spinning, degrees
    float maxXp = 100;                         // experience needed for the next scale level
    float xp = 0;                              // experience collected towards it

private:
    int leftSpinTick = 0;                      // physics steps left in the current spin
    int maxSpinTick = 80;                      // length of a spin in physics steps
    int leftSprintTick = 0;                    // physics steps left in the current sprint
    std::vector<float> ar_skillCoolTime{5, 3}; // cool-down seconds of the spin (0) and the sprint (1)
    float spinDir = 1;                         // direction of turning, 1 or −1

public:
    static constexpr int sprintTick = 50; // length of a sprint in physics steps

    // ---- derived ----
    obj::en_type type() const override { return en_type::hero; }
    float threat() const override;
    bool isSpin() const { return !isDead && leftSpinTick > 0; }
    bool isSprint() const { return !isDead && leftSprintTick > 0; }
    bool canSpin() const { return ar_skillCoolTimer[0] <= 0; }
    bool canSprint() const { return ar_skillCoolTimer[1] <= 0; }
    float leftSpinTickPer() const;
    // Steps already spun.
    int flowSpinTick() const { return maxSpinTick - leftSpinTick; }
    // stat_spinSpeed × 1.2 ÷ (1 + (scale − 1) × 0.1) × min(1, (flowSpinTick + 5) ÷ 30).
    float spinSpeed() const;
    int getLeftSpinTick() const { return leftSpinTick; }
    int getMaxSpinTick() const { return maxSpinTick; }
    int getLeftSprintTick() const { return leftSprintTick; }
    float getSpinDir() const { return spinDir; }

    // ---- overrides, in the unit's slot order ----
    // Spinning: base × (1 + (multiply − 1) × left ÷ max); otherwise the unit's; × the sprint factor.
    float moveSpeed() const override;
    // The unit's, and not spinning.
    bool canAttack() const override;
    // The unit's reset, then xp, spin and sprint to 0 and the name (player's name or a random nickname).
    void reset(bool forced, bool resetLv) override;
    // The unit's frame step, then every skill timer loses the frame's time (also while dead, below 0).
    void on_update() override;
    // The unit's step; alive: spin turn, spin and sprint count-down, a spinning hero keeps going.
    void on_fixed_update() override;
    // The unit's setup, then maxXp from the scale table.
    void setup(int scaleLv) override;
    // Ignored while spinning.
    void ctr_move(engine::vec2 _dir) override;
    // As the unit's, but a zero direction is accepted (it stops the hero) and a spin keeps the skin turning.
    void move(engine::vec2 _dir) override;
    // Base block, the player's equipment, buffs, then checkStats2().
    void checkStats() override;
    // The player's hero (game::playerHero), when there is one, recomputes its stats: what equipping and
    // reinforcing call once the worn equipment has changed.
    static void checkPlayerStats();
    // Heroes hurt everything.
    bool canAffect(const obj* /*o*/) const override { return true; }
    using unit::canAffect;

    // Pick-up: a living hero that has been moved since the last frame invokes "use" on a touched "item".
    void on_trigger_enter(engine::collider& other) override;

    // ---- skills ----
    void startSpin();
    void stopSpin() {}
    void startSprint();
    bool canUseSkill(int i) const;
    void setSkillCoolTimerMax(int i);
    float getSkillCoolTimer(int i) const;
    float getSkillCoolTime(int i) const;
    // Turns the skin by −spinSpeed × spinDir degrees.
    void tick_spin();

    // ---- growth ----
    // xp += amount; a full bar empties (surplus lost) and raises one level.
    void getXp(float amount);
    // One level up (held to maxScaleLv), set up, full health, the level-up effect, the sound for the player.
    void scaleLvUp();
    void checkLook() {}

    // ---- the weapon ----
    // A spinning weapon touched other: hurts units for 60 %, breaks obstacles or bounces off them.
    void OnWeaponTriggerEnter2D(engine::collider& other);
};

} // namespace kolva
