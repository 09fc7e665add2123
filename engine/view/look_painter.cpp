#include "engine/view/look_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/scene/game_object.h"

namespace engine {

using engine::color;
using engine::look;
using engine::look_kind;
using engine::look_shape;
using engine::vec2;
using engine::vec3;

namespace {

// A 3 x 3 linear map, columns are the images of the local axes.
struct mat3 {
    vec3 c[3]{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    vec3 operator*(vec3 v) const { return c[0] * v.x + c[1] * v.y + c[2] * v.z; }
    mat3 operator*(const mat3& o) const {
        mat3 m;
        for (int i = 0; i < 3; ++i) m.c[i] = *this * o.c[i];
        return m;
    }
};

mat3 rotation_x(float deg) {
    const float r = deg * engine::deg_to_rad, c = std::cos(r), s = std::sin(r);
    mat3 m;
    m.c[1] = {0, c, s};
    m.c[2] = {0, -s, c};
    return m;
}
mat3 rotation_y(float deg) {
    const float r = deg * engine::deg_to_rad, c = std::cos(r), s = std::sin(r);
    mat3 m;
    m.c[0] = {c, 0, -s};
    m.c[2] = {s, 0, c};
    return m;
}
mat3 rotation_z(float deg) {
    const float r = deg * engine::deg_to_rad, c = std::cos(r), s = std::sin(r);
    mat3 m;
    m.c[0] = {c, s, 0};
    m.c[1] = {-s, c, 0};
    return m;
}

// The object's local axes in the world: its parents' maps, then its own turn (about z, then x, then y) and
// scale.
mat3 world_linear(const engine::game_object& o) {
    const vec3 e = o.local_euler, s = o.local_scale;
    mat3 scale;
    scale.c[0] = {s.x, 0, 0};
    scale.c[1] = {0, s.y, 0};
    scale.c[2] = {0, 0, s.z};
    mat3 own = rotation_y(e.y) * rotation_x(e.x) * rotation_z(e.z) * scale;
    if (const engine::game_object* p = o.parent()) return world_linear(*p) * own;
    return own;
}

color times(color a, color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// How far a look's shapes reach from its origin, in its own units.
float reach_of(const look& l) {
    float reach = 0;
    for (const look_shape& sh : l.shapes) {
        float r = 0;
        switch (sh.shape) {
        case look_kind::circle:
        case look_kind::ring:
            r = sh.at.length() + sh.radius;
            break;
        case look_kind::rect:
        case look_kind::sprite:
            r = sh.at.length() + sh.size.length() * 0.5f;
            break;
        case look_kind::polygon:
        case look_kind::line:
            for (vec2 p : sh.points) r = std::max(r, p.length() + sh.width);
            break;
        case look_kind::text:
            r = sh.at.length() + sh.size.y * (0.6f * static_cast<float>(sh.text.size()) + 1);
            break;
        }
        reach = std::max(reach, r);
    }
    return reach;
}

// How large a look's body is, for its shadow: its largest circle or rect, wherever it lies, leaving out the
// thin lines and texts around it and what it holds out to the side.
float body_of(const look& l) {
    float body = 0;
    for (const look_shape& sh : l.shapes) {
        if (sh.shape == look_kind::circle)
            body = std::max(body, sh.radius);
        else if (sh.shape == look_kind::rect || sh.shape == look_kind::sprite)
            body = std::max(body, std::max(sh.size.x, sh.size.y) * 0.5f);
    }
    return body > 0 ? body : reach_of(l) * 0.6f;
}

constexpr int circle_segments = 24;

bool same_shapes(const std::vector<look_shape>& a, const std::vector<look_shape>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const look_shape &x = a[i], &y = b[i];
        if (x.shape != y.shape || x.at != y.at || x.radius != y.radius || x.size != y.size || x.angle != y.angle ||
            x.width != y.width || x.fill != y.fill || x.outline != y.outline || x.points != y.points ||
            x.text != y.text || x.sprite != y.sprite)
            return false;
    }
    return true;
}

// Worth a texture: enough shapes to save drawing, and no text (texts must read upright however it turns).
bool cacheable(const look& l) {
    if (l.shapes.size() < 3) return false;
    return std::none_of(l.shapes.begin(), l.shapes.end(),
                        [](const look_shape& sh) { return sh.shape == look_kind::text; });
}

bool near(vec2 a, vec2 b) {
    const float scale = std::max({1.0f, std::abs(b.x), std::abs(b.y)});
    return std::abs(a.x - b.x) <= 1e-3f * scale && std::abs(a.y - b.y) <= 1e-3f * scale;
}

// The turn (degrees clockwise on screen) that takes the map (ax0, ay0) to (ax, ay), when a turn alone does.
std::optional<float> turn_between(vec2 ax0, vec2 ay0, vec2 ax, vec2 ay) {
    const float det0 = ax0.x * ay0.y - ay0.x * ax0.y;
    if (std::abs(det0) < 1e-6f) return std::nullopt;
    const float r00 = (ax.x * ay0.y - ay.x * ax0.y) / det0, r10 = (ax.y * ay0.y - ay.y * ax0.y) / det0;
    const float r01 = (ay.x * ax0.x - ax.x * ay0.x) / det0, r11 = (ay.y * ax0.x - ax.y * ay0.x) / det0;
    if (std::abs(r00 - r11) > 0.01f || std::abs(r01 + r10) > 0.01f || std::abs(r00 * r00 + r10 * r10 - 1) > 0.02f)
        return std::nullopt;
    return std::atan2(r10, r00) * engine::rad_to_deg;
}

// How far a shape reaches, in pixels, left, up, right and down of the look's origin under the map.
void extend(const look_shape& sh, vec2 ax, vec2 ay, vec2& lo, vec2& hi) {
    const auto add = [&](vec2 p, float pad) {
        const vec2 q = ax * p.x + ay * p.y;
        lo = {std::min(lo.x, q.x - pad), std::min(lo.y, q.y - pad)};
        hi = {std::max(hi.x, q.x + pad), std::max(hi.y, q.y + pad)};
    };
    const float unit = std::max(ax.length(), ay.length());
    const float pad = std::max(1.0f, sh.width * unit) + 1;
    switch (sh.shape) {
    case look_kind::polygon:
    case look_kind::line:
        for (vec2 p : sh.points) add(p, pad);
        break;
    case look_kind::circle:
    case look_kind::ring:
        for (vec2 c : {vec2{-1, -1}, vec2{1, -1}, vec2{1, 1}, vec2{-1, 1}}) add(sh.at + c * sh.radius, pad);
        break;
    default: {
        const float r = sh.size.length() * 0.5f;
        for (vec2 c : {vec2{-1, -1}, vec2{1, -1}, vec2{1, 1}, vec2{-1, 1}}) add(sh.at + c * r, pad);
        break;
    }
    }
}

} // namespace

look_placement place_look(const engine::game_object& o, bool upright) {
    look_placement p;
    const vec3 at = o.position();
    p.height = -at.z;
    p.ground = at.xy();
    p.origin = at.xy() + vec2{0, p.height * lift_per_height};
    const float grow = std::clamp(1 + p.height * growth_per_height, 0.25f, 3.0f);
    if (upright) {
        const vec3 s = o.lossy_scale();
        p.axis_x = {std::abs(s.x) * grow, 0};
        p.axis_y = {0, std::abs(s.y) * grow};
    } else {
        const mat3 m = world_linear(o);
        p.axis_x = m.c[0].xy() * grow;
        p.axis_y = m.c[1].xy() * grow;
    }
    return p;
}

look_painter::look_painter(engine::renderer& r) : r_(r), out_(&r) {}

look_painter::~look_painter() { set_caching(false); }

void look_painter::set_caching(bool on) {
    caching_ = on;
    if (on) return;
    for (auto& [l, c] : cache_)
        if (c.texture) r_.destroy_texture(c.texture);
    cache_.clear();
}

std::size_t look_painter::cached_looks() const {
    return static_cast<std::size_t>(
        std::count_if(cache_.begin(), cache_.end(), [](const auto& kv) { return kv.second.texture != 0; }));
}

engine::texture_id look_painter::sprite(const std::string& path) {
    const engine::texture_id id = sprites_ ? sprites_->sprite(path) : 0;
    if (id == 0 && missing_.insert(path).second) engine::log_warning("field sprite not found: " + path);
    return id;
}

void look_painter::draw(engine::scene& s, const field_projection& view) {
    prepare(s, view);
    paint();
}

void look_painter::prepare(engine::scene& s, const field_projection& view) {
    view_ = view;
    ++frame_;
    drawn_looks_ = drawn_shapes_ = seen_looks_ = blitted_looks_ = bakes_this_frame_ = 0;
    if (!sprites_ || sprites_content_ != s.content()) {
        sprites_ = std::make_unique<engine::screen_renderer>(r_, s.content());
        sprites_content_ = s.content();
        shadow_sprite_ = sprites_->sprite("sprite/field/shadow");
    }
    // The window in field units, to leave out what cannot reach into it.
    const float half_w = view.window.x * 0.5f / view.pixels_per_unit;
    const float half_h = view.window.y * 0.5f / view.pixels_per_unit;
    entries_.clear();
    const auto& all = s.all_components();
    const engine::class_desc* look_desc = &look::static_desc();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const engine::component* c = all[i];
        if (&c->desc() != look_desc || !c->is_active_and_enabled()) continue;
        const auto& l = static_cast<const look&>(*c);
        if (l.shapes.empty() || l.tint.a <= 0) continue;
        ++seen_looks_;
        entry e{&l, place_look(l.object(), l.upright), l.order <= floor_order ? 0 : 1, i};
        // A place that is not a number cannot be drawn or sorted.
        if (!std::isfinite(e.place.height) || !std::isfinite(e.place.origin.x) ||
            !std::isfinite(e.place.origin.y) ||
            !std::isfinite(e.place.axis_x.x + e.place.axis_x.y + e.place.axis_y.x + e.place.axis_y.y))
            continue;
        const float scale = std::max(e.place.axis_x.length(), e.place.axis_y.length());
        const float reach = reach_of(l) * scale;
        const vec2 d = e.place.origin - view.centre;
        const bool shadow_in = l.shadow && std::abs(e.place.ground.x - view.centre.x) <= half_w + reach &&
                               std::abs(e.place.ground.y - view.centre.y) <= half_h + reach;
        if ((std::abs(d.x) > half_w + reach || std::abs(d.y) > half_h + reach) && !shadow_in) continue;
        entries_.push_back(e);
    }
    std::sort(entries_.begin(), entries_.end(), [](const entry& a, const entry& b) {
        if (a.band != b.band) return a.band < b.band;
        if (a.band == 1 && a.place.height != b.place.height) return a.place.height < b.place.height;
        if (a.look->order != b.look->order) return a.look->order < b.look->order;
        return a.index < b.index;
    });
    find_backdrop();
}

void look_painter::find_backdrop() {
    backdrop_.reset();
    start_entry_ = start_shape_ = 0;
    const float ppu = view_.pixels_per_unit;
    const vec2 corners[4] = {{0, 0}, {view_.window.x, 0}, {view_.window.x, view_.window.y}, {0, view_.window.y}};
    for (std::size_t i = 0; i < entries_.size() && entries_[i].band == 0; ++i) {
        const entry& e = entries_[i];
        const vec2 ax{e.place.axis_x.x * ppu, -e.place.axis_x.y * ppu};
        const vec2 ay{e.place.axis_y.x * ppu, -e.place.axis_y.y * ppu};
        const vec2 o = view_.to_screen(e.place.origin);
        for (std::size_t k = 0; k < e.look->shapes.size(); ++k) {
            const look_shape& sh = e.look->shapes[k];
            const color fill = times(sh.fill, e.look->tint);
            if (sh.shape != look_kind::rect || fill.a < 0.999f) continue;
            // A visible outline lies on the rect's edge: then only the part inside it counts.
            const float inset = times(sh.outline, e.look->tint).a > 0 ? sh.width : 0;
            const vec2 h = sh.size * 0.5f - vec2{inset, inset};
            if (h.x <= 0 || h.y <= 0) continue;
            vec2 q[4];
            int n = 0;
            for (vec2 c : {vec2{-h.x, -h.y}, vec2{h.x, -h.y}, vec2{h.x, h.y}, vec2{-h.x, h.y}}) {
                const vec2 p = sh.at + engine::rotate_deg(c, sh.angle);
                q[n++] = o + ax * p.x + ay * p.y;
            }
            // Every corner of the window on the inner side of every edge (either winding).
            const auto side = [&](int j, vec2 p) {
                const vec2 a = q[j], b = q[(j + 1) % 4];
                return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            };
            const float sign = side(0, q[2]) >= 0 ? 1.0f : -1.0f;
            bool covers = true;
            for (int j = 0; j < 4 && covers; ++j)
                for (vec2 c : corners)
                    if (side(j, c) * sign < 0) covers = false;
            if (!covers) continue;
            backdrop_ = fill;
            start_entry_ = i;
            start_shape_ = k + 1;
        }
    }
}

void look_painter::paint() {
    // Ground first (from the backdrop up), then every shadow on it, then the rest.
    auto first_above = std::find_if(entries_.begin(), entries_.end(), [](const entry& e) { return e.band == 1; });
    for (auto it = entries_.begin() + static_cast<std::ptrdiff_t>(start_entry_); it != first_above; ++it) {
        const std::size_t from =
            it == entries_.begin() + static_cast<std::ptrdiff_t>(start_entry_) ? start_shape_ : 0;
        ++drawn_looks_;
        const pixel_map m = map_of(*it);
        for (std::size_t k = from; k < it->look->shapes.size(); ++k) draw_shape(it->look->shapes[k], *it->look, m);
    }
    for (auto it = first_above; it != entries_.end(); ++it)
        if (it->look->shadow) draw_shadow(*it);
    for (auto it = first_above; it != entries_.end(); ++it) draw_look(*it);
    drop_unseen();
}

look_painter::pixel_map look_painter::map_of(const entry& e) const {
    const float ppu = view_.pixels_per_unit;
    return {view_.to_screen(e.place.origin),
            {e.place.axis_x.x * ppu, -e.place.axis_x.y * ppu},
            {e.place.axis_y.x * ppu, -e.place.axis_y.y * ppu},
            view_.window};
}

void look_painter::drop_unseen() {
    // A look not drawn for a second (gone, hidden or off the window) lets its texture go.
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.seen_frame > 60) {
            if (it->second.texture) r_.destroy_texture(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

bool look_painter::draw_cached(const entry& e, const pixel_map& m) {
    const look& l = *e.look;
    if (!cacheable(l)) return false;
    auto [it, fresh] = cache_.try_emplace(&l);
    cached_look& c = it->second;
    const bool same = !fresh && c.tint == l.tint && same_shapes(c.shapes, l.shapes);
    // Unchanged since the last frame, and on the screen the same way: worth drawing into a texture.
    const bool settled = same && c.seen_frame + 1 == frame_ && near(c.seen_ax, m.ax) && near(c.seen_ay, m.ay);
    if (!same) {
        if (c.texture) r_.destroy_texture(c.texture);
        c.texture = 0;
        c.shapes = l.shapes;
        c.tint = l.tint;
    }
    c.seen_ax = m.ax;
    c.seen_ay = m.ay;
    c.seen_frame = frame_;
    // Past the window: nothing to blit, and nothing worth drawing into a texture.
    const float reach = std::max(c.size.x, c.size.y) * 0.75f;
    const bool outside = c.texture && (m.o.x + reach < 0 || m.o.y + reach < 0 || m.o.x - reach > m.bounds.x ||
                                       m.o.y - reach > m.bounds.y);
    if (outside) return true;
    std::optional<float> turn;
    if (c.texture && near(m.ax, c.ax) && near(m.ay, c.ay)) turn = 0.0f;
    // Turning: the texture turns with it until it comes to rest, then it is drawn again as it lies.
    else if (c.texture && !settled)
        turn = turn_between(c.ax, c.ay, m.ax, m.ay);
    if (!turn) {
        // A few looks a frame: a floor full of new houses settles over some frames instead of in one long one.
        if (!settled || bakes_this_frame_ >= bakes_per_frame || !bake(l, m, c)) return false;
        ++bakes_this_frame_;
        turn = 0.0f;
    }
    const float w = static_cast<float>(c.size.x), h = static_cast<float>(c.size.y);
    engine::sprite_options o;
    if (*turn == 0.0f) {
        r_.draw_texture(c.texture, {m.o.x - c.anchor.x, m.o.y - c.anchor.y, w, h}, o);
    } else {
        // The texture turns about its middle, which lies a fraction of a pixel off the look's origin: place the
        // middle where that offset turns to, so that the origin lands on the origin.
        o.rotation = *turn;
        const float a = *turn * engine::deg_to_rad, cs = std::cos(a), sn = std::sin(a);
        const vec2 off = vec2{w * 0.5f, h * 0.5f} - c.anchor;
        const vec2 middle = m.o + vec2{cs * off.x - sn * off.y, sn * off.x + cs * off.y};
        r_.draw_texture(c.texture, {middle.x - w * 0.5f, middle.y - h * 0.5f, w, h}, o);
    }
    return true;
}

bool look_painter::bake(const look& l, const pixel_map& m, cached_look& c) {
    if (c.texture) r_.destroy_texture(c.texture);
    c.texture = 0;
    vec2 lo{0, 0}, hi{0, 0};
    for (const look_shape& sh : l.shapes) extend(sh, m.ax, m.ay, lo, hi);
    // The origin at the middle (give or take its fraction of a pixel), so that the texture turns about it.
    const float half_x = std::ceil(std::max(-lo.x, hi.x)) + 1, half_y = std::ceil(std::max(-lo.y, hi.y)) + 1;
    const engine::vec2i size{2 * static_cast<int>(half_x), 2 * static_cast<int>(half_y)};
    if (size.x > 512 || size.y > 512) return false;
    const vec2 fraction{m.o.x - std::floor(m.o.x), m.o.y - std::floor(m.o.y)};
    const pixel_map inside{{half_x + fraction.x, half_y + fraction.y},
                           m.ax,
                           m.ay,
                           {static_cast<float>(size.x), static_cast<float>(size.y)}};
    engine::texture_id t = no_targets_ ? 0 : r_.create_target(size);
    if (t != 0) {
        r_.set_target(t);
        for (const look_shape& sh : l.shapes) draw_shape(sh, l, inside);
        r_.set_target(0);
    } else {
        // A renderer that cannot draw into textures takes the look drawn in memory (its sprites are its own).
        no_targets_ = true;
        if (std::any_of(l.shapes.begin(), l.shapes.end(),
                        [](const look_shape& sh) { return sh.shape == look_kind::sprite; }))
            return false;
        try {
            engine::offscreen_renderer memory(size);
            memory.begin_frame({0, 0, 0, 0});
            out_ = &memory;
            for (const look_shape& sh : l.shapes) draw_shape(sh, l, inside);
            out_ = &r_;
            std::vector<std::uint8_t> texels = memory.read_pixels();
            engine::to_straight_alpha(texels);
            t = r_.create_texture(size, texels);
        } catch (const std::runtime_error&) {
            out_ = &r_;
        }
        if (t == 0) return false;
    }
    c.texture = t;
    c.ax = m.ax;
    c.ay = m.ay;
    c.anchor = inside.o;
    c.size = size;
    ++baked_looks_;
    return true;
}

void look_painter::draw_shadow(const entry& e) {
    const float h = e.place.height;
    if (h < -0.05f) return; // sunk below the floor: no shadow
    const float grow = std::clamp(1 + h * growth_per_height, 0.25f, 3.0f);
    const float scale = std::max(e.place.axis_x.length(), e.place.axis_y.length()) / grow;
    const float radius = body_of(*e.look) * scale / (1 + 0.12f * h) * view_.pixels_per_unit;
    if (radius < 0.5f) return;
    const float alpha = 0.32f * e.look->tint.a / (1 + 0.25f * h);
    // The light falls from the north-west: the shadow sits a little to the south-east of the object.
    const vec2 c = view_.to_screen(e.place.ground) + vec2{0.12f, 0.16f} * radius;
    if (shadow_sprite_) {
        engine::sprite_options o;
        o.tint = {1, 1, 1, 0.8f * alpha / 0.32f};
        r_.draw_texture(shadow_sprite_, {c.x - radius * 1.1f, c.y - radius * 1.1f, radius * 2.2f, radius * 2.2f},
                        o);
        return;
    }
    r_.fill_circle(c, radius, {0, 0, 0, alpha}); // a plain disc while the content has no shadow sprite
}

void look_painter::draw_look(const entry& e) {
    ++drawn_looks_;
    const pixel_map m = map_of(e);
    if (caching_ && draw_cached(e, m)) {
        ++blitted_looks_;
        return;
    }
    for (const look_shape& sh : e.look->shapes) draw_shape(sh, *e.look, m);
}

void look_painter::draw_outline(const std::vector<vec2>& pts, float width, color c) {
    if (c.a <= 0 || width <= 0 || pts.size() < 2) return;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        // Each edge runs on by half its width so the corners close.
        const vec2 d = (b - a).normalized() * (width * 0.5f);
        out_->draw_line(a - d, b + d, width, c);
    }
}

void look_painter::draw_shape(const look_shape& sh, const look& l, const pixel_map& m) {
    const color tint = l.tint;
    const color fill = times(sh.fill, tint), outline = times(sh.outline, tint);
    // Local units to pixels: the two columns of the map and where a local point lands.
    const vec2 ax = m.ax, ay = m.ay, o = m.o;
    const auto map = [&](vec2 p) { return o + ax * p.x + ay * p.y; };
    const float lx = ax.length(), ly = ay.length();
    const float area_scale = std::sqrt(std::abs(ax.x * ay.y - ax.y * ay.x)); // pixels per unit on average
    const bool round = std::abs(lx - ly) <= 0.01f * std::max(lx, ly) && std::abs(dot(ax, ay)) <= 0.01f * lx * ly;
    const float line_px = std::max(1.0f, sh.width * area_scale);
    // Shapes wholly outside the window are left out (a floor holds many).
    if (sh.shape != look_kind::polygon && sh.shape != look_kind::line) {
        const float reach = sh.shape == look_kind::circle || sh.shape == look_kind::ring ? sh.radius
                            : sh.shape == look_kind::text
                                ? sh.size.y * (0.6f * static_cast<float>(sh.text.size()) + 1)
                                : sh.size.length() * 0.5f;
        const vec2 c = map(sh.at);
        const float r = reach * std::max(lx, ly) + line_px;
        if (c.x + r < 0 || c.y + r < 0 || c.x - r > m.bounds.x || c.y - r > m.bounds.y) return;
    }
    ++drawn_shapes_;
    const auto ellipse = [&](float radius) {
        points_.clear();
        for (int i = 0; i < circle_segments; ++i) {
            const float a = static_cast<float>(i) * (6.2831853f / circle_segments);
            points_.push_back(map(sh.at + vec2{std::cos(a), std::sin(a)} * radius));
        }
    };
    switch (sh.shape) {
    case look_kind::circle:
        if (round) {
            const vec2 c = map(sh.at);
            const float r = sh.radius * lx;
            if (fill.a > 0) out_->fill_circle(c, r, fill);
            if (outline.a > 0) out_->draw_ring(c, r, std::min(r, line_px), outline);
        } else {
            ellipse(sh.radius);
            if (fill.a > 0) out_->fill_polygon(points_, fill);
            draw_outline(points_, line_px, outline);
        }
        break;
    case look_kind::ring:
        if (round) {
            const float r = sh.radius * lx;
            if (fill.a > 0) out_->draw_ring(map(sh.at), r, std::min(r, line_px), fill);
        } else {
            ellipse(sh.radius - sh.width * 0.5f);
            draw_outline(points_, line_px, fill);
        }
        break;
    case look_kind::rect: {
        points_.clear();
        const vec2 h = sh.size * 0.5f;
        for (vec2 corner : {vec2{-h.x, -h.y}, vec2{h.x, -h.y}, vec2{h.x, h.y}, vec2{-h.x, h.y}})
            points_.push_back(map(sh.at + engine::rotate_deg(corner, sh.angle)));
        if (fill.a > 0) out_->fill_polygon(points_, fill);
        draw_outline(points_, line_px, outline);
        break;
    }
    case look_kind::polygon:
        points_.clear();
        for (vec2 p : sh.points) points_.push_back(map(p));
        if (fill.a > 0) out_->fill_polygon(points_, fill);
        draw_outline(points_, line_px, outline);
        break;
    case look_kind::line:
        if (sh.points.size() == 2 && fill.a > 0)
            out_->draw_line(map(sh.points[0]), map(sh.points[1]), line_px, fill);
        break;
    case look_kind::text: {
        if (sh.text.empty() || fill.a <= 0) break;
        const float px = sh.size.y * area_scale;
        if (px < 2) break;
        const vec2 c = map(sh.at);
        if (outline.a > 0) {
            const float d = std::max(1.0f, px * 0.06f);
            for (vec2 off : {vec2{-d, 0}, vec2{d, 0}, vec2{0, -d}, vec2{0, d}, vec2{-d, -d}, vec2{d, -d},
                             vec2{-d, d}, vec2{d, d}})
                out_->draw_text(sh.text, c + off, px, outline, engine::text_align::center);
        }
        out_->draw_text(sh.text, c, px, fill, engine::text_align::center);
        break;
    }
    case look_kind::sprite:
        draw_sprite(sh, m, tint);
        break;
    }
}

void look_painter::draw_sprite(const look_shape& sh, const pixel_map& m, color tint) {
    const vec2 ax = m.ax, ay = m.ay, o = m.o;
    const auto map = [&](vec2 p) { return o + ax * p.x + ay * p.y; };
    const engine::texture_id t = sprite(sh.sprite);
    if (t == 0) {
        // A missing sprite shows as a magenta square with two black quarters, where it would have been.
        const vec2 h = sh.size * 0.5f;
        const auto quad = [&](vec2 lo, vec2 hi, color c) {
            points_.clear();
            for (vec2 corner : {vec2{lo.x, lo.y}, vec2{hi.x, lo.y}, vec2{hi.x, hi.y}, vec2{lo.x, hi.y}})
                points_.push_back(map(sh.at + engine::rotate_deg(corner, sh.angle)));
            out_->fill_polygon(points_, times(c, tint));
        };
        quad({-h.x, -h.y}, {h.x, h.y}, {1, 0, 1, 1});
        quad({-h.x, 0}, {0, h.y}, {0, 0, 0, 1});
        quad({0, -h.y}, {h.x, 0}, {0, 0, 0, 1});
        return;
    }
    // The sprite's own axes on the screen: its width along the turned x axis, its height along y.
    const vec2 sx = ax * std::cos(sh.angle * engine::deg_to_rad) + ay * std::sin(sh.angle * engine::deg_to_rad);
    const vec2 sy = ay * std::cos(sh.angle * engine::deg_to_rad) - ax * std::sin(sh.angle * engine::deg_to_rad);
    const float w = sh.size.x * sx.length(), h = sh.size.y * sy.length();
    if (w < 0.5f || h < 0.5f) return;
    const vec2 c = map(sh.at);
    engine::sprite_options opt;
    opt.tint = tint;
    // A mirrored object flips the sprite, which then turns so that its flipped x axis runs along sx; screen y
    // runs down, so the angle is clockwise.
    opt.flip_x = sx.x * sy.y - sx.y * sy.x > 0;
    opt.rotation = (opt.flip_x ? std::atan2(-sx.y, -sx.x) : std::atan2(sx.y, sx.x)) * engine::rad_to_deg;
    out_->draw_texture(t, {c.x - w * 0.5f, c.y - h * 0.5f, w, h}, opt);
}

} // namespace engine
