#include "engine/widgets/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/font_settings.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/widgets/rich_runs.h"
#include "engine/widgets/screen_canvas.h"
#include "engine/widgets/text_element.h"
#include "widget_fixture.h"

namespace {

using engine::color;
using engine::rich_run;

constexpr color white{1, 1, 1, 1};
constexpr color red{1, 0, 0, 1};
constexpr color green{0, 1, 0, 1};

TEST(RichRuns, ReadsColourRunsAndSprites) {
    struct run_case {
        const char* name;
        const char* text;
        std::vector<rich_run> want;
    };
    const run_case cases[] = {
        {"plain", "Héros", {{"Héros", white, {}}}},
        {"colour", "a<color=#FF0000FF>b</color>c", {{"a", white, {}}, {"b", red, {}}, {"c", white, {}}}},
        {"nested",
         "<color=#FF0000FF>r<color=#00FF00>g</color>r</color>",
         {{"r", red, {}}, {"g", green, {}}, {"r", red, {}}}},
        {"sprite", "<sprite name=gold>x12", {{"", white, "gold"}, {"x12", white, {}}}},
        {"quoted_sprite", "<sprite name=\"dia\">", {{"", white, "dia"}}},
        {"unknown_tags_stay", "<b>1 < 2</color>", {{"<b>1 < 2</color>", white, {}}}},
        {"bad_colour_stays", "<color=#GG0000FF>x", {{"<color=#GG0000FF>x", white, {}}}},
        {"unclosed_run", "<color=#FF0000FF>left open", {{"left open", red, {}}}},
    };
    for (const run_case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::parse_rich_text(c.text, white), c.want);
    }
    EXPECT_EQ(engine::strip_rich_text("<color=#FF0000FF>7</color> <sprite name=gold>"), "7 ");
}

// Real metrics: the shipped fonts on the software renderer.
class TextMetrics : public ::testing::Test {
protected:
    engine::offscreen_renderer out{{720, 1280}, engine::load_font_settings(KOLVA_CONTENT)};

    engine::text_block lay_out(const std::string& text, float width, float px = 30) {
        return engine::lay_out_text(out, engine::parse_rich_text(text, white), {px, 1, width});
    }
    static std::string line_text(const engine::text_line& l) {
        std::string s;
        for (const auto& p : l.pieces) s += p.sprite.empty() ? p.text : "[" + p.sprite + "]";
        return s;
    }
};

TEST_F(TextMetrics, WrapsAtWordsAndGrowsLineByLine) {
    const engine::text_block one = lay_out("Gold", 0);
    ASSERT_EQ(one.lines.size(), 1u);
    EXPECT_GT(one.height, 20);
    EXPECT_NEAR(one.width, out.measure_text("Gold", 30).x, 0.5f);

    const std::string words = "the hammer swings around the hero and hits every monster near it";
    float last_height = 0;
    std::size_t last_lines = 0;
    for (float width : {2000.0f, 500.0f, 250.0f, 150.0f}) {
        SCOPED_TRACE(width);
        const engine::text_block b = lay_out(words, width);
        EXPECT_GT(b.lines.size(), last_lines);
        EXPECT_GT(b.height, last_height);
        EXPECT_FLOAT_EQ(b.height, static_cast<float>(b.lines.size() - 1) * b.line_height + one.height);
        std::string joined;
        for (const auto& l : b.lines) {
            EXPECT_LE(l.width, width);
            joined += (joined.empty() ? "" : " ") + line_text(l);
        }
        EXPECT_EQ(joined, words); // every word kept, breaks only at spaces
        last_height = b.height;
        last_lines = b.lines.size();
    }
    // Line breaks in the text, and a word longer than the line cut between letters.
    EXPECT_EQ(lay_out("a\nb\n\nc", 0).lines.size(), 4u);
    const engine::text_block cut = lay_out("Unbreakableword", 60);
    EXPECT_GT(cut.lines.size(), 2u);
    for (const auto& l : cut.lines) EXPECT_LE(l.width, 60);
}

