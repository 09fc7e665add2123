/*
 * Measures and draws one line of text that may mix scripts. The constructor settles on one file
 * per slot; measuring, finding the ink and rendering then all start by splitting the text into
 * runs, each paired with an open font. Fonts are opened on demand and shared through open_, by
 * face and pixel size, and a file that fails is marked so that later text passes over it. Runs
 * with different fonts are lined up by ascent, so they share a baseline.
 */
#include "engine/render/font_set.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr std::size_t max_open_fonts = 64;
constexpr const char* slot_names[] = {"Latin (DejaVu Sans)", "CJK (Noto Sans CJK)", "Thai"};

} // namespace

font_set::font_set(const font_settings& settings) {
    if (TTF_Init() != 0) log_warning(std::string("cannot start the font renderer: ") + TTF_GetError());
    // Listed in the order of the slot enum, as slot_names is, because s indexes all of them.
    const std::vector<std::filesystem::path>* candidates[] = {&settings.latin, &settings.cjk, &settings.thai};
    for (int s = 0; s < slot_count; ++s) {
        for (const auto& path : *candidates[s]) {
            // With an error code, a path that cannot be examined counts as not found instead of
            // throwing.
            std::error_code ec;
            if (std::filesystem::is_regular_file(path, ec)) {
                files_[s].path = path;
                files_[s].found = true;
                break;
            }
        }
        // A slot with no candidates at all was left out of the settings, so it passes without a
        // warning.
        if (!files_[s].found && !candidates[s]->empty())
            log_warning(std::string("font file missing for ") + slot_names[s] +
                        " text: " + candidates[s]->front().string() + "; that text falls back to another font");
    }
    face_index_[static_cast<int>(font_face::latin)] = 0;
    face_index_[static_cast<int>(font_face::japanese)] = settings.japanese_face;
    face_index_[static_cast<int>(font_face::korean)] = settings.korean_face;
    face_index_[static_cast<int>(font_face::simplified_chinese)] = settings.simplified_chinese_face;
    face_index_[static_cast<int>(font_face::traditional_chinese)] = settings.traditional_chinese_face;
    face_index_[static_cast<int>(font_face::thai)] = 0;
}

font_set::~font_set() {
    // Fonts go before TTF_Quit shuts the library down, and before files_, whose bytes they read
    // from, is destroyed with the object.
    for (auto& [key, font] : open_) TTF_CloseFont(font);
    open_.clear();
    TTF_Quit();
}

bool font_set::has_any_font() const { return usable(latin_slot) || usable(cjk_slot) || usable(thai_slot); }

TTF_Font* font_set::font(font_face face, int pixel_size) {
    pixel_size = std::max(pixel_size, 1);
    // Each turn either returns or marks a file as failed, which usable then refuses, so the loop
    // ends after three failures at the latest.
    for (;;) {
        // The face's own font first, then Latin, then whichever other file exists.
        slot own = face == font_face::latin ? latin_slot : (face == font_face::thai ? thai_slot : cjk_slot);
        const slot order[] = {own, latin_slot, cjk_slot, thai_slot};
        font_face drawn = face;
        slot chosen = slot_count;
        for (slot s : order) {
            if (!usable(s)) continue;
            chosen = s;
            // A fallback is keyed by the face really drawn: Thai text at 20 pixels without a Thai
            // file uses the same open font as Latin text at 20. Falling back to the CJK file needs
            // one of its faces, and han_face_ picks it.
            if (s != own)
                drawn = s == latin_slot ? font_face::latin : (s == thai_slot ? font_face::thai : han_face_);
            break;
        }
        if (chosen == slot_count) return nullptr;

        const auto key = std::make_pair(static_cast<int>(drawn), pixel_size);
        if (auto it = open_.find(key); it != open_.end()) return it->second;

        font_file& file = files_[chosen];
        if (file.bytes.empty()) {
            std::ifstream in(file.path, std::ios::binary | std::ios::ate);
            // The stream was opened at its end, so its position is the file's length; zero or less
            // leaves bytes empty and counts as unreadable.
            const std::streamoff length = in ? static_cast<std::streamoff>(in.tellg()) : 0;
            if (length > 0) {
                file.bytes.resize(static_cast<std::size_t>(length));
                in.seekg(0);
                if (!in.read(reinterpret_cast<char*>(file.bytes.data()), length)) file.bytes.clear();
            }
            if (file.bytes.empty()) {
                log_warning("cannot read the font file " + file.path.string() + "; using another font");
                file.failed = true;
                continue;
            }
        }
        // This copies nothing: the open font goes on reading from file.bytes. The 1 in the next
        // call hands rw over to SDL_ttf, which closes it even when opening fails.
        SDL_RWops* rw = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
        TTF_Font* opened = TTF_OpenFontIndexRW(rw, 1, pixel_size, face_index_[static_cast<int>(drawn)]);
        if (!opened) {
            log_warning("cannot open the font " + file.path.string() + ": " + TTF_GetError() +
                        "; using another font");
            file.failed = true;
            file.bytes = {};
            continue;
        }
        // HarfBuzz shapes Thai vowel and tone marks only when told the script.
        if (chosen == thai_slot) TTF_SetFontScriptName(opened, "Thai");
        open_.emplace(key, opened);
        return opened;
    }
}

