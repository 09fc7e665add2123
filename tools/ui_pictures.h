#pragma once
// The pictures of the screens, in the style of the item icons (rounded, outlined, shaded): nine-slice frames
// for buttons (as they stand, pressed and disabled), panels and tabs, drawn in light neutral colours that the
// screens tint, and the icons of the action buttons (spin, sprint, automatic play).
#include <functional>
#include <string>
#include <vector>

#include "tools/paint.h"

namespace icons {

struct ui_picture {
    std::string path; // under the content folder, without extension
    int px;
    std::function<void(canvas&)> draw;
};

// Texels along each edge of a frame that stay unstretched (the corners): the screens' "slice".
constexpr int frame_px = 96;
constexpr int frame_slice = 30;

std::vector<ui_picture> ui_pictures();

} // namespace icons
