#pragma once
// A fighting world object: health, a stat block turned into damage records, a body that moves by velocity, an
// attack on a cool-down, timed buffs, food and a level. Monsters are plain units; heroes add more (hero.h).
//
// Its scene object needs a rigidbody and a circle_collider (the body) and, among its children, a unitSkin.
// Templates configure the base block as "baseStats": {"hp": 100, "dmg_phy": 10, ...} (the stat names) and
// the layer masks as layer names: "layer_attack": ["hero"], "layer_block": ["wall"].
//
// Units do not decide where to go: the AI and the player's input call ctr_move/move. Distances and directions
// of the rules use x and y only; a negative z lifts an object towards the camera.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/circle_collider.h"
#include "engine/scene/object_ref.h"
#include "engine/scene/rigidbody.h"
#include "engine/time/routine.h"
#include "engine/time/scheduler.h"
#include "game/core/buff.h"
#include "game/core/dmg.h"
#include "game/core/obj.h"
#include "game/core/stats.h"

namespace engine {
class animator;
class collider;
class game_object;
} // namespace engine

namespace kolva {

class food;
class unitSkin;

class unit : public obj {
    KOLVA_COMPONENT(unit)

public:
    engine::ref<unitSkin> skin;                // presentation, found among the children when created
    engine::ref<engine::circle_collider> coll; // the body's circle collider on the same object
    bool eternal = false;                      // loses no health

    float scale = 1; // current size factor

private:
    float customScale = -1; // size fixed for monsters; 0 or less: from the level table
    stats _baseStats;       // the configured base block, read through baseStats()
    bool _baseStatsSet = false;

public:
    stats finalStats;        // the summed block, rebuilt by checkStats
    int deathDropXpNum = 1;  // experience orbs dropped at death
    std::vector<dmg> ar_dmg; // damage records, rebuilt by checkStats2
    float maxHp = 0;         // maximum health (set by checkStats2)

private:
    float _hp = 1; // current health, through hp()

public:
    float attackCool = 0;        // seconds between attacks (set by checkStats2)
    float hpRegen = 0;           // derived regeneration figure; no rule reads it
    float baseAttackRange = 2;   // attack range before size and bonus
    float baseAttackCool = 1.3f; // attack cool-down before the speed bonus
    float attackRange = 0;       // current attack range (set by checkStats2)
    float baseMoveSpeed = 5;     // speed before bonus and size
    float critPer_phy = 0;       // critical multiplier less one of physical records
    float critPer_elimental = 0; // the same for fire, water and air
    float resistPer_phy = 0;     // share of incoming damage of that type removed
    float resistPer_fire = 0;
    float resistPer_water = 0;
    float resistPer_air = 0;
    float avoidPer = 0;                              // chance to avoid a whole attack
    bool isMon = true;                               // marks monster templates
    std::vector<float> ar_skillCoolTimer{0, 0};      // skill timers; heroes: 0 spin, 1 sprint
    int leftSnareTick = 0;                           // physics steps during which the unit cannot move
    float attackCoolTimer = 0;                       // seconds until the unit may attack again
    std::vector<float> ar_foodCoolTimer{0, 0, 0, 0}; // per food slot
    engine::ref<unit> attackTarget;                  // what the current attack is aimed at
    engine::ref<engine::rigidbody> rigid;            // the body that moves the unit
    engine::vec2 dir;                                // last movement direction, the skin's resting facing
    bool movedFixedFrame = false;                    // set by move, consumed by the next physics step
    bool isControled = false;                        // set by move, cleared at the start of each frame

private:
    bool isSetuped = false;

public:
    std::uint16_t layer_attack = 0; // layers searched for attack targets
    std::uint16_t layer_block = 0;  // layers that block the line of attack

private:
    std::vector<std::shared_ptr<food>> _ar_food; // a non-player unit's own foods

public:
    std::vector<buff> ar_buff; // active buffs

