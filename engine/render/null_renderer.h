#pragma once
// A renderer that draws nothing and counts what it was asked to draw: headless runs and tests.
#include <unordered_map>

#include "engine/render/renderer.h"

namespace engine {

struct render_counts {
    int frames = 0; // begin_frame calls
    int presents = 0;
    int rects = 0;   // filled and outlined
    int circles = 0; // filled and rings
    int lines = 0;
    int polygons = 0;
    int textures_created = 0; // made from pixels or loaded
    int textures_destroyed = 0;
    int sprites = 0; // draw_texture calls
    int texts = 0;   // draw_text calls
    int clips = 0;   // set_clip calls
    int targets = 0; // set_target calls that changed where drawing goes
};

class null_renderer : public renderer {
public:
    explicit null_renderer(vec2i size = {720, 1280}) : size_(size) {}

    const render_counts& counts() const { return counts_; }
    void reset_counts() { counts_ = {}; }
    font_face han_face() const { return han_face_; }

    vec2i size() const override { return size_; }
    void begin_frame(color) override { ++counts_.frames; }
    void end_frame() override { ++counts_.presents; }
    void fill_rect(rect, color) override { ++counts_.rects; }
    void draw_rect(rect, color, float = 1) override { ++counts_.rects; }
    void fill_circle(vec2, float, color) override { ++counts_.circles; }
    void draw_ring(vec2, float, float, color) override { ++counts_.circles; }
    void draw_line(vec2, vec2, float, color) override { ++counts_.lines; }
    void fill_polygon(std::span<const vec2>, color) override { ++counts_.polygons; }
    // Hands out ids and remembers sizes; a loaded file is not read, so its size is {0, 0}.
    texture_id create_texture(vec2i size, std::span<const std::uint8_t> rgba) override;
    texture_id load_texture(const std::filesystem::path& png) override;
    vec2i texture_size(texture_id id) const override;
    void destroy_texture(texture_id id) override;
    void draw_texture(texture_id, rect, const sprite_options& = {}) override { ++counts_.sprites; }
    void draw_text(std::string_view, vec2, float, color, text_align = text_align::top_left) override {
        ++counts_.texts;
    }
    // An estimate that needs no font: 0.6 em per code point across, 1.2 em high; {0, 0} when empty.
    vec2 measure_text(std::string_view utf8, float pixel_size) override;
    void set_han_face(font_face face) override { han_face_ = face; }
    void set_clip(std::optional<rect>) override { ++counts_.clips; }
    // Targets are textures of their size that nothing lands in.
    texture_id create_target(vec2i size) override;
    bool set_target(texture_id target) override;
    texture_id target() const { return target_; }

private:
    vec2i size_;
    render_counts counts_;
    std::unordered_map<texture_id, vec2i> textures_;
    texture_id next_texture_ = 1;
    std::unordered_map<texture_id, bool> is_target_;
    texture_id target_ = 0;
    font_face han_face_ = font_face::simplified_chinese;
};

} // namespace engine
