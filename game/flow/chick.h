#pragma once
// The pet chick of a map: it wanders in short steps, rests now and then, and reacts when a hero bumps into it
// (through the hero's item contact): it squeaks and runs off or spins, gives the very first bump's food (the
// first apple, saved), later a food now and then and sometimes a little gold. Its body moves by position, a
// fixed step per frame; its look is an animator in the children, turned to face the heading.
#include "engine/core/math.h"
#include "engine/scene/object_ref.h"
#include "engine/time/routine.h"
#include "game/core/item.h"

namespace engine {
class animator;
class audio_source;
class rigidbody;
} // namespace engine

namespace kolva {

class dungeon;

class chick : public item {
    KOLVA_COMPONENT(chick)

private:
    engine::ref<engine::animator> anim;        // the skin's animation, found in the children
    engine::ref<engine::rigidbody> rigid;      // on the same object
    engine::ref<engine::audio_source> speaker; // on the same object: its squeak
    engine::vec2 dir;                          // heading
    bool isMove = false;                       // walking or running
    engine::object_ref tr_skin;                // the animator's object's parent, turned to the heading
    engine::vec2 prevPos;                      // where the last step started
    float runSpeed = 0.1f;                     // step length per frame when running
    float walkSpeed = 0.05f;                   // step length per frame when walking
    float moveSpeed = 0.05f;                   // current step length per frame

public:
    static constexpr float restChance = 0.1f;        // each pass of the routine
    static constexpr float newHeadingChance = 0.15f; // a fresh heading instead of a slight turn
    static constexpr float runAwayChance = 0.95f;    // a bump makes it run, else spin
    static constexpr float foodChance = 0.018f;      // a bump gives a food (after the first apple)
    static constexpr float goldChance = 0.1f;        // a bump gives gold

    engine::vec2 pos() const;
    engine::vec2 heading() const { return dir; }
    bool moving() const { return isMove; }
    float stepLength() const { return moveSpeed; }

    // The parts, a random heading of length 1, the behaviour routine, a random spawn position of the map,
    // walking speed.
    void on_create() override;
    // A step along the heading while moving (a new heading when the last step was blocked); the body's
    // velocity cleared always, so it never drifts after a collision.
    void on_update() override;

    // The reaction to a bump; the hero is not used.
    void use(unit& u) override;
    void use();
    // A new heading (fresh with chance 0.15, else a slight turn) and one of the moving states.
    void startMove();
    void spin();

private:
    engine::routine co_behaviour();
    void rest();
    void play(const char* state);
    void setSpeedParam(float s);
    dungeon* map() const;
    void dropGold();
};

} // namespace kolva
