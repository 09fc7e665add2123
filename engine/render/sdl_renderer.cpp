#include "engine/render/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "engine/core/log.h"
#include "engine/render/offscreen_renderer.h"

namespace engine {

void to_straight_alpha(std::span<std::uint8_t> rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 0 || a == 255) continue;
        for (std::size_t k = 0; k < 3; ++k)
            rgba[i + k] = static_cast<std::uint8_t>(std::min(255u, (rgba[i + k] * 255u + a / 2) / a));
    }
}

namespace {

// Every texture holds texels of bytes B, G, R, A (alpha last, as in RGBA32): ARGB8888 on a little-endian
// machine, the layout of X11's and most desktop windows' surfaces and of the offscreen surface. The software
// renderer then blends each blit through SDL's fast same-layout path instead of taking every pixel apart and
// putting it together again, which costs several times more on a large window.
constexpr Uint32 texel_format = SDL_PIXELFORMAT_BGRA32;

Uint8 to_byte(float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); }
SDL_Color to_sdl(color c) { return {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)}; }

// Enough sides that the polygon strays less than a quarter pixel from the circle; a multiple of four keeps
// the shape symmetric about both axes.
int circle_sides(float radius) {
    const int n =
        static_cast<int>(std::ceil(std::numbers::pi_v<float> * std::sqrt(2.0f * std::max(radius, 0.0f))));
    return (std::clamp(n, 12, 256) + 3) / 4 * 4;
}

vec2 on_circle(vec2 centre, float radius, int i, int sides) {
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(sides);
    return {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
}

// Narrows the steps first .. last (exclusive) of f + k df to those with 0 <= f + k df < limit, give or take a
// step at each end (the caller checks those).
void narrow_to(std::int64_t f, std::int64_t df, std::int64_t limit, std::int64_t& first, std::int64_t& last) {
    if (df == 0) {
        if (f < 0 || f >= limit) last = first;
        return;
    }
    // k at which f + k df crosses 0 and limit, rounded outwards.
    const double k0 = static_cast<double>(-f) / static_cast<double>(df);
    const double k1 = static_cast<double>(limit - f) / static_cast<double>(df);
    const double lo = std::min(k0, k1), hi = std::max(k0, k1);
    first = std::max(first, static_cast<std::int64_t>(std::floor(lo)));
    last = std::min(last, static_cast<std::int64_t>(std::ceil(hi)) + 1);
    if (last < first) last = first;
}

} // namespace

sdl_renderer::sdl_renderer(SDL_Renderer* r, const font_settings& fonts, std::size_t label_capacity)
    : renderer_(r), fonts_(std::make_unique<font_set>(fonts)), labels_(label_capacity) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    whole_pixels_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

vec2 sdl_renderer::place(vec2 p) const { return whole_pixels_ ? vec2{std::round(p.x), std::round(p.y)} : p; }

SDL_FRect sdl_renderer::place(rect r) const {
    if (!whole_pixels_) return {r.x, r.y, r.w, r.h};
    const float x0 = std::round(r.x), y0 = std::round(r.y);
    return {x0, y0, std::round(r.x + r.w) - x0, std::round(r.y + r.h) - y0};
}

sdl_renderer::~sdl_renderer() { release(); }

void sdl_renderer::release() {
    labels_.clear();
    for (auto& [key, copy] : scaled_) free_scaled(key, copy);
    scaled_.clear();
    for (auto& [key, copy] : turned_) SDL_FreeSurface(copy.surface);
    turned_.clear();
    for (auto& [id, surface] : texels_) SDL_FreeSurface(surface);
    texels_.clear();
    targets_.clear();
    target_ = 0;
    for (auto& [id, texture] : textures_) SDL_DestroyTexture(texture);
    textures_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
}

vec2i sdl_renderer::size() const {
    vec2i s;
    SDL_GetRendererOutputSize(renderer_, &s.x, &s.y);
    return s;
}

