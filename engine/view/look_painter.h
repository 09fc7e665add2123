#pragma once
// Draws the looks of a scene onto a renderer, the field seen from above. Each look goes through its object's
// whole world transform: turns about z turn it, scales size it, tumbles about x or y squash it (the ground
// plane sees the shape's shadow-like projection). Height (negative z) lifts a look up the screen and makes it
// a little larger, while its shadow stays on the ground. Upright looks keep their size but never turn; texts
// always read upright (the renderer draws them unturned) and take their size from the object's scale.
//
// A look that stays the same from frame to frame (its shapes, tint and size on screen) is drawn once into a
// texture and then blitted, turned when its object turns; one that changes is drawn shape by shape until it
// settles again. Floors, looks with texts and looks of one or two shapes are always drawn shape by shape.
//
// Order: floors first (orders at or below floor_order, by order then creation), then the shadows, then every
// other look by height (lowest first), then order, then creation.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderer.h"
#include "engine/scene/look.h"
#include "engine/scene/scene.h"
#include "engine/widgets/screen_renderer.h"

namespace engine {

// How field points land in window pixels this frame (y of the field points up the screen).
struct field_projection {
    engine::vec2 centre;        // the field point at the middle of the window
    float pixels_per_unit = 32; // the zoom
    engine::vec2 window;        // the window's size in pixels

    engine::vec2 to_screen(engine::vec2 field) const {
        return {window.x * 0.5f + (field.x - centre.x) * pixels_per_unit,
                window.y * 0.5f - (field.y - centre.y) * pixels_per_unit};
    }
};

// Where a look's own units lie on the field: local (x, y) lands at origin + x * axis_x + y * axis_y.
struct look_placement {
    engine::vec2 origin;       // lifted by the height
    engine::vec2 ground;       // the point on the ground under the object
    float height = 0;          // -z: above the ground when positive
    engine::vec2 axis_x{1, 0}; // field units per local unit along the object's x
    engine::vec2 axis_y{0, 1};
};

// Field units a look rises up the screen per unit of height, and how much larger it grows per unit.
inline constexpr float lift_per_height = 1.0f;
inline constexpr float growth_per_height = 0.08f;
// Looks with an order at or below this one are ground: drawn before everything else, whatever their height.
inline constexpr int floor_order = -100;

// The placement of an object's look, from its world position, rotations (about all three axes, through its
// parents) and scale.
look_placement place_look(const engine::game_object& o, bool upright);

class look_painter {
public:
    explicit look_painter(engine::renderer& r);
    ~look_painter();
    look_painter(const look_painter&) = delete;
    look_painter& operator=(const look_painter&) = delete;

    // Draws every active, enabled look of the scene that reaches into the window: prepare, then paint.
    void draw(engine::scene& s, const field_projection& view);
    // Finds, places and orders the looks to draw this frame.
    void prepare(engine::scene& s, const field_projection& view);
    // The colour of the ground shape that covers the whole window, when one does: the frame can start filled
    // with it, and paint leaves out that shape and everything under it.
    std::optional<engine::color> backdrop() const { return backdrop_; }
    // Draws what prepare found.
    void paint();

    // Counts of the last draw.
    int drawn_looks() const { return drawn_looks_; }
    int drawn_shapes() const { return drawn_shapes_; }
    // Looks of the last draw blitted from their texture, and looks drawn into a texture so far.
    int blitted_looks() const { return blitted_looks_; }
    int baked_looks() const { return baked_looks_; }
    // Looks that have a texture now.
    std::size_t cached_looks() const;

    // Off: every look is drawn shape by shape every frame (and the textures are let go).
    void set_caching(bool on);
    // Looks the scene held at the last draw (drawn or outside the window).
    int seen_looks() const { return seen_looks_; }

private:
    struct entry {
        const engine::look* look;
        look_placement place;
        int band;          // 0 ground, 1 the rest
        std::size_t index; // creation order
    };
    // Where a look's own units land in pixels: local p at o + ax * p.x + ay * p.y; shapes wholly outside
    // 0, 0 .. bounds are left out.
    struct pixel_map {
        engine::vec2 o, ax, ay;
        engine::vec2 bounds;
    };
    // A look as it was last seen, and the texture it was drawn into.
    struct cached_look {
        std::vector<engine::look_shape> shapes;
        engine::color tint;
        engine::vec2 seen_ax, seen_ay; // the map of the last frame it was seen in
        std::uint64_t seen_frame = 0;
        engine::texture_id texture = 0;
        engine::vec2 ax, ay; // the map it was drawn into the texture with
        engine::vec2 anchor; // where its origin lies in the texture, texels from the top-left corner
        engine::vec2i size;
    };
    pixel_map map_of(const entry& e) const;
    void draw_look(const entry& e);
    bool draw_cached(const entry& e, const pixel_map& m); // false: draw it shape by shape
    bool bake(const engine::look& l, const pixel_map& m, cached_look& c);
    void drop_unseen();
    void draw_shadow(const entry& e);
    void draw_shape(const engine::look_shape& sh, const engine::look& l, const pixel_map& m);
    void find_backdrop(); // the last ground shape covering the window: backdrop_ and where painting starts
    void draw_sprite(const engine::look_shape& sh, const pixel_map& m, engine::color tint);
    void draw_outline(const std::vector<engine::vec2>& screen_points, float width, engine::color c);
    engine::texture_id sprite(const std::string& path);

    engine::renderer& r_;
    engine::renderer* out_; // where shapes go: the renderer, or a look's texture drawn in memory
    std::unique_ptr<engine::screen_renderer> sprites_; // the sprite cache, built on the scene's content
    const engine::content_library* sprites_content_ = nullptr;
    engine::texture_id shadow_sprite_ = 0;    // "sprite/field/shadow", or a plain disc without it
    std::unordered_set<std::string> missing_; // sprite paths already reported
    std::vector<entry> entries_;
    std::vector<engine::vec2> points_;
    field_projection view_;
    int drawn_looks_ = 0, drawn_shapes_ = 0, seen_looks_ = 0, blitted_looks_ = 0, baked_looks_ = 0;
    static constexpr int bakes_per_frame = 16;
    int bakes_this_frame_ = 0;
    bool caching_ = true;
    bool no_targets_ = false; // the renderer cannot draw into textures: looks are drawn in memory
    std::uint64_t frame_ = 0;
    std::unordered_map<const engine::look*, cached_look> cache_;
    std::optional<engine::color> backdrop_;
    std::size_t start_entry_ = 0, start_shape_ = 0; // the first shape paint draws
};

} // namespace engine
