#pragma once
// A small vector painter for the game's icons: shapes are signed distance functions in a 128 x 128 unit
// square (y down), filled with analytic antialiasing into a premultiplied float canvas of any pixel size.
// The same drawing therefore comes out smooth at 128 px and at 64 px, and the same bytes on every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace icons {

struct v2 {
    float x = 0, y = 0;
};
inline v2 operator+(v2 a, v2 b) { return {a.x + b.x, a.y + b.y}; }
inline v2 operator-(v2 a, v2 b) { return {a.x - b.x, a.y - b.y}; }
inline v2 operator*(v2 a, float k) { return {a.x * k, a.y * k}; }
inline float dot(v2 a, v2 b) { return a.x * b.x + a.y * b.y; }
inline float len(v2 a) { return std::sqrt(dot(a, a)); }
inline v2 lerp(v2 a, v2 b, float t) { return a + (b - a) * t; }
// The point turned by deg degrees clockwise on screen about the pivot.
v2 turn(v2 p, v2 pivot, float deg);

// Straight-alpha colour, channels 0..1.
struct col {
    float r = 0, g = 0, b = 0, a = 1;
};
col hex(std::uint32_t rgb, float a = 1);
col mix(col a, col b, float t);
col darker(col c, float k = 0.3f);  // towards the outline colour
col lighter(col c, float k = 0.4f); // towards white
col with_alpha(col c, float a);

// Negative inside, positive outside, in units.
using sdf = std::function<float(v2)>;

sdf circle(v2 c, float r);
sdf ellipse(v2 c, float rx, float ry);
sdf box(v2 c, v2 half, float round = 0);
sdf rbox(v2 c, v2 half, float round, float deg); // box turned by deg about its centre
sdf poly(std::vector<v2> pts);                   // any simple polygon
sdf capsule(v2 a, v2 b, float r);
sdf ring(v2 c, float radius, float width); // centred on the radius
sdf half_plane(v2 point, v2 outward);      // everything behind the line through point

sdf unite(std::initializer_list<sdf> parts);
sdf intersect(sdf a, sdf b);
sdf subtract(sdf a, sdf b);
sdf grow(sdf a, float r);
sdf shift(sdf a, v2 d);
sdf rotate(sdf a, v2 pivot, float deg);
sdf mirror_x(sdf a, float axis = 64); // the shape and its mirror image about x = axis

// Polygon helpers.
std::vector<v2> star(v2 c, int points, float outer, float inner, float deg = 0);
std::vector<v2> regular(v2 c, int sides, float r, float deg = 0);

extern const col outline_col;
constexpr float outline_w = 4.2f;

class canvas {
public:
    explicit canvas(int px);
    int size() const { return n_; }

    // Fills the shape with a colour or a paint (colour by point, in units).
    void fill(const sdf& s, col c);
    void fill(const sdf& s, const std::function<col(v2)>& paint);

    // The game's flat look: dark outline, base fill, shade on the lower right, a soft highlight top left.
    void piece(const sdf& s, col base, float shade = 7, float light = 4.5f);
    // The same without the outline (detail laid on an outlined piece).
    void flat(const sdf& s, col base, float shade = 5, float light = 3.5f);
    // A dark line (seams, stitches, cracks).
    void line(v2 a, v2 b, float width, col c = outline_col);
    // A soft round glow, strongest at the centre.
    void glow(v2 c, float r, col colour, float strength = 0.8f);
    // A faceted gem in the colour, outlined.
    void gem(v2 c, float r, col colour, int sides = 6);
    // A four-point twinkle.
    void sparkle(v2 c, float r, col colour = {1, 1, 1, 1});

    // Drawing turns about the pivot until the next call (0 turns nothing); lighting stays screen-bound.
    void set_turn(float deg, v2 pivot = {64, 64});

    // Straight-alpha RGBA bytes, rows top to bottom.
    std::vector<std::uint8_t> rgba() const;

private:
    float eval(const sdf& s, v2 p) const;
    int n_;
    float scale_;
    float turn_ = 0;
    v2 pivot_{64, 64};
    std::vector<float> px_; // premultiplied RGBA
};

} // namespace icons
