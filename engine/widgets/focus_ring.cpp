/*
 * Steers a focus between widgets from one pass a frame, `navigate`. It settles the scope first,
 * then which widget holds the focus, and only then reads input and moves or clicks, so input acts
 * on a widget that is a candidate in this frame. Positions are compared as screen rects taken from
 * the layout frames. The focus, the scope and the scroll view are held as references that are
 * asked again at each use and may come back null.
 */
#include "engine/widgets/focus_ring.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/input_state.h"
#include "engine/scene/scene.h"
#include "engine/widgets/rect_layout.h"
#include "engine/widgets/screen_canvas.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text_input.h"
#include "engine/widgets/widget_input.h"

namespace engine {

const class_desc& focus_ring::static_desc() {
    static const class_desc d = describe<focus_ring>("focus_ring")
                                    .base<component>()
                                    .field("color", &focus_ring::color)
                                    .field("width", &focus_ring::width)
                                    .field("margin", &focus_ring::margin)
                                    .done();
    return d;
}

namespace {

// A flick of the left stick moves once: past the outer line it moves, back inside the inner one it may again.
constexpr float flick_out = 0.6f;
// Between the two lines the earlier state holds, so a stick trembling around 0.6 does not move the
// focus again and again.
constexpr float flick_in = 0.3f;

rect screen_rect_of(const game_object& o) { return layout_frame_of(o).screen(); }

vec2 centre(const rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// The gap between [a0, a1] and [b0, b1]; 0 when they overlap.
float gap(float a0, float a1, float b0, float b1) { return std::max(0.0f, std::max(a0, b0) - std::min(a1, b1)); }

// The root counts as within itself.
bool within(const game_object* o, const game_object& root) {
    for (; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

scroll_view* view_of(const selectable& w) {
    auto* v = w.object().get_component_in_parent<scroll_view>();
    // A view that is switched off or has no content gives nullptr, so the widget is then treated
    // as standing outside a list.
    return v && v->is_active_and_enabled() && v->content.get() ? v : nullptr;
}

// The widget's centre in its list's content: unscaled units from the content's top-left corner.
vec2 content_point(const scroll_view& v, const selectable& w) {
    const layout_frame content = layout_frame_of(*v.content.get());
    const rect c = content.screen();
    const vec2 p = centre(screen_rect_of(w.object()));
    // A zero scale is replaced by 1 to keep the division below defined.
    const vec2 scale{content.scale.x != 0 ? content.scale.x : 1, content.scale.y != 0 ? content.scale.y : 1};
    return {(p.x - c.x) / scale.x, (p.y - c.y) / scale.y};
}

// The top-left one: the highest top edge, and of those within a few units of it the leftmost.
selectable* first_of(const std::vector<selectable*>& among) {
    selectable* best = nullptr;
    rect best_r;
    for (selectable* w : among) {
        const rect r = screen_rect_of(w->object());
        // Rows are judged against the best so far: with it at y 100, x 300, a widget at y 106, x
        // 40 wins by being further left, while one at y 109 does not.
        if (!best || r.y < best_r.y - 8 || (std::abs(r.y - best_r.y) <= 8 && r.x < best_r.x)) best = w, best_r = r;
    }
    return best;
}

} // namespace

std::vector<selectable*> focus_ring::candidates(game_object& scope) {
    std::vector<selectable*> out;
    for (selectable* w : scope.get_components_in_children<selectable>()) {
        if (!w->focusable || !w->can_click()) continue;
        const rect r = screen_rect_of(w->object());
        // Rects under one unit either way have nothing to draw a ring around and would attract
        // moves to an invisible spot.
        if (r.w < 1 || r.h < 1) continue;
        out.push_back(w);
    }
    return out;
}

selectable* focus_ring::neighbour(const std::vector<selectable*>& among, const selectable* from, vec2 dir) {
    if (!from) return nullptr;
    const rect a = screen_rect_of(from->object());
    const vec2 ca = centre(a);
    const bool horizontal = dir.x != 0;
    selectable* best = nullptr;
    float best_score = std::numeric_limits<float>::max();
    for (selectable* w : among) {
        if (w == from) continue;
        const rect b = screen_rect_of(w->object());
        const vec2 cb = centre(b);
        // Signed distance between the centres along the move; multiplying by dir makes it positive
        // for widgets on the wanted side.
        const float along = horizontal ? (cb.x - ca.x) * dir.x : (cb.y - ca.y) * dir.y;
        if (along <= 0.5f) continue; // not that way
        // Between the facing edges (0 when they overlap along the direction), and the sideways gap.
        const float edges = horizontal ? gap(a.x, a.x + a.w, b.x, b.x + b.w) : gap(a.y, a.y + a.h, b.y, b.y + b.h);
        const float side = horizontal ? gap(a.y, a.y + a.h, b.y, b.y + b.h) : gap(a.x, a.x + a.w, b.x, b.x + b.w);
        const float drift = horizontal ? std::abs(cb.y - ca.y) : std::abs(cb.x - ca.x);
        // Lowest wins. Moving right from a 100 x 40 rect at (0, 0), one of that size at (120, 0)
        // scores 20 + 0 + 0 + 1.2 = 21.2, and one at (110, 60) scores 10 + 40 + 3 + 1.1 = 54.1.
        // The two small terms mainly separate widgets whose gaps are equal.
        const float score = edges + 2 * side + 0.05f * drift + 0.01f * along;
        // Strictly less, so on a tie the widget earlier in the list stays.
        if (score < best_score) best = w, best_score = score;
    }
    return best;
}

focus_ring::nav focus_ring::read(const input_state& in, bool keys) {
    nav n;
    const auto push = [&](bool pressed, vec2 d) {
        // The first direction pushed wins, so a frame yields one axis move at most: keys come
        // before the d-pad, the d-pad before the stick.
        if (pressed && n.dir.x == 0 && n.dir.y == 0) n.dir = d;
    };
    if (keys) {
        push(in.went_down("Up"), {0, -1});
        push(in.went_down("Down"), {0, 1});
        push(in.went_down("Left"), {-1, 0});
        push(in.went_down("Right"), {1, 0});
        n.press = in.went_down("Return") || in.went_down("KP Enter");
    }
    push(in.pad_went_down(pad_button::dpad_up), {0, -1});
    push(in.pad_went_down(pad_button::dpad_down), {0, 1});
    push(in.pad_went_down(pad_button::dpad_left), {-1, 0});
    push(in.pad_went_down(pad_button::dpad_right), {1, 0});
    n.press = n.press || in.pad_went_down(pad_button::a);
    // The stick reports down as positive, as the reference frame's y runs.
    const vec2 stick{in.pad_value(pad_axis::left_x), in.pad_value(pad_axis::left_y)};
    // The larger axis is the measure, so both axes must fall below the inner line before the stick
    // can flick again.
    const float reach = std::max(std::abs(stick.x), std::abs(stick.y));
    if (stick_out_ && reach < flick_in) stick_out_ = false;
    if (!stick_out_ && reach >= flick_out) {
        // Set even if a key or the d-pad already gave the direction; that flick is then used up.
        stick_out_ = true;
        if (std::abs(stick.x) >= std::abs(stick.y))
            push(true, {stick.x > 0 ? 1.0f : -1.0f, 0});
        else
            push(true, {0, stick.y > 0 ? 1.0f : -1.0f});
    }
    return n;
}

game_object* focus_ring::find_scope(scene& s) {
    screen_canvas* top = top_active_canvas(s);
    return top ? &top->object() : nullptr;
}

void focus_ring::focus(selectable* w) {
    focused_ = w;
    // Cleared first, so a widget outside a list leaves no old place behind for `follow_list` to
    // act on.
    view_.reset();
    if (!w) return;
    if (scroll_view* v = view_of(*w)) {
        scroll_into_view(*w);
        view_ = v;
        content_point_ = content_point(*v, *w);
    }
}

void focus_ring::scroll_into_view(selectable& w) {
    scroll_view* v = view_of(w);
    if (!v) return;
    const layout_frame port = layout_frame_of(v->object());
    const rect p = port.screen();
    const rect r = screen_rect_of(w.object());
    // Screen distances are divided by the port's scale to get offset units: a row reaching 30
    // below the port at scale 1.5 raises the offset by 20.
    const float scale = port.scale.y != 0 ? port.scale.y : 1;
    if (r.y < p.y)
        v->set_offset(v->offset() - (p.y - r.y) / scale);
    else if (r.y + r.h > p.y + p.h)
        v->set_offset(v->offset() + (r.y + r.h - (p.y + p.h)) / scale);
}

void focus_ring::follow_list(const std::vector<selectable*>& among) {
    scroll_view* v = view_.get();
    selectable* f = focused_.get();
    if (!v || !v->content.get()) return;
    // The focused widget now belongs to another view or to none, so the remembered place no longer
    // speaks for it.
    if (f && view_of(*f) != v) {
        view_.reset();
        return;
    }
    const game_object& content = *v->content.get();
    for (selectable* w : among) {
        // The focused widget itself is skipped; if no other widget covers the remembered point,
        // the focus stays as it is.
        if (w == f || !within(&w->object(), content)) continue;
        const layout_frame fr = layout_frame_of(content);
        const rect c = fr.screen();
        const rect r = screen_rect_of(w->object());
        const vec2 at{c.x + content_point_.x * fr.scale.x, c.y + content_point_.y * fr.scale.y};
        if (r.contains(at)) {
            focused_ = w;
            return;
        }
    }
}

void focus_ring::navigate(scene& s) {
    const input_state& in = s.input();
    // A touch hides the ring but keeps the focus, so the next key or pad move shows it where it
    // was.
    for (const touch& t : in.touches())
        if (t.began) shown_ = false;

    game_object* scope = find_scope(s);
    if (scope_.get() != scope) {
        if (game_object* old = scope_.get()) {
            // Drops dead scopes and the old scope's earlier entry, so each scope has at most one
            // entry.
            std::erase_if(remembered_, [&](const auto& e) { return !e.first.get() || e.first == old; });
            remembered_.emplace_back(old, focused_);
        }
        scope_ = scope;
        focused_.reset();
        view_.reset();
        if (scope)
            for (const auto& [at, w] : remembered_)
                if (at == scope) focused_ = w;
    }
    if (!scope) {
        // A stick still held when the next screen appears therefore counts as a new flick.
        stick_out_ = false;
        return;
    }

    const std::vector<selectable*> among = candidates(*scope);
    // Must come before the check below: a slot recycled out of the candidates can hand its focus
    // to the slot now at its place instead of losing it.
    follow_list(among);
    if (selectable* f = focused_.get(); f && std::find(among.begin(), among.end(), f) == among.end()) {
        focused_.reset();
        view_.reset();
    }
    if (shown_ && !focused_.get() && !among.empty()) focus(first_of(among));
    // Returns before `read`, so the stick's state also stands still during a capture.
    if (capture_) return;
    // Letters typed into a field are text; the pad still moves on.
    const nav n = read(in, focused_text_input(s) == nullptr);
    if (!n.any()) return;

    const bool was_shown = shown_;
    shown_ = true;
    // Asked again, since the steps above may have changed the focus.
    selectable* f = focused_.get();
    if (!f || !was_shown) {
        // The first move or press shows where the focus is; it does not act yet.
        focus(f ? f : first_of(among));
        return;
    }
    if (n.dir.x != 0 || n.dir.y != 0) {
        if (selectable* next = neighbour(among, f, n.dir)) {
            // Leaving a field being edited ends its editing, as a tap elsewhere does.
            if (f->desc().is_a(text_input::static_desc()))
                if (auto* field = static_cast<text_input*>(f); field->is_focused()) field->unfocus();
            focus(next);
        }
    } else if (n.press && f->can_click()) {
        // Kept as the last step: a click may change the scene, and neither `f` nor the candidate
        // list is used after it.
        f->on_click();
    }
}

// The remembered focuses of other scopes stay. The current scope is cleared without being stored,
// so its focus at this moment is lost.
void focus_ring::on_disable() {
    shown_ = false;
    focused_.reset();
    scope_.reset();
    view_.reset();
}

focus_ring* scene_focus_ring(scene& s) {
    screen_canvas* c = first_active_canvas(s, [](const screen_canvas& canvas) {
        const auto* ring = canvas.object().get_component<focus_ring>();
        return ring && ring->enabled();
    });
    return c ? c->object().get_component<focus_ring>() : nullptr;
}

bool menu_holds_input(scene& s) {
    focus_ring* ring = scene_focus_ring(s);
    // Without an enabled ring on an active canvas this is false, even with a screen on top.
    return ring && ring->find_scope(s) != nullptr;
}

} // namespace engine
