/*
 * Turns coloured text runs and inline sprites into measured, placed lines. split_units first cuts
 * the runs at the points where a line may break, with thai_break_offsets supplying the Thai word
 * boundaries. lay_out_text then takes these units from a queue and fills each line until the next
 * unit no longer fits, and finish_line merges, trims and measures what the line collected. A last
 * pass stacks the lines and gathers the block's ink range, which top_in later uses to place a
 * single tall line.
 */
#include "engine/widgets/text_layout.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>

#include <thai/thbrk.h>
#include <thai/thwbrk.h>

namespace engine {

namespace {

// The length counts bytes and is at least 1, so a loop that steps by it moves forward on broken
// input too.
struct cp_at {
    char32_t cp = 0;
    std::size_t length = 1;
};

// The code point at i; an invalid byte reads as itself, one byte long.
cp_at decode(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start one.
    // The caller must keep i below s.size(), while a sequence cut off by the end of the text falls
    // back to the single byte.
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return {b, 1};
    // The lead byte gives its low bits and each continuation byte adds six. For E0 B8 81 the steps
    // are 0, 0x38, then 0x38 << 6 | 0x01 = 0xE01, a Thai letter.
    char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return {b, 1};
        cp = (cp << 6) | (c & 0x3F);
    }
    return {cp, n};
}

bool in(char32_t cp, char32_t lo, char32_t hi) { return cp >= lo && cp <= hi; }
bool is_thai(char32_t cp) { return in(cp, 0x0E00, 0x0E7F); }
// Han, Kana and CJK punctuation and full-width forms: a line may break between any two of them. Hangul is
// written with spaces and breaks there.
bool is_cjk(char32_t cp) {
    return in(cp, 0x3000, 0x30FF) || in(cp, 0x3400, 0x4DBF) || in(cp, 0x4E00, 0x9FFF) || in(cp, 0xF900, 0xFAFF) ||
           in(cp, 0xFF00, 0xFFEF) || in(cp, 0x20000, 0x2FFFF);
}
// Closing marks, small kana, the prolonged sound mark and iteration marks never start a line: they stay with
// the character before.
bool no_break_before(char32_t cp) {
    static constexpr char32_t marks[] = {
        0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF01, 0xFF1F, 0xFF09, 0xFF3D, 0xFF5D, 0x300D, 0x300F, 0x3011,
        0x3009, 0x300B, 0x3015, 0x3017, 0x3019, 0x301F, 0x30FC, 0xFF1A, 0xFF1B, 0x30FB, 0x309B, 0x309C,
        0x3005, 0x309D, 0x309E, 0x30FD, 0x30FE, 0x2026, 0x2025, 0xFF05, 0x00B7, 0xFF5E, 0x301C, '!',
        '?',    ',',    '.',    ':',    ';',    ')',    ']',    '}',    '%',    0x2019, 0x201D};
    // Small hiragana and katakana: ぁぃぅぇぉっゃゅょゎゕゖ and their katakana forms, and the phonetic extensions.
    static constexpr char32_t small_kana[] = {0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085,
                                              0x3087, 0x308E, 0x3095, 0x3096, 0x30A1, 0x30A3, 0x30A5, 0x30A7,
                                              0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6};
    if (in(cp, 0x31F0, 0x31FF)) return true;
    return std::find(std::begin(marks), std::end(marks), cp) != std::end(marks) ||
           std::find(std::begin(small_kana), std::end(small_kana), cp) != std::end(small_kana);
}
// Opening brackets and quotes stay with the character after them; a break here would strand them
// at the end of a line.
bool no_break_after(char32_t cp) {
    static constexpr char32_t marks[] = {0x300C, 0x300E, 0x3010, 0x3008, 0x300A, 0x3014, 0x3016, 0x3018, 0x301D,
                                         0xFF08, 0xFF3B, 0xFF5B, '(',    '[',    '{',    0x2018, 0x201C};
    return std::find(std::begin(marks), std::end(marks), cp) != std::end(marks);
}
// The no-break space U+00A0 is not listed, so words joined by it stay in one unit.
bool is_space(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }

// Holds either text of one colour or a sprite name; a non-empty sprite marks the second kind and
// its text stays empty.
struct seg {
    std::string text;
    color c;
    std::string sprite;
};

// Text between two break opportunities.
struct unit {
    std::vector<seg> segs;
    // Set when a line break ended the unit. Such a unit may have no segments, and then stands for
    // an empty line.
    bool newline_after = false;
    float width = 0;   // with trailing spaces
    float trimmed = 0; // without
    bool empty() const { return segs.empty(); }
};

std::string trim_right(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    // The ideographic space U+3000 takes three bytes in UTF-8, so it is matched and removed whole;
    // popping single bytes would leave a broken sequence.
    if (s.size() >= 3 && s.compare(s.size() - 3, 3, "\xE3\x80\x80") == 0) s.resize(s.size() - 3);
    return s;
}

// A change of colour opens a new segment inside the same unit, so a word in two colours still has
// no break point in its middle.
void add_char(unit& u, std::string_view chars, color c) {
    if (u.segs.empty() || !u.segs.back().sprite.empty() || !(u.segs.back().c == c)) u.segs.push_back({{}, c, {}});
    u.segs.back().text += chars;
}

// "go to\nit" gives the units "go ", "to" with newline_after, and "it": spaces stay at the end of
// the unit before the break. prev lives outside the loop over the runs, so a word that continues
// in the next run stays one unit.
std::vector<unit> split_units(const std::vector<rich_run>& runs) {
    std::vector<unit> units;
    unit cur;
    const auto flush = [&](bool newline) {
        // An empty unit is kept for a line break alone, so "a\n\nb" yields an empty unit between
        // the two letters and the blank line survives.
        if (cur.empty() && !newline) return;
        cur.newline_after = newline;
        units.push_back(std::move(cur));
        cur = {};
    };
    char32_t prev = 0;
    for (const rich_run& r : runs) {
        if (!r.sprite.empty()) {
            flush(false);
            cur.segs.push_back({{}, r.color, r.sprite});
            flush(false);
            prev = 0;
            continue;
        }
        const std::string_view s = r.text;
        // The offsets count bytes within this run and ascend, so one index moving forward with i
        // is enough to match them.
        std::vector<std::size_t> thai = thai_break_offsets(s);
        std::size_t next_thai = 0;
        for (std::size_t i = 0; i < s.size();) {
            const cp_at c = decode(s, i);
            while (next_thai < thai.size() && thai[next_thai] < i) ++next_thai;
            const bool thai_break = next_thai < thai.size() && thai[next_thai] == i;
            // Dropped without touching prev, so "\r\n" acts as a single "\n".
            if (c.cp == '\r') {
                i += c.length;
                continue;
            }
            if (c.cp == '\n') {
                flush(true);
                prev = 0;
                i += c.length;
                continue;
            }
            if (!cur.empty() && prev != 0) {
                const bool after_space = is_space(prev) && !is_space(c.cp);
                // One CJK neighbour is enough, so a line may also break between a Latin letter and
                // a Han character. Before U+3002, the ideographic full stop, no_break_before
                // prevents it.
                const bool cjk = (is_cjk(prev) || is_cjk(c.cp)) && !is_space(c.cp) && !no_break_before(c.cp) &&
                                 !no_break_after(prev);
                if (after_space || cjk || thai_break) flush(false);
            }
            add_char(cur, s.substr(i, c.length), r.color);
            prev = c.cp;
            i += c.length;
        }
    }
    flush(false);
    return units;
}

float seg_width(renderer& m, const seg& s, float px) {
    if (!s.sprite.empty()) return px;
    return s.text.empty() ? 0 : m.measure_text(s.text, px).x;
}

// Only the last segment can end in spaces that hang over the line's end, so it alone is measured
// again without them. If "go " is 30 wide and "go" is 24, width is 30 and trimmed is 30 - 30 + 24
// = 24.
void measure(renderer& m, unit& u, float px) {
    u.width = 0;
    for (const seg& s : u.segs) u.width += seg_width(m, s, px);
    u.trimmed = u.width;
    if (!u.segs.empty() && u.segs.back().sprite.empty()) {
        const seg& last = u.segs.back();
        const std::string t = trim_right(last.text);
        if (t.size() != last.text.size())
            u.trimmed = u.width - seg_width(m, last, px) + (t.empty() ? 0 : m.measure_text(t, px).x);
    }
}

// The unit cut into one unit per code point (a word too long for the line).
std::vector<unit> split_chars(const unit& u) {
    // The new units carry no widths yet; lay_out_text measures them when they come off its queue.
    // A sprite stays whole.
    std::vector<unit> out;
    for (const seg& s : u.segs) {
        if (!s.sprite.empty()) {
            out.push_back({{s}, false});
            continue;
        }
        for (std::size_t i = 0; i < s.text.size();) {
            const std::size_t n = decode(s.text, i).length;
            unit one;
            one.segs.push_back({s.text.substr(i, n), s.c, {}});
            out.push_back(std::move(one));
            i += n;
        }
    }
    // The line break moves to the last piece, so the line still ends after the word and not inside
    // it.
    if (!out.empty()) out.back().newline_after = u.newline_after;
    return out;
}

// Closes one line: consumes segs and leaves it empty for the next line. Neighbouring text of one
// colour is joined into a single piece, so it is measured as one string.
void finish_line(renderer& m, text_block& b, std::vector<seg>& segs, float px, float font_line) {
    text_line line;
    for (seg& s : segs) {
        if (s.sprite.empty() && !line.pieces.empty() && line.pieces.back().sprite.empty() &&
            line.pieces.back().color == s.c)
            line.pieces.back().text += s.text;
        else
            line.pieces.push_back({std::move(s.text), s.c, std::move(s.sprite)});
    }
    segs.clear();
    if (!line.pieces.empty() && line.pieces.back().sprite.empty()) {
        // Spaces where the line was broken count neither for its width nor as a piece; a piece
        // made of nothing else is dropped.
        line.pieces.back().text = trim_right(line.pieces.back().text);
        if (line.pieces.back().text.empty()) line.pieces.pop_back();
    }
    float x = 0;
    // Starting from the font's line height gives an empty line its full height.
    line.height = font_line;
    for (text_piece& p : line.pieces) {
        p.x = x;
        p.width = seg_width(m, {p.text, p.color, p.sprite}, px);
        p.height = p.sprite.empty() ? m.measure_text(p.text, px).y : px;
        line.height = std::max(line.height, p.height);
        x += p.width;
    }
    // Labels of different fonts differ in ascent; centring them on the line keeps their baselines close.
    bool inked = false;
    for (text_piece& p : line.pieces) {
        p.y = (line.height - p.height) * 0.5f;
        const vec2 ink = p.sprite.empty() ? m.measure_ink(p.text, px) : vec2{0, px};
        if (ink.y <= ink.x) continue;
        line.ink_top = inked ? std::min(line.ink_top, p.y + ink.x) : p.y + ink.x;
        line.ink_bottom = inked ? std::max(line.ink_bottom, p.y + ink.y) : p.y + ink.y;
        inked = true;
    }
    line.width = x;
    b.width = std::max(b.width, x);
    b.lines.push_back(std::move(line));
}

// Owns the libthai breaker, opened with the library's default dictionary; brk is null when that
// could not be loaded.
struct thai_breaker {
    ThBrk* brk = th_brk_new(nullptr);
    ~thai_breaker() {
        if (brk) th_brk_delete(brk);
    }
};

} // namespace

