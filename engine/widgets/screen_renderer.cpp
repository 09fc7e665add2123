/*
 * Draws every active canvas of a scene into the window, then the focus ring over them. For each
 * frame draw() works out the scale and offset from reference units to window pixels, and draw_tree
 * walks down from each canvas, handing on layout frame, opacity and rotation and keeping a stack
 * of clip rects. Pictures are loaded on first use and kept until the renderer object is destroyed.
 * Texts measure through a slot shared with the canvases, which the destructor empties. A separate
 * query tells whether a single opaque image hides the whole reference box.
 */
#include "engine/widgets/screen_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/content_error.h"
#include "engine/core/log.h"
#include "engine/input/reference_frame.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/focus_ring.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_layout.h"
#include "engine/widgets/screen_canvas.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text_element.h"
#include "engine/widgets/widget_input.h"

namespace engine {

namespace {

constexpr float pi = 3.14159265f;

color multiply(color a, color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Rects that do not meet give a zero size, never a negative one, so nested clips can be
// intersected again.
rect intersect(rect a, rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The point where a ray from the rect's centre, at the angle (radians clockwise from up), leaves the rect.
vec2 edge_point(rect r, float angle) {
    const vec2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    const vec2 d{std::sin(angle), -std::cos(angle)};
    // A ray nearly parallel to an axis never reaches the sides across it; the huge distance lets
    // the other axis win the min and avoids dividing by zero.
    const float tx = std::abs(d.x) > 1e-6f ? r.w * 0.5f / std::abs(d.x) : 1e30f;
    const float ty = std::abs(d.y) > 1e-6f ? r.h * 0.5f / std::abs(d.y) : 1e30f;
    const float t = std::min(tx, ty);
    return {c.x + d.x * t, c.y + d.y * t};
}

// A radial fill as a fan of triangles from the centre, cut at the rect's corners so each lies inside it.
void fill_radial(renderer& r, rect area, float amount, int origin, bool clockwise, color tint) {
    if (amount <= 0 || area.w <= 0 || area.h <= 0) return;
    if (amount >= 1) {
        r.fill_rect(area, tint);
        return;
    }
    // The origin counts quarter turns clockwise from up, and the double modulo brings negative
    // values into 0..3: -1 becomes 3, a start at the left.
    const float start = static_cast<float>(((origin % 4) + 4) % 4) * pi * 0.5f;
    const float sweep = amount * 2 * pi;
    // This is the angle from straight up to the top-right corner, 45 degrees for a square; the
    // other three follow by symmetry.
    const float corner = std::atan2(area.w, area.h);
    const float corners[4] = {corner, pi - corner, pi + corner, 2 * pi - corner};
    std::vector<float> angles{0};
    for (int lap = 0; lap < 2; ++lap)
        for (float k : corners) {
            // Corner angles as distances along the sweep's direction from the start.
            float a = clockwise ? k - start : start - k;
            // Adding two full turns keeps the argument of fmod positive, since fmod would keep a
            // negative sign.
            a = std::fmod(a + 4 * pi, 2 * pi) + static_cast<float>(lap) * 2 * pi;
            // Only corners strictly inside the sweep split the fan. A square filled by 0.25
            // clockwise from the top has a sweep of 90 degrees and its corner at 45, so the angles
            // 0, 45 and 90 give two triangles that follow the corner instead of cutting across it.
            if (a > 0 && a < sweep) angles.push_back(a);
        }
    angles.push_back(sweep);
    std::sort(angles.begin(), angles.end());
    const vec2 c{area.x + area.w * 0.5f, area.y + area.h * 0.5f};
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        const float a0 = clockwise ? start + angles[i] : start - angles[i];
        const float a1 = clockwise ? start + angles[i + 1] : start - angles[i + 1];
        const vec2 tri[3] = {c, edge_point(area, a0), edge_point(area, a1)};
        r.fill_polygon(tri, tint);
    }
}

} // namespace

screen_renderer::screen_renderer(renderer& r, const content_library* content)
    : r_(r), content_(content), measurer_(std::make_shared<renderer*>(&r)) {
    // The fallback holds this slot only weakly, so it does not keep it alive; a screen_renderer
    // made later replaces it.
    screen_canvas::set_fallback_measurer(measurer_);
}

screen_renderer::~screen_renderer() {
    // Canvases may outlive this (or go before it, with their scene): they hold the slot, not this.
    *measurer_ = nullptr;
    for (const auto& [path, id] : sprites_)
        if (id) r_.destroy_texture(id);
}

// Failures are kept too, as id 0, so a missing or unreadable picture is looked for and logged
// once, not on each frame.
texture_id screen_renderer::sprite(std::string_view path) {
    const std::string key(path);
    if (auto it = sprites_.find(key); it != sprites_.end()) return it->second;
    texture_id id = 0;
    // A library given to the constructor wins over the scene's own, which is set only while draw()
    // runs.
    const content_library* content = content_ ? content_ : scene_content_;
    try {
        if (content && content->exists(path, ".png")) id = r_.load_texture(content->file_of(path, ".png"));
    } catch (const content_error& e) {
        log_warning(e.what());
    }
    sprites_.emplace(key, id);
    return id;
}

void screen_renderer::draw(scene& s) {
    drawn_ = 0;
    scene_content_ = s.content();
    const reference_frame frame(r_.size());
    scale_ = frame.scale();
    offset_ = frame.offset();
    for (screen_canvas* canvas : active_canvases(s)) {
        // Sharing the slot before the tree is drawn lets its texts measure with the renderer that
        // draws them.
        if (canvas->measurer_slot() != measurer_) canvas->set_measurer(measurer_);
        draw_tree(canvas->object(), layout_frame{screen_canvas::reference_rect()}, 1, 0);
    }
    draw_focus(s);
    if (!clips_.empty()) {
        clips_.clear();
        r_.set_clip(std::nullopt);
    }
    scene_content_ = nullptr; // the scene's content is only borrowed while drawing it
}

void screen_renderer::draw_focus(scene& s) {
    const focus_ring* ring = scene_focus_ring(s);
    const selectable* w = ring ? ring->drawn() : nullptr;
    if (!w || !w->object().active_in_hierarchy()) return;
    const auto to_window = [&](rect r) {
        return rect{r.x * scale_ + offset_.x, r.y * scale_ + offset_.y, r.w * scale_, r.h * scale_};
    };
    const layout_frame frame = layout_frame_of(w->object());
    const rect r = frame.screen();
    // The margin follows the widget's own scale, so the ring keeps its distance when the widget
    // swells.
    const float m = ring->margin * frame.scale.x;
    const rect around = to_window({r.x - m, r.y - m, r.w + 2 * m, r.h + 2 * m});
    // Inside a list, the ring is cut at the list's edges as the widget is.
    std::optional<rect> clip;
    // The cut lies outside the list's rect by the ring's margin and width, so a ring around a
    // widget at the very edge still shows whole. With margin 4, width 3 and a window scale of 2,
    // that leaves 14 pixels on each side.
    if (const auto* v = w->object().get_component_in_parent<scroll_view>(); v && v->enabled() && v->clip) {
        const rect port = to_window(layout_frame_of(v->object()).screen());
        const float room = (ring->margin + ring->width) * scale_;
        clip = rect{port.x - room, port.y - room, port.w + 2 * room, port.h + 2 * room};
    }
    r_.set_clip(clip);
    const float width = std::max(1.0f, ring->width * scale_);
    const float edge = std::max(1.0f, std::round(scale_ * 1.5f));
    // The dark band goes first, on a larger rect and with a thicker line, so the coloured ring
    // drawn over it stands out on a background of its own colour.
    r_.draw_rect({around.x - edge, around.y - edge, around.w + 2 * edge, around.h + 2 * edge}, {0, 0, 0, 0.7f},
                 width + 2 * edge);
    r_.draw_rect(around, ring->color, width);
    r_.set_clip(std::nullopt);
    ++drawn_;
}

namespace {
// Searches a subtree for one image that hides the box alone; two images covering half each do not
// count. The group test comes first because a fade applies to the children as well.
bool covers(const game_object& o, const layout_frame& frame, const rect& box) {
    // A subtree faded by a group shows what lies beneath it.
    if (const auto* group = o.get_component<canvas_group>(); group && group->enabled() && group->alpha < 1)
        return false;
    // Only a plain colour qualifies: a picture may have see-through pixels, and a partial fill
    // leaves part of its rect bare.
    if (const auto* img = o.get_component<image>();
        img && img->enabled() && img->sprite.empty() && img->fill == fill_method::none && img->color.a >= 1) {
        const rect r = frame.screen();
        if (r.x <= box.x && r.y <= box.y && r.x + r.w >= box.x + box.w && r.y + r.h >= box.y + box.h) return true;
    }
    // Children are searched even when their parent is too small, since a child's rect may reach
    // beyond its parent's.
    for (const game_object* child : o.children()) {
        if (!child->active_self() || child->get_component<screen_canvas>()) continue;
        if (covers(*child, child_frame(frame, *child), box)) return true;
    }
    return false;
}
} // namespace

// The test is made in reference units, so the bars around a letterboxed box play no part in the
// answer.
bool screens_cover_view(scene& s) {
    const rect box = screen_canvas::reference_rect();
    for (screen_canvas* canvas : active_canvases(s))
        if (covers(canvas->object(), layout_frame{box}, box)) return true;
    return false;
}

// Opacity and rotation are passed by value, so what one child adds never reaches its siblings. The
// element's own image and text are drawn before its clip is pushed, so a scroll view cuts its
// children but not its own background.
void screen_renderer::draw_tree(game_object& o, const layout_frame& frame, float alpha, float rotation) {
    if (const auto* group = o.get_component<canvas_group>(); group && group->enabled()) {
        alpha *= clamp01(group->alpha);
        if (alpha <= 0) return; // nothing of the subtree would show
    }
    // Angles add up down the tree but only turn the images: the rects stay as laid out, and a
    // child does not swing around its parent.
    rotation += o.local_euler.z;
    const rect ref = frame.screen();
    const rect win{ref.x * scale_ + offset_.x, ref.y * scale_ + offset_.y, ref.w * scale_, ref.h * scale_};
    if (o.get_component<image>()) draw_image(o, win, alpha, rotation);
    if (auto* t = o.get_component<text_element>(); t && t->enabled())
        draw_text(*t, win, {frame.local.w, frame.local.h}, scale_ * frame.scale.x, alpha);

    const auto* view = o.get_component<scroll_view>();
    const bool clip = view && view->enabled() && view->clip;
    if (clip) {
        // An inner list is cut by the outer one as well, so the top of the stack is always the
        // full clip in force.
        clips_.push_back(clips_.empty() ? win : intersect(clips_.back(), win));
        r_.set_clip(clips_.back());
    }
    for (game_object* child : o.children()) {
        if (!child->active_self() || child->get_component<screen_canvas>()) continue;
        draw_tree(*child, child_frame(frame, *child), alpha, rotation);
    }
    if (clip) {
        clips_.pop_back();
        // The renderer holds one clip at a time, so the enclosing one has to be set again for the
        // siblings that follow.
        r_.set_clip(clips_.empty() ? std::nullopt : std::optional<rect>(clips_.back()));
    }
}

// Picks the picture and tint for the widget's state, then draws by fill method. Sprites are
// optional throughout: without a texture the same area is filled with the tint, except that a
// radial fill never uses the picture.
void screen_renderer::draw_image(game_object& o, rect r, float alpha, float rotation) {
    const auto* img = o.get_component<image>();
    if (!img->enabled()) return;
    color tint = img->color;
    const std::string* look = &img->sprite;
    if (const auto* w = o.get_component<selectable>(); w && w->enabled()) {
        // A state with a picture of its own shows that picture; any other takes the state's tint.
        const std::string& state = !w->interactable  ? img->disabled_sprite
                                   : w->is_pressed() ? img->pressed_sprite
                                                     : img->sprite;
        // The comparison is by address, to tell which field was chosen. A pressed widget with no
        // pressed picture therefore falls through to the tint, as does one in its normal state.
        if (&state != &img->sprite && !state.empty())
            look = &state;
        else
            tint = multiply(tint, w->current_tint());
    }
    tint.a *= alpha;
    if (tint.a <= 0 || r.w <= 0 || r.h <= 0) return;
    ++drawn_;
    texture_id tex = look->empty() ? 0 : sprite(*look);
    // If the state's own picture cannot be loaded, the image's normal one stands in before falling
    // back to a flat colour.
    if (!tex && look != &img->sprite && !img->sprite.empty()) tex = sprite(img->sprite);
    switch (img->fill) {
    case fill_method::radial:
        fill_radial(r_, r, clamp01(img->fill_amount), img->fill_origin, img->fill_clockwise, tint);
        return;
    case fill_method::horizontal:
    case fill_method::vertical: {
        // The same fractions cut both the target and the source, so the picture is uncovered
        // instead of squeezed. Half a horizontal fill of a 200 pixel rect with a 64 pixel texture
        // draws 32 texels over 100 pixels.
        const rect f = img->fill_fraction();
        const rect dst{r.x + f.x * r.w, r.y + f.y * r.h, f.w * r.w, f.h * r.h};
        if (dst.w <= 0 || dst.h <= 0) return;
        if (tex) {
            const vec2i size = r_.texture_size(tex);
            const rect src{f.x * static_cast<float>(size.x), f.y * static_cast<float>(size.y),
                           f.w * static_cast<float>(size.x), f.h * static_cast<float>(size.y)};
            r_.draw_texture(tex, dst, {tint, 0, src});
        } else {
            r_.fill_rect(dst, tint);
        }
        return;
    }
    case fill_method::none:
        break;
    }
    // Clockwise on screen, as the renderer turns sprites.
    const float turn = -std::fmod(rotation, 360.0f);
    if (!tex) {
        if (turn == 0) {
            r_.fill_rect(r, tint);
            return;
        }
        const vec2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        // The corners are turned about the centre by hand, as fill_rect takes no angle. With y
        // down, a rotation of 90 gives a turn of -90, and the top-left corner (-50, -20) of a 100
        // x 40 rect goes to (-20, 50), counter-clockwise on screen.
        const float a = turn * pi / 180, cs = std::cos(a), sn = std::sin(a);
        vec2 corners[4] = {{-r.w * 0.5f, -r.h * 0.5f},
                           {r.w * 0.5f, -r.h * 0.5f},
                           {r.w * 0.5f, r.h * 0.5f},
                           {-r.w * 0.5f, r.h * 0.5f}};
        for (vec2& p : corners) p = {c.x + p.x * cs - p.y * sn, c.y + p.x * sn + p.y * cs};
        r_.fill_polygon(corners, tint);
        return;
    }
    // Nine-slicing works only upright; a turned image is drawn as one stretched picture. This
    // branch also returns before preserve_aspect is looked at.
    if (img->slice > 0 && turn == 0) {
        draw_sliced(tex, r, img->slice, img->slice * img->slice_scale * scale_, tint);
        return;
    }
    rect dst = r;
    if (img->preserve_aspect) {
        const vec2i size = r_.texture_size(tex);
        if (size.x > 0 && size.y > 0) {
            // The smaller ratio fits the whole picture inside: a 100 x 100 texture in a 300 x 200
            // rect gets k = 2, is drawn 200 x 200 and starts 50 pixels in from the left.
            const float k = std::min(r.w / static_cast<float>(size.x), r.h / static_cast<float>(size.y));
            const float w = static_cast<float>(size.x) * k, h = static_cast<float>(size.y) * k;
            dst = {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
        }
    }
    r_.draw_texture(tex, dst, {tint, turn});
}

void screen_renderer::draw_sliced(texture_id tex, rect r, float slice, float border, color tint) {
    const vec2i size = r_.texture_size(tex);
    const float tw = static_cast<float>(size.x), th = static_cast<float>(size.y);
    // Slices and borders stop at half the size, so opposite corners meet but never overlap. A
    // border of 20 on a rect 30 wide becomes 15, and the empty middle column is skipped below.
    const float s = std::min({slice, tw * 0.5f, th * 0.5f});
    const float b = std::min({border, r.w * 0.5f, r.h * 0.5f});
    // Pixel edges of the three columns and rows on screen, and of the slices in the texture.
    const float xs[4] = {std::round(r.x), std::round(r.x + b), std::round(r.x + r.w - b), std::round(r.x + r.w)};
    // Neighbouring cells share these rounded edges, so no gap or overlap can open between them at
    // fractional positions.
    const float ys[4] = {std::round(r.y), std::round(r.y + b), std::round(r.y + r.h - b), std::round(r.y + r.h)};
    const float us[4] = {0, s, tw - s, tw};
    const float vs[4] = {0, s, th - s, th};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const rect dst{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            if (dst.w <= 0 || dst.h <= 0) continue;
            const rect src{us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]};
            r_.draw_texture(tex, dst, {tint, 0, src});
        }
}

// Lays the text out through the element, then places each line by alignment and each piece within
// its line. The layout gets the unscaled size and the scale separately, while r is already in
// window pixels.
void screen_renderer::draw_text(text_element& t, rect r, vec2 local_size, float scale, float alpha) {
    if (t.text.empty() || alpha <= 0) return;
    const text_block& b = t.layout_for(r_, local_size, scale);
    if (b.lines.empty()) return;
    ++drawn_;
    // A text too big for its box even at its smallest size is cut at the box, never drawn over its neighbours.
    const bool clip = r.w > 0 && r.h > 0 && (b.width > r.w + 1 || b.fit_height() > r.h + 1);
    // This clip stays off the stack because text has no children; the end of the method puts the
    // enclosing one back.
    if (clip) r_.set_clip(clips_.empty() ? r : intersect(clips_.back(), r));
    const bool outlined = t.outline_color.a > 0 && t.outline_width > 0;
    const float o = std::max(1.0f, std::round(t.outline_width * scale));
    const int a = static_cast<int>(t.align);
    // Alignment values run row by row, three to a row: 5 gives column 2, flush right, in row 1.
    const int col = a % 3, row = a / 3;
    const float top = b.top_in(r.y, r.h, row);
    for (const text_line& line : b.lines) {
        const float left = col == 0 ? r.x : col == 1 ? r.x + (r.w - line.width) * 0.5f : r.x + r.w - line.width;
        for (const text_piece& p : line.pieces) {
            // Whole pixels keep glyphs from being drawn at fractional positions.
            const vec2 at{std::round(left + p.x), std::round(top + line.y + p.y)};
            const color fill{p.color.r, p.color.g, p.color.b, p.color.a * alpha};
            if (p.sprite.empty()) {
                if (outlined) {
                    // The same label drawn around itself: the cache rasterises it once.
                    const color edge{t.outline_color.r, t.outline_color.g, t.outline_color.b,
                                     t.outline_color.a * fill.a};
                    r_.draw_text_outlined(p.text, at, b.font_px, fill, edge, static_cast<int>(o));
                } else {
                    r_.draw_text(p.text, at, b.font_px, fill);
                }
            } else {
                // An inline sprite is a square as high as the font. It takes the text's opacity
                // but not its colour.
                draw_inline_sprite(p.sprite, {at.x, at.y, b.font_px, b.font_px}, {1, 1, 1, fill.a});
            }
        }
    }
    if (clip) r_.set_clip(clips_.empty() ? std::nullopt : std::optional<rect>(clips_.back()));
}

void screen_renderer::draw_inline_sprite(const std::string& name, rect r, color tint) {
    if (const texture_id tex = sprite("sprite/rich/" + name)) {
        r_.draw_texture(tex, r, {tint});
        return;
    }
    // A grey square holds the place of a picture the content does not have, so the line keeps its layout.
    r_.fill_rect({r.x + r.w * 0.15f, r.y + r.h * 0.15f, r.w * 0.7f, r.h * 0.7f},
                 multiply({0.7f, 0.7f, 0.7f, 1}, tint));
}

} // namespace engine
