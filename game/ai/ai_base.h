#pragma once
// The one behaviour scheme of every field brain: a stance (how brave), an action with a target (what to do), a
// steering vector handed to the body each physics step, and imperfect play drawn from `smart`. Independent
// routines do the work: one re-judges the stance, one re-chooses the action, one steers, one re-draws the
// noise, and the hero brains add fall prevention. The brains differ only in what they perceive, which items
// they seek and how they steer in `kill`.
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/describe.h"
#include "engine/scene/object_ref.h"
#include "engine/scene/physics_queries.h"
#include "engine/time/routine.h"

namespace kolva {

class hero;
class obj;
class unit;

class ai_base : public engine::component {
public:
    enum class en_stance : int { fear = 0, careful = 1, normal = 2, offensive = 3 };
    KOLVA_ENUM_NAMES(en_stance, {"fear", en_stance::fear}, {"careful", en_stance::careful},
                     {"normal", en_stance::normal}, {"offensive", en_stance::offensive})
    enum class en_action : int { stop = 0, item = 1, kill = 2, run = 3, stay = 4, explore = 5 };
    KOLVA_ENUM_NAMES(en_action, {"stop", en_action::stop}, {"item", en_action::item}, {"kill", en_action::kill},
                     {"run", en_action::run}, {"stay", en_action::stay}, {"explore", en_action::explore})

    engine::vec2 move_dir;                 // steering handed to the body; a point of the unit disc at first
    en_stance stance = en_stance::normal;  // how brave the body is
    en_action action = en_action::explore; // what it is doing
    float smart = 0.5f;                    // skill from 0 to 1; 1 plays without noise
    float aggression = 0.5f;               // raises the threat the body dares to face
    engine::ref<obj> target;               // the object the action is about
    float sensRange = 10;                  // radius of everything it perceives
    engine::vec2 errorPlayDir;             // steering error added to every computed direction
    float errorPlayChance = 0;             // size of the current error; also lengthens every think pause
    float errorPlayReverseChance = 1;      // 1 − errorPlayChance: the chance of doing the sensible thing
    float errorPlayMultiplyFactor = 1;     // 1 ± errorPlayChance: scales the stance thresholds
    engine::vec2 tpos;                     // the look-ahead point of fall prevention or the standing point of stay
    engine::vec2 targetPos;                // the remembered position of the target
    float fallPreventTimer = 0;            // seconds during which steering is suspended after a turn

    // The body the brain drives (the unit or hero on the same object); nullptr when it is gone.
    virtual kolva::unit* body() const = 0;

    // smart = the value clamped to [0, 1].
    void setup(float _smart);
    // The stance from the strongest threat around against the body's own threat.
    void thinkStance();
    // The action and target by stance.
    void thinkAction();
    // Planar distance between the body and o.
    float distanceToObj(const obj& o) const;
    // The body's position plus normalise(move_dir) × 10.
    engine::vec3 getTpos() const;
    // The target while its object exists, else nullptr.
    obj* currentTarget() const;

    // Holds a configured smart to [0, 1], draws move_dir.
    void on_create() override;
    // Starts the routines afresh, in order.
    void on_enable() override;
    // Hands move_dir to the body unless stopped.
    void on_fixed_update() override;

    engine::routine co_thinkStance();
    engine::routine co_thinkAction();
    engine::routine co_action();
    engine::routine co_errorPlay();
    engine::routine co_fallPrevent();