    // ---- derived ----
    obj::en_type type() const override { return en_type::unit; }
    // threatBase × scaleLv × hp ÷ maxHp.
    float threat() const override;
    bool isHero() const { return type() == en_type::hero; }
    // game::playerHero exists and is this unit.
    bool isPlayer() const;
    float currentHpPer() const;
    // The current dungeon's difficulty factor (0 without a dungeon).
    float combatPowerFactor() const;
    // Body radius × the x component of the world scale.
    float finalRadius() const;
    const stats& baseStats() const { return _baseStats; }
    // Sets the base block (templates do it through "baseStats").
    void setBaseStats(const stats& s);
    bool hasBaseStats() const { return _baseStatsSet; }
    bool isGrounded() const;
    bool isSnare() const { return leftSnareTick > 0; }
    // Alive, not snared, and grounded where the dungeon lets units fall.
    bool canMove() const;
    // The skin's animation layer 1 plays "attack".
    bool nowAttackAni() const;
    // The player's hero: the database's equipped foods; others: their own.
    const std::vector<std::shared_ptr<food>>& ar_food() const;
    void setOwnFoods(std::vector<std::shared_ptr<food>> foods) { _ar_food = std::move(foods); }
    float hp() const { return _hp; }
    // Clamped to 0 … maxHp.
    void hp(float value);
    bool isSetup() const { return isSetuped; }

    // ---- virtual, in slot order after obj's ----
    // baseMoveSpeed × (1 + finalStats.moveSpeed) ÷ (1 + (scale − 1) × 0.05).
    virtual float moveSpeed() const;
    // Alive and attackCoolTimer <= 0.
    virtual bool canAttack() const;
    // Finds skin, body and collider; content_error naming the object when a part is missing.
    void on_create() override;
    // The start-up step: reset(false, true), after whoever made the unit has set it up.
    void on_start() override;
    virtual void reset(bool forced, bool resetLv);
    // Buff and food bookkeeping (nothing while dead).
    void on_update() override;
    // Falling, stopping, snare and attack cool-down.
    void on_fixed_update() override;
    // Marks set up, level min(maxScaleLv, scaleLv), checkStats().
    virtual void setup(int scaleLv);
    // Base block × lvMultiplyForMonster(statLv) once, customScale = scale, checkStats().
    virtual void setupForMonster(int statLv, float scale);
    // The controllers' entry: move(_dir).
    virtual void ctr_move(engine::vec2 _dir);
    virtual void move(engine::vec2 _dir);
    // Starts co_death(killer) unless already dead; killer may be null (a fall).
    virtual void death(unit* killer);
    // Back at a random spawn point of the dungeon, reset(true, false).
    virtual void revive();
    virtual void addBuff(const buff& b);
    virtual void checkBuff();
    virtual void checkStats();
    // The final block into damage records, size, health, cool-down, range, avoidance and resistances.
    virtual void checkStats2();
    // May this unit hurt o? A plain unit hurts heroes only.
    virtual bool canAffect(const obj* o) const;

    // ---- operations ----
    void setup() { setup(scaleLv()); }
    void stop();
    bool canAffect(const engine::game_object* o) const;
    bool canAffect(const engine::collider* c) const;
    // Nothing on layer_block crosses the straight x-y line from the unit to tpos.
    bool canPenetrateTo(engine::vec3 tpos) const;
    // Plays "attack" on the skin's layer 1, aims at tHero, restarts the cool-down.
    void attack(unit* tHero);
    // ar_food()[n].use(*this); std::out_of_range for n outside the list.
    void useFood(int n);

    // ---- damage and death ----
    // The attack animation's hit moment: lands the attack on attackTarget if it is still in range.
    void OnAniAttackEvent();
    // Avoidance, per-record critical roll and resistance, life steal, snare, hit reactions, death at 0.
    void affectDmg(unit* attacker, const std::vector<dmg>& ar_dmg);
    // On the attacker, per record that went through: hit sound and life steal.
    void successDmg(dmg::en_type dmgType, float amount);
    // A copy of ar_dmg with every amount × ratio.
    std::vector<dmg> ar_dmgRatio(float ratio) const;
    // Resistance share of a damage type.
    float resistPer(dmg::en_type type) const;

    ~unit() override;

protected:
    // Regeneration, every second.
    engine::routine UpdateRare();
    // Attack search, every 0.05 s.
    engine::routine UpdateNormal();
    // The player's hero eats each equipped food as soon as its cool-down allows (not in the lobby).
    engine::routine co_useAutoFood();
    // The death show: drops, kill counting, fling or fade, game over for the player.
    engine::routine co_death(engine::ref<unit> killer);
    // Drops and kill count of the death's first step.
    void deathDrops(unit* killer);
    // Throws content_error naming the object when the body, collider, skin or base block is missing.
    void requireParts() const;
    // The first 2D collider of the object (the body), enabled or not.
    engine::collider* firstCollider() const;
    // The skin's animator, or nullptr.
    engine::animator* skinAnimator() const;
    void skinSetDir(engine::vec2 d);
};

} // namespace kolva
