#pragma once
// What the field and the screens draw with: shapes, sprites and text in window pixels (origin top left, y
// down), all alpha blended. Back-ends: a window, an offscreen surface (shots and tests) and a null one.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/script_runs.h"

namespace engine {

// A texture made by a renderer; 0 is no texture.
using texture_id = std::uint32_t;

// Which point of the text's box lies at the given position.
enum class text_align { top_left, top, top_right, left, center, right, bottom_left, bottom, bottom_right };

struct sprite_options {
    color tint{};        // multiplies the texture's colour and alpha
    float rotation = 0;  // degrees clockwise on screen, about the destination's centre
    rect source{};       // part of the texture in texels; an empty rect means all of it
    bool flip_x = false; // mirrored left to right
};

class renderer {
public:
    virtual ~renderer() = default;

    // Size of the drawing area in pixels.
    virtual vec2i size() const = 0;
    // Starts a frame: removes the clip and fills everything with the colour.
    virtual void begin_frame(color clear) = 0;
    // Shows the frame (the window presents; the offscreen surface keeps it for reading).
    virtual void end_frame() = 0;

    virtual void fill_rect(rect r, color c) = 0;
    // An outline of the given width lying inside r.
    virtual void draw_rect(rect r, color c, float width = 1) = 0;
    virtual void fill_circle(vec2 centre, float radius, color c) = 0;
    // A ring whose outer edge is at radius and inner edge at radius - width.
    virtual void draw_ring(vec2 centre, float radius, float width, color c) = 0;
    // A segment from a to b, width pixels across, with square-cut ends.
    virtual void draw_line(vec2 a, vec2 b, float width, color c) = 0;
    // A filled convex polygon, in either winding; fewer than three points draw nothing.
    virtual void fill_polygon(std::span<const vec2> points, color c) = 0;

    // A texture from straight-alpha RGBA bytes, rows top to bottom (size.x * size.y * 4 bytes); 0 on failure.
    virtual texture_id create_texture(vec2i size, std::span<const std::uint8_t> rgba) = 0;
    // A texture from a PNG file; 0 with a warning when it cannot be read.
    virtual texture_id load_texture(const std::filesystem::path& png) = 0;
    // Texture size in texels; {0, 0} for an unknown id.
    virtual vec2i texture_size(texture_id id) const = 0;
    // Frees the texture; unknown ids are ignored.
    virtual void destroy_texture(texture_id id) = 0;
    // Draws the texture stretched into dst; unknown ids draw nothing.
    virtual void draw_texture(texture_id id, rect dst, const sprite_options& options = {}) = 0;

    // One line of UTF-8 text, pixel_size the em height, its box placed by align at pos.
    virtual void draw_text(std::string_view utf8, vec2 pos, float pixel_size, color c,
                           text_align align = text_align::top_left) = 0;
    // The text with an outline: drawn in the outline's colour at the eight points `offset` whole pixels
    // around pos (sideways, up, down and diagonally), then in its own colour at pos over them.
    virtual void draw_text_outlined(std::string_view utf8, vec2 pos, float pixel_size, color fill, color outline,
                                    int offset) {
        const float o = static_cast<float>(offset);
        for (vec2 d : {vec2{-o, 0}, vec2{o, 0}, vec2{0, -o}, vec2{0, o}, vec2{-o, -o}, vec2{o, -o}, vec2{-o, o},
                       vec2{o, o}})
            draw_text(utf8, pos + d, pixel_size, outline);
        draw_text(utf8, pos, pixel_size, fill);
    }
    // Width and height of the box draw_text would fill.
    virtual vec2 measure_text(std::string_view utf8, float pixel_size) = 0;
    // Where the glyphs' ink lies inside that box: x the top of the highest glyph, y the bottom of the lowest,
    // both from the box's top (accents above capitals and stacked marks reach higher than the font's ascent
    // in some fonts). By default the whole box.
    virtual vec2 measure_ink(std::string_view utf8, float pixel_size) {
        return {0, measure_text(utf8, pixel_size).y};
    }
    // The glyph forms Han ideographs take outside Japanese and Korean runs (follows the language).
    virtual void set_han_face(font_face face) = 0;

    // Limits drawing to the rectangle; nullopt draws everywhere again.
    virtual void set_clip(std::optional<rect> clip) = 0;

    // A texture to draw into, size.x by size.y texels, transparent at first; 0 when the back-end cannot draw
    // into textures (the default) or the size is empty. Freed with destroy_texture.
    virtual texture_id create_target(vec2i size) {
        (void)size;
        return 0;
    }
    // Sends the drawing that follows into a texture made by create_target (its top-left texel at 0, 0, with
    // no clip), or back to the frame with 0; any other id changes nothing and answers false. What lands in a
    // texture blends as it would over a cleared frame: drawing the texture afterwards with draw_texture shows
    // the same as drawing those shapes there directly.
    virtual bool set_target(texture_id target) { return target == 0; }
};

// The offset from a text box's top-left corner to its anchor point.
constexpr vec2 text_anchor_offset(text_align align, vec2 box) {
    const int i = static_cast<int>(align);
    return {box.x * static_cast<float>(i % 3) * 0.5f, box.y * static_cast<float>(i / 3) * 0.5f};
}

} // namespace engine
