#pragma once
// Splitting a UTF-8 string into runs that one font face can draw: no single font covers every language the
// game ships, so each run of text picks its face by script.
#include <cstddef>
#include <string_view>
#include <vector>

namespace engine {

// The font faces of the text renderer. The four CJK faces come from one collection and differ in the glyph
// forms of shared Han ideographs.
enum class font_face { latin, japanese, korean, simplified_chinese, traditional_chinese, thai };

// A byte range of the source string drawn with one face.
struct text_run {
    font_face face = font_face::latin;
    std::size_t begin = 0;
    std::size_t length = 0;
    bool operator==(const text_run&) const = default;
};

// Runs covering the whole string in order. Hangul, Kana and Han (with CJK punctuation and full-width forms)
// form CJK runs: a run with Kana is Japanese, else one with Hangul is Korean, else it takes han_face. Thai
// letters form Thai runs; everything else is Latin. Spaces, ASCII digits and punctuation and combining marks
// stay in the run around them (a leading one joins the first run). Invalid UTF-8 bytes count as Latin.
std::vector<text_run> split_script_runs(std::string_view utf8, font_face han_face = font_face::simplified_chinese);

} // namespace engine
