#pragma once
// The portrait frame inside a window of any shape: the largest box of the frame's proportions that fits,
// centred, with dark bars beside it (a wide window) or above and below it (a tall one). The field and the
// screens draw inside the box as if it were the whole window.
#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace engine {

// A box in whole window pixels.
struct pixel_box {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const pixel_box&) const = default;
};

// The frame's box in a window of the given size, never smaller than 1 x 1 pixel (a window of no area, such
// as a minimised one, gets the 1 x 1 box at its corner) and never larger than the window.
pixel_box letterbox(engine::vec2i window, engine::vec2 frame = {720, 1280});

// A renderer that draws into the letterboxed frame of another one: its size is the frame's, its coordinates
// start at the frame's corner, and nothing it draws reaches the bars. Frames start with the bars filled in
// their own colour and the frame in the clear colour.
class letterbox_renderer : public engine::renderer {
public:
    explicit letterbox_renderer(engine::renderer& window, engine::vec2 frame = {720, 1280});

    // Fits the box to the window's current size (begin_frame does it too).
    void refit();
    const pixel_box& box() const { return box_; }
    static constexpr engine::color bar_color{0.02f, 0.02f, 0.03f, 1};

    engine::vec2i size() const override { return {box_.w, box_.h}; }
    void begin_frame(engine::color clear) override;
    void end_frame() override { window_.end_frame(); }
    void fill_rect(engine::rect r, engine::color c) override { window_.fill_rect(shift(r), c); }
    void draw_rect(engine::rect r, engine::color c, float width = 1) override {
        window_.draw_rect(shift(r), c, width);
    }
    void fill_circle(engine::vec2 centre, float radius, engine::color c) override {
        window_.fill_circle(shift(centre), radius, c);
    }
    void draw_ring(engine::vec2 centre, float radius, float width, engine::color c) override {
        window_.draw_ring(shift(centre), radius, width, c);
    }
    void draw_line(engine::vec2 a, engine::vec2 b, float width, engine::color c) override {
        window_.draw_line(shift(a), shift(b), width, c);
    }
    void fill_polygon(std::span<const engine::vec2> points, engine::color c) override;
    engine::texture_id create_texture(engine::vec2i size, std::span<const std::uint8_t> rgba) override {
        return window_.create_texture(size, rgba);
    }
    engine::texture_id load_texture(const std::filesystem::path& png) override {
        return window_.load_texture(png);
    }
    engine::vec2i texture_size(engine::texture_id id) const override { return window_.texture_size(id); }
    void destroy_texture(engine::texture_id id) override { window_.destroy_texture(id); }
    void draw_texture(engine::texture_id id, engine::rect dst,
                      const engine::sprite_options& options = {}) override {
        window_.draw_texture(id, shift(dst), options);
    }
    void draw_text(std::string_view utf8, engine::vec2 pos, float pixel_size, engine::color c,
                   engine::text_align align = engine::text_align::top_left) override {
        window_.draw_text(utf8, shift(pos), pixel_size, c, align);
    }
    void draw_text_outlined(std::string_view utf8, engine::vec2 pos, float pixel_size, engine::color fill,
                            engine::color outline, int offset) override {
        window_.draw_text_outlined(utf8, shift(pos), pixel_size, fill, outline, offset);
    }
    engine::vec2 measure_text(std::string_view utf8, float pixel_size) override {
        return window_.measure_text(utf8, pixel_size);
    }
    engine::vec2 measure_ink(std::string_view utf8, float pixel_size) override {
        return window_.measure_ink(utf8, pixel_size);
    }
    void set_han_face(engine::font_face face) override { window_.set_han_face(face); }
    // The clip is always kept inside the frame; nullopt clips to the whole frame.
    void set_clip(std::optional<engine::rect> clip) override;

private:
    engine::vec2 corner() const { return {static_cast<float>(box_.x), static_cast<float>(box_.y)}; }
    engine::vec2 shift(engine::vec2 p) const { return p + corner(); }
    engine::rect shift(engine::rect r) const {
        return {r.x + static_cast<float>(box_.x), r.y + static_cast<float>(box_.y), r.w, r.h};
    }

    engine::renderer& window_;
    engine::vec2 frame_;
    pixel_box box_;
    bool bars_ = false; // the box leaves part of the window uncovered
};

} // namespace engine