TEST_F(TextMetrics, BreaksCjkBetweenCharactersAndThaiBetweenWords) {
    const engine::text_block ja = lay_out("ゲームを始めます。よろしく", 100);
    ASSERT_GT(ja.lines.size(), 1u);
    for (const auto& l : ja.lines) {
        EXPECT_LE(l.width, 100);
        EXPECT_NE(line_text(l).rfind("。", 0), 0u); // a full stop never starts a line
    }
    // "ภาษาไทย" (Thai language) + "ง่าย" (easy): two words that libthai tells apart.
    const std::string thai = "ภาษาไทยง่าย";
    const std::vector<std::size_t> breaks = engine::thai_break_offsets(thai);
    ASSERT_FALSE(breaks.empty());
    for (std::size_t b : breaks) EXPECT_EQ(b % 3, 0u); // at code point starts (3 bytes each)
    const float word = out.measure_text("ภาษาไทย", 30).x;
    const engine::text_block th = lay_out(thai, word + 5);
    ASSERT_EQ(th.lines.size(), 2u);
    EXPECT_EQ(line_text(th.lines[0]), "ภาษาไทย");
    EXPECT_EQ(line_text(th.lines[1]), "ง่าย");
    EXPECT_TRUE(engine::thai_break_offsets("no thai here").empty());

    // A line mixing fonts is as tall as its tallest piece, and the pieces sit centred on it.
    const engine::text_block latin = lay_out("gold", 0);
    const engine::text_block mixed = lay_out("gold <color=#FF0000FF>ภาษาไทย</color>", 0);
    ASSERT_EQ(mixed.lines[0].pieces.size(), 2u);
    const auto& p = mixed.lines[0].pieces;
    EXPECT_GT(p[1].height, p[0].height);
    EXPECT_FLOAT_EQ(mixed.height, p[1].height);
    EXPECT_GT(mixed.height, latin.height);
    EXPECT_FLOAT_EQ(p[0].y + p[0].height / 2, p[1].y + p[1].height / 2);
}

TEST_F(TextMetrics, ColoursAndSpritesBecomePieces) {
    const engine::text_block b = lay_out("<sprite name=gold>x<color=#FF0000FF>250</color> more", 0);
    ASSERT_EQ(b.lines.size(), 1u);
    const auto& p = b.lines[0].pieces;
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].sprite, "gold");
    EXPECT_FLOAT_EQ(p[0].width, 30); // a square of the font size
    EXPECT_EQ(p[1].text, "x");
    EXPECT_FLOAT_EQ(p[1].x, 30);
    EXPECT_EQ(p[2].text, "250");
    EXPECT_EQ(p[2].color, red);
    EXPECT_FLOAT_EQ(p[2].x, p[1].x + p[1].width);
    EXPECT_EQ(p[3].text, " more");
}

TEST_F(TextMetrics, ElementMeasuresItsRealHeightAndShrinksToFit) {
    engine::scene s;
    engine::game_object& root = widget_test::build(s, R"({"name": "ui", "components": [{"type": "screen_canvas"}],
      "children": [{"name": "msg", "components": [{"type": "rect_layout", "size_delta": [300, 80]},
        {"type": "text_element", "font_size": 30}]}]})");
    root.get_component<engine::screen_canvas>()->set_measurer(&out);
    auto* t = root.find("msg")->get_component<engine::text_element>();
    EXPECT_EQ(t->preferred_height(), 0);
    t->text = "Not enough gold";
    const float one_line = t->preferred_height();
    EXPECT_FLOAT_EQ(one_line, lay_out(t->text, 300).height);
    t->text = "Not enough gold.\nBuy more in the shop, or win it in the arena ladder";
    const float lines = t->preferred_height();
    EXPECT_FLOAT_EQ(lines, lay_out(t->text, 300).height);
    EXPECT_GT(lines, 2.5f * one_line);

    // The same layout is kept while nothing changes.
    const int count = t->layout_count();
    t->preferred_height();
    t->layout_for(out, {300, 80}, 1);
    const int after_first_draw = t->layout_count();
    t->layout_for(out, {300, 80}, 1);
    EXPECT_EQ(t->layout_count(), after_first_draw);
    EXPECT_GT(after_first_draw, count);

    // Auto-size: the largest size that fits the 300 x 80 rect, no smaller than min_font_size.
    t->auto_size = true;
    const engine::text_block& fit = t->layout_for(out, {300, 80}, 1);
    EXPECT_LT(t->shown_font_size(), 30);
    EXPECT_GE(t->shown_font_size(), t->min_font_size);
    EXPECT_LE(fit.height, 80.5f);
    t->text = "ok";
    t->layout_for(out, {300, 80}, 1);
    EXPECT_EQ(t->shown_font_size(), 30);
}

