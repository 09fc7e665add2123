#pragma once
// A unit's look, on the unit's visual child: turns the unit's state into the animation parameters "attack",
// "move" and "death", faces the unit where it goes or at what it strikes, shakes the model when hit and
// plays the death sound. The tree below it:
//
//   visual (unitSkin, skinSpeaker)
//     skin            the anchor: its rotation about z is the facing
//       model         the first animator below the visual node (box_skin): shaken by hits
//
// Presentation only: no rule reads it except the attack's hit moment, which the model's animation-event
// listener forwards to the unit.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/look.h"
#include "engine/scene/object_ref.h"
#include "engine/time/routine.h"
#include "game/core/skinSpeaker.h"

namespace kolva {

class unit;
class heroSkin;

class unitSkin : public engine::component {
    KOLVA_COMPONENT(unitSkin)

public:
    // ---- the parameter rules ----
    // "attack": 1 below two attacks a second, else attacks per second − 1, so fast attackers swing faster;
    // 1 for a cool-down that is not positive.
    static float attackParam(float attackCool);
    // "move": 0 standing still, else the squared speed × 0.01 ÷ scale + 0.5.
    static float moveParam(engine::vec2 velocity, float scale);
    // Signed degrees from up (0, 1) to dir, counter-clockwise positive; 0 for the zero vector.
    static float dirAngle(engine::vec2 dir);

    // ---- properties ----
    engine::animator* ani() const {
        findParts();
        return ani_.get();
    }
    engine::game_object* box_skin() const {
        findParts();
        return box_skin_.get();
    }
    kolva::unit* owner() const;
    // The anchor's local angle about z, in degrees (0 without an anchor).
    float angle() const;
    // The heroSkin on the same object, or nullptr.
    kolva::heroSkin* heroSkin() const;

    // ---- life cycle (virtual in this order: creation, frame, soundDeath) ----
    // Finds ani, unit, speaker, box_skin and the anchor.
    void on_create() override;
    // Sets the parameters from the unit, faces the attack target while the swing plays, ends the hit shake.
    void on_update() override;
    // A plain unit's skin plays nothing; its speaker's hearing distance becomes 100.
    virtual void soundDeath(bool isLoudly);

    // ---- operations ----
    // Faces dir: setDir(dirAngle(dir)).
    void setDir(engine::vec2 dir);
    // The anchor's local Euler angles become (0, 0, angle).
    void setDir(float angle);
    // Faces the field point: setDir(tpos − the skin's x-y position).
    void headTo(engine::vec2 tpos);
    // Switches the layer to the state (kept playing when it already plays it).
    void playAniDirect(const std::string& str, int layer);
    // Whether the layer's current state has that name.
    bool isCurrentAni(std::string_view name, int layer) const;
    // Starts the hit shake co_getHit.
    void getHitEffect();
    // The hit shake: for n = 8 down to 1, box_skin sits at a random point of the unit ball × n × 0.1 for 0.03 s.
    // For its first flashTime seconds the looks under box_skin also flash white (overlapping hits share one
    // flash); their colours come back exactly as they were, also when the routine is stopped early.
    engine::routine co_getHit();
    // Seconds of game time a hit flashes the model.
    static constexpr float flashTime = 0.08f;
    // How far the flash takes each colour towards white (its alpha kept).
    static constexpr float flashWhite = 0.75f;
    // Whether a hit flash shows now.
    bool isFlashing() const { return flashDepth_ > 0; }
    // Plays the clip at the content path once on the speaker (nothing without one).
    void playSound(const std::string& name);

protected:
    // The frame's work of on_update; returns the animator it found alive (nullptr without a unit or one).
    engine::animator* updateUnitSkin();
    // Finds the parts once: on creation, or earlier when the unit (created first, as the parent) turns or
    // plays its skin before the skin's own creation step.
    void findParts() const;

private:
    // Found once, on first need (mutable: a const look-up may be the first need).
    mutable bool found_ = false;
    mutable engine::ref<kolva::unit> unit;      // among the parents
    mutable engine::object_ref anchor;          // the child named "skin"
    mutable engine::ref<engine::animator> ani_; // the first animator among the children
    mutable engine::object_ref box_skin_;       // the animator's object
    mutable engine::ref<skinSpeaker> speaker;   // on the same object, may be absent
    engine::ref<unitSkin> self_;                // this skin once created (else empty), to compare with the unit's
    // The parameters set each frame, found by name once per controller.
    engine::anim_parameter_ref attackParam_{"attack"};
    engine::anim_parameter_ref moveParam_{"move"};
    engine::anim_parameter_ref deathParam_{"death"};
    // The swing, state "attack" of layer 1, as an index found once per controller (-1: none).
    std::uint64_t attackStateFor_ = 0;
    int attackState_ = -1;
    bool playsAttack(const engine::animator& a);
    // The last direction setDir turned into an angle, bit for bit, and that angle: a unit walking straight
    // or standing gives the same one frame after frame.
    engine::vec2 lastDir_{};
    float lastDirAngle_ = 0; // dirAngle of the zero vector

    // The hit flash: the looks under box_skin with their own colours (fill and outline per shape), kept
    // while at least one hit's flash runs.
    struct flashedLook {
        engine::ref<engine::look> look;
        std::vector<engine::color> colors; // fill, outline, fill, outline, ... in shape order
    };
    void beginFlash();
    void endFlash();
    std::vector<flashedLook> flashSaved_;
    int flashDepth_ = 0;
};

} // namespace kolva
