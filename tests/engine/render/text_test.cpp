// Text through the offscreen renderer with the fonts the settings name; a script whose font file is absent
// skips its cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/font_settings.h"
#include "engine/render/offscreen_renderer.h"
#include "support/test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The paths are alternatives, so one regular file is enough. A directory does not count, and an
// empty list gives false.
bool any_exists(const std::vector<fs::path>& candidates) {
    for (const auto& p : candidates)
        if (fs::is_regular_file(p)) return true;
    return false;
}

struct lit_area {
    int count = 0;
    // The starting values are reversed so that the first lit pixel replaces all four. With nothing
    // lit they stay as they are, so the bounds mean something only when count is above zero.
    int min_x = 1 << 30, min_y = 1 << 30, max_x = -1, max_y = -1;
};

// Pixels brighter than the black background.
lit_area lit(offscreen_renderer& r) {
    // Four bytes per pixel, row after row from the top, with no padding between rows.
    const std::vector<std::uint8_t> px = r.read_pixels();
    const int w = r.size().x;
    lit_area a;
    for (std::size_t i = 0; i < px.size(); i += 4) {
        // The bytes add up as int, so the sum cannot wrap. Alpha is left out, because an opaque
        // black background has it set too.
        if (px[i] + px[i + 1] + px[i + 2] == 0) continue;
        // Turns a byte offset back into a position. With w = 240, offset 19240 is pixel 4810,
        // which is x = 10, y = 20.
        const int x = static_cast<int>(i / 4) % w, y = static_cast<int>(i / 4) / w;
        ++a.count;
        a.min_x = std::min(a.min_x, x);
        a.max_x = std::max(a.max_x, x);
        a.min_y = std::min(a.min_y, y);
        a.max_y = std::max(a.max_y, y);
    }
    return a;
}

// Loads the font settings afresh for each test, so a test that wants a broken font alters its own
// copy of settings_ and affects no other.
class text : public ::testing::Test {
protected:
    void SetUp() override { settings_ = load_font_settings(KOLVA_CONTENT); }
    void require(const std::vector<fs::path>& font, const char* what) {
        if (!any_exists(font))
            GTEST_SKIP() << "no " << what << " font file installed (fonts.json names "
                         << (font.empty() ? "none" : font.front().string()) << ")";
    }
    // Korean, Japanese and both Chinese faces share the one CJK list; only Latin and Thai have
    // their own. The reference points into settings_, so it lives as long as the fixture.
    const std::vector<fs::path>& font_for(font_face face) const {
        return face == font_face::latin ? settings_.latin
                                        : (face == font_face::thai ? settings_.thai : settings_.cjk);
    }
    font_settings settings_;
};

struct script_case {
    const char* name;
    font_face face;
    const char* sample;
    const char* other; // a different string of the same script: missing glyphs would draw both alike
};

// Measures a sample, draws it at (10, 20) and requires the lit pixels to lie inside the measured
// box. A second string must then give a different picture, since a font without the glyphs could
// pass the box check with placeholder shapes.
TEST_F(text, each_script_draws_its_own_glyphs_inside_the_measured_box) {
    const script_case cases[] = {
        {"Latin", font_face::latin, "Hello", "World"},
        {"Korean", font_face::korean, "한국어", "게임을"},
        {"Thai", font_face::thai, "ภาษาไทย", "ผู้ใหญ่"},
        {"Japanese", font_face::japanese, "ゲーム", "テキスト"},
        {"Cyrillic", font_face::latin, "Русский", "Привет"},
    };
    for (const script_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Checked per case, so one absent font drops its own script and the rest still run.
        if (!any_exists(font_for(c.face))) {
            std::printf("skipping %s: its font file is not installed\n", c.name);
            continue;
        }
        offscreen_renderer r({240, 80}, settings_);
        const vec2 box = r.measure_text(c.sample, 24);
        EXPECT_GT(box.x, 24);
        EXPECT_GE(box.y, 24);

        r.begin_frame({0, 0, 0, 1});
        r.draw_text(c.sample, {10, 20}, 24, {1, 1, 1, 1});
        const lit_area a = lit(r);
        EXPECT_GT(a.count, 40);
        EXPECT_GE(a.min_x, 10);
        EXPECT_GE(a.min_y, 20);
        // Strict, because max_x is the index of a pixel while 10 + box.x is the edge just past the
        // box: a box 100 wide covers columns 10 to 109.
        EXPECT_LT(a.max_x, 10 + box.x);
        EXPECT_LT(a.max_y, 20 + box.y);
        // Read before the next begin_frame clears the picture.
        const std::vector<std::uint8_t> first = r.read_pixels();

        r.begin_frame({0, 0, 0, 1});
        r.draw_text(c.other, {10, 20}, 24, {1, 1, 1, 1});
        EXPECT_NE(r.read_pixels(), first) << "two different strings drew the same pixels (missing glyphs?)";
    }
}

