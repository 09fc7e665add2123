#pragma once
// Moves a model's parts from what its animator plays, so that the field shows the swing, the walk and the
// fall without skeletal animation. On the model node (the animator's object), after the frame's playing:
//
//   "attack" (layer 1)  the arm (tr_arm) winds up behind, sweeps through the strike at the hit moment
//                       (swingStrikeAt of the state) and follows through, then returns to rest; the model
//                       stretches forward (lunge) towards the strike
//   "move" (layer 0)    the model sways from side to side and bobs with each step
//   "death" (layer 0)   the model squashes flat
//
// Angles are degrees about z, counter-clockwise positive, added to the arm's own angle at creation. The
// spin itself is the hero's: it turns the skin's anchor. Outside these states every part is at rest.
#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace kolva {

class skinPose : public engine::component {
    KOLVA_COMPONENT(skinPose)

public:
    engine::object_ref tr_arm; // the node the swing turns (a shoulder carrying the hand); may be absent

    float swingWindUp = -70;     // the arm's turn at the end of the wind-up
    float swingStrike = 35;      // its turn at the hit moment
    float swingFollow = 60;      // its turn at the end of the follow-through
    float swingWindUpAt = 0.3f;  // normalised times of the attack state
    float swingStrikeAt = 0.45f; // the hit moment of the attack animations
    float swingFollowAt = 0.65f;
    float lunge = 0.12f;       // the model's forward stretch at the hit moment (share of its size)
    float walkSway = 6;        // degrees either side while walking
    float walkBob = 0.05f;     // size pulse of each step while walking
    float deathSquash = 0.45f; // how flat the model ends after death (share of its depth)

    // ---- the pose rules (t is the state's normalised time) ----
    // The arm's turn from rest during the attack: 0 at t 0, swingWindUp at swingWindUpAt, swingStrike at
    // swingStrikeAt, swingFollow at swingFollowAt, back to 0 at t 1 and after.
    float armTurn(double t) const;
    // The forward stretch during the attack: a small crouch in the wind-up, lunge at the hit moment, none at
    // the end.
    float lungeAt(double t) const;
    // The model's local scale and turn for the layers' states and times.
    engine::vec3 modelScale(const engine::animator& a) const;
    float modelTurn(const engine::animator& a) const;

    // Finds the animator and the arm's rest angle.
    void on_create() override;
    // Sets the pose from what the animator plays this frame.
    void on_late_update() override;

private:
    // The states the pose tells apart, as indices in their layers (-1: the controller lacks it), found once
    // per controller: a new controller (a new serial) finds them again.
    struct poseStates {
        std::uint64_t serial = 0;
        int death = -1, move = -1; // body layer
        int attack = -1;           // action layer
    };
    const poseStates& statesOf(const engine::animator& a) const;
    // The walk's phase turned into its sine, which both the bob and the sway read.
    engine::vec3 modelScale(const engine::animator& a, const poseStates& s, float walkSine) const;
    static float walkSine(const engine::animator& a, const poseStates& s);

    engine::ref<engine::animator> ani;
    float armRest = 0;
    mutable poseStates states_;
};

} // namespace kolva
