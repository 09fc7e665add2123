#pragma once
// The pointer on the screens: hit tests and the once-a-frame pass that presses, clicks, drags and focuses.
#include <vector>

#include "engine/core/math.h"

namespace engine {

class game_object;
class scene;
class screen_canvas;
class text_input;

// Active canvases of the scene in draw order (sort_order, then scene order).
std::vector<screen_canvas*> active_canvases(scene& s);
// The first of them in that order for which take(canvas) holds (any when take is nullptr), or nullptr: one
// pass, nothing allocated, for the questions asked every frame.
screen_canvas* first_active_canvas(scene& s, bool (*take)(const screen_canvas&) = nullptr);
// The last of them in that order (drawn on top of the others), or nullptr.
screen_canvas* top_active_canvas(scene& s);
// The top-most element under a point of the reference frame: the last drawn active element whose rect holds
// the point and that takes touches (an image or text that is a raycast target, or a widget); clipped scroll
// views hide what lies outside them. nullptr over nothing.
game_object* hit_test(scene& s, vec2 reference_point);
// The text input being edited on an active screen, or nullptr: while there is one, typed letters are text,
// not game keys.
text_input* focused_text_input(scene& s);
// Runs at most once per frame (the first canvas to update calls it): touches that went down press the
// selectable under them (and arm a scroll view under them), moves drag scroll views, ends click what they
// pressed when they end inside it, taps focus or unfocus text inputs, the wheel scrolls the view under the mouse;
// then the focus ring of the keys and the pad takes its moves and presses (engine/widgets/focus_ring.h).
void process_screen_input(scene& s);

} // namespace engine
