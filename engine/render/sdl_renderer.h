#pragma once
// The drawing shared by the window and offscreen back-ends, over an SDL_Renderer. Circles, rings, thick lines
// and polygons are triangles through SDL_RenderGeometry; text comes from the font set through a label cache.
// The software renderer is spared its slow paths: convex shapes go as rows of pixels (opaque ones written
// without blending), rectangles square to the axes as plain fills, textures stretched alike again are kept as
// stretched copies, and where the frame's surface can be written, textures, labels and translucent fills are
// blended into it by the game's own blender (eight or four pixels at a time, the tint taken on the way).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/font_set.h"
#include "engine/render/label_cache.h"
#include "engine/render/renderer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_FRect;
struct SDL_Color;
struct SDL_Rect;
struct SDL_Surface;

namespace engine {

class sdl_renderer : public renderer {
public:
    ~sdl_renderer() override;
    sdl_renderer(const sdl_renderer&) = delete;
    sdl_renderer& operator=(const sdl_renderer&) = delete;

    vec2i size() const override;
    void begin_frame(color clear) override;
    void end_frame() override;
    void fill_rect(rect r, color c) override;
    void draw_rect(rect r, color c, float width = 1) override;
    void fill_circle(vec2 centre, float radius, color c) override;
    void draw_ring(vec2 centre, float radius, float width, color c) override;
    void draw_line(vec2 a, vec2 b, float width, color c) override;
    void fill_polygon(std::span<const vec2> points, color c) override;
    texture_id create_texture(vec2i size, std::span<const std::uint8_t> rgba) override;
    texture_id load_texture(const std::filesystem::path& png) override;
    vec2i texture_size(texture_id id) const override;
    void destroy_texture(texture_id id) override;
    void draw_texture(texture_id id, rect dst, const sprite_options& options = {}) override;
    void draw_text(std::string_view utf8, vec2 pos, float pixel_size, color c,
                   text_align align = text_align::top_left) override;
    void draw_text_outlined(std::string_view utf8, vec2 pos, float pixel_size, color fill, color outline,
                            int offset) override;
    vec2 measure_text(std::string_view utf8, float pixel_size) override;
    vec2 measure_ink(std::string_view utf8, float pixel_size) override;
    void set_han_face(font_face face) override;
    void set_clip(std::optional<rect> clip) override;
    texture_id create_target(vec2i size) override;
    bool set_target(texture_id target) override;

    // Labels rasterised so far; drawing a cached label rasterises nothing.
    int label_renders() const { return label_renders_; }
    std::size_t cached_labels() const { return labels_.size(); }
    // Textures kept stretched and tinted as they are drawn again and again (the software renderer only).
    std::size_t scaled_copies() const;
    // Turned textures drawn by the game's own blit (the software renderer only), and the copies it keeps.
    int own_turned_blits() const { return own_turned_blits_; }
    std::size_t turned_copies() const { return turned_.size(); }

protected:
    static constexpr std::size_t default_label_capacity = 256;

    // Takes ownership of r (which must not be null).
    sdl_renderer(SDL_Renderer* r, const font_settings& fonts, std::size_t label_capacity);
    // The surface the software renderer draws the frame into, when the back-end can hand it out.
    virtual SDL_Surface* frame_surface() { return nullptr; }
    // Frees textures, labels and the SDL_Renderer; a back-end calls it before freeing what the renderer draws on.
    void release();
    SDL_Renderer* sdl() const { return renderer_; }
    // The software renderer draws (rather than a GPU's).
    bool software() const { return whole_pixels_; }

private:
    void set_draw_color(color c);
    // Draws the scratch triangles (indices_ into vertices_) in one colour, then empties the scratch.
    void draw_triangles();
    void push_vertex(vec2 p, color c);
    // A translucent convex polygon in software as rows of pixels; false to draw it as triangles.
    bool fill_spans(std::span<const vec2> points, color c);
    // Where a point or rect lands: the software renderer truncates coordinates to whole pixels, which would
    // shift every shape up and left, so they are rounded here first.
    vec2 place(vec2 p) const;
    SDL_FRect place(rect r) const;

