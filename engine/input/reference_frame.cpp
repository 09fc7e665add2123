/*
 * Fits the reference box into a window with one uniform scale and a centring offset, both
 * recomputed together.
 */
#include "engine/input/reference_frame.h"

#include <algorithm>

namespace engine {

void reference_frame::set_window_size(vec2i size) {
    if (size.x <= 0 || size.y <= 0) return;
    window_ = size;
    const vec2 w{static_cast<float>(size.x), static_cast<float>(size.y)};
    scale_ = std::min(w.x / reference_size.x, w.y / reference_size.y);
    // For 1440 x 1920, min(2, 1.5) gives scale 1.5, so offset is (180, 0).
    offset_ = (w - reference_size * scale_) / 2;
}

rect reference_frame::visible() const {
    const vec2 top_left = to_reference({0, 0});
    return {top_left.x, top_left.y, static_cast<float>(window_.x) / scale_,
            static_cast<float>(window_.y) / scale_};
}

} // namespace engine