void sdl_renderer::begin_frame(color clear) {
    set_target(0);
    ++frame_;
    // Sizes not drawn at for a second are let go.
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (frame_ - it->second.last_frame > 60) {
            free_scaled(it->first, it->second);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(turned_, [&](auto& entry) {
        if (frame_ - entry.second.last_frame <= 60) return false;
        SDL_FreeSurface(entry.second.surface);
        return true;
    });
    SDL_RenderSetClipRect(renderer_, nullptr);
    set_draw_color(clear);
    // Clearing replaces every pixel whatever the blend mode.
    SDL_RenderClear(renderer_);
}

void sdl_renderer::end_frame() { SDL_RenderPresent(renderer_); }

void sdl_renderer::set_draw_color(color c) {
    const SDL_Color s = to_sdl(c);
    SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
    // An opaque colour blends to itself: writing it straight spares the software rasteriser a scratch surface
    // and a blended blit for every triangle.
    const SDL_BlendMode mode = s.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (mode != draw_blend_) {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
        draw_blend_ = mode;
    }
}

void sdl_renderer::fill_rect(rect r, color c) {
    if (r.w <= 0 || r.h <= 0) return;
    const SDL_FRect f = place(r);
    if (whole_pixels_) {
        const SDL_Rect whole{static_cast<int>(f.x), static_cast<int>(f.y), static_cast<int>(f.w),
                             static_cast<int>(f.h)};
        if (blend_rects(&whole, 1, to_sdl(c))) return;
    }
    set_draw_color(c);
    SDL_RenderFillRectF(renderer_, &f);
}

void sdl_renderer::draw_rect(rect r, color c, float width) {
    if (r.w <= 0 || r.h <= 0 || width <= 0) return;
    const float t = std::min({width, r.w / 2, r.h / 2});
    // Four bands that do not overlap, so a translucent outline blends once everywhere.
    const SDL_FRect bands[] = {place(rect{r.x, r.y, r.w, t}), place(rect{r.x, r.y + r.h - t, r.w, t}),
                               place(rect{r.x, r.y + t, t, r.h - 2 * t}),
                               place(rect{r.x + r.w - t, r.y + t, t, r.h - 2 * t})};
    set_draw_color(c);
    SDL_RenderFillRectsF(renderer_, bands, r.h - 2 * t > 0 ? 4 : 2);
}

void sdl_renderer::push_vertex(vec2 p, color c) {
    SDL_Vertex v{};
    vertex_color_ = c;
    const vec2 at = place(p);
    v.position = {at.x, at.y};
    v.color = to_sdl(c);
    vertices_.push_back(v);
}

void sdl_renderer::draw_triangles() {
    if (!indices_.empty() && !vertices_.empty()) set_draw_color(vertex_color_);
    if (!indices_.empty())
        SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

bool sdl_renderer::fill_spans(std::span<const vec2> points, color c) {
    // In software only, translucent or opaque: the rows are filled straight, where the rasteriser would test
    // every pixel of each triangle's bounding box (and blend a scratch surface for a translucent one).
    if (!whole_pixels_ || points.size() < 3) return false;
    // The corners where they land, once (each row visits every edge).
    thread_local std::vector<vec2> placed;
    placed.clear();
    for (vec2 p : points) placed.push_back(place(p));
    float top = placed[0].y, bottom = placed[0].y;
    for (vec2 p : placed) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const int y0 = static_cast<int>(std::floor(top)), y1 = static_cast<int>(std::ceil(bottom));
    thread_local std::vector<SDL_Rect> spans_;
    thread_local std::vector<float> lefts, rights;
    spans_.clear();
    // Each row of pixels whose centres lie inside: one rect a pixel high, blended once, with no scratch
    // surface (the software rasteriser makes one for every blended triangle). Each edge marks the rows it
    // crosses, so a many-sided circle costs its rows and edges, not their product.
    const std::size_t rows = static_cast<std::size_t>(std::max(y1 - y0, 0));
    lefts.assign(rows, std::numeric_limits<float>::max());
    rights.assign(rows, std::numeric_limits<float>::lowest());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const vec2 a = placed[i], b = placed[i + 1 < placed.size() ? i + 1 : 0];
        if (a.y == b.y) continue;
        const float lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
        const int first = std::max(y0, static_cast<int>(std::floor(lo - 0.5f)));
        const int last = std::min(y1, static_cast<int>(std::ceil(hi)));
        for (int y = first; y < last; ++y) {
            const float yc = static_cast<float>(y) + 0.5f;
            if (yc < lo || yc >= hi) continue;
            const float x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
            const std::size_t row = static_cast<std::size_t>(y - y0);
            lefts[row] = std::min(lefts[row], x);
            rights[row] = std::max(rights[row], x);
        }
    }
    for (std::size_t row = 0; row < rows; ++row) {
        if (rights[row] < lefts[row]) continue;
        const int x0 = static_cast<int>(std::ceil(lefts[row] - 0.5f)),
                  x1 = static_cast<int>(std::ceil(rights[row] - 0.5f));
        if (x1 > x0) spans_.push_back({x0, y0 + static_cast<int>(row), x1 - x0, 1});
    }
    if (!spans_.empty() && !blend_rects(spans_.data(), static_cast<int>(spans_.size()), to_sdl(c))) {
        set_draw_color(c);
        SDL_RenderFillRects(renderer_, spans_.data(), static_cast<int>(spans_.size()));
    }
    return true;
}

void sdl_renderer::fill_circle(vec2 centre, float radius, color c) {
    if (radius <= 0) return;
    const int sides = circle_sides(radius);
    if (whole_pixels_) {
        outline_.clear();
        for (int i = 0; i < sides; ++i) outline_.push_back(on_circle(centre, radius, i, sides));
        if (fill_spans(outline_, c)) return;
    }
    push_vertex(centre, c);
    for (int i = 0; i < sides; ++i) {
        push_vertex(on_circle(centre, radius, i, sides), c);
        indices_.insert(indices_.end(), {0, 1 + i, 1 + (i + 1) % sides});
    }
    draw_triangles();
}

void sdl_renderer::draw_ring(vec2 centre, float radius, float width, color c) {
    if (radius <= 0 || width <= 0) return;
    const float inner = radius - width;
    if (inner <= 0) return fill_circle(centre, radius, c);
    const int sides = circle_sides(radius);
    for (int i = 0; i < sides; ++i) {
        push_vertex(on_circle(centre, radius, i, sides), c);
        push_vertex(on_circle(centre, inner, i, sides), c);
        const int o0 = 2 * i, i0 = o0 + 1, o1 = 2 * ((i + 1) % sides), i1 = o1 + 1;
        indices_.insert(indices_.end(), {o0, i0, o1, i0, i1, o1});
    }
    draw_triangles();
}

void sdl_renderer::draw_line(vec2 a, vec2 b, float width, color c) {
    const vec2 along = (b - a).normalized();
    if (width <= 0 || along == vec2{}) return;
    const vec2 side = vec2{-along.y, along.x} * (width / 2);
    const vec2 quad[] = {a + side, b + side, b - side, a - side};
    if (fill_spans(quad, c)) return;
    // The software rasteriser visits every pixel of a triangle's bounding box, which for a long diagonal line
    // is most of the screen: short pieces keep the boxes small.
    const int pieces = whole_pixels_ ? std::max(1, static_cast<int>(std::ceil(distance(a, b) / 32.0f))) : 1;
    for (int k = 0; k <= pieces; ++k) {
        const vec2 p = a + (b - a) * (static_cast<float>(k) / static_cast<float>(pieces));
        push_vertex(p + side, c);
        push_vertex(p - side, c);
        if (k < pieces)
            indices_.insert(indices_.end(), {2 * k, 2 * k + 2, 2 * k + 3, 2 * k, 2 * k + 3, 2 * k + 1});
    }
    draw_triangles();
}

void sdl_renderer::fill_polygon(std::span<const vec2> points, color c) {
    if (points.size() < 3) return;
    if (whole_pixels_ && points.size() == 4) {
        // A rectangle square to the axes (walls, panels) is a plain fill, without a triangle's pixel tests.
        const vec2 p0 = place(points[0]), p1 = place(points[1]), p2 = place(points[2]), p3 = place(points[3]);
        const bool square = (p0.x == p1.x && p1.y == p2.y && p2.x == p3.x && p3.y == p0.y) ||
                            (p0.y == p1.y && p1.x == p2.x && p2.y == p3.y && p3.x == p0.x);
        if (square) {
            const float x0 = std::min(p0.x, p2.x), y0 = std::min(p0.y, p2.y);
            set_draw_color(c);
            const SDL_FRect f{x0, y0, std::max(p0.x, p2.x) - x0, std::max(p0.y, p2.y) - y0};
            if (f.w > 0 && f.h > 0) SDL_RenderFillRectF(renderer_, &f);
            return;
        }
    }
    if (fill_spans(points, c)) return;
    for (vec2 p : points) push_vertex(p, c);
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) indices_.insert(indices_.end(), {0, i, i + 1});
    draw_triangles();
}

texture_id sdl_renderer::create_texture(vec2i size, std::span<const std::uint8_t> rgba) {
    const std::size_t needed = static_cast<std::size_t>(std::max(size.x, 0)) * std::max(size.y, 0) * 4;
    if (size.x <= 0 || size.y <= 0 || rgba.size() < needed) {
        log_warning("cannot make a texture of " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                    " from " + std::to_string(rgba.size()) + " bytes");
        return 0;
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, texel_format, SDL_TEXTUREACCESS_STATIC, size.x, size.y);
    if (!t) {
        log_warning(std::string("cannot make a texture: ") + SDL_GetError());
        return 0;
    }
    std::vector<std::uint8_t> texels(needed);
    SDL_ConvertPixels(size.x, size.y, SDL_PIXELFORMAT_RGBA32, rgba.data(), size.x * 4, texel_format, texels.data(),
                      size.x * 4);
    SDL_UpdateTexture(t, nullptr, texels.data(), size.x * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    textures_.emplace(next_texture_, t);
    if (whole_pixels_)
        if (SDL_Surface* kept = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, texel_format)) {
            for (int y = 0; y < size.y; ++y)
                std::memcpy(static_cast<std::uint8_t*>(kept->pixels) +
                                static_cast<std::ptrdiff_t>(y) * kept->pitch,
                            texels.data() + static_cast<std::size_t>(y) * size.x * 4,
                            static_cast<std::size_t>(size.x) * 4);
            keep_texels(next_texture_, kept);
        }
    return next_texture_++;
}

