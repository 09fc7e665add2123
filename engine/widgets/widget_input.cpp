/*
 * Finds what lies under the pointer and passes touches, the wheel and focus movement to the
 * widgets. process_screen_input runs once per frame: process_pointer first cancels stale presses,
 * then takes each touch through begin, scroll tracking and release, then the wheel, and the focus
 * ring moves last. hit_test searches the active canvases from the highest sort_order down, and
 * within each one goes through the object tree from the last child to the first. The canvas
 * lookups share one ordering: by sort_order, ties by scene order.
 */
#include "engine/widgets/widget_input.h"

#include <algorithm>

#include "engine/scene/scene.h"
#include "engine/widgets/focus_ring.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_layout.h"
#include "engine/widgets/screen_canvas.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text_element.h"
#include "engine/widgets/text_input.h"

namespace engine {

std::vector<screen_canvas*> active_canvases(scene& s) {
    std::vector<screen_canvas*> out;
    const class_desc& canvas = screen_canvas::static_desc();
    for (component* c : s.components_of(canvas))
        if (c->is_active_and_enabled()) out.push_back(static_cast<screen_canvas*>(c));
    // The stable sort keeps scene order among equal sort_order values, which the two single-canvas
    // lookups below reproduce without building a list.
    std::stable_sort(out.begin(), out.end(),
                     [](const screen_canvas* a, const screen_canvas* b) { return a->sort_order < b->sort_order; });
    return out;
}

screen_canvas* first_active_canvas(scene& s, bool (*take)(const screen_canvas&)) {
    screen_canvas* best = nullptr;
    // The earliest in scene order among the lowest sort_order: what the stable sort puts first.
    for (component* c : s.components_of(screen_canvas::static_desc())) {
        auto* canvas = static_cast<screen_canvas*>(c);
        // The strict comparison keeps the earlier canvas on a tie: of the orders 2, 1, 1 the
        // second wins. take is asked last, and only about an active canvas that would replace the
        // best so far, so it may be called for several canvases; null accepts any.
        if ((!best || canvas->sort_order < best->sort_order) && canvas->is_active_and_enabled() &&
            (!take || take(*canvas)))
            best = canvas;
    }
    return best;
}

screen_canvas* top_active_canvas(scene& s) {
    screen_canvas* best = nullptr;
    // The latest in scene order among the highest sort_order.
    for (component* c : s.components_of(screen_canvas::static_desc())) {
        auto* canvas = static_cast<screen_canvas*>(c);
        // With >= a later canvas replaces an equal one: of the orders 1, 2, 2 the third wins.
        if ((!best || canvas->sort_order >= best->sort_order) && canvas->is_active_and_enabled()) best = canvas;
    }
    return best;
}

namespace {

template <class T> bool has_enabled(const game_object& o) {
    const T* c = o.get_component<T>();
    return c && c->enabled();
}

// Images and texts catch touches only with raycast_target set, while an enabled selectable or
// scroll_view does so without any flag.
bool takes_touches(const game_object& o) {
    if (const auto* i = o.get_component<image>(); i && i->enabled() && i->raycast_target) return true;
    if (const auto* t = o.get_component<text_element>(); t && t->enabled() && t->raycast_target) return true;
    return has_enabled<selectable>(o) || has_enabled<scroll_view>(o);
}

// The top-most element of the subtree under the point: children (drawn later) before their parent.
game_object* hit_node(game_object& o, const layout_frame& frame, vec2 p) {
    const rect r = frame.screen();
    // A clipping view hides its content outside its own rectangle, so a point out there must not
    // reach the children. Other parents do not limit theirs: a child that sticks out can still be
    // hit.
    if (const auto* sv = o.get_component<scroll_view>(); sv && sv->enabled() && sv->clip && !r.contains(p))
        return nullptr;
    const auto& kids = o.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        game_object& child = **it;
        // A nested canvas is skipped here because hit_test visits it as a canvas of its own, in
        // its own sort order.
        if (!child.active_self() || child.get_component<screen_canvas>()) continue;
        if (game_object* hit = hit_node(child, child_frame(frame, child), p)) return hit;
    }
    return takes_touches(o) && r.contains(p) ? &o : nullptr;
}

// True for root itself as well as for anything below it; a null object, as from a missed hit test,
// gives false.
bool within(const game_object* o, const game_object& root) {
    for (; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

} // namespace

game_object* hit_test(scene& s, vec2 p) {
    const auto canvases = active_canvases(s);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (game_object* hit = hit_node((*it)->object(), layout_frame{screen_canvas::reference_rect()}, p))
            return hit;
    return nullptr;
}

text_input* focused_text_input(scene& s) {
    // The fields themselves are few: the focused one that stands on an active screen, in screen order.
    text_input* found = nullptr;
    const screen_canvas* found_on = nullptr;
    for (component* c : s.components_of(text_input::static_desc())) {
        auto* t = static_cast<text_input*>(c);
        if (!t->is_focused() || !t->object().active_in_hierarchy()) continue;
        const screen_canvas* on = nullptr;
        // Walks up to the nearest active canvas; a focused field without one is ignored.
        for (const game_object* o = &t->object(); o && !on; o = o->parent())
            if (const auto* sc = o->get_component<screen_canvas>(); sc && sc->is_active_and_enabled()) on = sc;
        if (on && (!found_on || on->sort_order < found_on->sort_order)) found = t, found_on = on;
    }
    return found;
}

namespace {
// Touches, the wheel and presses: what the pointer does to the screens' widgets this frame.
void process_pointer(scene& s) {
    const input_state& in = s.input();
    // No touch, no wheel and nothing pressed to cancel: most frames of play, and every headless one.
    if (in.touches().empty() && in.wheel() == 0 && selectable::pressed_count() == 0) return;
    // Collected once for the whole frame, so a widget created by a callback below joins in from
    // the next frame.
    const auto canvases = active_canvases(s);
    std::vector<selectable*> selectables;
    std::vector<scroll_view*> views;
    for (screen_canvas* c : canvases) {
        for (selectable* w : c->object().get_components_in_children<selectable>()) selectables.push_back(w);
        for (scroll_view* v : c->object().get_components_in_children<scroll_view>()) views.push_back(v);
    }
    // Presses whose touch is gone (a frame was missed, the touch was dropped) end without a click.
    for (selectable* w : selectables)
        if (w->is_pressed() && !in.find_touch(w->press_serial())) w->cancel_press();

    for (const touch& t : in.touches()) {
        const bool ended = t.phase == touch_phase::ended;
        if (t.began) {
            // Focused fields are released before the new press starts, so an edit ends before the
            // touched widget reacts. A touch on nothing gives a null hit and ends the edit too.
            game_object* hit = hit_test(s, t.start_reference);
            for (selectable* w : selectables)
                if (w->desc().is_a(text_input::static_desc()))
                    if (auto* field = static_cast<text_input*>(w);
                        field->is_focused() && !within(hit, w->object()))
                        field->unfocus();
            if (hit) {
                // The hit may be a label or picture inside a button, so the widget that reacts is
                // looked up through the parents. The scroll view is found separately: one touch
                // can press a button and start tracking in the view around it.
                if (auto* w = hit->get_component_in_parent<selectable>(); w && w->is_active_and_enabled())
                    w->press(t.serial);
                if (auto* v = hit->get_component_in_parent<scroll_view>(); v && v->is_active_and_enabled())
                    v->begin_touch(t.serial, t.start_reference);
            }
        }
        // Runs after begin_touch, so a new touch is tracked in the same frame. When track_touch
        // returns true, the presses of that touch are cancelled before the release step below, so
        // that dragging a list does not click its items.
        for (scroll_view* v : views)
            if (v->touch_serial() == t.serial && v->track_touch(t.serial, t.reference, ended))
                for (selectable* w : selectables)
                    if (w->press_serial() == t.serial) w->cancel_press();
        if (ended) {
            game_object* hit = nullptr;
            bool looked = false;
            for (selectable* w : selectables) {
                if (w->press_serial() != t.serial) continue;
                // The hit test walks the screens' trees, so it runs at most once per touch, and
                // only if a widget was pressed by it. The release counts as inside when the touch
                // ends on the widget or on one of its descendants.
                if (!looked) hit = hit_test(s, t.reference), looked = true;
                w->release(t.serial, within(hit, w->object()));
            }
        }
    }
    // The mouse position is converted to the reference units the layout uses before the test.
    if (in.wheel() != 0)
        if (game_object* hit = hit_test(s, in.frame().to_reference(in.mouse_position())))
            if (auto* v = hit->get_component_in_parent<scroll_view>(); v && v->is_active_and_enabled())
                v->scroll_wheel(in.wheel());
}
} // namespace

void process_screen_input(scene& s) {
    process_pointer(s);
    // The keys and the pad move the focus whether or not the pointer did anything this frame.
    if (focus_ring* ring = scene_focus_ring(s)) ring->navigate(s);
}

} // namespace engine
