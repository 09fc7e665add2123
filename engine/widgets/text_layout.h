#pragma once
// Laying rich text out in lines: breaks at spaces, between CJK characters (never before small kana or closing
// punctuation, never after opening brackets), at Thai word boundaries and at "\n"; only a word wider than the
// whole line is cut between characters (the block says so). Widths come from the renderer's own text metrics,
// so the height of a block is the height it really draws at.
//
// Line spacing multiplies the step from one line's top to the next, the font's own line height; however small
// the factor, the step never brings a line's ink (accents, descenders, stacked marks) onto the next line's.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderer.h"
#include "engine/widgets/rich_runs.h"

namespace engine {

// One drawable piece of a line: characters of one colour, or an inline sprite (a square of the font size).
struct text_piece {
    std::string text;
    engine::color color;
    std::string sprite; // inline sprite name, else empty
    float x = 0;        // from the line's left edge
    float y = 0;        // from the line's top: pieces of other heights (another script's font, a sprite) are
                        // centred on the line
    float width = 0;
    float height = 0;
};

struct text_line {
    std::vector<text_piece> pieces;
    float width = 0;      // without trailing spaces
    float y = 0;          // top of the line from the block's top
    float height = 0;     // its tallest piece, at least the font's line height
    float ink_top = 0;    // the glyphs' ink from the line's top: the highest row
    float ink_bottom = 0; // and one past the lowest (both 0 for an empty line)
};

struct text_block {
    std::vector<text_line> lines;
    float width = 0;       // widest line
    float height = 0;      // from the first line's top to the last one's bottom (0 for no text)
    float line_height = 0; // the font's line height × line spacing: the step between lines of one font
    float font_px = 0;
    bool word_cut = false; // a word wider than the line was cut between characters
    float ink_top = 0;     // the glyphs' ink from the block's top: the highest row
    float ink_bottom = 0;  // and one past the lowest (both 0 for no ink)

    // The height a box must have to hold the block: its lines' full height, or for one line only its ink
    // (fonts with tall line boxes, as the Thai one, would otherwise shrink a label far below its neighbours).
    float fit_height() const { return lines.size() == 1 && ink_bottom > ink_top ? ink_bottom - ink_top : height; }
    // The block's top inside a box of the given top and height for a vertical place (0 top, 1 middle, 2
    // bottom): a one-line block is centred on its ink, everything else on its lines.
    float top_in(float box_top, float box_height, int row) const;
};

struct text_layout_options {
    float font_px = 36;
    float line_spacing = 1;
    float max_width = 0; // wrap width; 0 or less: no wrapping
};

// The smallest gap kept between one line's ink and the next line's, as a fraction of the font size.
constexpr float min_ink_gap = 0.08f;

// Lays the runs out with the renderer's metrics.
text_block lay_out_text(renderer& metrics, const std::vector<rich_run>& runs, const text_layout_options& options);

// Byte offsets inside the UTF-8 text where a Thai line may break (word boundaries inside runs of Thai letters).
std::vector<std::size_t> thai_break_offsets(std::string_view utf8);

} // namespace engine
