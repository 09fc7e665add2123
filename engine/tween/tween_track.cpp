#include "engine/tween/tween_track.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"

namespace engine {
namespace {
// Sums of frame times are not exact in binary; the same slack as the routines' timed waits, so a tween and
// a wait of the same length end on the same frame.
constexpr double slack = 1e-7;
} // namespace

tween_track::tween_track(tween_kind kind, object_ref target, double duration, tween_options options)
    : kind_(kind), target_(target), bound_(static_cast<bool>(target)), duration_(std::max(0.0, duration)),
      options_(std::move(options)) {
    if (options_.loops == 0 || (options_.loops < 0 && duration_ <= 0)) options_.loops = 1;
}

bool tween_track::begins_within(double dt) const { return !begun_ && elapsed_ + dt + slack >= options_.delay; }

void tween_track::begin() {
    if (begun_ || finished_) return;
    begun_ = true;
    game_object* o = target_.get();
    on_begin(o);
    write(o, fraction_at(0));
}

float tween_track::fraction_at(double played) const {
    if (duration_ <= 0) return 1;
    const double loops_done = std::floor(played / duration_);
    float f = static_cast<float>(played / duration_ - loops_done);
    if (options_.loop == loop_mode::yoyo && static_cast<long long>(loops_done) % 2 == 1) f = 1 - f;
    return f;
}

float tween_track::end_fraction() const {
    return options_.loop == loop_mode::yoyo && options_.loops > 0 && options_.loops % 2 == 0 ? 0.0f : 1.0f;
}

void tween_track::advance(double dt, game_object* target) {
    if (finished_ || (bound_ && !target)) return;
    elapsed_ += dt;
    if (!begun_) {
        if (elapsed_ + slack < options_.delay) return;
        begin();
        target = target_.get(); // a value tween's setter, run by begin, may have ended it
    }
    const double played = elapsed_ - options_.delay;
    if (options_.loops > 0 && played + slack >= duration_ * options_.loops) {
        finish(true);
        return;
    }
    write(target, fraction_at(played));
    if (options_.on_update) options_.on_update();
}

void tween_track::finish(bool complete) {
    if (finished_) return;
    if (!complete || lost()) {
        finished_ = true;
        return;
    }
    if (!begun_) begin();
    finished_ = true;
    write(target_.get(), end_fraction());
    if (options_.on_update) options_.on_update();
    // Moved out first: the callback may make new tweens or end this one's target.
    if (auto done = std::move(options_.on_complete)) done();
}

} // namespace engine