texture_id sdl_renderer::load_texture(const std::filesystem::path& png) {
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (!loaded) {
        log_warning("cannot read the image " + png.string() + ": " + IMG_GetError());
        return 0;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, texel_format, 0);
    SDL_FreeSurface(loaded);
    SDL_Texture* t = s ? SDL_CreateTextureFromSurface(renderer_, s) : nullptr;
    if (!t) {
        if (s) SDL_FreeSurface(s);
        log_warning("cannot make a texture from " + png.string() + ": " + SDL_GetError());
        return 0;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    textures_.emplace(next_texture_, t);
    if (whole_pixels_)
        keep_texels(next_texture_, s);
    else
        SDL_FreeSurface(s);
    return next_texture_++;
}

vec2i sdl_renderer::texture_size(texture_id id) const {
    vec2i s;
    if (auto it = textures_.find(id); it != textures_.end())
        SDL_QueryTexture(it->second, nullptr, nullptr, &s.x, &s.y);
    return s;
}

void sdl_renderer::destroy_texture(texture_id id) {
    if (id == target_) set_target(0);
    drop_scaled(id);
    drop_texels(id);
    targets_.erase(id);
    if (auto it = textures_.find(id); it != textures_.end()) {
        SDL_DestroyTexture(it->second);
        textures_.erase(it);
    }
}

void sdl_renderer::draw_texture(texture_id id, rect dst, const sprite_options& options) {
    auto it = textures_.find(id);
    if (it == textures_.end() || dst.w <= 0 || dst.h <= 0) return;
    SDL_Texture* t = it->second;
    const SDL_Color tint = to_sdl(options.tint);
    SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(t, tint.a);
    const SDL_Rect src{
        static_cast<int>(std::lround(options.source.x)), static_cast<int>(std::lround(options.source.y)),
        static_cast<int>(std::lround(options.source.w)), static_cast<int>(std::lround(options.source.h))};
    const bool whole = src.w <= 0 || src.h <= 0;
    const SDL_FRect d = place(dst);
    if (whole_pixels_ && target_ == 0 && std::fmod(options.rotation, 360.0f) != 0) {
        const int source[4] = {whole ? 0 : src.x, whole ? 0 : src.y, whole ? 0 : src.w, whole ? 0 : src.h};
        if (draw_turned(id, source, d, tint, options.rotation, options.flip_x)) return;
    }
    if (whole_pixels_ && target_ == 0) {
        int tw = 0, th = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        const int w = static_cast<int>(d.w), h = static_cast<int>(d.h);
        const bool stretched = whole ? (w != tw || h != th) : (w != src.w || h != src.h);
        const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
        // A panel stretched over much of the screen is worth its copy most (SDL stretches it texel by texel
        // each frame); the copies together stay within a budget of memory.
        if (!stretched && !options.flip_x) {
            // Drawn at its own size: blended from the texels kept in memory, the tint taken on the way.
            if (const auto k = texels_.find(id); k != texels_.end()) {
                const SDL_Rect part = whole ? SDL_Rect{0, 0, tw, th} : src;
                if (blit_own(k->second, part, static_cast<int>(d.x), static_cast<int>(d.y), tint)) return;
            }
        }
        if ((stretched || tinted) && w > 0 && h > 0 && static_cast<long long>(w) * h <= max_scaled_pixels / 4) {
            const int source[4] = {whole ? 0 : src.x, whole ? 0 : src.y, whole ? 0 : src.w, whole ? 0 : src.h};
            if (const scaled_copy* copy = scaled(id, t, source, w, h, tint)) {
                if (copy->texels && !options.flip_x &&
                    blit_own(copy->texels, {0, 0, w, h}, static_cast<int>(d.x), static_cast<int>(d.y),
                             {255, 255, 255, 255}))
                    return;
                if (copy->texture) {
                    SDL_RenderCopyExF(renderer_, copy->texture, nullptr, &d, options.rotation, nullptr,
                                      options.flip_x ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
                    return;
                }
            }
        }
    }
    SDL_RenderCopyExF(renderer_, t, whole ? nullptr : &src, &d, options.rotation, nullptr,
                      options.flip_x ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

std::size_t sdl_renderer::scaled_key_hash::operator()(const scaled_key& k) const {
    std::size_t h = k.id;
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h}) h = h * 1000003u ^ static_cast<std::size_t>(v);
    h = h * 1000003u ^ k.tint;
    return h;
}

void sdl_renderer::free_scaled(const scaled_key& key, scaled_copy& copy) {
    if (!copy.texture && !copy.texels) return;
    if (copy.texture) SDL_DestroyTexture(copy.texture);
    if (copy.texels) SDL_FreeSurface(copy.texels);
    copy.texture = nullptr;
    copy.texels = nullptr;
    scaled_pixels_ -= static_cast<long long>(key.w) * key.h;
}

std::size_t sdl_renderer::scaled_copies() const {
    std::size_t n = 0;
    for (const auto& [key, copy] : scaled_) n += copy.texture || copy.texels;
    return n;
}

const sdl_renderer::scaled_copy* sdl_renderer::scaled(texture_id id, SDL_Texture* t, const int* src, int w, int h,
                                                      SDL_Color tint) {
    const Uint32 packed = static_cast<Uint32>(tint.r) << 24 | static_cast<Uint32>(tint.g) << 16 |
                          static_cast<Uint32>(tint.b) << 8 | tint.a;
    scaled_copy& copy = scaled_[{id, src[0], src[1], src[2], src[3], w, h, packed}];
    const bool again = copy.last_frame != 0;
    copy.last_frame = frame_;
    if (copy.texture || copy.texels) return &copy;
    const long long pixels = static_cast<long long>(w) * h;
    if (!again || scaled_.size() > 1024 || scaled_pixels_ + pixels > max_scaled_pixels) return nullptr;
    const SDL_Rect part{src[0], src[1], src[2], src[3]};
    copy.texture = make_copy(t, src[2] > 0 ? &part : nullptr, w, h, tint);
    if (!copy.texture) return nullptr;
    scaled_pixels_ += pixels;
    // Where the game blends into the frame itself, the copy is kept as texels alone.
    if (own_frame())
        if (SDL_Surface* texels = read_texels(copy.texture, w, h)) {
            SDL_DestroyTexture(copy.texture);
            copy.texture = nullptr;
            copy.texels = texels;
        }
    return &copy;
}

SDL_Surface* sdl_renderer::read_texels(SDL_Texture* t, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, texel_format);
    if (!s) return nullptr;
    SDL_Texture* current = SDL_GetRenderTarget(renderer_);
    const bool ok = SDL_SetRenderTarget(renderer_, t) == 0 &&
                    SDL_RenderReadPixels(renderer_, nullptr, texel_format, s->pixels, s->pitch) == 0;
    SDL_SetRenderTarget(renderer_, current);
    if (ok) return s;
    SDL_FreeSurface(s);
    return nullptr;
}

SDL_Texture* sdl_renderer::make_copy(SDL_Texture* t, const SDL_Rect* part, int w, int h, SDL_Color tint) {
    Uint32 format = 0;
    SDL_QueryTexture(t, &format, nullptr, nullptr, nullptr);
    SDL_Texture* c = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!c) return nullptr;
    // The stretch and tint the software renderer does for each blended blit, done once: the texels copied
    // stretched and multiplied by the tint (a blit with a tint misses SDL's fast blenders).
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureBlendMode(t, &mode);
    SDL_GetTextureColorMod(t, &r, &g, &b);
    SDL_GetTextureAlphaMod(t, &a);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(t, tint.a);
    bool ok = SDL_SetRenderTarget(renderer_, c) == 0 && SDL_RenderCopy(renderer_, t, part, nullptr) == 0;
    ok = SDL_SetRenderTarget(renderer_, nullptr) == 0 && ok;
    SDL_SetTextureBlendMode(t, mode);
    SDL_SetTextureColorMod(t, r, g, b);
    SDL_SetTextureAlphaMod(t, a);
    if (!ok) {
        SDL_DestroyTexture(c);
        return nullptr;
    }
    SDL_SetTextureBlendMode(c, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(c, SDL_ScaleModeLinear);
    return c;
}

void sdl_renderer::keep_texels(texture_id id, SDL_Surface* s) {
    if (!s) return;
    if (auto [it, fresh] = texels_.try_emplace(id, s); !fresh) {
        SDL_FreeSurface(it->second);
        it->second = s;
    }
}

void sdl_renderer::drop_texels(texture_id id) {
    if (auto it = texels_.find(id); it != texels_.end()) {
        SDL_FreeSurface(it->second);
        texels_.erase(it);
    }
    std::erase_if(turned_, [&](auto& entry) {
        if (entry.first.id != id) return false;
        SDL_FreeSurface(entry.second.surface);
        return true;
    });
}

SDL_Surface* sdl_renderer::turned_source(texture_id id, const int* src, int w, int h, SDL_Color tint) {
    const auto texels = texels_.find(id);
    if (texels == texels_.end()) return nullptr;
    const Uint32 packed = static_cast<Uint32>(tint.r) << 24 | static_cast<Uint32>(tint.g) << 16 |
                          static_cast<Uint32>(tint.b) << 8 | tint.a;
    const scaled_key key{id, src[0], src[1], src[2], src[3], w, h, packed};
    if (auto it = turned_.find(key); it != turned_.end()) {
        it->second.last_frame = frame_;
        return it->second.surface;
    }
    // Large or many copies would cost more memory than they save time.
    if (turned_.size() >= 256 || static_cast<long long>(w) * h > 2048LL * 2048) return nullptr;
    SDL_Surface* whole = texels->second;
    SDL_Rect part{0, 0, whole->w, whole->h};
    if (src[2] > 0 && src[3] > 0) {
        const SDL_Rect asked{src[0], src[1], src[2], src[3]};
        if (!SDL_IntersectRect(&asked, &part, &part)) return nullptr;
    }
    // A texture shown at twice its size or more is kept at half the size it is drawn at (a quarter of the
    // memory to read each frame), still at least as fine as the texture itself: each texel then covers two
    // pixels each way, smoothed from the texture's own.
    const bool half = part.w * 2 <= w && part.h * 2 <= h;
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, half ? (w + 1) / 2 : w, half ? (h + 1) / 2 : h, 32, texel_format);
    if (!out) return nullptr;
    if (SDL_SoftStretchLinear(whole, &part, out, nullptr) != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    if (packed != 0xFFFFFFFFu) {
        // The tint multiplied in, as SDL's colour and alpha modulation does.
        const unsigned mod[4] = {tint.b, tint.g, tint.r, tint.a}; // the bytes' order, alpha last
        for (int y = 0; y < out->h; ++y) {
            std::uint8_t* row =
                static_cast<std::uint8_t*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch;
            for (int i = 0; i < out->w * 4; ++i) row[i] = static_cast<std::uint8_t>(row[i] * mod[i & 3] / 255u);
        }
    }
    turned_.emplace(key, turned_copy{out, frame_});
    return out;
}

SDL_Surface* sdl_renderer::own_frame() {
    if (!whole_pixels_ || target_ != 0) return nullptr;
    SDL_Surface* frame = frame_surface();
    if (!frame || frame->format->BytesPerPixel != 4) return nullptr;
    const SDL_PixelFormat& f = *frame->format;
    if (f.Rmask != 0x00FF0000u || f.Gmask != 0x0000FF00u || f.Bmask != 0x000000FFu) return nullptr;
    return frame;
}

bool sdl_renderer::drawable_area(SDL_Surface* frame, SDL_Rect& area) {
    SDL_RenderFlush(renderer_); // anything SDL still holds lands first
    area = {0, 0, frame->w, frame->h};
    if (!SDL_RenderIsClipEnabled(renderer_)) return true;
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer_, &clip);
    return SDL_IntersectRect(&area, &clip, &area) == SDL_TRUE;
}