float text_block::top_in(float box_top, float box_height, int row) const {
    // A block whose lines fit is placed by its lines; a single line whose font's line box is taller than the
    // box while its ink fits is placed by its ink.
    if (height <= box_height || fit_height() == height) {
        if (row == 0) return box_top;
        if (row == 1) return box_top + (box_height - height) * 0.5f;
        return box_top + box_height - height;
    }
    if (row == 0) return box_top - ink_top;
    if (row == 1) return box_top + (box_height - (ink_bottom - ink_top)) * 0.5f - ink_top;
    return box_top + box_height - ink_bottom;
}

// wide and byte_of grow in step, one entry per code point, so that a break index from libthai can
// be turned back into a byte offset.
std::vector<std::size_t> thai_break_offsets(std::string_view utf8) {
    std::vector<std::size_t> out;
    std::vector<wchar_t> wide;
    std::vector<std::size_t> byte_of;
    bool any_thai = false;
    for (std::size_t i = 0; i < utf8.size();) {
        const cp_at c = decode(utf8, i);
        any_thai = any_thai || is_thai(c.cp);
        wide.push_back(static_cast<wchar_t>(c.cp));
        byte_of.push_back(i);
        i += c.length;
    }
    // Text without Thai returns before the dictionary is loaded; the first Thai text loads it and
    // later calls reuse it.
    if (!any_thai) return out;
    static thai_breaker breaker;
    if (!breaker.brk) return out;
    // libthai reads up to a terminating zero. byte_of has no entry for it, so a break reported at
    // the end of the text is filtered out below.
    wide.push_back(0);
    std::vector<int> pos(wide.size());
    const int n = th_brk_wc_find_breaks(breaker.brk, wide.data(), pos.data(), pos.size());
    for (int k = 0; k < n; ++k) {
        const auto p = static_cast<std::size_t>(pos[k]);
        if (p == 0 || p >= byte_of.size()) continue;
        // Only breaks inside Thai text: other scripts break by their own rules.
        if (is_thai(static_cast<char32_t>(wide[p])) && is_thai(static_cast<char32_t>(wide[p - 1])))
            out.push_back(byte_of[p]);
    }
    return out;
}