    // What one circle query of radius sensRange over the unit and item layers found: each object once, in the
    // order the query first reported it. The list is the brain's own, good until its next perceive.
    const std::vector<obj*>& perceive() const;
    // Strongest of the enemies in the list (below threatLimit when it is at least 0); the first met on a tie.
    obj* findTarget_enemy(const std::vector<obj*>& seen, float threatLimit) const;
    int getEnemyCount(const std::vector<obj*>& seen) const;

private:
    // perceive's answer and scratch, kept for their room: a think allocates nothing.
    mutable std::vector<obj*> seen_;
    mutable std::vector<engine::collider_hit> hits_;

protected:
    // ---- what the brains differ in ----
    // Objects whose threat the stance weighs.
    virtual bool isThreat(const obj& o) const = 0;
    // Objects the body may hunt.
    virtual bool isEnemy(const obj& o) const = 0;
    // The pursue rule keeps a target of this kind only.
    virtual bool isPursuable(const obj& o) const = 0;
    // The item worth walking to, or nullptr (monsters seek none).
    virtual obj* findTarget_item(const std::vector<obj*>& /*seen*/) const { return nullptr; }
    // Whether fall prevention runs.
    virtual bool usesFallPrevention() const { return false; }
    // Steering towards a living target in `kill`.
    virtual void steerKill(obj& t);
    // Skill use of the hero brains, nothing for monsters: after steering to an item roll 0.2 → sprint;
    // before running away roll r → spin; after a wandering step roll 0.15 → sprint.
    void afterItemSteer();
    void beforeRunSteer();
    void afterExploreStep();

    // ---- shared by the hero brains ----
    // move_dir = normalise((targetPos − own position) + 0.5 × a point of the unit disc) + errorPlayDir.
    void aimAtTarget();
    // The target's position minus the body's, in the plane.
    engine::vec2 toTarget() const;
    kolva::hero* bodyHero() const;
    // Living heroes other than the body (threat: they can affect it; enemy: it can affect them).
    bool heroThreat(const obj& o) const;
    bool heroEnemy(const obj& o) const;
    // Items in the list of at least the body's scale level − 1, best by level, then nearness, then order.
    obj* bestItem(const std::vector<obj*>& seen, bool xpOnly) const;
    // The rival steering in kill: no stop at range; a spin when close on roll 0.4, else a sprint on roll 0.4.
    void heroKillSkills();

    // A target the body has pushed towards for a while without getting anywhere (a house it cannot break,
    // a wall) is given up and left alone for some seconds; true when it just gave up.
    bool giveUpWhenBlocked(obj& t);
    bool isBlocked(const obj& o) const;

    bool chanceR() const;
    engine::vec2 bodyPos() const;
    void setTarget(obj* o);
    void pursue(obj* E);

    // How far the body got while steering at a target, measured over windows of blockedCheckSeconds; a body
    // that got less than blockedMinProgress leaves that target alone for blockedForgetSeconds and walks off
    // sideways for detourSeconds.
    static constexpr double blockedCheckSeconds = 1.5;
    static constexpr float blockedMinProgress = 0.5f;
    static constexpr double blockedForgetSeconds = 4;
    static constexpr double detourSeconds = 0.8;
    engine::vec2 progressFrom_;
    double detourUntil_ = 0;
    double progressSince_ = 0;
    struct blockedTarget {
        engine::ref<obj> target;
        double until = 0;
    };
    std::vector<blockedTarget> blocked_; // several, so a body does not swing between two it cannot reach

    // The scheme's fields in declaration order, for the descriptions of the three brains.
    template <class T> static engine::describe<T>& describeFields(engine::describe<T>& d) {
        return d.template field<en_stance>("stance", &T::stance)
            .template field<en_action>("action", &T::action)
            .template field<float>("smart", &T::smart)
            .template field<float>("aggression", &T::aggression)
            .template field<float>("sensRange", &T::sensRange)
            .template field<engine::vec2>("errorPlayDir", &T::errorPlayDir)
            .template field<float>("errorPlayChance", &T::errorPlayChance)
            .template field<float>("errorPlayReverseChance", &T::errorPlayReverseChance)
            .template field<float>("errorPlayMultiplyFactor", &T::errorPlayMultiplyFactor)
            .template field<engine::vec2>("tpos", &T::tpos)
            .template field<engine::vec2>("targetPos", &T::targetPos)
            .template field<float>("fallPreventTimer", &T::fallPreventTimer)
            .template op<float>("setup", &T::setup);
    }
};

} // namespace kolva