namespace {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Eight pixels at a time of a translucent fill on processors with 256-bit integer lanes: each byte becomes
// (byte (1 - a) + colour a + a half) / 255 as in the four-pixel fill; answers how far it got.
__attribute__((target("avx2"))) int fill_row_wide(Uint32* out, int n, std::uint16_t ia, const std::uint16_t* in,
                                                  Uint32 keep_bits) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i ia_lanes = _mm256_set1_epi16(static_cast<short>(ia));
    const __m256i in_lanes = _mm256_setr_epi16(
        static_cast<short>(in[0]), static_cast<short>(in[1]), static_cast<short>(in[2]), static_cast<short>(in[3]),
        static_cast<short>(in[0]), static_cast<short>(in[1]), static_cast<short>(in[2]), static_cast<short>(in[3]),
        static_cast<short>(in[0]), static_cast<short>(in[1]), static_cast<short>(in[2]), static_cast<short>(in[3]),
        static_cast<short>(in[0]), static_cast<short>(in[1]), static_cast<short>(in[2]),
        static_cast<short>(in[3]));
    const __m256i keep = _mm256_set1_epi32(static_cast<int>(keep_bits));
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        __m256i* at = reinterpret_cast<__m256i*>(out + x);
        const __m256i o = _mm256_loadu_si256(at);
        __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(o, zero), ia_lanes), in_lanes);
        __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(o, zero), ia_lanes), in_lanes);
        lo = _mm256_srli_epi16(_mm256_add_epi16(lo, _mm256_srli_epi16(lo, 8)), 8);
        hi = _mm256_srli_epi16(_mm256_add_epi16(hi, _mm256_srli_epi16(hi, 8)), 8);
        _mm256_storeu_si256(at, _mm256_and_si256(_mm256_packus_epi16(lo, hi), keep));
    }
    return x;
}

