/*
 * Provides plain copyable values with public fields for arithmetic in the plane and in space. The
 * binary operators return new values, while the compound ones change their object in place. A vec2
 * turns into a vec3 by itself, and xy() is the way back. Distances and normalising rest on
 * length(), and rotation takes degrees and converts them with the constant given here.
 */
#pragma once
// Small value types of the field: 2-D and 3-D float vectors, colours, rectangles.
#include <cmath>

namespace engine {

struct vec2 {
    float x = 0, y = 0;
    constexpr vec2() = default;
    constexpr vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr vec2 operator+(vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr vec2 operator-(vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr vec2 operator-() const { return {-x, -y}; }
    vec2& operator+=(vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    vec2& operator-=(vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    // Spares the square root when only comparing: (3, 4) gives 25, to be held against a squared
    // radius.
    constexpr float length_squared() const { return x * x + y * y; }
    // The unit vector in this direction; the zero vector stays zero.
    vec2 normalized() const {
        // Lengths up to 1e-5 count as zero, which keeps the division from blowing up on a tiny
        // vector.
        float l = length();
        return l > 1e-5f ? vec2{x / l, y / l} : vec2{};
    }
};

struct vec3 {
    float x = 0, y = 0, z = 0;
    constexpr vec3() = default;
    constexpr vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a vec2 can be passed wherever a vec3 is expected and lands at z = 0.
    constexpr vec3(vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr vec3 operator+(vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr vec3 operator-(vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr vec3 operator-() const { return {-x, -y, -z}; }
    vec3& operator+=(vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    vec3& operator-=(vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const vec3&) const = default;
    constexpr vec2 xy() const { return {x, y}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

struct vec2i {
    int x = 0, y = 0;
    constexpr bool operator==(const vec2i&) const = default;
};

// A colour with components in [0, 1].
struct color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const color&) const = default;
};

struct rect {
    float x = 0, y = 0, w = 0, h = 0;
    // The left and top-of-range edges differ: x = 0, w = 10 contains 0 but not 10, so adjoining
    // rectangles never share a point and one of zero width contains nothing.
    constexpr bool contains(vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

inline constexpr float deg_to_rad = 0.017453292f;
inline constexpr float rad_to_deg = 57.29578f;

inline float dot(vec2 a, vec2 b) { return a.x * b.x + a.y * b.y; }
inline float distance(vec2 a, vec2 b) { return (a - b).length(); }
inline float distance(vec3 a, vec3 b) { return (a - b).length(); }
// Rotates v counter-clockwise by the given angle in degrees.
inline vec2 rotate_deg(vec2 v, float degrees) {
    // For (1, 0) and 90 degrees, c is about 0 and s about 1, giving about (0, 1).
    float r = degrees * deg_to_rad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
inline vec3 lerp(vec3 a, vec3 b, float t) { return a + (b - a) * t; }
// t is not clamped: from 0 to 10, t = 1.5 gives 15. Pass it through clamp01() to stay between the
// ends.
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

} // namespace engine
