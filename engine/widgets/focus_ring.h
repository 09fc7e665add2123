#pragma once
// The keyboard's and the pad's way through the screens: a focus that moves between the widgets of the screen
// on top with the arrow keys, the pad's d-pad or a flick of its left stick, and a press (Return, the keypad's
// Enter, the pad's A) that clicks the focused widget. The back key stays with the back-key stack.
//
// A move goes to the nearest widget lying in that direction by position: measured between the rects' facing
// edges along the direction, with a sideways gap counted twice, so a widget of the same row or column wins
// over a nearer one beside it. Nothing lies that way: the focus stays.
//
// The ring is drawn only while the keys or a pad steer: the first move or press shows it (and puts the focus
// on the screen's top-left widget, without clicking), any touch or click of the pointer hides it again, so a
// player on a phone or with a mouse never sees it.
//
// The screen on top is asked of `find_scope` (the top-most canvas unless a game says otherwise); while there
// is none, the keys belong to the field and the focus is dropped. Each screen's last focus is remembered for
// when it is on top again. A widget inside a scroll view is scrolled into view when it takes the focus, and
// the focus keeps to its place in the list's content, so a list that recycles its slots as it scrolls keeps
// the focus on the slot that now sits there.
//
// The ring lives on a canvas object; process_screen_input runs it once a frame after the pointer pass, and
// the screen renderer draws it above every screen.
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h" // ref<widget> fields resolve through it
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/selectable.h"

namespace engine {

class input_state;
class scene;

class focus_ring : public component {
    KOLVA_COMPONENT(focus_ring)

public:
    engine::color color{1, 0.82f, 0.24f, 1}; // the ring's colour; a dark edge runs around it
    float width = 6;                         // reference units
    float margin = 6;                        // gap between the widget's rect and the ring

    // The frame's pass: the scope, the pointer hiding the ring, moves and presses.
    void navigate(scene& s);
    // The element whose widgets take the focus now, or nullptr (the keys go to the field). The default: the
    // top-most active canvas.
    virtual game_object* find_scope(scene& s);

    selectable* focused() const { return focused_.get(); }
    // The focused widget while the ring shows, else nullptr: what the renderer draws around.
    selectable* drawn() const { return shown_ ? focused_.get() : nullptr; }
    bool shown() const { return shown_; }
    // Focuses a widget of the scope (nullptr clears), scrolling it into view.
    void focus(selectable* w);

    // While a screen reads raw keys (a key being bound), the ring ignores the keyboard and the pad.
    void set_capture(const component* owner) { capture_ = owner; }
    bool captured() const { return capture_ != nullptr; }

    // The widgets of the scope that can take the focus: shown, clickable, focusable, with a rect, in tree order.
    static std::vector<selectable*> candidates(game_object& scope);
    // The best of `among` in direction `dir` (an axis: (1, 0) right, (0, 1) down, reference y down) from
    // `from`; nullptr when none lies that way.
    static selectable* neighbour(const std::vector<selectable*>& among, const selectable* from, vec2 dir);

    void on_disable() override;

private:
    struct nav {
        vec2 dir;
        bool press = false;
        bool any() const { return press || dir.x != 0 || dir.y != 0; }
    };
    nav read(const input_state& in, bool keys);
    void follow_list(const std::vector<selectable*>& among);
    void scroll_into_view(selectable& w);

    ref<selectable> focused_;
    object_ref scope_;
    bool shown_ = false;
    bool stick_out_ = false; // the left stick is pushed past the flick line and not yet back
    const component* capture_ = nullptr;
    // Where the focused widget sits in its scroll view's content (unscaled units from the content's corner).
    ref<scroll_view> view_;
    vec2 content_point_;
    std::vector<std::pair<object_ref, ref<selectable>>> remembered_; // each scope's last focus
};

// The focus ring of the scene's active canvases, or nullptr.
focus_ring* scene_focus_ring(scene& s);
// A screen is on top that the keys and the pad drive (the field should leave them alone).
bool menu_holds_input(scene& s);

} // namespace engine
