#pragma once
// Timed moves, rotations, scales, fades and shakes with easing curves.
//
//   // a broken obstacle flies off and tumbles
//   tween::move(o, o.position() + fling, 0.3, {.ease = ease::linear});
//   tween::rotate(o, tumble, 0.3, {.ease = ease::linear});
//   // a hit makes it wobble
//   const shake_def hit{.strength = {15, 15, 15}, .vibrato = 30, .randomness = 90};
//   tween::shake_rotation(o, 0.3, hit, {.ease = ease::flash});
//   // a pop-up grows in while the game is frozen; the tween goes with the element's object
//   tween::value(s, 0.2f, 1.0f, 0.5, set_scale, {.ease = ease::out_elastic, .real_time = true}, &element);
//
// Every tween runs on the scene's tween runner (tween_runner.h says where in the frame) on the scaled game
// clock unless `real_time`, begins at once unless delayed (start values are taken when it begins), writes
// exactly its end value at its end and then calls on_complete once. Rotations are local Euler angles in
// degrees interpolated axis by axis, so a target of 360 turns a full turn. Transform tweens write only what
// they animate: an axis tween leaves the other axes to other tweens or to game code. A tween on an object,
// or bound to one, ends silently when the object goes.
#include <functional>

#include "engine/core/math.h"
#include "engine/scene/object_ref.h"
#include "engine/tween/easing.h"
#include "engine/tween/shake_path.h"
#include "engine/tween/tween_handle.h"
#include "engine/tween/tween_track.h"

namespace engine {

class game_object;
class scene;

namespace tween {

enum class axis : std::uint8_t { x, y, z };

// ---- moves, rotations, scales ----
// To a world position (through the parents' transforms each frame).
tween_handle move(game_object& o, vec3 target, double duration, tween_options options = {});
tween_handle move_local(game_object& o, vec3 target, double duration, tween_options options = {});
// One axis of the world or local position.
tween_handle move_axis(game_object& o, axis a, float target, double duration, tween_options options = {});
tween_handle move_local_axis(game_object& o, axis a, float target, double duration, tween_options options = {});
// Local Euler angles in degrees.
tween_handle rotate(game_object& o, vec3 euler, double duration, tween_options options = {});
tween_handle scale(game_object& o, vec3 target, double duration, tween_options options = {});
tween_handle scale(game_object& o, float uniform, double duration, tween_options options = {});

// ---- shakes: offsets of the local position, Euler angles or scale about the value when it begins,
// back at exactly that value at the end (shake_path.h gives the rule). A new shake of a kind replaces the
// running one of that kind on the object, which first returns to rest. `relative` does not apply. ----
tween_handle shake_position(game_object& o, double duration, shake_def def, tween_options options = {});
tween_handle shake_rotation(game_object& o, double duration, shake_def def, tween_options options = {});
tween_handle shake_scale(game_object& o, double duration, shake_def def, tween_options options = {});

// ---- values through a setter: fades of a text's alpha, a screen element's position or scale. With an
// owner the tween is bound to it (it ends when the owner goes and kill(owner) ends it); keep the setter's
// captures alive as long as the owner. ----
tween_handle value(scene& s, float from, float to, double duration, std::function<void(float)> set,
                   tween_options options = {}, object_ref owner = {});
tween_handle value(scene& s, vec2 from, vec2 to, double duration, std::function<void(vec2)> set,
                   tween_options options = {}, object_ref owner = {});
tween_handle value(scene& s, vec3 from, vec3 to, double duration, std::function<void(vec3)> set,
                   tween_options options = {}, object_ref owner = {});
tween_handle value(scene& s, color from, color to, double duration, std::function<void(color)> set,
                   tween_options options = {}, object_ref owner = {});
// The colour's alpha from its own to `alpha`, the rest of the colour kept.
tween_handle fade(scene& s, color from, float alpha, double duration, std::function<void(color)> set,
                  tween_options options = {}, object_ref owner = {});

// ---- ending them ----
// Ends every tween on or bound to the object (with `complete` at their end values with their on_complete);
// returns how many.
int kill(const game_object& o, bool complete = false);
bool is_tweening(const game_object& o);

} // namespace tween
} // namespace engine
