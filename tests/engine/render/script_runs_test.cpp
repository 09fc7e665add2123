/*
 * Checks how split_script_runs cuts a UTF-8 string into runs that each use one font face. A table
 * pairs each text, and the face Han should take, with the exact runs expected, and one
 * parameterized body compares the two. The two PrintTo overloads make a failure readable in place
 * of a raw byte dump.
 */
#include "engine/render/script_runs.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace engine {

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in text_run's own
// namespace. A Korean run at byte 3 of length 6 ends in "3+6".
void PrintTo(const text_run& r, std::ostream* os) {
    *os << "{face " << static_cast<int>(r.face) << ", " << r.begin << "+" << r.length << "}";
}

namespace {

using F = font_face;

struct split_case {
    // Becomes the suffix of the generated test's name, so it must be unique and made of ASCII
    // letters, digits or underscores.
    const char* name;
    std::string text;
    font_face han;
    // Offsets and lengths count bytes, and the runs meet without gaps. "a ไทย b" gives 0+2, 2+10
    // (nine Thai bytes and the space after them) and 12+1, which is all 13 bytes.
    std::vector<text_run> runs;
};

void PrintTo(const split_case& c, std::ostream* os) { *os << c.name; }

class split_script_runs_cases : public ::testing::TestWithParam<split_case> {};

TEST_P(split_script_runs_cases, splits_into_runs) {
    const split_case& c = GetParam();
    // Order matters as well as content, and an extra or missing run fails too.
    EXPECT_EQ(split_script_runs(c.text, c.han), c.runs) << c.text;
}

// Byte lengths: Hangul, Kana, Han and Thai letters take 3 bytes each in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    table, split_script_runs_cases,
    ::testing::Values(
        split_case{"empty", "", F::simplified_chinese, {}},
        split_case{"latin", "Hello, world", F::simplified_chinese, {{F::latin, 0, 12}}},
        split_case{"only_neutral", "12 + 3", F::simplified_chinese, {{F::latin, 0, 6}}},
        split_case{"cyrillic_and_vietnamese_stay_latin",
                   "Русский Tiếng Việt",
                   F::simplified_chinese,
                   {{F::latin, 0, 29}}},
        split_case{"korean", "한국어", F::simplified_chinese, {{F::korean, 0, 9}}},
        split_case{"spaces_and_digits_stay_in_the_cjk_run", "레벨 10", F::simplified_chinese, {{F::korean, 0, 9}}},
        split_case{"latin_then_korean", "Lv 레벨", F::simplified_chinese, {{F::latin, 0, 3}, {F::korean, 3, 6}}},
        split_case{"leading_neutral_joins_first_run", "(한)", F::simplified_chinese, {{F::korean, 0, 5}}},
        split_case{"kana_makes_a_run_japanese", "日本語のテキスト", F::simplified_chinese, {{F::japanese, 0, 24}}},
        split_case{"han_alone_takes_the_language_face",
                   "日本語",
                   F::traditional_chinese,
                   {{F::traditional_chinese, 0, 9}}},
        split_case{"cjk_punctuation_and_full_width_stay_cjk",
                   "中文(简体)。！",
                   F::simplified_chinese,
                   {{F::simplified_chinese, 0, 20}}},
        split_case{"thai", "ภาษาไทย", F::simplified_chinese, {{F::thai, 0, 21}}},
        split_case{"thai_between_latin",
                   "a ไทย b",
                   F::simplified_chinese,
                   {{F::latin, 0, 2}, {F::thai, 2, 10}, {F::latin, 12, 1}}},
        split_case{"three_scripts",
                   "Gold 골드 ทอง",
                   F::simplified_chinese,
                   {{F::latin, 0, 5}, {F::korean, 5, 7}, {F::thai, 12, 9}}},
        split_case{"invalid_bytes_are_latin",
                   std::string("\xE4\xB8") + "한",
                   F::simplified_chinese,
                   {{F::latin, 0, 2}, {F::korean, 2, 3}}},
        split_case{"truncated_sequence_at_end",
                   std::string("한\xED\x95"),
                   F::simplified_chinese,
                   {{F::korean, 0, 3}, {F::latin, 3, 2}}}),
    [](const ::testing::TestParamInfo<split_case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace engine