bool wide_blend() {
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}
#define KOLVA_WIDE_BLEND 1
#endif

} // namespace

bool sdl_renderer::blend_rects(const SDL_Rect* rects, int count, SDL_Color c) {
    if (c.a == 0 || c.a == 255) return false;
    SDL_Surface* frame = own_frame();
    if (!frame) return false;
    SDL_Rect area;
    if (!drawable_area(frame, area)) return true;
    if (SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) != 0) return false;
    const bool alpha_kept = frame->format->Amask == 0xFF000000u;
    // out = colour a + out (1 - a): the colour's share worked out once, red with blue in one multiply.
    const Uint32 a = c.a, ia = 255 - a;
    const Uint32 rb_in = ((static_cast<Uint32>(c.r) << 16) | c.b) * a + 0x800080u;
    // Alpha and green as one pair of 16-bit fields: alpha = a + alpha (1 - a) (a frame without alpha keeps 0).
    const Uint32 ag_mask = alpha_kept ? 0x00FF00FFu : 0x000000FFu;
    const Uint32 ag_in = ((alpha_kept ? 255u << 16 : 0u) | c.g) * a + 0x800080u;
    const Uint32 keep = alpha_kept ? 0xFFFFFF00u : 0x0000FF00u;
    // Per 16-bit lane, bytes B, G, R, A of a pixel: out (1 - a) + colour a + a half for the rounding.
    [[maybe_unused]] const std::uint16_t in16[4] = {
        static_cast<std::uint16_t>(c.b * a + 128), static_cast<std::uint16_t>(c.g * a + 128),
        static_cast<std::uint16_t>(c.r * a + 128), static_cast<std::uint16_t>(alpha_kept ? 255 * a + 128 : 0)};
    [[maybe_unused]] const Uint32 keep32 = alpha_kept ? 0xFFFFFFFFu : 0x00FFFFFFu;
#if defined(__SSE2__)
    const auto lane = [&](Uint32 v) { return static_cast<short>(static_cast<std::uint16_t>(v)); };
    const short ib = lane(ia), cb = lane(c.b * a + 128), cg = lane(c.g * a + 128), cr = lane(c.r * a + 128),
                ca = lane(alpha_kept ? 255 * a + 128 : 0);
    const __m128i ia_lanes = _mm_set1_epi16(ib);
    const __m128i in_lanes = _mm_setr_epi16(cb, cg, cr, ca, cb, cg, cr, ca);
    const __m128i keep_lanes = _mm_set1_epi32(static_cast<int>(alpha_kept ? 0xFFFFFFFFu : 0x00FFFFFFu));
#endif
    for (int i = 0; i < count; ++i) {
        SDL_Rect r;
        if (!SDL_IntersectRect(&rects[i], &area, &r)) continue;
        for (int y = r.y; y < r.y + r.h; ++y) {
            Uint32* out = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(frame->pixels) +
                                                    static_cast<std::ptrdiff_t>(y) * frame->pitch) +
                          r.x;
            int x = 0;
#if defined(KOLVA_WIDE_BLEND)
            if (r.w >= 8 && wide_blend())
                x = fill_row_wide(out, r.w, static_cast<std::uint16_t>(ia), in16, keep32);
#endif
#if defined(__SSE2__)
            // Four pixels at a time, each channel in a 16-bit lane: the same sums and rounding as below.
            for (; x + 4 <= r.w; x += 4) {
                const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
                const __m128i zero = _mm_setzero_si128();
                __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(o, zero), ia_lanes), in_lanes);
                __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(o, zero), ia_lanes), in_lanes);
                lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
                hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                                 _mm_and_si128(_mm_packus_epi16(lo, hi), keep_lanes));
            }
#endif
            for (; x < r.w; ++x) {
                // Alpha and green share a multiply as red and blue do (each field stays under 16 bits).
                const Uint32 o = out[x];
                const Uint32 rb = (o & 0xFF00FFu) * ia + rb_in, ag = ((o >> 8) & ag_mask) * ia + ag_in;
                out[x] = (((ag + ((ag >> 8) & 0xFF00FFu)) & 0xFF00FF00u) & keep) |
                         (((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu);
            }
        }
    }
    if (SDL_MUSTLOCK(frame)) SDL_UnlockSurface(frame);
    return true;
}

namespace {

// One row of straight-alpha texels blended over the frame's pixels: out = texel a + out (1 - a) in each colour
// and alpha = a + alpha (1 - a), divided by 255 rounding; the frame's alpha byte is kept at 0 when it has none.
// Tinted, each texel's bytes are first multiplied by the tint's (B, G, R, A as the texels hold them) and
// divided by 255 dropping the remainder, as SDL's colour and alpha modulation does.
#if defined(KOLVA_WIDE_BLEND)
// The same blend eight pixels at a time on processors with 256-bit integer lanes: two pixels' bytes in 16-bit
// lanes, as the four-pixel blend below does.
template <bool tinted>
__attribute__((target("avx2"))) inline __m256i mix_wide(__m256i t, __m256i o, __m256i tint) {
    if constexpr (tinted) {
        const __m256i v = _mm256_mullo_epi16(t, tint);
        t = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(v, _mm256_set1_epi16(1)), _mm256_srli_epi16(v, 8)),
                              8);
    }
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(t, 0xFF), 0xFF);
    const __m256i alpha_lane = _mm256_set1_epi64x(static_cast<long long>(255ULL << 48));
    const __m256i sum =
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_or_si256(t, alpha_lane), a),
                                          _mm256_mullo_epi16(o, _mm256_sub_epi16(_mm256_set1_epi16(255), a))),
                         _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(sum, _mm256_srli_epi16(sum, 8)), 8);
}

// Answers how far it got.
template <bool tinted>
__attribute__((target("avx2"))) int blend_row_wide(const Uint32* in, Uint32* out, int n, bool alpha_kept,
                                                   Uint32 tint) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i tint_lanes = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(tint)), zero);
    const __m256i keep = _mm256_set1_epi32(static_cast<int>(alpha_kept ? 0xFFFFFFFFu : 0x00FFFFFFu));
    const __m256i alpha_mask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
        const __m256i alphas = _mm256_and_si256(t, alpha_mask);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alphas, zero)) == -1) continue;
        __m256i* at = reinterpret_cast<__m256i*>(out + x);
        if (!tinted && _mm256_movemask_epi8(_mm256_cmpeq_epi32(alphas, alpha_mask)) == -1) {
            _mm256_storeu_si256(at, _mm256_and_si256(t, keep));
            continue;
        }
        const __m256i o = _mm256_loadu_si256(at);
        const __m256i lo =
            mix_wide<tinted>(_mm256_unpacklo_epi8(t, zero), _mm256_unpacklo_epi8(o, zero), tint_lanes);
        const __m256i hi =
            mix_wide<tinted>(_mm256_unpackhi_epi8(t, zero), _mm256_unpackhi_epi8(o, zero), tint_lanes);
        _mm256_storeu_si256(at, _mm256_and_si256(_mm256_packus_epi16(lo, hi), keep));
    }
    return x;
}

