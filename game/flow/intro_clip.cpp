/*
 * Computes the whole intro from one playback time: play() rewinds and poses the start, on_update
 * advances the time, and pose() sets every part directly from t. Since no pose builds on the one
 * before, times can be posed in any order, and a part whose reference is empty is skipped.
 */
#include "game/flow/intro_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/tween/easing.h"
#include "game/data/accessibility.h"

namespace kolva {

const engine::class_desc& intro_clip::static_desc() {
    static const engine::class_desc d = engine::describe<intro_clip>("intro_clip")
                                            .base<engine::component>()
                                            .field("length", &intro_clip::length)
                                            .field("strikeAt", &intro_clip::strikeAt)
                                            .field("stalled", &intro_clip::stalled)
                                            .reference("hammer", &intro_clip::hammer)
                                            .reference("title", &intro_clip::title)
                                            .reference("sparks", &intro_clip::sparks)
                                            .reference("subtitle", &intro_clip::subtitle)
                                            .reference("fade", &intro_clip::fade)
                                            .done();
    return d;
}

void intro_clip::play() {
    playing_ = true;
    time_ = 0;
    // Read once per play, so a change of the setting during the clip shows only at the next
    // play().
    sparksShown_ = accessibility::flash();
    pose(0);
}

void intro_clip::on_update() {
    if (!playing_) return;
    // The time stops at length while playing_ stays true, so the last pose is written again each
    // frame and the end shows only as time() reaching length.
    if (!stalled) time_ = std::min(length, time_ + world().clock().real_delta);
    pose(time_);
}

namespace {
float clamp01(double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); }
} // namespace

void intro_clip::pose(double t) {
    // The swing: raised back 100° (clockwise on screen), falling faster and faster onto the title, then a
    // small bounce.
    if (engine::game_object* h = hammer.get()) {
        float angle;
        if (t < strikeAt) {
            const float u = clamp01(t / strikeAt);
            // The cube keeps the hammer high for long: halfway to the blow it is still at -100 ×
            // (1 - 0.125) = -87.5°.
            angle = -100.0f * (1 - u * u * u);
        } else {
            const float u = clamp01((t - strikeAt) / 0.35);
            // The sine is 0 at u = 0, so the bounce starts from the angle where the swing ended,
            // without a jump.
            angle = -9.0f * std::sin(u * 3.14159265f) * (1 - u);
        }
        h->local_euler.z = angle;
    }
    // The blow: the title squashes and springs back, shaking for a moment.
    if (engine::game_object* ti = title.get()) {
        float sx = 1, sy = 1, dx = 0;
        if (t >= strikeAt) {
            const float u = clamp01((t - strikeAt) / 0.45);
            // At the blow u = 0 and squash = 0.28, giving a title 1.28 wide and 0.72 high; the
            // factor (1 - u) brings both back to 1 after 0.45 s.
            const float squash = 0.28f * (1 - u) * std::cos(u * 9.0f);
            sx = 1 + squash;
            sy = 1 - squash;
            dx = 0.12f * (1 - u) * std::sin(u * 40.0f);
        }
        ti->local_scale = {sx, sy, 1};
        ti->local_position.x = dx;
    }
    if (engine::look* s = sparks.get()) {
        const float u = t < strikeAt ? 0.0f : clamp01((t - strikeAt) / 0.5);
        s->tint.a = t < strikeAt || !sparksShown_ ? 0.0f : 1 - u;
        s->object().local_scale = {0.6f + 1.2f * u, 0.6f + 1.2f * u, 1};
    }
    if (engine::look* s = subtitle.get()) s->tint.a = clamp01((t - strikeAt - 0.3) / 0.5);
    // With length 3 the sheet starts to show at 2.6 s, is half opaque at 2.8 s and covers
    // everything at 3 s.
    if (engine::image* f = fade.get()) f->color.a = clamp01((t - (length - 0.4)) / 0.4);
}

} // namespace kolva
