#pragma once
// What an object's place on the ground plane was made from, remembered to tell cheaply whether it changed:
// for the object and each parent up to the root, its x and y, its turn and its x and y scale. Heights do not
// count. The fields of a game_object are written directly, so nothing tells when they change; comparing the
// remembered values costs a few instructions an object, where recomputing a world transform walks the
// parents and turns through sines each time.
//
// The values are kept as their bits and compared at once: a zero of the other sign reads as a change (a refit
// that changes nothing), and a value that is not a number as none (recomputing would give the same).
#include <cstdint>
#include <cstring>

#include "engine/scene/game_object.h"

namespace engine {

class transform_watch {
public:
    enum class change { none, place, shape }; // shape: a scale, a parent or the depth changed

    // Remembers the object and its parents as they are now; deeper trees than max_depth are not remembered.
    void record(const game_object& o);
    // The place and turn only (after the owner put the object somewhere): the objects and scales stay.
    void record_place(const game_object& o);
    // Forgets: the next compare reads as a change of shape.
    void clear() { count_ = 0; }
    bool remembered() const { return count_ > 0; }
    // What changed since the last record. With ignore_own_place, the object's own place and turn do not count
    // (a body's own object: the body carries it).
    // Inline: asked for every collider and body before each physics step.
    change compare(const game_object& o, bool ignore_own_place = false) const {
        if (count_ == 0) return change::shape;
        const game_object* at = &o;
        bool moved = false;
        for (int i = 0; i < count_; ++i, at = at->parent()) {
            const link& l = links_[i];
            if (at != l.object || bits_of(at->local_scale) != l.scale) return change::shape;
            if (i == 0 && ignore_own_place) continue;
            moved = moved || bits_of(at->local_position) != l.position || bits_of(at->local_euler.z) != l.angle;
        }
        if (at != nullptr) return change::shape; // put under a new root
        return moved ? change::place : change::none;
    }

    static constexpr int max_depth = 12;

    // The bits of an x and y, or of a number.
    static std::uint64_t bits_of(vec3 v) {
        std::uint64_t b;
        const vec2 xy = v.xy();
        static_assert(sizeof(xy) == sizeof(b));
        std::memcpy(&b, &xy, sizeof(b));
        return b;
    }
    static std::uint32_t bits_of(float f) {
        std::uint32_t b;
        std::memcpy(&b, &f, sizeof(b));
        return b;
    }

private:
    struct link {
        const game_object* object = nullptr;
        std::uint64_t position = 0, scale = 0; // the x and y
        std::uint32_t angle = 0;
    };
    link links_[max_depth];
    int count_ = 0; // 0: nothing remembered
};

} // namespace engine