    // The software renderer stretches a texture into scratch surfaces every time it is drawn at another size,
    // and blends a tinted one texel by texel; one drawn at the same size and tint frame after frame is kept
    // stretched and tinted and blitted as it is.
    struct scaled_key {
        texture_id id;
        int sx, sy, sw, sh; // the source rect, all zero for the whole texture
        int w, h;           // the size drawn at
        std::uint32_t tint; // RGBA bytes
        bool operator==(const scaled_key&) const = default;
    };
    struct scaled_key_hash {
        std::size_t operator()(const scaled_key& k) const;
    };
    struct scaled_copy {
        SDL_Texture* texture = nullptr; // made at the second use
        SDL_Surface* texels = nullptr;  // instead of the texture, where the game blends into the frame itself
        std::uint64_t last_frame = 0;
    };
    // Texels all the stretched copies may hold together (64 MB).
    static constexpr long long max_scaled_pixels = 16LL << 20;
    // The copy of a texture drawn at this size and tint, once it is made; null before.
    const scaled_copy* scaled(texture_id id, SDL_Texture* t, const int* src, int w, int h, SDL_Color tint);
    // The texels of a target texture, read back into memory; null when they cannot be.
    SDL_Surface* read_texels(SDL_Texture* t, int w, int h);
    // Blends the part of straight-alpha texels, multiplied by the tint, into the frame's surface with its
    // corner at x, y, inside the clip, with the game's own blender (four pixels at a time); false when it
    // cannot (then SDL draws it).
    bool blit_own(SDL_Surface* texels, const SDL_Rect& part, int x, int y, SDL_Color tint);
    void free_scaled(const scaled_key& key, scaled_copy& copy);
    void drop_scaled(texture_id id); // every copy of the texture
    // A copy of part of t (all of it when part is null) stretched to w x h with the tint multiplied in; null
    // when it cannot be made.
    SDL_Texture* make_copy(SDL_Texture* t, const SDL_Rect* part, int w, int h, SDL_Color tint);
    // The label's copy in the tint, once it is drawn in it a second time; null to draw it tinted as it is.
    SDL_Texture* tinted_label(label& l, SDL_Color tint);
    // The cached label of the text at the size, rasterised now when it is not cached; null without fonts.
    label* find_label(std::string_view utf8, float pixel_size);
    // The label's texels drawn at the eight offsets in the edge colour and then in the fill, composed over
    // clear texels; null when it cannot be made.
    SDL_Surface* compose_outlined(const label& l, SDL_Color fill, SDL_Color edge, int offset) const;

    // The software renderer turns a texture by stretching it into a scratch surface, turning that into
    // another with smoothing and blending the result, every time it is drawn (several ms for the gacha's
    // rays). Turned textures are drawn here instead: the texels are kept in memory, stretched and tinted
    // once per size and tint, and each frame mapped straight onto the frame's surface, nearest texel, in one
    // blended pass over the turned rectangle alone. False when it cannot (no surface, another layout).
    bool draw_turned(texture_id id, const int* src, const SDL_FRect& d, SDL_Color tint, double degrees, bool flip);
    // The frame's surface when drawing goes to it and the game can write it itself (the software renderer,
    // pixels of the layout textures have); null otherwise.
    SDL_Surface* own_frame();
    // Runs what SDL holds and gives the part of the frame the clip leaves; false when that is nothing.
    bool drawable_area(SDL_Surface* frame, SDL_Rect& area);
    // Translucent rectangles (whole pixels) blended straight into the frame's surface, which SDL does pixel by
    // pixel and channel by channel; false when it cannot (then SDL draws them).
    bool blend_rects(const SDL_Rect* rects, int count, SDL_Color c);
    SDL_Surface* turned_source(texture_id id, const int* src, int w, int h, SDL_Color tint);
    void keep_texels(texture_id id, SDL_Surface* s); // takes s
    void drop_texels(texture_id id);
    struct turned_copy {
        SDL_Surface* surface = nullptr;
        std::uint64_t last_frame = 0;
    };

    SDL_Renderer* renderer_ = nullptr;
    std::unordered_map<texture_id, SDL_Surface*> texels_; // textures' texels in memory (software only)
    std::unordered_map<scaled_key, turned_copy, scaled_key_hash> turned_;
    int own_turned_blits_ = 0;
    std::unordered_map<scaled_key, scaled_copy, scaled_key_hash> scaled_;
    long long scaled_pixels_ = 0;                  // texels the stretched copies hold
    std::unordered_map<texture_id, bool> targets_; // textures made by create_target
    texture_id target_ = 0;                        // where drawing goes now; 0 the frame
    std::uint64_t frame_ = 0;
    std::unique_ptr<font_set> fonts_;
    label_cache labels_;
    std::unordered_map<texture_id, SDL_Texture*> textures_;
    texture_id next_texture_ = 1;
    std::vector<SDL_Vertex> vertices_; // scratch for geometry
    std::vector<int> indices_;
    std::vector<vec2> outline_;
    bool whole_pixels_ = false; // the software renderer is drawing
    int draw_blend_ = -1;       // the SDL_BlendMode shapes are drawn with now, -1 before the first
    color vertex_color_{};      // the colour of the scratch vertices
    int label_renders_ = 0;
    bool warned_no_font_ = false;
};

} // namespace engine
