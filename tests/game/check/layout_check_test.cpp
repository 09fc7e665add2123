#include "game/check/layout_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/data/CSVReader.h"
#include "game/local/localStr.h"
#include "game/run/run_settings.h"
#include "support/test_support.h"

using namespace kolva;
namespace fs = std::filesystem;

namespace {

using kolva_test::read_file;

// The line of `needle` in the file (1-based), 0 when absent.
int line_of(const std::string& text, const std::string& needle) {
    const std::size_t at = text.find(needle);
    return at == std::string::npos ? 0 : kolva_test::line_at(text, at);
}

std::vector<layout_problem> check(const fs::path& content, std::vector<int> languages, float text_scale = 1) {
    run_settings o;
    o.content_dir = content.string();
    return layout_check(o, "kolva", {text_scale, std::move(languages)}).run();
}

std::string all(const std::vector<layout_problem>& problems) {
    std::string s;
    for (const auto& p : problems) s += p.text() + "\n";
    return s;
}

// The shipped screens fit in scripts of every kind: Latin with long words, Cyrillic, Japanese, Thai and
// Vietnamese with its stacked marks.
TEST(LayoutCheck, ShippedScreensFit) {
    const auto problems = check(KOLVA_CONTENT, {1, 4, 5, 8, 11, 12});
    EXPECT_TRUE(problems.empty()) << all(problems);
}

// A translation made too long is reported against the screen file's line of the text that shows it, with the
// screen path and the language; a word too long for a title's box even at the floor size is named as cut.
TEST(LayoutCheck, ReportsATextMadeTooLongWhereItIsShown) {
    kolva_test::temp_dir dir;
    const fs::path root = fs::path(dir.path()) / "content";
    fs::copy(KOLVA_CONTENT, root, fs::copy_options::recursive);

    // Russian (line 10 of the table: the header, then languages 0 to 8).
    const fs::path table = root / "local" / "localStr.csv";
    std::vector<std::string> lines;
    {
        std::istringstream in(read_file(table));
        for (std::string l; std::getline(in, l);) lines.push_back(l);
    }
    const auto header = kolva::CSVReader::splitCells(lines[0]);
    const auto set = [&](const std::string& code, const std::string& value) {
        const auto col = static_cast<std::size_t>(std::find(header.begin(), header.end(), code) - header.begin());
        std::vector<std::string> cells;
        for (auto c : kolva::CSVReader::splitCells(lines[9])) cells.emplace_back(c);
        ASSERT_LT(col, cells.size());
        cells[col] = value;
        std::string joined;
        for (std::size_t i = 0; i < cells.size(); ++i) joined += (i ? "," : "") + cells[i];
        lines[9] = joined;
    };
    set("gameOver", "Поражениепоражениепоражениепоражениепоражениепоражение");
    std::string long_tip;
    for (int i = 0; i < 90; ++i) long_tip += "слово ";
    set("arena_tut", long_tip);
    {
        std::ofstream out(table, std::ios::binary);
        for (const auto& l : lines) out << l << "\n";
    }

    // A text of a template a screen places (the wallet) is reported in the template's own file.
    {
        std::string wallet = read_file(root / "ui" / "wallet.json");
        const std::size_t at = wallet.find("\"font_size\": 28");
        ASSERT_NE(at, std::string::npos);
        wallet.replace(at, 15, "\"font_size\": 96");
        std::ofstream(root / "ui" / "wallet.json", std::ios::binary) << wallet;
    }

    const auto problems = check(root, {8});
    const std::string ui = read_file(root / "ui" / "ui.json");
    const auto find = [&](const std::string& screen) -> const layout_problem* {
        for (const auto& p : problems)
            if (p.screen == screen) return &p;
        return nullptr;
    };
    const layout_problem* title = find("basic/gameOver/box/title");
    ASSERT_NE(title, nullptr) << all(problems);
    EXPECT_EQ(title->file, "ui/ui.json");
    EXPECT_EQ(title->language, "Русский");
    EXPECT_NE(title->message.find("cuts a word"), std::string::npos) << title->text();
    // The line holds the title's text element, just above its label code.
    EXPECT_EQ(title->line + 1, line_of(ui, "\"code\": \"gameOver\"")) << title->text();

    const layout_problem* tip = find("arena/box/tx_tut");
    ASSERT_NE(tip, nullptr) << all(problems);
    EXPECT_NE(tip->message.find("overflows its box"), std::string::npos) << tip->text();
    EXPECT_EQ(tip->text().rfind("ui/ui.json:" + std::to_string(tip->line) + ": arena/box/tx_tut [Русский]: ", 0),
              0u);

    const layout_problem* gold = find("basic/wallet/box/gold");
    ASSERT_NE(gold, nullptr) << all(problems);
    EXPECT_EQ(gold->file, "ui/wallet.json");
    const std::string wallet = read_file(root / "ui" / "wallet.json");
    const int text_line = line_of(wallet, "\"type\": \"text_element\"");
    EXPECT_TRUE(gold->line == text_line || gold->line == text_line - 1) << gold->text();

    // Only Russian was broken.
    for (const auto& p : problems) EXPECT_EQ(p.language, "Русский") << p.text();
}

// At a larger text size the same screens run out of room: the scale reaches every text.
TEST(LayoutCheck, TextScaleReachesEveryText) {
    const auto problems = check(KOLVA_CONTENT, {1}, 2.5f);
    EXPECT_FALSE(problems.empty());
}

} // namespace
