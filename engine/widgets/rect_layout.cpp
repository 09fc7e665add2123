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
    const vec2 a = to_screen({local.x, local.y});
    const vec2 b = to_screen({local.x + local.w, local.y + local.h});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

rect rect_layout::place(rect parent, vec2 amin, vec2 amax, vec2 pivot, vec2 size_delta, vec2 anchored) {
    // Worked out with y up from the parent's bottom-left corner, then turned into y down.
    const float x0 = amin.x * parent.w, y0 = amin.y * parent.h;
    const float x1 = amax.x * parent.w, y1 = amax.y * parent.h;
    const vec2 size{x1 - x0 + size_delta.x, y1 - y0 + size_delta.y};
    const vec2 at{x0 + (x1 - x0) * pivot.x + anchored.x, y0 + (y1 - y0) * pivot.y + anchored.y};
    const vec2 min_up{at.x - size.x * pivot.x, at.y - size.y * pivot.y};
    return {parent.x + min_up.x, parent.y + parent.h - (min_up.y + size.y), size.x, size.y};
}

layout_frame child_frame(const layout_frame& parent, const game_object& child) {
    layout_frame f;
    const auto* layout = child.get_component<rect_layout>();
    f.local = layout ? layout->place_in(parent.local) : parent.local;
    const vec2 pivot = layout ? layout->pivot : vec2{0.5f, 0.5f};
    const vec2 s{child.local_scale.x, child.local_scale.y};
    // The element scales about its pivot: screen = parent(pivot + (p - pivot) * s).
    const vec2 p{f.local.x + pivot.x * f.local.w, f.local.y + (1 - pivot.y) * f.local.h};
    f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    f.offset = {p.x * (1 - s.x) * parent.scale.x + parent.offset.x,
                p.y * (1 - s.y) * parent.scale.y + parent.offset.y};
    return f;
}

layout_frame layout_frame_of(const game_object& o) {
    if (o.get_component<screen_canvas>()) return layout_frame{screen_canvas::reference_rect()};
    const layout_frame parent =
        o.parent() ? layout_frame_of(*o.parent()) : layout_frame{screen_canvas::reference_rect()};
    return child_frame(parent, o);
}

rect rect_layout::screen_rect() const { return layout_frame_of(object()).screen(); }

rect rect_layout::parent_rect() const {
    const game_object& o = object();
    if (o.get_component<screen_canvas>() || !o.parent()) return screen_canvas::reference_rect();
    return layout_frame_of(*o.parent()).local;
}

vec2 rect_layout::size() const {
    const rect r = place_in(parent_rect());
    return {r.w, r.h};
}

namespace {
// The size_delta that gives a rect of that size inside the parent's rect p.
vec2 delta_for(const rect_layout& l, rect p, vec2 size) {
    return {size.x - (l.anchor_max.x - l.anchor_min.x) * p.w, size.y - (l.anchor_max.y - l.anchor_min.y) * p.h};
}
} // namespace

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
    return {anchored_position.x - size_delta.x * pivot.x, anchored_position.y - size_delta.y * pivot.y};
}

vec2 rect_layout::offset_max() const {
    return {anchored_position.x + size_delta.x * (1 - pivot.x),
            anchored_position.y + size_delta.y * (1 - pivot.y)};
}

void rect_layout::set_offsets(vec2 omin, vec2 omax) {
    size_delta = omax - omin;
    anchored_position = {omin.x + size_delta.x * pivot.x, omin.y + size_delta.y * pivot.y};
}

void rect_layout::stretch() {
    anchor_min = {0, 0};
    anchor_max = {1, 1};
    set_offsets({0, 0}, {0, 0});
}

} // namespace engine
