#pragma once
// One running tween: its timing (delay, duration, loops), its curve and callbacks, and the object it animates
// or is bound to. What it writes is up to the kind (tween.cpp); the scene's tween runner advances it.
#include <cstdint>
#include <functional>

#include "engine/scene/object_ref.h"
#include "engine/tween/easing.h"

namespace engine {

class game_object;

enum class loop_mode : std::uint8_t {
    restart, // each loop plays from the start again
    yoyo,    // every second loop plays backwards
};

// How a tween runs; every tween takes one. Fields in the order they are usually given.
struct tween_options {
    easing ease = engine::ease::out_quad; // the curve over the tween's time (per move for shakes)
    double delay = 0;                     // seconds before it begins, on its own clock
    bool real_time = false;               // unscaled time: runs while the game is frozen at time scale 0
    bool relative = false;                // the end value is an offset from the value when it begins
    int loops = 1;                        // times it plays; -1 forever
    loop_mode loop = loop_mode::restart;
    std::function<void()> on_update = nullptr;   // after each frame's value is written, the last one included
    std::function<void()> on_complete = nullptr; // once, after the end value is written; never for a lost target
};

// What a tween animates; a new shake replaces a running shake of the same kind on the same object.
enum class tween_kind : std::uint8_t { move, rotate, scale, value, shake_position, shake_rotation, shake_scale };

class tween_track {
public:
    // A track on an object (or bound to one: it stops when the object goes); an empty target is unbound.
    tween_track(tween_kind kind, object_ref target, double duration, tween_options options);
    virtual ~tween_track() = default;
    tween_track(const tween_track&) = delete;
    tween_track& operator=(const tween_track&) = delete;

    tween_kind kind() const { return kind_; }
    const object_ref& target() const { return target_; }
    bool bound() const { return bound_; }
    const tween_options& options() const { return options_; }
    bool begun() const { return begun_; }
    bool finished() const { return finished_; }
    // Its target is gone: it must not run or call back any more.
    bool lost() const { return bound_ && !target_; }

    // Whether counting dt more seconds ends its delay, so that it begins in this advance.
    bool begins_within(double dt) const;
    // Captures the start values and writes the value at its start (once its delay is over).
    void begin();
    // Counts dt seconds of its clock, begins once the delay is over, and writes the value; completes at its
    // end (on_complete runs last, so it may start or kill tweens).
    void advance(double dt) { advance(dt, target_.get()); }
    // The same with the target already looked up this moment (nullptr for an unbound track or a lost one):
    // the runner finds it once per frame.
    void advance(double dt, game_object* target);
    // Ends it: with `complete`, writes the end value and calls on_complete; silently otherwise.
    void finish(bool complete);

    std::uint64_t id = 0;
    std::uint64_t born_frame = 0; // the frame it was made in; it first advances on the next one

protected:
    // Start values from the target (nullptr for unbound tracks).
    virtual void on_begin(game_object* target) = 0;
    // Writes the value at the raw time fraction t of one play, in [0, 1]; the track applies its easing.
    virtual void write(game_object* target, float t) = 0;

private:
    float fraction_at(double played) const;
    float end_fraction() const;

    tween_kind kind_;
    object_ref target_;
    bool bound_;
    double duration_;
    tween_options options_;
    double elapsed_ = 0; // seconds counted since it was made, the delay included
    bool begun_ = false;
    bool finished_ = false;
};

} // namespace engine
