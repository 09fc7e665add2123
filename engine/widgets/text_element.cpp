/*
 * Lays a text out into blocks and caches them in three slots, so that measuring, fitting and
 * drawing do not push out each other's results. The preferred sizes measure at the unshrunk font
 * size, while layout_for first settles a size and wrapping, probing several when auto_size is on,
 * and then lays out in pixels. The returned blocks are references into the slots and keep their
 * content only until that slot is laid out anew.
 */
#include "engine/widgets/text_element.h"

#include <algorithm>
#include <cmath>

#include "engine/render/null_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/widgets/rect_layout.h"
#include "engine/widgets/screen_canvas.h"

namespace engine {

// Changing it needs no reset of the caches: it is multiplied into the sizes they compare.
float text_element::text_scale = 1;

const class_desc& text_element::static_desc() {
    static const class_desc d = describe<text_element>("text_element")
                                    .base<component>()
                                    .field("text", &text_element::text)
                                    .field("font", &text_element::font)
                                    .field("line_spacing", &text_element::line_spacing)
                                    .field("rich_text", &text_element::rich_text)
                                    .field("color", &text_element::color)
                                    .field("font_size", &text_element::font_size)
                                    .field("align", &text_element::align)
                                    .field("wrap", &text_element::wrap)
                                    .field("auto_size", &text_element::auto_size)
                                    .field("min_font_size", &text_element::min_font_size)
                                    .field("raycast_target", &text_element::raycast_target)
                                    .field("outline_color", &text_element::outline_color)
                                    .field("outline_width", &text_element::outline_width)
                                    .done();
    return d;
}

// Tries the canvas's renderer, then the fallback. The static estimate lives until the program
// ends, so the reference stays valid and its address can serve as a cache key.
renderer& text_element::measurer_of(const screen_canvas* canvas) {
    if (canvas)
        if (renderer* r = canvas->measurer()) return *r;
    if (renderer* r = screen_canvas::fallback_measurer()) return *r;
    // Headless, with no renderer at all: an estimate that needs no font.
    static null_renderer estimate;
    return estimate;
}

// A hit returns the slot's block without measuring. Another input to lay_out_text would have to
// join both this comparison and the stores below, or a stale block would come back.
const text_block& text_element::lay_out(renderer& m, cached& slot, float font_px, float width) {
    if (slot.valid && slot.metrics == &m && slot.text == text && slot.font_px == font_px && slot.width == width &&
        slot.line_spacing == line_spacing && slot.rich == rich_text && slot.wrap == wrap && slot.color == color)
        return slot.block;
    // Plain text becomes one run in the element's colour, its tags left as characters; an empty
    // text gives no runs at all.
    const std::vector<rich_run> runs =
        rich_text ? parse_rich_text(text, color)
                  : (text.empty() ? std::vector<rich_run>{} : std::vector<rich_run>{{text, color, {}}});
    slot.block = lay_out_text(m, runs, {font_px, line_spacing, width});
    slot.metrics = &m;
    slot.text = text;
    slot.font_px = font_px;
    slot.width = width;
    slot.line_spacing = line_spacing;
    slot.rich = rich_text;
    slot.wrap = wrap;
    slot.color = color;
    slot.valid = true;
    ++layout_count_;
    return slot.block;
}

const text_block& text_element::measured() {
    // The metrics and the wrap width (the element's width; no limit without a rect) at one look at the layout.
    const auto* layout = object().get_component<rect_layout>();
    if (!layout)
        return lay_out(measurer_of(object().get_component_in_parent<screen_canvas>()), measure_cache_,
                       font_size * text_scale, 0);
    const auto [size, canvas] = layout->size_and_canvas();
    // Width 0 stands for no limit, so a rect without width gives unwrapped lines just as wrap off
    // does.
    return lay_out(measurer_of(canvas), measure_cache_, font_size * text_scale, wrap ? std::max(0.0f, size.x) : 0);
}

// Shares its slot with measured(), so alternating between two renderers lays the text out again
// each time.
float text_element::preferred_height(renderer& m) {
    const auto* layout = object().get_component<rect_layout>();
    return lay_out(m, measure_cache_, font_size * text_scale,
                   wrap && layout ? std::max(0.0f, layout->size().x) : 0)
        .height;
}
float text_element::preferred_height() { return measured().height; }
float text_element::preferred_width() { return measured().width; }
vec2 text_element::preferred_size() {
    const text_block& b = measured();
    return {b.width, b.height};
}

const text_block& text_element::layout_for(renderer& m, vec2 rect_size, float scale) {
    if (scale <= 0) scale = 1;
    // The rect is in reference units and the block in pixels: 200 units at scale 1.5 wrap at 300.
    const float box_width = rect_size.x > 0 ? rect_size.x * scale : 0;
    const float full = font_size * text_scale, floor_size = min_font_size * text_scale;
    float size = full;
    bool wrapped = wrap;
    if (auto_size && rect_size.x > 0 && rect_size.y > 0) {
        const bool same = fit_key_text_ == text && fit_key_height_ == rect_size.y &&
                          fit_key_width_ == rect_size.x && fit_key_scale_ == scale && fit_key_size_ == full &&
                          fit_key_metrics_ == &m && fit_key_spacing_ == line_spacing && fit_key_wrap_ == wrap &&
                          fit_key_min_ == floor_size;
        if (same) {
            size = shown_font_size_;
            wrapped = shown_wrapped_;
        } else {
            // A fit is a block inside the rect with every word whole.
            const auto fits = [&](float s, bool w) {
                // Probes go to their own slot and leave the drawn block alone. Without wrapping
                // the line has no width limit, so the width test below is what rejects a label
                // that is too long. Both tests allow half a pixel over.
                const text_block& b = lay_out(m, fit_cache_, s * scale, w ? box_width : 0);
                return !b.word_cut && b.fit_height() <= rect_size.y * scale + 0.5f && b.width <= box_width + 0.5f;
            };
            // The largest whole size from the floor to font_size that fits, found by halving; -1 for none.
            const float lo = std::min(floor_size, full), hi = full;
            // From 12 to 36 with 20 the largest fit, both ends are tried first, then 24 (no), 18
            // (yes), 21 (no), 19 (yes) and 20 (yes). The halving relies on smaller sizes fitting
            // wherever a larger one does.
            const auto largest = [&](bool w) -> float {
                if (fits(hi, w)) return hi;
                if (!fits(lo, w)) return -1;
                int lo_i = static_cast<int>(std::ceil(lo)), hi_i = static_cast<int>(std::floor(hi));
                while (lo_i < hi_i) {
                    // Rounded up, since with 18 and 19 left a mid of 18 that fits would leave lo_i
                    // unchanged and the loop would never end.
                    const int mid = (lo_i + hi_i + 1) / 2;
                    if (fits(static_cast<float>(mid), w))
                        lo_i = mid;
                    else
                        hi_i = mid - 1;
                }
                return std::max(lo, static_cast<float>(lo_i));
            };
            // A label kept on one line shrinks first and wraps only when even the floor size is too wide; a
            // wrapping text wraps at the largest size that fits. What fits nowhere takes the floor size,
            // wrapped, and is clipped to its box when drawn.
            float found = -1;
            if (!wrap) {
                found = largest(false);
                wrapped = found < 0;
            }
            if (found < 0) found = largest(true);
            size = found < 0 ? lo : found;
            fit_key_text_ = text;
            fit_key_metrics_ = &m;
            fit_key_spacing_ = line_spacing;
            fit_key_wrap_ = wrap;
            fit_key_height_ = rect_size.y;
            fit_key_width_ = rect_size.x;
            fit_key_scale_ = scale;
            fit_key_size_ = full;
            fit_key_min_ = floor_size;
        }
    }
    // Kept in reference units with text_scale included; the pixel scale is applied only below.
    shown_font_size_ = size;
    shown_wrapped_ = wrapped;
    // The chosen size is laid out once more after a fit, because the probes filled fit_cache_, not
    // this slot.
    return lay_out(m, draw_cache_, size * scale, wrapped ? box_width : 0);
}

} // namespace engine
