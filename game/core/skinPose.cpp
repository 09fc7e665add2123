/*
 * Computes a model's scale, sway and arm angle each frame from the animator's current states and
 * their normalised times. on_late_update looks up the state indices through statesOf, takes the
 * walk's sine once, and feeds both to modelScale and the sway; armTurn and lungeAt shape the
 * attack as pure functions of time. The results are assigned, not added to last frame's pose, so
 * nothing drifts and a part returns to rest when its state ends.
 */
#include "game/core/skinPose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/game_object.h"

namespace kolva {

namespace {

// These index the controller's layers, so its layer order must match: walk and death on 0, the
// attack on 1. That split lets a model walk and strike at once.
constexpr int body_layer = 0;
constexpr int action_layer = 1;

bool plays(const engine::animator& a, int layer, int state) {
    // A state the controller lacks is -1 and counts as not playing, whatever index the animator
    // reports.
    return state >= 0 && a.current_state_index(layer) == state;
}
int stateIndex(const engine::animator& a, int layer, const char* name) {
    const engine::anim_controller* c = a.controller();
    if (!c || layer >= static_cast<int>(c->layers.size())) return -1;
    return c->layers[static_cast<std::size_t>(layer)].find_state(name);
}

float lerp(float a, float b, float k) { return a + (b - a) * k; }
// Where t lies between from and to, 0 … 1.
float along(double t, float from, float to) {
    // An empty or reversed span becomes a step from 0 to 1, which also avoids dividing by zero.
    if (to <= from) return t >= to ? 1.0f : 0.0f;
    return static_cast<float>(std::clamp((t - from) / (to - from), 0.0, 1.0));
}
// Each curve maps 0 to 0 and 1 to 1, so neighbouring phases join without a jump. Halfway, ease_out
// gives 0.75, ease_in 0.25 and smooth 0.5.
float ease_out(float k) { return 1 - (1 - k) * (1 - k); }
float ease_in(float k) { return k * k; }
float smooth(float k) { return k * k * (3 - 2 * k); }

} // namespace

const engine::class_desc& skinPose::static_desc() {
    static const engine::class_desc d = engine::describe<skinPose>("skinPose")
                                            .base<engine::component>()
                                            .reference("tr_arm", &skinPose::tr_arm)
                                            .field("swingWindUp", &skinPose::swingWindUp)
                                            .field("swingStrike", &skinPose::swingStrike)
                                            .field("swingFollow", &skinPose::swingFollow)
                                            .field("swingWindUpAt", &skinPose::swingWindUpAt)
                                            .field("swingStrikeAt", &skinPose::swingStrikeAt)
                                            .field("swingFollowAt", &skinPose::swingFollowAt)
                                            .field("lunge", &skinPose::lunge)
                                            .field("walkSway", &skinPose::walkSway)
                                            .field("walkBob", &skinPose::walkBob)
                                            .field("deathSquash", &skinPose::deathSquash)
                                            .done();
    return d;
}

// The tests run in time order, so the three times must rise from 0 to 1. With the defaults, t =
// 0.375 is halfway from wind-up to strike: ease_in gives 0.25, and the turn is -70 + 105 * 0.25 =
// -43.75 degrees.
float skinPose::armTurn(double t) const {
    if (t <= 0 || t >= 1) return 0;
    // Wind-up: the arm draws back, slowing as it gets there.
    if (t < swingWindUpAt) return swingWindUp * ease_out(along(t, 0, swingWindUpAt));
    // The blow: gathering speed into the hit moment.
    if (t < swingStrikeAt) return lerp(swingWindUp, swingStrike, ease_in(along(t, swingWindUpAt, swingStrikeAt)));
    // Follow-through, then back to rest.
    if (t < swingFollowAt) return lerp(swingStrike, swingFollow, ease_out(along(t, swingStrikeAt, swingFollowAt)));
    return lerp(swingFollow, 0, smooth(along(t, swingFollowAt, 1)));
}

float skinPose::lungeAt(double t) const {
    if (t <= 0 || t >= 1) return 0;
    if (t < swingWindUpAt) return -0.3f * lunge * ease_out(along(t, 0, swingWindUpAt));
    if (t < swingStrikeAt) return lerp(-0.3f * lunge, lunge, ease_in(along(t, swingWindUpAt, swingStrikeAt)));
    // The stretch has no follow-through phase: it fades from the hit moment straight to the end of
    // the state.
    return lerp(lunge, 0, smooth(along(t, swingStrikeAt, 1)));
}

const skinPose::poseStates& skinPose::statesOf(const engine::animator& a) const {
    // The three indices are refreshed together, so they belong to one controller. The returned
    // reference is the cache itself, and a call for an animator with another serial overwrites it.
    if (states_.serial != a.controller_serial()) {
        states_.serial = a.controller_serial();
        states_.death = stateIndex(a, body_layer, "death");
        states_.move = stateIndex(a, body_layer, "move");
        states_.attack = stateIndex(a, action_layer, "attack");
    }
    return states_;
}

float skinPose::walkSine(const engine::animator& a, const poseStates& s) {
    if (!plays(a, body_layer, s.move)) return 0;
    // One cycle of the move state is a full stride: the sine is 1 at time 0.25 and -1 at 0.75, the
    // two sides of the sway.
    return static_cast<float>(std::sin(2 * std::numbers::pi * a.normalized_time(body_layer)));
}

engine::vec3 skinPose::modelScale(const engine::animator& a, const poseStates& s, float sine) const {
    // Death is tested first, so a running attack cannot stretch a falling model. The squash is
    // complete at half the state's time: with the defaults x reaches 1.27 and y 0.55.
    if (plays(a, body_layer, s.death)) {
        const float k = smooth(along(a.normalized_time(body_layer), 0, 0.5f));
        return {1 + deathSquash * 0.6f * k, 1 - deathSquash * k, 1};
    }
    float grow = 1;
    // One bob per step, two steps a stride.
    if (plays(a, body_layer, s.move)) grow += walkBob * std::abs(sine);
    if (plays(a, action_layer, s.attack)) {
        const float l = lungeAt(a.normalized_time(action_layer));
        // Forward is y. At the hit moment, standing still, the default lunge gives y 1.12 and x
        // 1.042; in the wind-up l is negative and both shrink.
        return {grow * (1 + l * 0.35f), grow * (1 + l), grow};
    }
    return {grow, grow, grow};
}

engine::vec3 skinPose::modelScale(const engine::animator& a) const {
    const poseStates& s = statesOf(a);
    return modelScale(a, s, walkSine(a, s));
}

float skinPose::modelTurn(const engine::animator& a) const {
    const poseStates& s = statesOf(a);
    if (!plays(a, body_layer, s.move)) return 0;
    return walkSway * walkSine(a, s);
}

void skinPose::on_create() {
    ani = get_component<engine::animator>();
    // Must be read before the first pose, or a swing already applied would become part of the rest
    // angle.
    if (const engine::game_object* arm = tr_arm.get()) armRest = arm->local_euler.z;
}

void skinPose::on_late_update() {
    const engine::animator* a = ani.get();
    if (!a) return;
    engine::game_object& model = object();
    const poseStates& s = statesOf(*a);
    const float sine = walkSine(*a, s);
    // This replaces the node's scale each frame, so a size set on this node from elsewhere is
    // lost.
    model.local_scale = modelScale(*a, s, sine);
    model.local_euler.z = plays(*a, body_layer, s.move) ? walkSway * sine : 0.0f;
    if (engine::game_object* arm = tr_arm.get()) {
        const bool swinging = plays(*a, action_layer, s.attack);
        arm->local_euler.z = armRest + (swinging ? armTurn(a->normalized_time(action_layer)) : 0.0f);
    }
}

} // namespace kolva
