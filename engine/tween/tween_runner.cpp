/*
 * Owns a scene's tween tracks and steps them once per frame in the order they were added.
 * Finishing a track only marks it: loops that can run callbacks raise stepping_, so a nested call
 * cannot erase tracks from under them, and compact() drops the marked ones after the outermost
 * loop. A shake goes through replace_shakes_like just before it begins, whether on add or when its
 * delay runs out.
 */
#include "engine/tween/tween_runner.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {
constexpr const char* runner_name = "tween_runner";

bool is_shake(tween_kind k) {
    return k == tween_kind::shake_position || k == tween_kind::shake_rotation || k == tween_kind::shake_scale;
}
} // namespace

const class_desc& tween_runner::static_desc() {
    static const class_desc d = describe<tween_runner>("tween_runner").base<component>().done();
    return d;
}

tween_runner* tween_runner::find(const scene& s) {
    // A runner whose root is already marked for destruction is passed over, so of() makes a fresh
    // one instead of adding tweens to a dying object.
    for (game_object* r : s.roots())
        if (r->name() == runner_name && !r->is_destroy_pending())
            if (auto* runner = r->get_component<tween_runner>()) return runner;
    return nullptr;
}

tween_runner& tween_runner::of(scene& s) {
    if (tween_runner* r = find(s)) return *r;
    return s.create(runner_name).add_component<tween_runner>();
}

std::uint64_t tween_runner::add(std::unique_ptr<tween_track> track) {
    tween_track& t = *track;
    t.id = next_id_++;
    t.born_frame = clock().frame;
    tracks_.push_back(std::move(track));
    if (t.begins_within(0)) {
        replace_shakes_like(t);
        t.begin();
    }
    return t.id;
}

void tween_runner::replace_shakes_like(const tween_track& t) {
    if (!is_shake(t.kind()) || !t.bound()) return;
    ++stepping_;
    // Completing the old shake first puts the object back at rest, so the new one shakes about the rest
    // value and not about wherever the old one had it.
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        tween_track& o = *tracks_[i];
        // A shake still waiting out its delay is left alone here; it does its own replacing when
        // it begins.
        if (&o != &t && o.begun() && !o.finished() && o.kind() == t.kind() && o.target() == t.target())
            o.finish(true);
    }
    --stepping_;
    compact();
}

void tween_runner::on_update() {
    const game_clock& c = clock();
    ++stepping_;
    // Tweens made during this pass wait for the next frame.
    const std::size_t n = tracks_.size();
    // By index, since a callback may add tweens and make the vector reallocate. The reference t
    // stays good because it refers to the heap track, not to the vector's slot.
    for (std::size_t i = 0; i < n; ++i) {
        tween_track& t = *tracks_[i];
        // The bound n leaves out tweens made during this pass; born_frame also holds back those
        // made earlier in the same frame.
        if (t.finished() || t.born_frame >= c.frame) continue;
        game_object* target = t.target().get(); // looked up once for the frame's step
        if (t.bound() && !target) {             // lost
            t.finish(false);
            continue;
        }
        const double dt = t.options().real_time ? c.real_delta : c.delta;
        if (t.begins_within(dt)) {
            // Those callbacks may destroy the target too, so the advance below looks it up again
            // instead of using the pointer from above.
            replace_shakes_like(t); // completes other tweens, whose callbacks may do anything
            t.advance(dt);
        } else {
            t.advance(dt, target);
        }
    }
    --stepping_;
    compact();
}

void tween_runner::compact() {
    // A kill from a callback inside on_update raises stepping_ from 1 to 2 and back to 1, so its
    // compact() returns here; the erase waits until on_update itself brings it to 0.
    if (stepping_ > 0) return;
    std::erase_if(tracks_, [](const auto& t) { return t->finished(); });
}

bool tween_runner::is_running(std::uint64_t id) const {
    // A finished track can stay listed until the pass ends, so finding the id is not enough.
    for (const auto& t : tracks_)
        if (t->id == id) return !t->finished() && !t->lost();
    return false;
}

void tween_runner::kill(std::uint64_t id, bool complete) {
    ++stepping_;
    for (std::size_t i = 0; i < tracks_.size(); ++i)
        if (tracks_[i]->id == id) {
            tracks_[i]->finish(complete);
            break;
        }
    --stepping_;
    compact();
}

int tween_runner::kill_target(object_id target, bool complete) {
    int n = 0;
    ++stepping_;
    // By index: an on_complete may add tweens, which are left running.
    const std::size_t count = tracks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        tween_track& t = *tracks_[i];
        if (t.finished() || !t.bound() || t.target().id() != target) continue;
        t.finish(complete);
        ++n;
    }
    --stepping_;
    compact();
    return n;
}

std::size_t tween_runner::count() const {
    return static_cast<std::size_t>(
        std::count_if(tracks_.begin(), tracks_.end(), [](const auto& t) { return !t->finished() && !t->lost(); }));
}

std::size_t tween_runner::count_on(object_id target) const {
    return static_cast<std::size_t>(std::count_if(tracks_.begin(), tracks_.end(), [&](const auto& t) {
        return !t->finished() && !t->lost() && t->bound() && t->target().id() == target;
    }));
}

} // namespace engine