#endif

template <bool tinted> void blend_row(const Uint32* in, Uint32* out, int n, bool alpha_kept, Uint32 tint) {
    int x = 0;
#if defined(KOLVA_WIDE_BLEND)
    if (n >= 8 && wide_blend()) x = blend_row_wide<tinted>(in, out, n, alpha_kept, tint);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi16(255), round = _mm_set1_epi16(128);
    const __m128i one = _mm_set1_epi16(1);
    const __m128i tint_lanes = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(tint)), zero);
    // The alpha lane takes 255 for its "colour": a 255 + alpha (1 - a).
    const __m128i alpha_lane = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
    const __m128i keep = _mm_set1_epi32(static_cast<int>(alpha_kept ? 0xFFFFFFFFu : 0x00FFFFFFu));
    const __m128i alpha_mask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const auto mix = [&](__m128i t, __m128i o) {
        if constexpr (tinted) {
            // v / 255 dropping the remainder is (v + 1 + v / 256) / 256 for every product of two bytes.
            const __m128i v = _mm_mullo_epi16(t, tint_lanes);
            t = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
        }
        // Each pixel's alpha in all four of its lanes.
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, 0xFF), 0xFF);
        const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_or_si128(t, alpha_lane), a),
                                                        _mm_mullo_epi16(o, _mm_sub_epi16(ones, a))),
                                          round);
        return _mm_srli_epi16(_mm_add_epi16(sum, _mm_srli_epi16(sum, 8)), 8);
    };
    for (; x + 4 <= n; x += 4) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        const __m128i alphas = _mm_and_si128(t, alpha_mask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero)) == 0xFFFF) continue; // four clear texels
        __m128i* at = reinterpret_cast<__m128i*>(out + x);
        if (!tinted && _mm_movemask_epi8(_mm_cmpeq_epi32(alphas, alpha_mask)) == 0xFFFF) {
            _mm_storeu_si128(at, _mm_and_si128(t, keep)); // four opaque ones
            continue;
        }
        const __m128i o = _mm_loadu_si128(at);
        const __m128i lo = mix(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(o, zero));
        const __m128i hi = mix(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(o, zero));
        _mm_storeu_si128(at, _mm_and_si128(_mm_packus_epi16(lo, hi), keep));
    }
#endif
    for (; x < n; ++x) {
        Uint32 t = in[x];
        if constexpr (tinted) {
            Uint32 m = 0;
            for (int k = 0; k < 32; k += 8) m |= (((t >> k) & 0xFFu) * ((tint >> k) & 0xFFu) / 255u) << k;
            t = m;
        }
        const Uint32 ta = t >> 24;
        if (ta == 0) continue;
        const Uint32 o = out[x], ia = 255 - ta;
        const Uint32 rb = (t & 0xFF00FFu) * ta + (o & 0xFF00FFu) * ia + 0x800080u;
        const Uint32 ag = (((t >> 8) & 0xFFu) | 0xFF0000u) * ta + ((o >> 8) & 0xFF00FFu) * ia + 0x800080u;
        const Uint32 mixed =
            ((ag + ((ag >> 8) & 0xFF00FFu)) & 0xFF00FF00u) | (((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu);
        out[x] = alpha_kept ? mixed : mixed & 0x00FFFFFFu;
    }
}

} // namespace

bool sdl_renderer::blit_own(SDL_Surface* texels, const SDL_Rect& part, int x, int y, SDL_Color tint) {
    SDL_Surface* frame = own_frame();
    if (!frame || !texels || texels->format->BytesPerPixel != 4 || texels->format->Amask != 0xFF000000u ||
        texels->format->Rmask != frame->format->Rmask)
        return false;
    SDL_Rect area;
    if (!drawable_area(frame, area)) return true;
    SDL_Rect src{0, 0, texels->w, texels->h};
    if (!SDL_IntersectRect(&part, &src, &src)) return true;
    // The part's rectangle on the frame, cut to the drawable area, and the texels that land there.
    const SDL_Rect dst_whole{x, y, src.w, src.h};
    SDL_Rect dst;
    if (!SDL_IntersectRect(&dst_whole, &area, &dst)) return true;
    if (SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) != 0) return false;
    const bool alpha_kept = frame->format->Amask == 0xFF000000u;
    const Uint32 packed = static_cast<Uint32>(tint.a) << 24 | static_cast<Uint32>(tint.r) << 16 |
                          static_cast<Uint32>(tint.g) << 8 | tint.b;
    for (int row = 0; row < dst.h; ++row) {
        const auto* in =
            reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(texels->pixels) +
                                            static_cast<std::ptrdiff_t>(src.y + dst.y - y + row) * texels->pitch) +
            (src.x + dst.x - x);
        auto* out = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(frame->pixels) +
                                              static_cast<std::ptrdiff_t>(dst.y + row) * frame->pitch) +
                    dst.x;
        if (packed == 0xFFFFFFFFu)
            blend_row<false>(in, out, dst.w, alpha_kept, packed);
        else
            blend_row<true>(in, out, dst.w, alpha_kept, packed);
    }
    if (SDL_MUSTLOCK(frame)) SDL_UnlockSurface(frame);
    return true;
}