std::vector<font_set::run_font> font_set::runs(std::string_view utf8, int pixel_size) {
    // Fonts are closed only here, before any is handed out, so the returned pointers stay valid.
    if (open_.size() >= max_open_fonts) {
        for (auto& [key, f] : open_) TTF_CloseFont(f);
        open_.clear();
    }
    std::vector<run_font> out;
    for (const text_run& run : split_script_runs(utf8, han_face_)) {
        TTF_Font* f = font(run.face, pixel_size);
        // Null means that no file is usable any more, so the whole text is given up rather than
        // part of it drawn.
        if (!f) return {};
        out.push_back({f, utf8.substr(run.begin, run.length)});
    }
    return out;
}

// Heights above and below the baseline are taken separately, since the tallest run may not reach
// lowest. Runs with ascent 15 and height 22, and ascent 18 and height 23, need 18 + 7 = 25 rows,
// more than either alone.
vec2i font_set::measure(std::string_view utf8, int pixel_size) {
    int width = 0, ascent = 0, below = 0;
    for (const run_font& r : runs(utf8, pixel_size)) {
        int w = 0, h = 0;
        // The text is copied because SDL_ttf wants a terminating zero, which a view into the
        // middle of the line lacks. A run that cannot be sized adds nothing.
        if (TTF_SizeUTF8(r.font, std::string(r.text).c_str(), &w, &h) != 0) continue;
        width += w;
        ascent = std::max(ascent, TTF_FontAscent(r.font));
        below = std::max(below, h - TTF_FontAscent(r.font));
    }
    return width > 0 ? vec2i{width, ascent + below} : vec2i{};
}

vec2i font_set::ink(std::string_view utf8, int pixel_size) {
    const std::vector<run_font> rs = runs(utf8, pixel_size);
    int ascent = 0;
    for (const run_font& r : rs) ascent = std::max(ascent, TTF_FontAscent(r.font));
    int top = INT_MAX, bottom = INT_MIN;
    for (const run_font& r : rs) {
        for (std::size_t i = 0; i < r.text.size();) {
            // Decode one code point (invalid bytes are skipped).
            const auto b = static_cast<unsigned char>(r.text[i]);
            const std::size_t n = b < 0x80           ? 1
                                  : (b >> 5) == 0x6  ? 2
                                  : (b >> 4) == 0xE  ? 3
                                  : (b >> 3) == 0x1E ? 4
                                                     : 1;
            // The lead byte gives its low bits, and each following byte six more: E0 B8 81 becomes
            // 0, then 0x38, then 0xE01. A sequence cut off by the end of the run stops there, and
            // i then ends the loop.
            std::uint32_t cp = n == 1 ? b : n == 2 ? (b & 0x1Fu) : n == 3 ? (b & 0x0Fu) : (b & 0x07u);
            for (std::size_t k = 1; k < n && i + k < r.text.size(); ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(r.text[i + k]) & 0x3Fu);
            i += n;
            if (cp == ' ' || cp == 0x3000) continue;
            int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
            if (TTF_GlyphMetrics32(r.font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) continue;
            if (maxy <= miny) continue;
            // Glyph bounds count upwards from the baseline, rows downwards from the top. With
            // ascent 18, a glyph from -4 to 14 covers rows 4 up to, but not including, 22.
            top = std::min(top, ascent - maxy);
            bottom = std::max(bottom, ascent - miny);
        }
    }
    // If no glyph had any ink, top and bottom still hold their opposite extremes and the answer is
    // zero.
    return top <= bottom ? vec2i{top, bottom} : vec2i{};
}

// Works in two passes, because the label's width and baseline are known only once each run has
// been drawn. The pieces are freed in the second pass even when no label could be made.
SDL_Surface* font_set::render(std::string_view utf8, int pixel_size) {
    struct piece {
        SDL_Surface* surface;
        int ascent;
    };
    std::vector<piece> pieces;
    int width = 0, ascent = 0, below = 0;
    for (const run_font& r : runs(utf8, pixel_size)) {
        SDL_Surface* s =
            TTF_RenderUTF8_Blended(r.font, std::string(r.text).c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) continue;
        const int a = TTF_FontAscent(r.font);
        pieces.push_back({s, a});
        width += s->w;
        ascent = std::max(ascent, a);
        below = std::max(below, s->h - a);
    }
    SDL_Surface* label = nullptr;
    if (width > 0) label = SDL_CreateRGBSurfaceWithFormat(0, width, ascent + below, 32, SDL_PIXELFORMAT_ARGB8888);
    int x = 0;
    for (const piece& p : pieces) {
        if (label) {
            // A run with ascent 15 beside one with 18 starts 3 rows down, which puts both on one
            // baseline.
            SDL_Rect at{x, ascent - p.ascent, p.surface->w, p.surface->h};
            // Copies colour and alpha as they are. Blending onto the empty label would multiply
            // the white by its coverage and darken the glyphs' edges.
            SDL_SetSurfaceBlendMode(p.surface, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(p.surface, nullptr, label, &at);
        }
        x += p.surface->w;
        SDL_FreeSurface(p.surface);
    }
    return label;
}

} // namespace engine
