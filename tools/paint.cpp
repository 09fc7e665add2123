/*
 * Builds shapes as closures returning a signed distance, combines them, and rasterises them into a
 * float canvas. The combinators capture their operands by value, so a shape can outlive the call
 * that made it. The canvas drawing methods all end in the paint overload of fill, which samples
 * the distance at pixel centres, turns it into coverage and composites over what is there, so
 * later calls cover earlier ones. The turn set by set_turn is shared state that affects the fills
 * after it, and rgba converts the result to bytes.
 */
#include "tools/paint.h"

#include <numbers>

namespace icons {

namespace {
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float to_rad(float deg) { return deg * std::numbers::pi_v<float> / 180.0f; }
} // namespace

v2 turn(v2 p, v2 pivot, float deg) {
    const float a = to_rad(deg), c = std::cos(a), s = std::sin(a);
    const v2 d = p - pivot;
    // y points down, so a positive angle turns clockwise on screen.
    return {pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c};
}

const col outline_col = hex(0x2a1e30);

col hex(std::uint32_t rgb, float a) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, a};
}
col mix(col a, col b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
col darker(col c, float k) {
    col d = mix(c, outline_col, k);
    // The mix also pulls alpha towards the outline colour's 1, so the old alpha is put back to
    // keep a translucent colour translucent.
    d.a = c.a;
    return d;
}
col lighter(col c, float k) {
    col d = mix(c, {1, 1, 1, 1}, k);
    d.a = c.a;
    return d;
}
col with_alpha(col c, float a) { return {c.r, c.g, c.b, a}; }

sdf circle(v2 c, float r) {
    return [=](v2 p) { return len(p - c) - r; };
}
sdf ellipse(v2 c, float rx, float ry) {
    return [=](v2 p) {
        const v2 q = p - c;
        // k0 is 1 on the rim, and dividing by k1 brings the result back to units. It is an
        // estimate off the axes and exact on them: with rx 26 and a point 30 to the right, k0 is
        // 1.154, k1 is 0.0444 and the result is 4.
        const float k0 = len({q.x / rx, q.y / ry});
        const float k1 = len({q.x / (rx * rx), q.y / (ry * ry)});
        // At the centre the quotient would be 0 / 0; the nearest rim lies at the shorter radius.
        if (k1 < 1e-6f) return -std::min(rx, ry);
        return k0 * (k0 - 1.0f) / k1;
    };
}
sdf box(v2 c, v2 half, float round) {
    return [=](v2 p) {
        // half includes the rounding: the corners are pulled in by round here and pushed out again
        // by the final subtraction, so rounding never enlarges the box.
        const float qx = std::fabs(p.x - c.x) - half.x + round, qy = std::fabs(p.y - c.y) - half.y + round;
        const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - round;
    };
}
sdf rbox(v2 c, v2 half, float round, float deg) { return rotate(box(c, half, round), c, deg); }
sdf poly(std::vector<v2> v) {
    return [v = std::move(v)](v2 p) {
        const std::size_t n = v.size();
        float d = dot(p - v[0], p - v[0]);
        float s = 1;
        // j trails i and starts at the last point, so the closing edge is included. The list must
        // not be empty, and neighbouring points must differ or dot(e, e) is zero.
        for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
            const v2 e = v[j] - v[i], w = p - v[i];
            const float t = std::clamp(dot(w, e) / dot(e, e), 0.0f, 1.0f);
            const v2 b = w - e * t;
            d = std::min(d, dot(b, b));
            // Each edge that crosses the horizontal line through p on one side flips the sign, so
            // an odd count means inside whichever way the points wind. The half-open test on y
            // counts a shared corner once.
            const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}
sdf capsule(v2 a, v2 b, float r) {
    return [=](v2 p) {
        const v2 pa = p - a, ba = b - a;
        const float h = std::clamp(dot(pa, ba) / dot(ba, ba), 0.0f, 1.0f);
        return len(pa - ba * h) - r;
    };
}
sdf ring(v2 c, float radius, float width) {
    return [=](v2 p) { return std::fabs(len(p - c) - radius) - width * 0.5f; };
}
sdf half_plane(v2 point, v2 outward) {
    // Normalising lets callers pass a direction of any length but zero and still get a distance in
    // units.
    const float l = len(outward);
    const v2 n = outward * (1.0f / l);
    return [=](v2 p) { return dot(p - point, n); };
}

sdf unite(std::initializer_list<sdf> parts) {
    std::vector<sdf> all(parts);
    return [all = std::move(all)](v2 p) {
        // An empty list stays far outside everywhere and so paints nothing.
        float d = 1e9f;
        for (const sdf& s : all) d = std::min(d, s(p));
        return d;
    };
}
sdf intersect(sdf a, sdf b) {
    // The sign is exact, but outside a corner the value can be less than the true distance, so
    // growing the result gives pointed corners, not round ones.
    return [=](v2 p) { return std::max(a(p), b(p)); };
}
sdf subtract(sdf a, sdf b) {
    return [=](v2 p) { return std::max(a(p), -b(p)); };
}
sdf grow(sdf a, float r) {
    return [=](v2 p) { return a(p) - r; };
}
sdf shift(sdf a, v2 d) {
    return [=](v2 p) { return a(p - d); };
}
sdf rotate(sdf a, v2 pivot, float deg) {
    // The sample point is turned the opposite way, which turns the shape by deg; shift works
    // likewise with p - d.
    return [=](v2 p) { return a(turn(p, pivot, -deg)); };
}
sdf mirror_x(sdf a, float axis) {
    return [=](v2 p) { return std::min(a(p), a({2 * axis - p.x, p.y})); };
}

std::vector<v2> star(v2 c, int points, float outer, float inner, float deg) {
    std::vector<v2> v;
    for (int i = 0; i < points * 2; ++i) {
        // The -90 puts the first tip at the top. Even steps are tips and odd ones notches, so 4
        // points give 8 corners, 45 degrees apart.
        const float a = to_rad(deg - 90 + 180.0f * static_cast<float>(i) / static_cast<float>(points));
        const float r = i % 2 == 0 ? outer : inner;
        v.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return v;
}
std::vector<v2> regular(v2 c, int sides, float r, float deg) {
    std::vector<v2> v;
    for (int i = 0; i < sides; ++i) {
        const float a = to_rad(deg - 90 + 360.0f * static_cast<float>(i) / static_cast<float>(sides));
        v.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return v;
}

canvas::canvas(int px)
    : n_(px), scale_(static_cast<float>(px) / 128.0f), px_(static_cast<std::size_t>(px) * px * 4) {}

float canvas::eval(const sdf& s, v2 p) const { return turn_ == 0 ? s(p) : s(turn(p, pivot_, -turn_)); }

void canvas::set_turn(float deg, v2 pivot) {
    turn_ = deg;
    pivot_ = pivot;
}

void canvas::fill(const sdf& s, col c) {
    fill(s, [c](v2) { return c; });
}

void canvas::fill(const sdf& s, const std::function<col(v2)>& paint) {
    for (int y = 0; y < n_; ++y)
        for (int x = 0; x < n_; ++x) {
            const v2 p{(static_cast<float>(x) + 0.5f) / scale_, (static_cast<float>(y) + 0.5f) / scale_};
            // The distance in pixels becomes a ramp one pixel wide: a centre on the edge is half
            // covered, one a quarter pixel inside gets 0.75.
            const float cover = clamp01(0.5f - eval(s, p) * scale_);
            if (cover <= 0) continue;
            // The paint receives the unturned point, so gradients stay fixed to the screen under
            // set_turn.
            const col c = paint(p);
            const float a = clamp01(c.a) * cover;
            if (a <= 0) continue;
            float* d = &px_[(static_cast<std::size_t>(y) * n_ + x) * 4];
            d[0] = c.r * a + d[0] * (1 - a);
            d[1] = c.g * a + d[1] * (1 - a);
            d[2] = c.b * a + d[2] * (1 - a);
            d[3] = a + d[3] * (1 - a);
        }
}

void canvas::piece(const sdf& s, col base, float shade, float light) {
    // The grown shape is filled whole, so it must come before the body. It reaches outline_w units
    // beyond the shape, room the drawing has to leave at the canvas edge.
    fill(grow(s, outline_w), outline_col);
    flat(s, base, shade, light);
}

void canvas::flat(const sdf& s, col base, float shade, float light) {
    fill(s, base);
    // Light comes from the top left: the lower right rim is in shade, an inset rim top left shines.
    // Both are worked out on screen, so a turned drawing keeps its light.
    const float t = turn_;
    const v2 pv = pivot_;
    auto screen = [s, t, pv](v2 p) { return t == 0 ? s(p) : s(turn(p, pv, -t)); };
    const float saved = turn_;
    // The screen closure already applies the turn, so it is cleared here or eval would apply it
    // twice; it is restored at the end for the caller's next fills.
    turn_ = 0;
    if (shade > 0) {
        const v2 o{shade * 0.6f, shade * 0.8f};
        // Keeps what is inside the shape but outside a copy moved up and left by o. With shade 5,
        // o is {3, 4}, a move of exactly 5 units.
        fill([screen, o](v2 p) { return std::max(screen(p), -screen(p + o)); }, darker(base, 0.28f));
    }
    if (light > 0) {
        const v2 o{light * 0.7f, light * 0.7f};
        const float in = 2.2f;
        fill([screen, o, in](v2 p) { return std::max(screen(p) + in, -(screen(p - o) + in)); },
             with_alpha(lighter(base, 0.55f), base.a * 0.75f));
    }
    turn_ = saved;
}

void canvas::line(v2 a, v2 b, float width, col c) { fill(capsule(a, b, width * 0.5f), c); }

void canvas::glow(v2 c, float r, col colour, float strength) {
    fill(circle(c, r), [=](v2 p) {
        const float t = clamp01(1.0f - len(p - c) / r);
        // Squaring softens the fade: halfway out, strength 0.8 gives an alpha of 0.2.
        return with_alpha(colour, strength * t * t);
    });
}

void canvas::gem(v2 c, float r, col colour, int sides) {
    // Half a step of turn puts a flat edge on top instead of a corner: 30 degrees for six sides.
    const sdf body = poly(regular(c, sides, r, 180.0f / static_cast<float>(sides)));
    fill(grow(body, outline_w * 0.8f), outline_col);
    fill(body, colour);
    // Facets: a darker lower half, a bright table and a glint.
    fill(intersect(body, half_plane({c.x, c.y + r * 0.1f}, {0, -1})), darker(colour, 0.25f));
    fill(poly(regular(c, sides, r * 0.5f, 180.0f / static_cast<float>(sides))), lighter(colour, 0.3f));
    fill(circle({c.x - r * 0.35f, c.y - r * 0.4f}, r * 0.2f), with_alpha({1, 1, 1, 1}, 0.9f));
}

void canvas::sparkle(v2 c, float r, col colour) { fill(poly(star(c, 4, r, r * 0.28f)), colour); }

std::vector<std::uint8_t> canvas::rgba() const {
    std::vector<std::uint8_t> out(px_.size());
    for (std::size_t i = 0; i < px_.size(); i += 4) {
        const float a = px_[i + 3];
        auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f)); };
        // Such an alpha would round to byte 0, and skipping it also avoids dividing by zero below.
        if (a <= 0.5f / 255.0f) continue; // fully clear stays transparent black
        for (int k = 0; k < 3; ++k) out[i + k] = byte(px_[i + k] / a);
        out[i + 3] = byte(a);
    }
    return out;
}

} // namespace icons
