#pragma once
// A text on a screen or in the world: what it says, the font role it is drawn in, its line spacing and
// whether its tags ("<color=#RRGGBBAA>", "<sprite name=star>") are read as rich text. The renderer maps the
// font role to a font; an empty role is the renderer's default.
//
// On a screen the text is laid out inside its element's rect: wrapped at the rect's width (when wrap is on),
// placed by align, and with auto_size shrunk (down to min_font_size) until it fits the rect with every word
// whole. A label that does not wrap (buttons, tabs, titles) shrinks first and wraps at its words only when even
// min_font_size is too wide. Layouts are kept until the text, size or width changes.
#include <string>

#include "engine/core/math.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h" // ref<widget> fields resolve through it
#include "engine/widgets/text_layout.h"

namespace engine {

class screen_canvas;

KOLVA_NAMESPACE_ENUM_NAMES(text_align, {"top_left", text_align::top_left}, {"top", text_align::top},
                           {"top_right", text_align::top_right}, {"left", text_align::left},
                           {"center", text_align::center}, {"right", text_align::right},
                           {"bottom_left", text_align::bottom_left}, {"bottom", text_align::bottom},
                           {"bottom_right", text_align::bottom_right})

class text_element : public component {
    KOLVA_COMPONENT(text_element)

public:
    std::string text;                // what it shows
    std::string font;                // font role ("eng", "global"); empty: the default font
    float line_spacing = 1;          // factor on the font's own line height
    bool rich_text = true;           // tags are markup, not characters
    engine::color color{1, 1, 1, 1}; // colour of text outside colour runs
    float font_size = 36;            // em height in reference units
    text_align align = text_align::center;
    bool wrap = true;                        // break lines at the rect's width
    bool auto_size = false;                  // shrink to fit the rect
    float min_font_size = 12;                // the smallest size auto_size goes down to
    bool raycast_target = false;             // takes touches
    engine::color outline_color{0, 0, 0, 0}; // drawn around the glyphs; transparent: no outline
    float outline_width = 2;                 // reference units

    // Every screen text is drawn at this factor of its size (and of its floor size): the player's text size.
    static float text_scale;

    // Height the text takes at font_size, wrapped at its rect's width: what it really draws, measured with the
    // canvas's renderer (or the latest live screen renderer; an estimate headless). 0 for an empty text.
    float preferred_height();
    float preferred_width(); // the widest line, unwrapped lines included
    // Both at once (x the width, y the height), finding the metrics and the wrap width once.
    vec2 preferred_size();
    // The same with given metrics.
    float preferred_height(renderer& metrics);

    // The block as drawn inside a rect of the given size, at scale pixels per reference unit (auto_size applied).
    const text_block& layout_for(renderer& metrics, vec2 rect_size, float scale);
    // The font size used by the last layout_for (below font_size when auto_size shrank it).
    float shown_font_size() const { return shown_font_size_; }
    // Whether the last layout_for wrapped its lines (auto_size wraps a one-line label that cannot shrink enough).
    bool shown_wrapped() const { return shown_wrapped_; }
    // Layouts computed so far (a static text computes one).
    int layout_count() const { return layout_count_; }

private:
    struct cached {
        const renderer* metrics = nullptr; // whose metrics the block was measured with
        std::string text;
        float font_px = -1, width = -1, line_spacing = -1;
        bool rich = true, wrap = true;
        engine::color color;
        text_block block;
        bool valid = false;
    };
    const text_block& lay_out(renderer& metrics, cached& slot, float font_px, float width);
    static renderer& measurer_of(const screen_canvas* canvas);
    const text_block& measured(); // at font_size, wrapped at the rect's width

    cached measure_cache_;
    cached draw_cache_;
    cached fit_cache_; // auto_size probes
    float shown_font_size_ = 0;
    bool shown_wrapped_ = true;
    float fit_key_min_ = -1;
    float fit_key_height_ = -1, fit_key_width_ = -1, fit_key_scale_ = -1, fit_key_size_ = -1;
    std::string fit_key_text_;
    const renderer* fit_key_metrics_ = nullptr;
    float fit_key_spacing_ = -1;
    bool fit_key_wrap_ = true;
    int layout_count_ = 0;
};

} // namespace engine