text_block lay_out_text(renderer& m, const std::vector<rich_run>& runs, const text_layout_options& o) {
    text_block b;
    b.font_px = o.font_px;
    if (runs.empty() || o.font_px <= 0) return b;
    const float font_line = [&] {
        // When the renderer reports no height, 1.2 times the font size stands in, so the lines
        // still step down.
        const float h = m.measure_text("Ag", o.font_px).y;
        return h > 0 ? h : o.font_px * 1.2f;
    }();
    b.line_height = font_line * o.line_spacing;

    // A double-ended queue, because a word cut into characters goes back to the front.
    std::deque<unit> pending;
    for (unit& u : split_units(runs)) pending.push_back(std::move(u));
    const bool wrap = o.max_width > 0;
    std::vector<seg> line;
    float line_width = 0;
    bool line_started = false;
    while (!pending.empty()) {
        unit u = std::move(pending.front());
        pending.pop_front();
        measure(m, u, o.font_px);
        // The test uses the width without trailing spaces. With max_width 100 and 70 already used,
        // a unit 36 wide but 30 trimmed still fits; line_width then becomes 106 and the next word
        // wraps.
        if (wrap && line_started && line_width + u.trimmed > o.max_width) {
            finish_line(m, b, line, o.font_px, font_line);
            line_width = 0;
            line_started = false;
        }
        // Tested at the start of a line only, so an overlong word first moves to a line of its own
        // and is cut if that is still too narrow.
        if (wrap && !line_started && u.trimmed > o.max_width) {
            std::vector<unit> chars = split_chars(u);
            // A single character wider than the line is placed as it is; putting it back on the
            // queue would loop forever.
            if (chars.size() > 1) {
                b.word_cut = true;
                // Pushed in reverse, so the characters leave the queue in reading order. The rest
                // of the word can then share its last line with the words after it.
                for (auto it = chars.rbegin(); it != chars.rend(); ++it) pending.push_front(std::move(*it));
                continue;
            }
        }
        for (seg& s : u.segs) line.push_back(std::move(s));
        line_width += u.width;
        line_started = true;
        if (u.newline_after) {
            finish_line(m, b, line, o.font_px, font_line);
            line_width = 0;
            line_started = false;
            if (pending.empty())
                finish_line(m, b, line, o.font_px, font_line); // a closing line break starts an empty line
        }
    }
    if (line_started) finish_line(m, b, line, o.font_px, font_line);
    // Each line steps down by its height times the spacing, but never so little that its ink meets the ink
    // of the line after it (an empty line has no ink and takes its step as it is).
    const float gap = min_ink_gap * o.font_px;
    float y = 0;
    const text_line* prev = nullptr;
    for (text_line& l : b.lines) {
        if (prev) {
            float step = prev->height * o.line_spacing;
            const bool both_inked = prev->ink_bottom > prev->ink_top && l.ink_bottom > l.ink_top;
            if (both_inked) step = std::max(step, prev->ink_bottom + gap - l.ink_top);
            y += step;
        }
        l.y = y;
        b.height = y + l.height;
        if (l.ink_bottom > l.ink_top) {
            // The first line with ink sets the range; taking the minimum with the initial 0 would
            // pin the top to the block's edge.
            const bool first = !(b.ink_bottom > b.ink_top);
            b.ink_top = first ? y + l.ink_top : std::min(b.ink_top, y + l.ink_top);
            b.ink_bottom = first ? y + l.ink_bottom : std::max(b.ink_bottom, y + l.ink_bottom);
        }
        prev = &l;
    }
    return b;
}

} // namespace engine
