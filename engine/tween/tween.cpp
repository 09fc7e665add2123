/*
 * Creates tweens for object transforms, shakes and plain values, and hands them to the scene's
 * tween_runner. Each public function picks a kind, a channel and an axis or value type, a shared
 * helper builds the matching track, and start gives the track to the runner and returns a handle
 * made of runner and id. A track works in two steps: on_begin fixes the end points, then write
 * applies the eased value for a time fraction, so on_begin has to come first. Killing and querying
 * go the other way, from the object's id to the runner of its scene.
 */
#include "engine/tween/tween.h"

#include <memory>
#include <utility>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_runner.h"

namespace engine::tween {
namespace {

// The transform value a tween reads and writes.
enum class channel : std::uint8_t { world_position, local_position, local_euler, local_scale };

vec3 read(const game_object& o, channel c) {
    switch (c) {
    case channel::world_position:
        return o.position();
    case channel::local_position:
        return o.local_position;
    case channel::local_euler:
        return o.local_euler;
    case channel::local_scale:
        return o.local_scale;
    }
    // Only for a value outside the enum; the cases above cover every channel.
    return {};
}

// World position goes through the object's setter, while the local channels are assigned straight
// to its fields. Keep the cases in step with read, since a single-axis write reads a channel and
// stores it back through here.
void write_channel(game_object& o, channel c, vec3 v) {
    switch (c) {
    case channel::world_position:
        o.set_position(v);
        break;
    case channel::local_position:
        o.local_position = v;
        break;
    case channel::local_euler:
        o.local_euler = v;
        break;
    case channel::local_scale:
        o.local_scale = v;
        break;
    }
}

float& component_of(vec3& v, axis a) { return a == axis::x ? v.x : (a == axis::y ? v.y : v.z); }
float component_of(const vec3& v, axis a) { return a == axis::x ? v.x : (a == axis::y ? v.y : v.z); }

// The fraction is not clamped, so back and elastic curves can carry the value past b: from 0 to 10
// at 1.1 gives 11.
vec2 lerp2(vec2 a, vec2 b, float t) { return a + (b - a) * t; }
color lerp_color(color a, color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}
// Sums are left unclamped, so a relative target may lie outside the usual colour range.
color add_color(color a, color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

// A move, rotation or scale of a whole vector or of one axis.
class transform_track final : public tween_track {
public:
    // The target is kept as given here. The start value is not read until on_begin, so the tween
    // sets off from wherever the object is at that moment.
    transform_track(tween_kind kind, game_object& o, channel c, int only_axis, vec3 target, double duration,
                    tween_options options)
        : tween_track(kind, object_ref(&o), duration, std::move(options)), channel_(c), axis_(only_axis),
          to_(target) {}

private:
    void on_begin(game_object* o) override {
        from_ = read(*o, channel_);
        // A relative target turns into an absolute one in place: from 2 with an offset of 3, to_
        // becomes 5. Running this twice on one track would add the offset twice.
        if (options().relative) to_ = from_ + to_;
    }
    void write(game_object* o, float t) override {
        const vec3 v = lerp(from_, to_, options().ease(t));
        if (axis_ < 0) {
            write_channel(*o, channel_, v);
            return;
        }
        // Reads the channel afresh on each write and replaces one component, so other code or a
        // second tween can drive the other axes meanwhile. Writing the whole of v would pull those
        // axes back to this tween's own values.
        vec3 now = read(*o, channel_);
        const axis a = static_cast<axis>(axis_);
        component_of(now, a) = component_of(v, a);
        write_channel(*o, channel_, now);
    }

    channel channel_;
    int axis_; // -1: all three
    vec3 from_, to_;
};

// Adds the path's offset to the value the channel had in on_begin, not to its current value, so
// offsets never pile up and the end lands on that rest value. Anything else that changes the same
// channel during the shake is overwritten by the next write. The path's random directions are
// drawn when the track is constructed, before on_begin.
class shake_track final : public tween_track {
public:
    shake_track(tween_kind kind, game_object& o, channel c, double duration, const shake_def& def,
                tween_options options)
        : tween_track(kind, object_ref(&o), duration, std::move(options)), channel_(c), path_(def, duration) {}

private:
    void on_begin(game_object* o) override { rest_ = read(*o, channel_); }
    void write(game_object* o, float t) override {
        write_channel(*o, channel_, rest_ + path_.offset_at(t, options().ease));
    }

    channel channel_;
    shake_path path_;
    vec3 rest_;
};

// The mixing and adding that value_track needs for its type. There is no general definition, so
// another value type fails to compile until it gets a specialisation here.
template <class T> struct value_math;
template <> struct value_math<float> {
    static float mix(float a, float b, float t) { return lerp(a, b, t); }
    static float add(float a, float b) { return a + b; }
};
template <> struct value_math<vec2> {
    static vec2 mix(vec2 a, vec2 b, float t) { return lerp2(a, b, t); }
    static vec2 add(vec2 a, vec2 b) { return a + b; }
};
template <> struct value_math<vec3> {
    static vec3 mix(vec3 a, vec3 b, float t) { return lerp(a, b, t); }
    static vec3 add(vec3 a, vec3 b) { return a + b; }
};
template <> struct value_math<color> {
    static color mix(color a, color b, float t) { return lerp_color(a, b, t); }
    static color add(color a, color b) { return add_color(a, b); }
};

// Tweens a value that lives outside any object: both ends are supplied by the caller, and each
// write passes the result to the setter. The setter is stored in the track, so whatever it
// captures by reference must stay alive for as long as the track can call it.
template <class T> class value_track final : public tween_track {
public:
    value_track(T from, T to, double duration, std::function<void(T)> set, tween_options options, object_ref owner)
        : tween_track(tween_kind::value, owner, duration, std::move(options)), from_(from), to_(to),
          set_(std::move(set)) {}

private:
    void on_begin(game_object*) override {
        // Unlike a transform, the start is already known, so only the target needs resolving; as
        // there, this may run only once per track.
        if (options().relative) to_ = value_math<T>::add(from_, to_);
    }
    void write(game_object*, float t) override {
        // Calling an empty std::function throws, so a tween made without a setter writes nothing.
        if (set_) set_(value_math<T>::mix(from_, to_, options().ease(t)));
    }

    T from_, to_;
    std::function<void(T)> set_;
};

// Ownership of the track moves to the runner here; the caller keeps only the id, through the
// handle.
tween_handle start(scene& s, std::unique_ptr<tween_track> track) {
    tween_runner& r = tween_runner::of(s);
    const std::uint64_t id = r.add(std::move(track));
    return {r, id};
}

tween_handle transform(game_object& o, tween_kind kind, channel c, int only_axis, vec3 target, double duration,
                       tween_options options) {
    return start(o.owner(),
                 std::make_unique<transform_track>(kind, o, c, only_axis, target, duration, std::move(options)));
}

tween_handle shake(game_object& o, tween_kind kind, channel c, double duration, const shake_def& def,
                   tween_options options) {
    // Shake offsets are already measured from the rest value, so the relative option has no
    // meaning here.
    options.relative = false;
    return start(o.owner(), std::make_unique<shake_track>(kind, o, c, duration, def, std::move(options)));
}

template <class T>
tween_handle value_of(scene& s, T from, T to, double duration, std::function<void(T)> set, tween_options options,
                      object_ref owner) {
    return start(s,
                 std::make_unique<value_track<T>>(from, to, duration, std::move(set), std::move(options), owner));
}

} // namespace

tween_handle move(game_object& o, vec3 target, double duration, tween_options options) {
    return transform(o, tween_kind::move, channel::world_position, -1, target, duration, std::move(options));
}
tween_handle move_local(game_object& o, vec3 target, double duration, tween_options options) {
    return transform(o, tween_kind::move, channel::local_position, -1, target, duration, std::move(options));
}
tween_handle move_axis(game_object& o, axis a, float target, double duration, tween_options options) {
    // The target fills all three components so that the chosen axis finds it whichever it is; the
    // other two are interpolated but not written.
    return transform(o, tween_kind::move, channel::world_position, static_cast<int>(a), {target, target, target},
                     duration, std::move(options));
}
tween_handle move_local_axis(game_object& o, axis a, float target, double duration, tween_options options) {
    return transform(o, tween_kind::move, channel::local_position, static_cast<int>(a), {target, target, target},
                     duration, std::move(options));
}
tween_handle rotate(game_object& o, vec3 euler, double duration, tween_options options) {
    // Euler angles are interpolated as plain numbers, with no search for the shorter way round:
    // from 350 to 10 turns back through 180.
    return transform(o, tween_kind::rotate, channel::local_euler, -1, euler, duration, std::move(options));
}
tween_handle scale(game_object& o, vec3 target, double duration, tween_options options) {
    return transform(o, tween_kind::scale, channel::local_scale, -1, target, duration, std::move(options));
}
tween_handle scale(game_object& o, float uniform, double duration, tween_options options) {
    return scale(o, vec3{uniform, uniform, uniform}, duration, std::move(options));
}

tween_handle shake_position(game_object& o, double duration, shake_def def, tween_options options) {
    return shake(o, tween_kind::shake_position, channel::local_position, duration, def, std::move(options));
}
tween_handle shake_rotation(game_object& o, double duration, shake_def def, tween_options options) {
    return shake(o, tween_kind::shake_rotation, channel::local_euler, duration, def, std::move(options));
}
tween_handle shake_scale(game_object& o, double duration, shake_def def, tween_options options) {
    return shake(o, tween_kind::shake_scale, channel::local_scale, duration, def, std::move(options));
}

tween_handle value(scene& s, float from, float to, double duration, std::function<void(float)> set,
                   tween_options options, object_ref owner) {
    return value_of<float>(s, from, to, duration, std::move(set), std::move(options), owner);
}
tween_handle value(scene& s, vec2 from, vec2 to, double duration, std::function<void(vec2)> set,
                   tween_options options, object_ref owner) {
    return value_of<vec2>(s, from, to, duration, std::move(set), std::move(options), owner);
}
tween_handle value(scene& s, vec3 from, vec3 to, double duration, std::function<void(vec3)> set,
                   tween_options options, object_ref owner) {
    return value_of<vec3>(s, from, to, duration, std::move(set), std::move(options), owner);
}
tween_handle value(scene& s, color from, color to, double duration, std::function<void(color)> set,
                   tween_options options, object_ref owner) {
    return value_of<color>(s, from, to, duration, std::move(set), std::move(options), owner);
}
tween_handle fade(scene& s, color from, float alpha, double duration, std::function<void(color)> set,
                  tween_options options, object_ref owner) {
    color to = from;
    to.a = alpha;
    // on_begin adds the start colour to a relative target, so the colour parts must be zero or
    // they would be doubled. With a start alpha of 1 and an offset of -0.25, the target ends up as
    // the same colour at alpha 0.75.
    if (options.relative) to = {0, 0, 0, alpha}; // an alpha offset leaves the colour as it is
    return value_of<color>(s, from, to, duration, std::move(set), std::move(options), owner);
}

int kill(const game_object& o, bool complete) {
    // Uses find, whose result can be null, where start uses of. Without a runner there is nothing
    // to kill and the result is 0.
    tween_runner* r = tween_runner::find(o.owner());
    return r ? r->kill_target(o.id(), complete) : 0;
}

bool is_tweening(const game_object& o) {
    const tween_runner* r = tween_runner::find(o.owner());
    return r && r->count_on(o.id()) > 0;
}

} // namespace engine::tween
