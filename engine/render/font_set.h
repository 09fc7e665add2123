#pragma once
// The fonts of the text renderer: one face per script run, opened per pixel size from font files read once.
// A missing font file is a warning and its runs fall back to another face; with no font at all, measuring
// gives zero and rendering gives nothing.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/font_settings.h"
#include "engine/render/script_runs.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class font_set {
public:
    // Finds the first existing candidate of each font; warns once for each font that has none.
    explicit font_set(const font_settings& settings);
    ~font_set();
    font_set(const font_set&) = delete;
    font_set& operator=(const font_set&) = delete;

    // Whether any font file was found.
    bool has_any_font() const;
    // The face Han ideographs take outside Kana and Hangul (default simplified Chinese).
    void set_han_face(font_face face) { han_face_ = face; }
    font_face han_face() const { return han_face_; }
    // Width and height in pixels of one line of text at the pixel size (the em height); {0, 0} when empty.
    vec2i measure(std::string_view utf8, int pixel_size);
    // The rows the glyphs' ink covers in the box measure gives: x the highest ink row, y one past the lowest
    // (each glyph's own bounds on the shared baseline); {0, 0} when nothing draws.
    vec2i ink(std::string_view utf8, int pixel_size);
    // One line of text as white glyphs over alpha coverage (ARGB8888), runs on a shared baseline; nullptr when
    // the text is empty or no font exists. The caller frees the surface.
    SDL_Surface* render(std::string_view utf8, int pixel_size);

private:
    enum slot { latin_slot, cjk_slot, thai_slot, slot_count };
    struct font_file {
        std::vector<std::uint8_t> bytes; // read on first use; fonts open from memory
        bool found = false;              // an existing file was configured
        bool failed = false;             // reading or opening failed: treated as missing
        std::filesystem::path path;
    };
    struct run_font {
        TTF_Font* font = nullptr;
        std::string_view text;
    };

    // The font drawing face at the size, after falling back over missing files; nullptr when none opens.
    TTF_Font* font(font_face face, int pixel_size);
    bool usable(slot s) const { return files_[s].found && !files_[s].failed; }
    std::vector<run_font> runs(std::string_view utf8, int pixel_size);

    std::array<font_file, slot_count> files_;
    std::array<int, 6> face_index_{};               // collection index per font_face
    std::map<std::pair<int, int>, TTF_Font*> open_; // (face, pixel size) -> font; closed when it grows too big
    font_face han_face_ = font_face::simplified_chinese;
};

} // namespace engine
