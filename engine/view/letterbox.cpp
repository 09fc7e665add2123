/*
 * Fits a frame's shape centred into the window and passes drawing on to the window's renderer.
 * begin_frame() refits the box to the current window size, and the shapes and clips that follow
 * are placed by that box.
 */
#include "engine/view/letterbox.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

pixel_box letterbox(engine::vec2i window, engine::vec2 frame) {
    if (window.x <= 0 || window.y <= 0) return {0, 0, 1, 1};
    // Written as negated comparisons so that a NaN size also takes the whole window.
    if (!(frame.x > 0) || !(frame.y > 0)) return {0, 0, window.x, window.y};
    // The tighter side decides: a 1600 by 900 frame in a 1920 by 1200 window scales by min(1.2,
    // 1.33), giving 1920 by 1080 with 60 pixels above and below.
    const double scale =
        std::min(window.x / static_cast<double>(frame.x), window.y / static_cast<double>(frame.y));
    // A very thin frame could round to 0 pixels, so each side keeps at least 1.
    const int w = std::clamp(static_cast<int>(std::lround(frame.x * scale)), 1, window.x);
    const int h = std::clamp(static_cast<int>(std::lround(frame.y * scale)), 1, window.y);
    return {(window.x - w) / 2, (window.y - h) / 2, w, h};
}

letterbox_renderer::letterbox_renderer(engine::renderer& window, engine::vec2 frame)
    : window_(window), frame_(frame) {
    refit();
}

void letterbox_renderer::refit() {
    const engine::vec2i whole = window_.size();
    box_ = letterbox(whole, frame_);
    bars_ = box_.w < whole.x || box_.h < whole.y;
}

void letterbox_renderer::begin_frame(engine::color clear) {
    refit();
    if (!bars_) {
        window_.begin_frame(clear);
        return;
    }
    window_.begin_frame(bar_color);
    set_clip(std::nullopt);
    window_.fill_rect({static_cast<float>(box_.x), static_cast<float>(box_.y), static_cast<float>(box_.w),
                       static_cast<float>(box_.h)},
                      clear);
}

void letterbox_renderer::fill_polygon(std::span<const engine::vec2> points, engine::color c) {
    std::vector<engine::vec2> moved(points.begin(), points.end());
    for (engine::vec2& p : moved) p = shift(p);
    window_.fill_polygon(moved, c);
}

void letterbox_renderer::set_clip(std::optional<engine::rect> clip) {
    const float x0 = static_cast<float>(box_.x), y0 = static_cast<float>(box_.y);
    const float x1 = x0 + static_cast<float>(box_.w), y1 = y0 + static_cast<float>(box_.h);
    if (!clip) {
        // No clip still means the box, or drawing could spill onto the bars.
        window_.set_clip(engine::rect{x0, y0, x1 - x0, y1 - y0});
        return;
    }
    const engine::rect r = shift(*clip);
    const float left = std::max(r.x, x0), top = std::max(r.y, y0);
    const float right = std::min(r.x + r.w, x1), bottom = std::min(r.y + r.h, y1);
    // A clip wholly outside the box would give a negative size, as with left 100 and right 80; it
    // becomes an empty one.
    window_.set_clip(engine::rect{left, top, std::max(right - left, 0.0f), std::max(bottom - top, 0.0f)});
}

} // namespace engine
