/*
 * Runs the SDL renderer on a surface in memory and reads the result back as a PNG, a byte buffer
 * or single pixels. The surface is made before the base class and freed after the base has let go
 * of its renderer.
 */
#include "engine/render/offscreen_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

SDL_Surface* make_surface(vec2i size) {
    SDL_Surface* s = size.x > 0 && size.y > 0
                         ? SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_BGRA32)
                         : nullptr;
    if (!s)
        throw std::runtime_error("cannot make an offscreen surface of " + std::to_string(size.x) + "x" +
                                 std::to_string(size.y) + ": " + SDL_GetError());
    return s;
}

SDL_Renderer* make_renderer(SDL_Surface* surface) {
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        // The message is copied before further SDL calls can replace it. The surface is freed here
        // because a throw during construction means the destructor will not run.
        const std::string why = SDL_GetError();
        SDL_FreeSurface(surface);
        throw std::runtime_error("cannot make the software renderer: " + why);
    }
    return r;
}

} // namespace

// Base classes are built before members, so the surface is made first and handed to the private
// constructor, which passes it to the base and then stores it.
offscreen_renderer::offscreen_renderer(vec2i size, const font_settings& fonts, std::size_t label_capacity)
    : offscreen_renderer(make_surface(size), fonts, label_capacity) {}

offscreen_renderer::offscreen_renderer(SDL_Surface* surface, const font_settings& fonts,
                                       std::size_t label_capacity)
    : sdl_renderer(make_renderer(surface), fonts, label_capacity), surface_(surface) {}

offscreen_renderer::~offscreen_renderer() {
    // The software renderer draws into surface_, so it goes first.
    release();
    SDL_FreeSurface(surface_);
}

bool offscreen_renderer::save_png(const std::filesystem::path& file) {
    // SDL may hold draw commands in a batch; flushing puts them into the surface before it is
    // written out.
    SDL_RenderFlush(sdl());
    if (IMG_SavePNG(surface_, file.string().c_str()) != 0) {
        log_warning("cannot write the image " + file.string() + ": " + IMG_GetError());
        return false;
    }
    return true;
}

std::vector<std::uint8_t> offscreen_renderer::read_pixels() {
    // Rows are packed without padding, so a 2 by 3 surface gives 24 bytes with a pitch of 8.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(surface_->w) * surface_->h * 4);
    SDL_RenderReadPixels(sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), surface_->w * 4);
    return out;
}

rgba8 offscreen_renderer::pixel(int x, int y) {
    rgba8 p;
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return p;
    const SDL_Rect one{x, y, 1, 1};
    // RGBA32 names the byte order in memory, which matches the four one-byte fields of rgba8.
    SDL_RenderReadPixels(sdl(), &one, SDL_PIXELFORMAT_RGBA32, &p, 4);
    return p;
}

} // namespace engine