bool sdl_renderer::draw_turned(texture_id id, const int* src, const SDL_FRect& d, SDL_Color tint, double degrees,
                               bool flip) {
    SDL_Surface* frame = own_frame();
    if (!frame) return false;
    const SDL_PixelFormat& f = *frame->format;
    const int w = static_cast<int>(d.w), h = static_cast<int>(d.h);
    if (w <= 0 || h <= 0) return false;
    SDL_Surface* s = turned_source(id, src, w, h, tint);
    if (!s || s->format->Rmask != f.Rmask || s->format->Amask != 0xFF000000u) return false;
    SDL_Rect area;
    if (!drawable_area(frame, area)) {
        ++own_turned_blits_;
        return true;
    }
    // A pixel's centre at dx, dy from the rectangle's centre shows texel (cs dx + sn dy, -sn dx + cs dy) from
    // the texture's centre: the texture turned clockwise on screen by the angle.
    const double a = degrees * std::numbers::pi / 180.0, cs = std::cos(a), sn = std::sin(a);
    const double cx = d.x + d.w * 0.5, cy = d.y + d.h * 0.5, hw = w * 0.5, hh = h * 0.5;
    const double ex = std::abs(cs) * hw + std::abs(sn) * hh, ey = std::abs(sn) * hw + std::abs(cs) * hh;
    const int x0 = std::max(area.x, static_cast<int>(std::floor(cx - ex)));
    const int x1 = std::min(area.x + area.w, static_cast<int>(std::ceil(cx + ex)));
    const int y0 = std::max(area.y, static_cast<int>(std::floor(cy - ey)));
    const int y1 = std::min(area.y + area.h, static_cast<int>(std::ceil(cy + ey)));
    ++own_turned_blits_;
    if (x0 >= x1 || y0 >= y1) return true;
    if (SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) != 0) return false;
    constexpr double one = 65536.0; // texel coordinates in 16.16 fixed point
    const int sw = s->w, sh = s->h;
    const double qx = static_cast<double>(sw) / w, qy = static_cast<double>(sh) / h; // texels a pixel
    const auto du = static_cast<std::int64_t>(std::llround(cs * qx * one)),
               dv = static_cast<std::int64_t>(std::llround(-sn * qy * one));
    const std::int64_t uw = static_cast<std::int64_t>(sw) << 16, vh = static_cast<std::int64_t>(sh) << 16;
    const bool alpha_kept = f.Amask == 0xFF000000u;
    const auto* texels = static_cast<const std::uint8_t*>(s->pixels);
    for (int y = y0; y < y1; ++y) {
        const double dy = y + 0.5 - cy, dx = x0 + 0.5 - cx;
        std::int64_t u = std::llround(((cs * dx + sn * dy) * qx + sw * 0.5) * one),
                     v = std::llround(((-sn * dx + cs * dy) * qy + sh * 0.5) * one);
        // Only the pixels whose texel lies inside the texture: the row's span of the turned rectangle.
        std::int64_t first = 0, last = x1 - x0;
        narrow_to(u, du, uw, first, last);
        narrow_to(v, dv, vh, first, last);
        auto* out = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(frame->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * frame->pitch) +
                    x0;
        u += first * du;
        v += first * dv;
        for (std::int64_t k = first; k < last; ++k, u += du, v += dv) {
            if (u < 0 || v < 0 || u >= uw || v >= vh) continue; // rounding at the span's ends
            const int tu = static_cast<int>(u >> 16), tv = static_cast<int>(v >> 16);
            const Uint32 t = reinterpret_cast<const Uint32*>(texels + static_cast<std::ptrdiff_t>(tv) *
                                                                          s->pitch)[flip ? sw - 1 - tu : tu];
            const Uint32 ta = t >> 24;
            if (ta == 0) continue;
            Uint32& o = out[k];
            if (ta == 255) {
                o = t;
                continue;
            }
            // out = texel a + out (1 - a) in each colour, red with blue and green alone in one multiply each,
            // divided by 255 rounding; alpha = a + alpha (1 - a), as SDL blends.
            const Uint32 ia = 255 - ta;
            const Uint32 rb = (t & 0xFF00FFu) * ta + (o & 0xFF00FFu) * ia + 0x800080u;
            const Uint32 g = (t & 0xFF00u) * ta + (o & 0xFF00u) * ia + 0x8000u;
            const Uint32 alpha = alpha_kept ? ta + (((o >> 24) * ia + 127) / 255) : 0;
            o = alpha << 24 | (((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu) |
                (((g + ((g >> 8) & 0xFF00u)) >> 8) & 0xFF00u);
        }
    }
    if (SDL_MUSTLOCK(frame)) SDL_UnlockSurface(frame);
    return true;
}

void sdl_renderer::drop_scaled(texture_id id) {
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (it->first.id == id) {
            free_scaled(it->first, it->second);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
}

texture_id sdl_renderer::create_target(vec2i size) {
    if (size.x <= 0 || size.y <= 0 || !SDL_RenderTargetSupported(renderer_)) return 0;
    SDL_Texture* t = SDL_CreateTexture(renderer_, texel_format, SDL_TEXTUREACCESS_TARGET, size.x, size.y);
    if (!t) {
        log_warning(std::string("cannot make a texture to draw into: ") + SDL_GetError());
        return 0;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_Texture* current = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, t);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetRenderTarget(renderer_, current);
    draw_blend_ = -1; // the draw colour was changed behind set_draw_color
    textures_.emplace(next_texture_, t);
    targets_[next_texture_] = true;
    return next_texture_++;
}

bool sdl_renderer::set_target(texture_id target) {
    if (target == target_) return true;
    if (target != 0 && !targets_.contains(target)) return false;
    const texture_id finished_id = target_;
    SDL_Texture* finished = target_ != 0 ? textures_.at(target_) : nullptr;
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
    if (finished) {
        // Read while it is still the target; written back once drawing has moved on.
        SDL_QueryTexture(finished, nullptr, nullptr, &w, &h);
        pixels.resize(static_cast<std::size_t>(w) * h * 4);
        if (SDL_RenderReadPixels(renderer_, nullptr, texel_format, pixels.data(), w * 4) != 0) pixels.clear();
    }
    SDL_SetRenderTarget(renderer_, target != 0 ? textures_.at(target) : nullptr);
    target_ = target;
    if (finished && !pixels.empty()) {
        to_straight_alpha(pixels);
        SDL_UpdateTexture(finished, nullptr, pixels.data(), w * 4);
        // What was drawn into it, in memory too, for turning it (copies of what it held before are let go).
        if (whole_pixels_) {
            drop_texels(finished_id);
            if (SDL_Surface* kept = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, texel_format)) {
                for (int y = 0; y < h; ++y)
                    std::memcpy(
                        static_cast<std::uint8_t*>(kept->pixels) + static_cast<std::ptrdiff_t>(y) * kept->pitch,
                        pixels.data() + static_cast<std::size_t>(y) * w * 4, static_cast<std::size_t>(w) * 4);
                keep_texels(finished_id, kept);
            }
        }
    }
    return true;
}

label* sdl_renderer::find_label(std::string_view utf8, float pixel_size) {
    if (!fonts_->has_any_font()) {
        if (!warned_no_font_) log_warning("no font file found: text is not drawn");
        warned_no_font_ = true;
        return nullptr;
    }
    label_key key{std::string(utf8), std::max(1, static_cast<int>(std::lround(pixel_size))), fonts_->han_face()};
    label* l = labels_.find(key);
    if (!l) {
        label made;
        if (SDL_Surface* s = fonts_->render(utf8, key.pixel_size)) {
            made.texture = SDL_CreateTextureFromSurface(renderer_, s);
            made.size = {s->w, s->h};
            // Kept in memory too when the game blends it into the frame itself.
            if (made.texture && whole_pixels_ && s->format->format == texel_format)
                made.texels = s;
            else
                SDL_FreeSurface(s);
            if (made.texture) SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
        }
        ++label_renders_;
        l = &labels_.insert(std::move(key), made);
    }
    return l;
}

void sdl_renderer::draw_text(std::string_view utf8, vec2 pos, float pixel_size, color c, text_align align) {
    if (utf8.empty()) return;
    label* l = find_label(utf8, pixel_size);
    if (!l || !l->texture) return;
    const vec2 box{static_cast<float>(l->size.x), static_cast<float>(l->size.y)};
    const vec2 corner = pos - text_anchor_offset(align, box);
    const SDL_Color tint = to_sdl(c);
    // Whole pixels keep glyph edges as the font rasterised them.
    const SDL_Rect d{static_cast<int>(std::lround(corner.x)), static_cast<int>(std::lround(corner.y)), l->size.x,
                     l->size.y};
    // The game's own blender takes the tint as it blends: no copies in other colours are needed.
    if (l->texels && blit_own(l->texels, {0, 0, d.w, d.h}, d.x, d.y, tint)) return;
    if (SDL_Texture* copy = tinted_label(*l, tint)) {
        SDL_RenderCopy(renderer_, copy, nullptr, &d);
        return;
    }
    SDL_SetTextureColorMod(l->texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(l->texture, tint.a);
    SDL_RenderCopy(renderer_, l->texture, nullptr, &d);
}

void sdl_renderer::draw_text_outlined(std::string_view utf8, vec2 pos, float pixel_size, color fill, color outline,
                                      int offset) {
    if (utf8.empty()) return;
    label* l =
        whole_pixels_ && target_ == 0 && offset > 0 && offset <= 64 ? find_label(utf8, pixel_size) : nullptr;
    if (!l || !l->texels) return renderer::draw_text_outlined(utf8, pos, pixel_size, fill, outline, offset);
    const SDL_Color f = to_sdl(fill), e = to_sdl(outline);
    const auto pack = [](SDL_Color c) {
        return static_cast<Uint32>(c.r) << 24 | static_cast<Uint32>(c.g) << 16 | static_cast<Uint32>(c.b) << 8 |
               c.a;
    };
    label::outlined_copy& copy = l->outlined;
    if (copy.fill != pack(f) || copy.edge != pack(e) || copy.offset != offset) {
        // The first time alike: nine plain draws (a text fading in changes colour every frame).
        if (copy.texels) SDL_FreeSurface(copy.texels);
        copy = {pack(f), pack(e), offset, nullptr};
        return renderer::draw_text_outlined(utf8, pos, pixel_size, fill, outline, offset);
    }
    if (!copy.texels) copy.texels = compose_outlined(*l, f, e, offset);
    const int x = static_cast<int>(std::lround(pos.x)) - offset, y = static_cast<int>(std::lround(pos.y)) - offset;
    if (!copy.texels ||
        !blit_own(copy.texels, {0, 0, copy.texels->w, copy.texels->h}, x, y, SDL_Color{255, 255, 255, 255}))
        renderer::draw_text_outlined(utf8, pos, pixel_size, fill, outline, offset);
}

SDL_Surface* sdl_renderer::compose_outlined(const label& l, SDL_Color fill, SDL_Color edge, int offset) const {
    const int w = l.size.x + 2 * offset, h = l.size.y + 2 * offset;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, texel_format);
    if (!out) return nullptr;
    // Colours premultiplied by their alpha, each layer laid over those under it as blending would lay it over
    // the frame (laying over is associative: the result blended once shows what nine blends would).
    std::vector<float> sum(static_cast<std::size_t>(w) * h * 4, 0.0f);
    const auto lay = [&](int dx, int dy, SDL_Color tint) {
        const unsigned mod[4] = {tint.b, tint.g, tint.r, tint.a}; // the bytes' order, alpha last
        for (int y = 0; y < l.size.y; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(l.texels->pixels) +
                              static_cast<std::ptrdiff_t>(y) * l.texels->pitch;
            float* to = sum.data() + (static_cast<std::size_t>(y + offset + dy) * w + offset + dx) * 4;
            for (int x = 0; x < l.size.x; ++x, to += 4) {
                const unsigned a = row[x * 4 + 3] * mod[3] / 255u;
                if (a == 0) continue;
                const float share = static_cast<float>(a) / 255.0f, keep = 1 - share;
                for (int k = 0; k < 3; ++k)
                    to[k] = static_cast<float>(row[x * 4 + k] * mod[k] / 255u) / 255.0f * share + to[k] * keep;
                to[3] = share + to[3] * keep;
            }
        }
    };
    for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1},
                                 std::pair{-1, -1}, std::pair{1, -1}, std::pair{-1, 1}, std::pair{1, 1}})
        lay(dx * offset, dy * offset, edge);
    lay(0, 0, fill);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<std::uint8_t*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch;
        const float* from = sum.data() + static_cast<std::size_t>(y) * w * 4;
        for (int x = 0; x < w * 4; x += 4) {
            const float a = from[x + 3];
            for (int k = 0; k < 3; ++k)
                row[x + k] = a > 0 ? static_cast<std::uint8_t>(std::lround(clamp01(from[x + k] / a) * 255)) : 0;
            row[x + 3] = static_cast<std::uint8_t>(std::lround(clamp01(a) * 255));
        }
    }
    return out;
}

