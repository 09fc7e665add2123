#pragma once
// Draws the screen trees over whatever was drawn before: each active canvas in order, elements after their
// parents, children in order. Images draw as tinted rects, sprites or fills (a button's image takes the
// button's tint), texts as laid-out lines of labels (the renderer caches the labels; the texts cache their
// layouts). Sprites are loaded once by content path; a missing sprite draws its colour as a plain rect.
// Inline rich-text sprites are "sprite/rich/" + name; one the content lacks is drawn as a grey square.
// A canvas_group multiplies the alpha of everything under it. An element's rotation about the viewing axis
// (local_euler.z, degrees, counter-clockwise as the layout's y points up; the rotations of its ancestors
// add to it) turns its image about the rect's centre; layout, texts and fills stay upright.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

class content_library;
class game_object;
class scene;
class screen_canvas;
class text_element;
struct layout_frame;

class screen_renderer {
public:
    // Sprites come from the content (none without it).
    explicit screen_renderer(renderer& r, const content_library* content = nullptr);
    ~screen_renderer();
    screen_renderer(const screen_renderer&) = delete;
    screen_renderer& operator=(const screen_renderer&) = delete;

    // Draws every active canvas of the scene, mapped to the renderer's size by the reference frame.
    void draw(scene& s);
    // The texture of a sprite path (from the renderer's content, or the scene's while drawing it); 0 when it
    // cannot be loaded (tried once).
    texture_id sprite(std::string_view path);
    // Elements drawn by the last draw (images and texts).
    int drawn_elements() const { return drawn_; }
    // One text laid out and placed by its alignment in a window rect (a zero-size rect: around that point);
    // local_size is the rect in reference units and scale the window pixels per reference unit.
    // alpha multiplies every piece's alpha (a group's opacity).
    void draw_text(text_element& t, rect window_rect, vec2 local_size, float scale, float alpha = 1);

private:
    // alpha: the product of the groups above; rotation: the ancestors' z rotations, degrees.
    void draw_tree(game_object& o, const layout_frame& frame, float alpha, float rotation);
    void draw_image(game_object& o, rect r, float alpha, float rotation);
    // A nine-slice frame: corners of `border` pixels, edges and middle stretched; pieces meet on whole pixels.
    void draw_sliced(texture_id tex, rect r, float slice, float border, color tint);
    void draw_inline_sprite(const std::string& name, rect r, color tint);
    // The keys' and the pad's focus ring around its widget, above every screen (while it shows).
    void draw_focus(scene& s);

    renderer& r_;
    const content_library* content_;
    std::unordered_map<std::string, texture_id> sprites_;
    std::shared_ptr<renderer*> measurer_; // handed to the canvases, emptied when this goes
    std::vector<rect> clips_;
    const content_library* scene_content_ = nullptr;
    float scale_ = 1; // window pixels per reference unit
    vec2 offset_;     // window pixel of the reference box's corner
    int drawn_ = 0;
};

// True when a shown screen has a plain opaque image (no sprite, no fill, full alpha) over the whole reference
// box: nothing drawn before the screens would show, so the field need not be drawn.
bool screens_cover_view(scene& s);

// Draws the scene's screens with a screen renderer (the field_view's last step).
inline void draw_screens(scene& s, screen_renderer& r) { r.draw(s); }

} // namespace engine
