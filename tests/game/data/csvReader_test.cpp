/*
 * Pins down how CSVReader cuts a table into lines and cells and which value a cell becomes: a
 * 32-bit whole number, an exact decimal or text. Fixed cases spell out the rows expected from
 * whole texts. Random texts then compare the scanners with their regular expressions, and the
 * one-pass cutter with the split into lines and then cells. The last tests go through a content
 * library, once for a missing table and once for a real one.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/content_error.h"
#include "engine/scene/content.h"
#include "game/data/CSVReader.h"

namespace {

using kolva::CSVReader;

// A row as "column=kind:value" pieces in column order (i: whole number, d: decimal, s: text).
std::map<std::string, std::string> shown(const CSVReader::row& r) {
    std::map<std::string, std::string> out;
    for (const auto& [k, v] : r) {
        // The kind letter lets a comparison fail when the text is right but the type is wrong: a
        // whole 12 shows as i:12, the text 12 as s:12.
        const char kind = std::holds_alternative<std::int32_t>(v)     ? 'i'
                          : std::holds_alternative<kolva::decimal>(v) ? 'd'
                                                                      : 's';
        // The letter is made a string first, since adding a character to ":" directly would move a
        // pointer instead of joining text.
        out[k] = std::string(1, kind) + ":" + CSVReader::toText(v);
    }
    return out;
}

using rows = std::vector<std::map<std::string, std::string>>;

TEST(CSVReader, ReadCases) {
    struct read_case {
        const char* name;
        std::string text;
        rows expected;
    };
    // Quotes are trimmed from the ends before backslashes are dropped. In \"a\" the first
    // character is a backslash, so only the last quote is trimmed, and removing the backslashes
    // leaves "a with its opening quote. The other order would give a plain a. Also, 2147483648 is
    // one past the 32-bit limit and so becomes a decimal.
    const read_case cases[] = {
        {"header only", "a,b", {}},
        {"nothing at all", "", {}},
        {"a trailing line break is a row of one empty cell", "a,b\n", {{{"a", "s:"}}}},
        {"quoted comma kept, quotes trimmed", "name,v\n\"a, b\",12", {{{"name", "s:a, b"}, {"v", "i:12"}}}},
        {"decimal stays exact", "v,w,x\n1.5,1.50,.5", {{{"v", "d:1.5"}, {"w", "d:1.50"}, {"x", "d:0.5"}}}},
        {"backslashes dropped", "p\nC:\\x", {{{"p", "s:C:x"}}}},
        {"a backslash never escapes", "p\n\\\"a\\\"", {{{"p", "s:\"a"}}}},
        {"the later of two same-named columns wins", "k,k\n1,2", {{{"k", "i:2"}}}},
        {"short row lacks columns, long row drops pieces",
         "a,b,c\n1\n1,2,3,4",
         {{{"a", "i:1"}}, {{"a", "i:1"}, {"b", "i:2"}, {"c", "i:3"}}}},
        {"every line break form",
         "a\r\n1\n\r2\r3\n4\r\n",
         {{{"a", "i:1"}}, {{"a", "i:2"}}, {{"a", "i:3"}}, {{"a", "i:4"}}, {{"a", "s:"}}}},
        {"an empty line in the middle is a row", "a,b\n\n2,3", {{{"a", "s:"}}, {{"a", "i:2"}, {"b", "i:3"}}}},
        {"header names are not trimmed", "\"a\", b\n1,2", {{{"\"a\"", "i:1"}, {" b", "i:2"}}}},
        {"doubled quotes inside stay", "p\n\"x \"\"y\"\"\"", {{{"p", "s:x \"\"y"}}}},
        {"quotes only trimmed at the ends", "p,q\n\"\"\",1", {{{"p", "s:"}, {"q", "i:1"}}}},
        {"32-bit limits",
         "a,b,c\n2147483647,-2147483648,2147483648",
         {{{"a", "i:2147483647"}, {"b", "i:-2147483648"}, {"c", "d:2147483648"}}}},
        {"blanks and signs around numbers",
         "a,b,c\n 7 ,+7,-1.25",
         {{{"a", "i:7"}, {"b", "i:7"}, {"c", "d:-1.25"}}}},
        {"not numbers",
         "a,b,c,d,e\n1e3,0x1A,1.2.3,-,+-5",
         {{{"a", "s:1e3"}, {"b", "s:0x1A"}, {"c", "s:1.2.3"}, {"d", "s:-"}, {"e", "s:+-5"}}}},
        {"byte-order mark skipped",
         "\xEF\xBB\xBF"
         "a\nx",
         {{{"a", "s:x"}}}},
        {"text keeps its blanks", "a\n  hello world ", {{{"a", "s:  hello world "}}}},
    };
    // The case with every line break form holds CR LF, LF CR, CR, LF and CR LF, each counted as
    // one break. The last one opens an empty line, which gives a row with an empty first cell.
    for (const auto& c : cases) {
        rows got;
        for (const auto& r : CSVReader::ReadText(c.text)) got.push_back(shown(r));
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(CSVReader, ReadFloatCases) {
    struct float_case {
        const char* name;
        std::string text;
        std::vector<std::map<std::string, float>> expected;
    };
    // Unlike ReadText, this reader takes exponents, so -2.5e1 is -25, and it turns whatever is not
    // a number into 0. 1e60 is too large for a float and also gives 0.
    const float_case cases[] = {
        {"header only", "1,2,3,4", {}},
        {"trailing line break gives 0 in the first column", "a,b\n", {{{"a", 0}}}},
        {"numbers and non-numbers", "a,b,c,d\n1.5,x,-2.5e1, 3 ", {{{"a", 1.5f}, {"b", 0}, {"c", -25}, {"d", 3}}}},
        {"quotes trimmed and backslashes dropped first", "a,b\n\"4\",1\\.5", {{{"a", 4}, {"b", 1.5f}}}},
        {"no infinities or NaNs", "a,b,c\ninf,nan,1e60", {{{"a", 0}, {"b", 0}, {"c", 0}}}},
        {"plus sign", "a\n+0.25", {{{"a", 0.25f}}}},
    };
    for (const auto& c : cases) {
        std::vector<std::map<std::string, float>> got;
        for (const auto& r : CSVReader::ReadFloatText(c.text)) got.emplace_back(r.begin(), r.end());
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// The pieces between the matches of the expression, empty pieces included (as a regular-expression split).
std::vector<std::string> regexSplit(const std::string& s, const std::regex& re) {
    std::vector<std::string> out;
    // The start moves past each match, and the rest after the last match is added too, so n
    // matches give n + 1 pieces and an empty string gives one empty piece.
    std::size_t start = 0;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), re); it != std::sregex_iterator(); ++it) {
        out.push_back(s.substr(start, static_cast<std::size_t>(it->position()) - start));
        start = static_cast<std::size_t>(it->position() + it->length());
    }
    out.push_back(s.substr(start));
    return out;
}

// Copies the views, which only point into the text they were cut from, into strings that can be
// compared with the expected ones.
std::vector<std::string> strings(const std::vector<std::string_view>& v) { return {v.begin(), v.end()}; }

TEST(CSVReader, ScannerCutsWhereTheExpressionsMatch) {
    const std::regex cells(std::string(CSVReader::SPLIT_RE));
    const std::regex lines(std::string(CSVReader::LINE_SPLIT_RE));
    // The fixed seed repeats the same texts from run to run, so a failure can be reproduced.
    std::mt19937 gen(7);
    // Up to 12 characters from a tiny alphabet put quotes, commas and breaks side by side often,
    // and a length of 0 covers the empty text.
    auto randomText = [&gen](std::string_view alphabet) {
        std::string s(std::uniform_int_distribution<int>(0, 12)(gen), ' ');
        for (char& c : s) c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(gen)];
        return s;
    };
    for (int i = 0; i < 3000; ++i) {
        const std::string line = randomText("a,\"");
        ASSERT_EQ(strings(CSVReader::splitCells(line)), regexSplit(line, cells)) << "line [" << line << "]";
        const std::string text = randomText("a\r\n");
        ASSERT_EQ(strings(CSVReader::splitLines(text)), regexSplit(text, lines)) << "text of " << text.size();
    }
}

// The one cut the reader and the content check share: lines numbered as an editor shows them (a CR LF pair
// is one break, a byte-order mark is not text), pieces cut at commas outside quotes and left raw.
TEST(CSVReader, SplitTableNumbersLinesAndKeepsRawPieces) {
    struct table_case {
        const char* name;
        std::string text;
        std::vector<std::pair<int, std::vector<std::string>>> expected;
    };
    const table_case cases[] = {
        {"byte-order mark and CR LF",
         "\xEF\xBB\xBF"
         "a,b\r\n1,2\r\n3,4",
         {{1, {"a", "b"}}, {2, {"1", "2"}}, {3, {"3", "4"}}}},
        {"quoted commas stay in one raw piece", "a,b\n\"x, y\",2", {{1, {"a", "b"}}, {2, {"\"x, y\"", "2"}}}},
        {"a comma outside quotes makes an extra piece on its line",
         "a,b\r\n1,2\r\n\r\nx,y,z\r\n",
         {{1, {"a", "b"}}, {2, {"1", "2"}}, {3, {""}}, {4, {"x", "y", "z"}}, {5, {""}}}},
        {"mixed breaks count once each", "a\n1\r2\n\r3", {{1, {"a"}}, {2, {"1"}}, {3, {"2"}}, {4, {"3"}}}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<int, std::vector<std::string>>> got;
        for (const auto& l : CSVReader::splitTable(c.text)) got.push_back({l.number, strings(l.pieces)});
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// The reader's one-pass cut gives the lines and pieces of splitLines and splitCells, line by line.
TEST(CSVReader, CutterCutsAsLinesThenCells) {
    std::mt19937 gen(11);
    const std::string_view alphabet = "a,\"\r\n";
    for (int i = 0; i < 3000; ++i) {
        std::string text(std::uniform_int_distribution<int>(0, 16)(gen), ' ');
        for (char& c : text) c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(gen)];
        // Every fifth text starts with a byte-order mark. The cutter has to skip it by itself,
        // while the two-step split below gets the text through skipBom.
        if (i % 5 == 0) text = "\xEF\xBB\xBF" + text;
        std::vector<std::vector<std::string>> expected;
        // Lines are cut before quotes are looked at, so a quoted cell cannot run over a line
        // break, and an open quote has no effect on the next line.
        for (std::string_view line : CSVReader::splitLines(CSVReader::skipBom(text)))
            expected.push_back(strings(CSVReader::splitCells(line)));
        std::vector<std::vector<std::string>> got;
        CSVReader::cutter cut(text);
        // The first call to next moves onto the first line, so it comes before any pieces are
        // read. The pieces are copied before the cutter moves on, and line numbers count from 1.
        while (cut.next()) {
            got.push_back(strings(cut.pieces()));
            ASSERT_EQ(cut.number(), static_cast<int>(got.size()));
        }
        ASSERT_EQ(got, expected) << "text of " << text.size();
    }
}

// A cell's text straight from its piece is the text of the value the reader makes of it.
TEST(CSVReader, CellTextIsTheTextOfTheValue) {
    // Whole numbers lose blanks, a plus sign and leading zeros. Decimals keep their places, so
    // 1.50 stays and -0.0 becomes 0.0, while .5 gains a leading zero. Backslashes go before the
    // number is read, which makes 1\2 into 12. Text that is not a number keeps its blanks.
    const std::pair<const char*, const char*> cases[] = {
        {"007", "7"},     {" 7 ", "7"},   {"+7", "7"},          {"-0", "0"},          {"-0.0", "0.0"},
        {"1.50", "1.50"}, {".5", "0.5"},  {"\"12\"", "12"},     {"1\\2", "12"},       {"2147483648", "2147483648"},
        {"1e3", "1e3"},   {"+-5", "+-5"}, {"-", "-"},           {".", "."},           {"", ""},
        {"  ", "  "},     {"a\\b", "ab"}, {"\"x, y\"", "x, y"}, {"7 days", "7 days"}, {" 1.2.3", " 1.2.3"},
    };
    for (const auto& [piece, text] : cases) {
        EXPECT_EQ(CSVReader::cellText(piece), text) << "[" << piece << "]";
        // The long way through clean, parse and toText must agree with the direct one, so a change
        // to either alone shows up here.
        EXPECT_EQ(CSVReader::cellText(piece), CSVReader::toText(CSVReader::parse(CSVReader::clean(piece))))
            << "[" << piece << "]";
    }
}

TEST(CSVReader, MissingTableIsAContentError) {
    const engine::content_library content(KOLVA_FIXTURES);
    try {
        CSVReader::Read(content, "no_such_table");
        // Reached only if Read returns normally. The error caught below must name the file that
        // was looked for, extension included.
        FAIL() << "no error";
    } catch (const engine::content_error& e) {
        EXPECT_NE(std::string(e.what()).find("no_such_table.csv"), std::string::npos) << e.what();
    }
    EXPECT_THROW(CSVReader::ReadFloat(content, "no_such_table"), engine::content_error);
}

TEST(CSVReader, ReadsTheShippedDropTable) {
    // This is the game's own content and not the fixtures, so editing that table can make the test
    // fail. It needs at least ten rows, and a first row of four columns with 100 in column 1.
    const engine::content_library content(KOLVA_CONTENT);
    const auto table = CSVReader::ReadFloat(content, "equipDropPer");
    ASSERT_GE(table.size(), 10u);
    EXPECT_EQ(table[0].size(), 4u);
    EXPECT_EQ(table[0].at("1"), 100);
}

} // namespace
