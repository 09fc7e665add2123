/*
 * Describes the image's fields and turns a straight fill into the fraction of the rect to show.
 */
#include "engine/widgets/image.h"

namespace engine {

const class_desc& image::static_desc() {
    static const class_desc d = describe<image>("image")
                                    .base<component>()
                                    .field("color", &image::color)
                                    .field("sprite", &image::sprite)
                                    .field("fill_method", &image::fill)
                                    .field("fill_amount", &image::fill_amount)
                                    .field("fill_origin", &image::fill_origin)
                                    .field("fill_clockwise", &image::fill_clockwise)
                                    .field("preserve_aspect", &image::preserve_aspect)
                                    .field("raycast_target", &image::raycast_target)
                                    .field("slice", &image::slice)
                                    .field("slice_scale", &image::slice_scale)
                                    .field("pressed_sprite", &image::pressed_sprite)
                                    .field("disabled_sprite", &image::disabled_sprite)
                                    .done();
    return d;
}

rect image::fill_fraction() const {
    const float a = clamp01(fill_amount);
    switch (fill) {
    case fill_method::horizontal:
        // The amount is clamped above, so w stays within 0 to 1. An amount of 0.25 from the right
        // gives x 0.75 and w 0.25; an origin other than 1 counts as left.
        return fill_origin == 1 ? rect{1 - a, 0, a, 1} : rect{0, 0, a, 1};
    case fill_method::vertical:
        // y runs down, so a fill from the bottom starts at 1 - a: 0.25 gives y 0.75 and h 0.25.
        return fill_origin == 1 ? rect{0, 0, 1, a} : rect{0, 1 - a, 1, a};
    default:
        // A radial sweep is not a sub-rect, so it gets the whole rect here, as no fill does.
        return {0, 0, 1, 1};
    }
}

} // namespace engine