// However tight the spacing factor, one line's ink never reaches the next line's, in every script; at a
// spacing of 1 lines step by the font's own height.
TEST_F(TextMetrics, TightSpacingNeverBringsLinesOntoEachOther) {
    const char* texts[] = {"Ág\nÉjy", "Tự động\nCài đặt", "ダッシュ\n設定", "ปุ่มหมุน\nตั้งค่า", "Настройки\nЁж"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const auto runs = engine::parse_rich_text(text, white);
        const engine::text_block tight = engine::lay_out_text(out, runs, {30, 0.64f, 0});
        const engine::text_block loose = engine::lay_out_text(out, runs, {30, 1, 0});
        ASSERT_EQ(tight.lines.size(), 2u);
        const engine::text_line& a = tight.lines[0];
        const engine::text_line& b = tight.lines[1];
        EXPECT_GT(a.ink_bottom, a.ink_top);
        EXPECT_LE(a.y + a.ink_bottom + engine::min_ink_gap * 30 - 0.01f, b.y + b.ink_top);
        EXPECT_LE(tight.height, loose.height); // the factor still tightens, or keeps, never loosens
        EXPECT_FLOAT_EQ(loose.lines[1].y,
                        std::max(loose.lines[0].height, a.ink_bottom + engine::min_ink_gap * 30 - b.ink_top));
    }
}

// Small kana and closing punctuation stay with the character before them; only a word wider than the line
// is cut, and the block says so.
TEST_F(TextMetrics, KeepsSmallKanaAndClosingMarksWithTheCharacterBefore) {
    const float one = out.measure_text("ダ", 30).x;
    for (float width : {one * 3.5f, one * 4.5f}) {
        const engine::text_block b = lay_out("ダッシュ。", width);
        for (const auto& l : b.lines) {
            const std::string t = line_text(l);
            SCOPED_TRACE(t);
            for (const char* never_first : {"ッ", "ュ", "。"}) EXPECT_NE(t.rfind(never_first, 0), 0u);
        }
        EXPECT_FALSE(b.word_cut);
    }
    EXPECT_FALSE(lay_out("Настройки игры", out.measure_text("Настройки", 30).x + 2).word_cut);
    EXPECT_TRUE(lay_out("Настройки", out.measure_text("Настр", 30).x).word_cut);
}

// A label that keeps to one line shrinks to fit; when even the floor size is too wide it wraps at a word
// rather than cutting one; a wrapping text never takes a size at which a word is cut.
TEST_F(TextMetrics, FixedBoxLabelsShrinkThenWrapNeverCut) {
    engine::scene s;
    engine::game_object& root = widget_test::build(s, R"({"name": "ui", "components": [{"type": "screen_canvas"}],
      "children": [{"name": "bt", "components": [{"type": "rect_layout", "size_delta": [160, 70]},
        {"type": "text_element", "font_size": 34, "auto_size": true, "wrap": false, "min_font_size": 20}]}]})");
    root.get_component<engine::screen_canvas>()->set_measurer(&out);
    auto* t = root.find("bt")->get_component<engine::text_element>();
    t->text = "Настройки";
    const engine::text_block& one = t->layout_for(out, {160, 70}, 1);
    EXPECT_EQ(one.lines.size(), 1u);
    EXPECT_LT(t->shown_font_size(), 34);
    EXPECT_LE(one.width, 160.5f);
    EXPECT_FALSE(t->shown_wrapped());

    t->text = "Hồi sinh ngay bây giờ";
    const engine::text_block& two = t->layout_for(out, {160, 70}, 1);
    EXPECT_TRUE(t->shown_wrapped());
    EXPECT_GE(two.lines.size(), 2u);
    EXPECT_FALSE(two.word_cut);
    EXPECT_LE(two.height, 70.5f);

    t->wrap = true;
    t->text = "Pengaturan";
    const engine::text_block& word = t->layout_for(out, {160, 70}, 1);
    EXPECT_FALSE(word.word_cut);
    EXPECT_EQ(word.lines.size(), 1u);
}

// A one-line label fits a box by its ink: a font with a tall line box (Thai) keeps its size in a box its ink
// fits, and is centred on its ink there; lines of more than one keep their full height.
TEST_F(TextMetrics, OneLineLabelsFitByTheirInk) {
    const engine::text_block b = lay_out("ตั้งค่า", 0, 40);
    ASSERT_EQ(b.lines.size(), 1u);
    ASSERT_GT(b.ink_bottom, b.ink_top);
    EXPECT_LT(b.fit_height(), b.height);
    const float box = (b.fit_height() + b.height) * 0.5f; // holds the ink, not the line box
    const float top = b.top_in(100, box, 1);
    EXPECT_NEAR(top + b.ink_top - 100, 100 + box - (top + b.ink_bottom), 0.01f); // ink centred
    EXPECT_GE(top + b.ink_top, 100 - 0.01f);
    EXPECT_LE(top + b.ink_bottom, 100 + box + 0.01f);
    // In a box that holds the line box, placement is as before.
    EXPECT_FLOAT_EQ(b.top_in(100, b.height + 20, 1), 110);
    const engine::text_block two = lay_out("ตั้งค่า\nภาษา", 0, 40);
    EXPECT_FLOAT_EQ(two.fit_height(), two.height);
}

} // namespace
