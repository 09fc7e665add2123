#pragma once
// Drawing into memory with SDL's software renderer: no window and no display needed, and the same pixels on
// every run. Serves shots and tests.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/render/sdl_renderer.h"

struct SDL_Surface;

namespace engine {

struct rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const rgba8&) const = default;
};

// Texels drawn over transparent black hold their colours multiplied by their alpha: divides them back out, so
// that a texture made of them blends like what was drawn (RGBA bytes).
void to_straight_alpha(std::span<std::uint8_t> rgba);

class offscreen_renderer : public sdl_renderer {
public:
    // A surface of the size in the layout textures use (see sdl_renderer); throws std::runtime_error when SDL
    // cannot make it.
    explicit offscreen_renderer(vec2i size, const font_settings& fonts = {},
                                std::size_t label_capacity = default_label_capacity);
    ~offscreen_renderer() override;

    // Writes what was drawn as a PNG; false with a warning when the file cannot be written.
    bool save_png(const std::filesystem::path& file);
    // What was drawn as RGBA bytes, rows top to bottom.
    std::vector<std::uint8_t> read_pixels();
    // One pixel of what was drawn; transparent black outside the surface.
    rgba8 pixel(int x, int y);

protected:
    SDL_Surface* frame_surface() override { return surface_; }

private:
    offscreen_renderer(SDL_Surface* surface, const font_settings& fonts, std::size_t label_capacity);

    SDL_Surface* surface_;
};

} // namespace engine