TEST_F(text, mixed_scripts_draw_as_one_line_of_the_summed_width) {
    require(settings_.latin, "Latin");
    require(settings_.cjk, "CJK");
    require(settings_.thai, "Thai");
    offscreen_renderer r({400, 80}, settings_);
    // Each piece keeps its trailing space, as the splitter leaves a space in the run before it.
    // Without those spaces the sum would fall short of the whole line's width.
    const float latin = r.measure_text("Gold ", 20).x, korean = r.measure_text("골드 ", 20).x,
                thai = r.measure_text("ทอง", 20).x;
    const vec2 mixed = r.measure_text("Gold 골드 ทอง", 20);
    EXPECT_FLOAT_EQ(mixed.x, latin + korean + thai);
    r.begin_frame({0, 0, 0, 1});
    r.draw_text("Gold 골드 ทอง", {0, 0}, 20, {1, 1, 1, 1});
    const lit_area a = lit(r);
    // Only the last run can light pixels this far right. Runs drawn on top of each other would
    // still measure correctly but would fail here.
    EXPECT_GT(a.max_x, latin + korean) << "the Thai run is drawn after the others";
    EXPECT_LT(a.max_x, mixed.x);
}

TEST_F(text, alignment_places_the_box_around_the_position) {
    require(settings_.latin, "Latin");
    offscreen_renderer r({300, 120}, settings_);
    const vec2 box = r.measure_text("Align", 30);
    const vec2 pos{150, 60};
    // Pairs each alignment with the top-left corner it should give the box. For a box of 80 by 36
    // at (150, 60), center gives (110, 42) and bottom_right gives (70, 24).
    const struct {
        text_align align;
        vec2 corner;
    } cases[] = {
        {text_align::top_left, pos},
        {text_align::center, pos - box * 0.5f},
        {text_align::bottom_right, pos - box},
        {text_align::top, {pos.x - box.x / 2, pos.y}},
        {text_align::left, {pos.x, pos.y - box.y / 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        r.begin_frame({0, 0, 0, 1});
        r.draw_text("Align", pos, 30, {1, 1, 1, 1}, c.align);
        const lit_area a = lit(r);
        // Stops here when nothing was drawn, since the bounds below would still hold their
        // starting values.
        ASSERT_GT(a.count, 0);
        // The corner can be fractional: at 110.5 the glyph may partly cover column 110, so the
        // limits are rounded outwards.
        EXPECT_GE(a.min_x, std::floor(c.corner.x));
        EXPECT_GE(a.min_y, std::floor(c.corner.y));
        EXPECT_LE(a.max_x, std::ceil(c.corner.x + box.x));
        EXPECT_LE(a.max_y, std::ceil(c.corner.y + box.y));
        // The checks above only keep the text inside the box; this one also rules out text pushed
        // to its right side.
        EXPECT_LT(a.min_x, c.corner.x + box.x / 4) << "text starts near the box's left edge";
    }
}

TEST_F(text, colour_tints_the_glyphs) {
    require(settings_.latin, "Latin");
    offscreen_renderer r({120, 50}, settings_);
    r.begin_frame({0, 0, 0, 1});
    r.draw_text("Red", {5, 5}, 30, {1, 0, 0, 1});
    const std::vector<std::uint8_t> px = r.read_pixels();
    int brightest = 0;
    for (std::size_t i = 0; i < px.size(); i += 4) {
        // Background and glyphs both have zero green and blue, so even a half-covered edge pixel
        // must be pure red.
        ASSERT_EQ(px[i + 1], 0);
        ASSERT_EQ(px[i + 2], 0);
        brightest = std::max<int>(brightest, px[i]);
    }
    // A fully covered pixel must reach full red, so the tint may not darken the glyph.
    EXPECT_EQ(brightest, 255);
}

// A label drawn again in the same colours (an outline and a fill) is drawn from a copy in those colours: the
// same pixels as drawn tinted, and a new colour still shows as itself.
TEST_F(text, a_label_drawn_again_in_its_colours_looks_the_same) {
    require(settings_.latin, "Latin");
    offscreen_renderer r({120, 50}, settings_);
    // Draws one frame from scratch: the dark copy a pixel down and to the right, then the fill
    // over it. Only the fill varies between calls.
    const auto frame = [&](color fill) {
        r.begin_frame({0.2f, 0.3f, 0.4f, 1});
        r.draw_text("Gold 12", {6, 6}, 24, {0, 0, 0, 0.75f});
        r.draw_text("Gold 12", {5, 5}, 24, fill);
        return r.read_pixels();
    };
    const std::vector<std::uint8_t> first = frame({1, 0.8f, 0.1f, 1});
    // The result is dropped on purpose: this repeat gives the renderer the chance to make its copy
    // before the frame that is compared.
    frame({1, 0.8f, 0.1f, 1});
    const std::vector<std::uint8_t> later = frame({1, 0.8f, 0.1f, 1});
    int off = 0;
    // Skips every fourth byte, the alpha, and allows a rounding difference of 2 per channel: 120
    // against 122 passes, 123 is counted.
    for (std::size_t i = 0; i < first.size(); ++i) off += i % 4 != 3 && std::abs(first[i] - later[i]) > 2;
    EXPECT_EQ(off, 0);
    const std::vector<std::uint8_t> green = frame({0, 1, 0, 1});
    int greenest = 0;
    // Green minus red singles out the new fill. The background gives about 26 and the earlier
    // yellow fill is negative, so a stale copy could not pass 200.
    for (std::size_t i = 0; i < green.size(); i += 4) greenest = std::max(greenest, green[i + 1] - green[i]);
    EXPECT_GT(greenest, 200);
}

// An outlined text is composed once when drawn alike again and then blended in one pass: it shows what the
// nine draws show, translucent outline and all, and a colour it has not been drawn in is drawn as it comes.
TEST_F(text, an_outlined_text_composed_once_looks_as_drawn_nine_times) {
    require(settings_.latin, "Latin");
    offscreen_renderer r({140, 60}, settings_);
    // With nine set, the outline is built by hand as the reference; otherwise the renderer's own
    // outline call is used.
    const auto frame = [&](color fill, color edge, bool nine) {
        r.begin_frame({0.2f, 0.3f, 0.4f, 1});
        // Eight edge copies, two pixels out in each direction to match the width of 2 passed
        // below. They go first so that the fill covers their middle.
        if (nine)
            for (vec2 d : {vec2{-2, 0}, vec2{2, 0}, vec2{0, -2}, vec2{0, 2}, vec2{-2, -2}, vec2{2, -2},
                           vec2{-2, 2}, vec2{2, 2}})
                r.draw_text("Gold 12", vec2{10, 10} + d, 28, edge);
        if (nine)
            r.draw_text("Gold 12", {10, 10}, 28, fill);
        else
            r.draw_text_outlined("Gold 12", {10, 10}, 28, fill, edge, 2);
        return r.read_pixels();
    };
    const auto count_off = [](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        int off = 0;
        for (std::size_t i = 0; i < a.size(); ++i) off += i % 4 != 3 && std::abs(a[i] - b[i]) > 2;
        return off;
    };
    struct colours {
        const char* name;
        color fill, edge;
    };
    for (const colours& c : {colours{"opaque", {1, 0.8f, 0.1f, 1}, {0, 0, 0, 1}},
                             colours{"translucent outline", {1, 1, 1, 1}, {0.1f, 0, 0.3f, 0.6f}},
                             colours{"fading", {0.9f, 0.2f, 0.2f, 0.5f}, {0, 0, 0, 0.4f}}}) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> nine = frame(c.fill, c.edge, true);
        const std::vector<std::uint8_t> first = frame(c.fill, c.edge, false);
        // The same call as the one before, so this frame may come from the composed copy. Both are
        // compared with the hand-drawn reference, which covers the first draw and the repeat.
        const std::vector<std::uint8_t> composed = frame(c.fill, c.edge, false);
        EXPECT_EQ(count_off(nine, first), 0);
        EXPECT_EQ(count_off(nine, composed), 0);
        // Same text and edge with another fill: if the composed copy were looked up without its
        // fill colour, the old picture would return and the count would be 0.
        EXPECT_GT(count_off(composed, frame({0, 1, 0, 1}, c.edge, false)), 0) << "another fill shows";
    }
}

TEST_F(text, labels_are_cached_up_to_the_capacity) {
    require(settings_.latin, "Latin");
    // The last argument is the label capacity, kept small so that five words overflow it.
    offscreen_renderer r({200, 50}, settings_, 3);
    r.begin_frame({0, 0, 0, 1});
    const char* words[] = {"one", "two", "three", "four", "five"};
    for (const char* w : words) r.draw_text(w, {0, 0}, 16, {1, 1, 1, 1});
    EXPECT_EQ(r.label_renders(), 5);
    // Five renders with three labels held means two were dropped: "three", "four" and "five"
    // remain.
    EXPECT_EQ(r.cached_labels(), 3u);

    r.draw_text("five", {0, 20}, 16, {0, 1, 0, 1}); // cached: another colour is a tint, not a new label
    r.draw_text("three", {0, 20}, 16, {1, 1, 1, 0.5f});
    // Still 5, so both draws above were served from the cache despite their new colour and
    // opacity.
    EXPECT_EQ(r.label_renders(), 5);
    r.draw_text("five", {0, 20}, 17, {1, 1, 1, 1}); // another size is another label
    EXPECT_EQ(r.label_renders(), 6);
    r.draw_text("one", {0, 20}, 16, {1, 1, 1, 1}); // dropped long ago
    EXPECT_EQ(r.label_renders(), 7);
    r.draw_text("five", {0, 20}, 17, {1, 1, 1, 1}); // still held after "one" dropped "four"
    EXPECT_EQ(r.label_renders(), 7);
    // Seven labels have been rendered by now, yet the number held never grew past the capacity.
    EXPECT_EQ(r.cached_labels(), 3u);
}

TEST_F(text, han_ideographs_follow_the_chosen_face) {
    require(settings_.cjk, "CJK");
    offscreen_renderer r({80, 60}, settings_);
    // 直 is drawn differently in Japanese and simplified Chinese.
    r.set_han_face(font_face::japanese);
    r.begin_frame({0, 0, 0, 1});
    r.draw_text("直", {10, 5}, 40, {1, 1, 1, 1});
    const std::vector<std::uint8_t> japanese = r.read_pixels();
    // Switched on the same renderer, with the same text and size, so a label kept from the
    // Japanese face must not be reused here.
    r.set_han_face(font_face::simplified_chinese);
    r.begin_frame({0, 0, 0, 1});
    r.draw_text("直", {10, 5}, 40, {1, 1, 1, 1});
    EXPECT_NE(r.read_pixels(), japanese);
}

TEST_F(text, a_missing_font_file_warns_and_falls_back) {
    require(settings_.latin, "Latin");
    font_settings s = settings_;
    s.thai = {fs::path(::testing::TempDir()) / "no_such_thai_font.ttf"};
    // Must exist before the renderer, because the warning comes from its constructor.
    kolva_test::log_capture log;
    offscreen_renderer r({200, 50}, s);
    // An ASSERT, since the lines below index the first entry.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("Thai"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("no_such_thai_font.ttf"), std::string::npos) << log.lines()[0];

    r.begin_frame({0, 0, 0, 1});
    r.draw_text("ไทย ok", {0, 0}, 20, {1, 1, 1, 1});
    EXPECT_GT(lit(r).count, 0) << "the Thai run is drawn with the Latin font";
    EXPECT_GT(r.measure_text("ไทย", 20).x, 0);
}

TEST_F(text, with_no_font_at_all_text_is_skipped_with_one_warning) {
    font_settings none;
    none.latin = {fs::path(::testing::TempDir()) / "missing_latin.ttf"};
    kolva_test::log_capture log;
    offscreen_renderer r({100, 40}, none);
    EXPECT_EQ(log.lines().size(), 1u); // the missing Latin file
    r.begin_frame({0, 0, 0, 1});
    r.draw_text("Hello", {0, 0}, 20, {1, 1, 1, 1});
    r.draw_text("Again", {0, 0}, 20, {1, 1, 1, 1});
    // One warning from construction and one from the first draw; the second draw adds none.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(lit(r).count, 0);
    // Measuring without a font gives a zero box, so layout code gets a usable value.
    EXPECT_EQ(r.measure_text("Hello", 20), (vec2{}));
}

TEST_F(text, a_corrupt_font_file_warns_and_falls_back) {
    require(settings_.latin, "Latin");
    const kolva_test::temp_dir dir;
    const fs::path bad = fs::path(dir.path()) / "corrupt_font.ttf";
    {
        // Written and closed inside this block, so the bytes are on disk before the renderer looks
        // at the file.
        std::FILE* f = std::fopen(bad.string().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("not a font", f);
        std::fclose(f);
    }
    font_settings s = settings_;
    s.cjk = {bad};
    kolva_test::log_capture log;
    offscreen_renderer r({200, 50}, s);
    // The file exists, so construction has nothing to report. The bad content shows up only once
    // Korean text is drawn.
    EXPECT_TRUE(log.lines().empty());
    r.begin_frame({0, 0, 0, 1});
    r.draw_text("한국어", {0, 0}, 20, {1, 1, 1, 1});
    // A different string, so it needs a label of its own and would expose a warning repeated per
    // label.
    r.draw_text("한국", {0, 0}, 20, {1, 1, 1, 1});
    EXPECT_EQ(log.lines().size(), 1u) << "one warning for the file, not one per label";
    EXPECT_GT(lit(r).count, 0);
}

} // namespace
} // namespace engine