SDL_Texture* sdl_renderer::tinted_label(label& l, SDL_Color tint) {
    if (!whole_pixels_ || target_ != 0) return nullptr;
    const Uint32 packed = static_cast<Uint32>(tint.r) << 24 | static_cast<Uint32>(tint.g) << 16 |
                          static_cast<Uint32>(tint.b) << 8 | tint.a;
    if (packed == 0xFFFFFFFFu) return nullptr;
    for (label::tinted_copy& c : l.tinted) {
        if (c.tint != packed) continue;
        // The second time in this colour: worth a copy.
        if (!c.texture) c.texture = make_copy(l.texture, nullptr, l.size.x, l.size.y, tint);
        return c.texture;
    }
    label::tinted_copy& slot = l.tinted[l.next_tinted];
    l.next_tinted = 1 - l.next_tinted;
    if (slot.texture) SDL_DestroyTexture(slot.texture);
    slot = {packed, nullptr};
    return nullptr;
}

vec2 sdl_renderer::measure_text(std::string_view utf8, float pixel_size) {
    const int px = std::max(1, static_cast<int>(std::lround(pixel_size)));
    vec2i s;
    if (const label* l = labels_.find({std::string(utf8), px, fonts_->han_face()}))
        s = l->size;
    else
        s = fonts_->measure(utf8, px);
    return {static_cast<float>(s.x), static_cast<float>(s.y)};
}

vec2 sdl_renderer::measure_ink(std::string_view utf8, float pixel_size) {
    const int px = std::max(1, static_cast<int>(std::lround(pixel_size)));
    const vec2i ink = fonts_->ink(utf8, px);
    return {static_cast<float>(ink.x), static_cast<float>(ink.y)};
}

void sdl_renderer::set_han_face(font_face face) { fonts_->set_han_face(face); }

void sdl_renderer::set_clip(std::optional<rect> clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const int x0 = static_cast<int>(std::lround(clip->x)), y0 = static_cast<int>(std::lround(clip->y));
    const int x1 = static_cast<int>(std::lround(clip->x + clip->w)),
              y1 = static_cast<int>(std::lround(clip->y + clip->h));
    // SDL reads an empty clip rectangle as no clip at all; a clip of nothing must still hide everything.
    const SDL_Rect r{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    if (r.w == 0 || r.h == 0) {
        const SDL_Rect outside{-2, -2, 1, 1};
        SDL_RenderSetClipRect(renderer_, &outside);
        return;
    }
    SDL_RenderSetClipRect(renderer_, &r);
}

} // namespace engine
