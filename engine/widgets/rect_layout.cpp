/*
 * Turns anchors, pivot, size and position into rects, and chains them from the canvas or root down
 * to an element as frames of a local rect, a scale and an offset. Anchor values run y up, the
 * resulting rects y down. Each layout keeps its last frame in a memo with a copy of the inputs it
 * came from; a query compares those inputs and walks the ancestors again only when one differs.
 * The setters work backwards, from a wanted size or offsets to the stored fields.
 */
#include "engine/widgets/rect_layout.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/widgets/screen_canvas.h"

namespace engine {

const class_desc& rect_layout::static_desc() {
    static const class_desc d = describe<rect_layout>("rect_layout")
                                    .base<component>()
                                    .field("anchor_min", &rect_layout::anchor_min)
                                    .field("anchor_max", &rect_layout::anchor_max)
                                    .field("pivot", &rect_layout::pivot)
                                    .field("size_delta", &rect_layout::size_delta)
                                    .field("anchored_position", &rect_layout::anchored_position)
                                    .done();
    return d;
}

rect layout_frame::screen() const {
    // A negative scale swaps the two corners; min and abs still give the top-left corner and a
    // size that is not negative.
    const vec2 a = to_screen({local.x, local.y});
    const vec2 b = to_screen({local.x + local.w, local.y + local.h});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

rect rect_layout::place(rect parent, vec2 amin, vec2 amax, vec2 pivot, vec2 size_delta, vec2 anchored) {
    // Worked out with y up from the parent's bottom-left corner, then turned into y down.
    const float x0 = amin.x * parent.w, y0 = amin.y * parent.h;
    const float x1 = amax.x * parent.w, y1 = amax.y * parent.h;
    // With the anchors together size_delta is the size itself; with them apart it is added to
    // their span, so a negative value insets the rect.
    const vec2 size{x1 - x0 + size_delta.x, y1 - y0 + size_delta.y};
    const vec2 at{x0 + (x1 - x0) * pivot.x + anchored.x, y0 + (y1 - y0) * pivot.y + anchored.y};
    const vec2 min_up{at.x - size.x * pivot.x, at.y - size.y * pivot.y};
    // Example: parent (0, 0, 1000, 500), both anchors and the pivot at (0.5, 0), size_delta (200,
    // 50), anchored (0, 20). min_up is (400, 20), so y is 500 - (20 + 50) = 430 and the rect (400,
    // 430, 200, 50).
    return {parent.x + min_up.x, parent.y + parent.h - (min_up.y + size.y), size.x, size.y};
}

// Memos hold plain pointers to layouts, so a layout coming or going must be noted as a structure
// change.
rect_layout::rect_layout() { note_structure_change(); }
rect_layout::~rect_layout() { note_structure_change(); }

namespace {
// The frame of an element with that layout (nullptr: none, it takes the parent's rect) and scale inside its
// parent's frame.
layout_frame frame_in(const layout_frame& parent, const rect_layout* layout, vec3 scale) {
    layout_frame f;
    f.local = layout ? layout->place_in(parent.local) : parent.local;
    const vec2 pivot = layout ? layout->pivot : vec2{0.5f, 0.5f};
    const vec2 s{scale.x, scale.y};
    // The element scales about its pivot: screen = parent(pivot + (p - pivot) * s).
    const vec2 p{f.local.x + pivot.x * f.local.w, f.local.y + (1 - pivot.y) * f.local.h};
    f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    // This offset keeps the pivot in place: with p.x 100, s.x 2 and an unscaled parent at offset 0
    // it is -100, so 100 maps to 100 and 150 to 200.
    f.offset = {p.x * (1 - s.x) * parent.scale.x + parent.offset.x,
                p.y * (1 - s.y) * parent.scale.y + parent.offset.y};
    return f;
}
} // namespace

layout_frame child_frame(const layout_frame& parent, const game_object& child) {
    return frame_in(parent, child.get_component<rect_layout>(), child.local_scale);
}

layout_frame walked_layout_frame_of(const game_object& o) {
    // A canvas starts a new frame: its own layout and scale, and everything above it, are ignored.
    if (o.get_component<screen_canvas>()) return layout_frame{screen_canvas::reference_rect()};
    const layout_frame parent =
        o.parent() ? walked_layout_frame_of(*o.parent()) : layout_frame{screen_canvas::reference_rect()};
    return child_frame(parent, o);
}

layout_frame layout_frame_of(const game_object& o) {
    // An object without a layout recurses only up to the nearest layout, canvas or root, so it too
    // profits from the memos above it.
    if (const auto* layout = o.get_component<rect_layout>()) return layout->frame();
    if (o.get_component<screen_canvas>()) return layout_frame{screen_canvas::reference_rect()};
    const layout_frame parent =
        o.parent() ? layout_frame_of(*o.parent()) : layout_frame{screen_canvas::reference_rect()};
    return frame_in(parent, nullptr, o.local_scale);
}

bool rect_layout::memo_holds() const {
    // Must come first: the levels' pointers may be followed only while the structure is unchanged.
    if (memo_.epoch != structure_epoch_) return false;
    const game_object* o = &object();
    for (int i = 0; i < memo_.depth; ++i) {
        if (i > 0) o = o->parent();
        const level& l = memo_.levels[i];
        // Fields and scales can be written directly without any notice, so their values are
        // compared. Scale z plays no part in a frame and is left out.
        if (o != l.object || o->local_scale.x != l.scale.x || o->local_scale.y != l.scale.y) return false;
        if (const rect_layout* r = l.layout;
            r && (r->anchor_min != l.anchor_min || r->anchor_max != l.anchor_max || r->pivot != l.pivot ||
                  r->size_delta != l.size_delta || r->anchored_position != l.anchored_position))
            return false;
    }
    // Under a canvas nothing above it counts; at the top the object must still be a root.
    return memo_.top_is_canvas || o->parent() == nullptr;
}

const rect_layout::frame_memo& rect_layout::memo() const {
    if (memo_holds()) return memo_;
    frame_memo& m = memo_;
    // The current epoch is stored only at the end, so the too-deep return below leaves 0 and the
    // memo does not count as kept.
    m.epoch = 0;
    m.depth = 0;
    m.top_is_canvas = false;
    m.canvas = nullptr;
    // Upwards: each object, its layout, until the nearest canvas or the root.
    const game_object* o = &object();
    for (; o; o = o->parent()) {
        if (m.depth == max_depth) {
            // Too deep to keep: walked (and looked up) every time.
            m.depth = 0;
            const game_object& self = object();
            const auto* c = self.get_component_in_parent<screen_canvas>();
            m.canvas = c;
            m.frame = walked_layout_frame_of(self);
            m.parent = self.get_component<screen_canvas>() || !self.parent()
                           ? layout_frame{screen_canvas::reference_rect()}
                           : walked_layout_frame_of(*self.parent());
            return m;
        }
        level& l = m.levels[m.depth++];
        l.object = o;
        l.layout = o->get_component<rect_layout>(); // the first, as every query takes
        l.scale = {o->local_scale.x, o->local_scale.y};
        if (l.layout) {
            l.anchor_min = l.layout->anchor_min;
            l.anchor_max = l.layout->anchor_max;
            l.pivot = l.layout->pivot;
            l.size_delta = l.layout->size_delta;
            l.anchored_position = l.layout->anchored_position;
        }
        if (const auto* c = o->get_component<screen_canvas>()) {
            m.canvas = c;
            m.top_is_canvas = true;
            break;
        }
    }
    // Downwards: the frames, exactly as the walk works them out.
    const layout_frame top{screen_canvas::reference_rect()};
    layout_frame f = top;
    m.parent = top;
    // The canvas level is skipped because its frame is the reference rect. For button, panel,
    // canvas the depth is 3 and the loop starts at 1, the panel; for the canvas object itself it
    // starts at -1 and does not run.
    const int first = m.top_is_canvas ? m.depth - 2 : m.depth - 1;
    for (int i = first; i >= 0; --i) {
        // Before the last step f is still the frame of the element's parent.
        if (i == 0) m.parent = f;
        f = frame_in(f, m.levels[i].layout, m.levels[i].object->local_scale);
    }
    m.frame = f;
    m.epoch = structure_epoch_;
    return m;
}

rect rect_layout::screen_rect() const { return frame().screen(); }

rect rect_layout::parent_rect() const { return memo().parent.local; }

vec2 rect_layout::size() const {
    // Placed in the parent's local rect, so the size is in unscaled units, unlike `screen_rect`.
    const rect r = place_in(parent_rect());
    return {r.w, r.h};
}

namespace {
// The size_delta that gives a rect of that size inside the parent's rect p.
vec2 delta_for(const rect_layout& l, rect p, vec2 size) {
    // The reverse of `place`: in a parent 1000 wide, anchors at 0 and 1 and a width of 900 give
    // -100.
    return {size.x - (l.anchor_max.x - l.anchor_min.x) * p.w, size.y - (l.anchor_max.y - l.anchor_min.y) * p.h};
}
} // namespace

std::pair<vec2, const screen_canvas*> rect_layout::size_and_canvas() const {
    const frame_memo& m = memo();
    const rect r = place_in(m.parent.local);
    return {{r.w, r.h}, m.canvas};
}

// Anchors, pivot and anchored_position stay, so the rect grows or shrinks about its pivot.
void rect_layout::set_size(vec2 size) { size_delta = delta_for(*this, parent_rect(), size); }

// One walk to the parent's rect serves both the kept axis and the new one.
void rect_layout::set_width(float width) {
    const rect p = parent_rect();
    size_delta = delta_for(*this, p, {width, place_in(p).h});
}
void rect_layout::set_height(float height) {
    const rect p = parent_rect();
    size_delta = delta_for(*this, p, {place_in(p).w, height});
}

vec2 rect_layout::offset_min() const {
    // The bottom-left corner measured from the anchor_min corner, y up; the parent's size cancels
    // out, so no frame is needed.
    return {anchored_position.x - size_delta.x * pivot.x, anchored_position.y - size_delta.y * pivot.y};
}

vec2 rect_layout::offset_max() const {
    return {anchored_position.x + size_delta.x * (1 - pivot.x),
            anchored_position.y + size_delta.y * (1 - pivot.y)};
}

void rect_layout::set_offsets(vec2 omin, vec2 omax) {
    // The size must be set first, as the position is worked out from it: offsets 10 and -10 with
    // pivot 0.5 give a size_delta of -20 and a position of 0.
    size_delta = omax - omin;
    anchored_position = {omin.x + size_delta.x * pivot.x, omin.y + size_delta.y * pivot.y};
}

void rect_layout::stretch() {
    anchor_min = {0, 0};
    anchor_max = {1, 1};
    // Zero offsets make the rect equal the parent's whatever the pivot is.
    set_offsets({0, 0}, {0, 0});
}

} // namespace engine
