/*
 * Checks how load_font_settings turns settings/fonts.json in a content folder into font paths and
 * CJK face indices, and how it reports input it refuses. One test loads the content folder that
 * KOLVA_CONTENT names; the others load a temporary folder, empty of settings until the test writes
 * some. Refusals are expected as content_error.
 */
#include "engine/render/font_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/content_error.h"
#include "support/test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A content directory of its own per test, holding only settings/fonts.json.
class font_settings_file : public ::testing::Test {
protected:
    // An ofstream does not create missing folders, so without this write would fail silently and
    // no file would exist.
    void SetUp() override { fs::create_directories(dir_ / "settings"); }
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // load. Opening truncates, which lets one test write case after case.
    void write(const std::string& text) { std::ofstream(dir_ / "settings" / "fonts.json") << text; }

    kolva_test::temp_dir temp_;
    // Members are initialised in order of declaration, so temp_ has to stay above this line.
    fs::path dir_{temp_.path()};
};

TEST(font_settings, shipped_settings_name_the_three_fonts_and_the_cjk_faces) {
    const font_settings s = load_font_settings(KOLVA_CONTENT);
    ASSERT_FALSE(s.latin.empty());
    ASSERT_FALSE(s.cjk.empty());
    ASSERT_FALSE(s.thai.empty());
    EXPECT_EQ(s.latin.front().filename(), "DejaVuSans.ttf");
    EXPECT_EQ(s.cjk.front().filename(), "NotoSansCJK-Regular.ttc");
    EXPECT_EQ(s.thai.front().stem(), "Garuda");
    EXPECT_EQ(s.japanese_face, 0);
    EXPECT_EQ(s.korean_face, 1);
    EXPECT_EQ(s.simplified_chinese_face, 2);
    EXPECT_EQ(s.traditional_chinese_face, 3);
}

TEST_F(font_settings_file, reads_lists_relative_paths_and_face_indices) {
    write(R"({
  "latin": { "file": ["fonts/a.ttf", "/usr/share/fonts/b.ttf"] },
  "cjk": { "file": "fonts/c.ttc", "faces": { "korean": 4 } }
})");
    const font_settings s = load_font_settings(dir_);
    ASSERT_EQ(s.latin.size(), 2u);
    EXPECT_EQ(s.latin[0], dir_ / "fonts/a.ttf");
    EXPECT_EQ(s.latin[1], fs::path("/usr/share/fonts/b.ttf"));
    ASSERT_EQ(s.cjk.size(), 1u);
    EXPECT_EQ(s.cjk[0], dir_ / "fonts/c.ttc");
    EXPECT_TRUE(s.thai.empty());
    EXPECT_EQ(s.korean_face, 4);
    EXPECT_EQ(s.japanese_face, 0); // unnamed faces keep their defaults
}

TEST_F(font_settings_file, bad_settings_name_the_file_and_line) {
    struct bad_case {
        const char* text;
        int line;
        const char* says;
    };
    const bad_case cases[] = {
        {"{\n  \"latin\": { \"file\": \"a.ttf\" },\n  \"greek\": {}\n}", 3, "unknown key \"greek\""},
        {"{\n  \"latin\": { \"file\": \"a.ttf\" \n}", 3, "bad JSON"},
        {"{\n  \"cjk\": { \"file\": \"c.ttc\",\n    \"faces\": { \"korean\": \"one\" } }\n}", 3, "whole number"},
        {"{\n  \"thai\": { \"file\": 7 }\n}", 2, "path or a list"},
        {"{\n  \"thai\": { \"path\": \"t.ttf\" }\n}", 2, "unknown key \"path\""},
        {"[1, 2]", 1, "JSON object"},
        // Font files stay in the content folder or the system's font folders.
        {"{\n  \"latin\": { \"file\": \"/etc/passwd\" }\n}", 2, "outside the content folder and the system's"},
        {"{\n  \"latin\": { \"file\": \"../../secret.ttf\" }\n}", 2, "leaves its folder"},
        {"{\n  \"thai\": { \"file\": [\"/usr/share/fonts/../../../etc/shadow\"] }\n}", 2, "leaves its folder"},
    };
    for (const bad_case& c : cases) {
        write(c.text);
        try {
            load_font_settings(dir_);
            // Reached only if the load returned; it records the failure without ending the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const content_error& e) {
            EXPECT_EQ(e.file(), "settings/fonts.json");
            EXPECT_EQ(e.line(), c.line) << c.text;
            EXPECT_NE(e.message().find(c.says), std::string::npos) << e.what();
        }
    }
}

// The fixture makes the settings folder but nothing is written into it here.
TEST_F(font_settings_file, a_missing_settings_file_is_a_content_error) {
    EXPECT_THROW(load_font_settings(dir_), content_error);
}

} // namespace
} // namespace engine
