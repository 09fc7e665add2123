#pragma once
// The portrait reference frame that screens are laid out in (720 x 1280 units), fitted to a window.
//
// The reference box is scaled uniformly by the largest factor that keeps all of it inside the window, and
// centred; a window of another shape shows margins beside it (a wide window) or above and below it (a tall
// one). Reference coordinates have their origin at the box's top-left corner and y pointing down, like window
// pixels; points in a margin lie below 0 or beyond 720 / 1280.
#include "engine/core/math.h"

namespace engine {

class reference_frame {
public:
    static constexpr vec2 reference_size{720, 1280};

    reference_frame() = default;
    explicit reference_frame(vec2i window_size) { set_window_size(window_size); }

    // Sizes with a side of 0 or less (a minimised window) are ignored: the last usable size stays.
    void set_window_size(vec2i size);
    vec2i window_size() const { return window_; }

    float scale() const { return scale_; }  // window pixels per reference unit
    vec2 offset() const { return offset_; } // window pixel of the box's top-left corner
    vec2 to_reference(vec2 window_pixels) const { return (window_pixels - offset_) / scale_; }
    vec2 to_window(vec2 reference) const { return reference * scale_ + offset_; }
    // The whole window in reference coordinates: the box and its margins.
    rect visible() const;

private:
    vec2i window_{720, 1280};
    float scale_ = 1;
    vec2 offset_;
};

} // namespace engine
