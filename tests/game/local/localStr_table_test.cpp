// The shipped localisation table: thirteen languages, every code the game asks for, placeholders and tags
// kept in every translation.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/content.h"
#include "game/data/CSVReader.h"
#include "game/local/askedCodes.h"
#include "game/local/localStr.h"

namespace {

using kolva::CSVReader;
using kolva::localStr;

struct shipped_table : ::testing::Test {
    engine::content_library content{KOLVA_CONTENT};
    std::vector<localStr::row> rows;
    std::set<std::string> codes; // the header's codes

    void SetUp() override {
        const std::string text = content.read_text("local/localStr", ".csv");
        for (const auto& c : CSVReader::splitCells(CSVReader::splitLines(text).front()))
            codes.insert(CSVReader::clean(c));
        localStr::setTableText(text);
        rows = localStr::ar_str;
    }

    // The distinct matches of re in s.
    static std::set<std::string> marks(const std::string& s, const std::regex& re) {
        std::set<std::string> found;
        for (auto it = std::sregex_iterator(s.begin(), s.end(), re); it != std::sregex_iterator(); ++it)
            found.insert(it->str());
        return found;
    }
};

TEST_F(shipped_table, HasEveryLanguageAndEveryCellInIt) {
    // No line break after the last language: it would make a fourteenth, empty language.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(localStr::languageCount));
    for (std::size_t n = 0; n < rows.size(); ++n) {
        EXPECT_EQ(rows[n].size(), codes.size()) << "language " << n << " lacks cells";
        for (const auto& [code, text] : rows[n]) EXPECT_FALSE(text.empty()) << code << " in language " << n;
    }
}

TEST_F(shipped_table, HoldsEveryCodeTheGameAsksFor) {
    std::vector<std::string> wanted = kolva::codesTheGameAsksFor();
    // Every definition's name: its labelName, else its defName.
    for (const auto& entry : std::filesystem::directory_iterator(content.root() / "data")) {
        if (entry.path().extension() != ".xml") continue;
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(entry.path().c_str())) << entry.path();
        for (const pugi::xml_node record : doc.document_element().children()) {
            if (record.type() != pugi::node_element) continue;
            const std::string label = record.child("labelName").text().get();
            wanted.push_back(label.empty() ? record.child("defName").text().get() : label);
        }
    }
    for (const std::string& code : wanted) EXPECT_TRUE(codes.count(code)) << "no code " << code;
}

TEST_F(shipped_table, TranslationsKeepPlaceholdersAndTags) {
    const std::regex placeholder(R"(\{\d+(:[^}]*)?\})");
    const std::regex tag(R"(</?(color|sprite|translate)[^>]*>)");
    const localStr::row& english = rows.at(1);
    for (const auto& [code, text] : english) {
        for (std::size_t n = 0; n < rows.size(); ++n) {
            const auto it = rows[n].find(code);
            if (it == rows[n].end()) continue; // reported above
            EXPECT_EQ(marks(it->second, placeholder), marks(text, placeholder)) << code << " in language " << n;
            EXPECT_EQ(marks(it->second, tag), marks(text, tag)) << code << " in language " << n;
        }
    }
}

// The table as the game read it before it cut the text in one pass: every line cut on its own, every cell
// made a value and then its text again. The one-pass reading gives the same text for every code.
TEST_F(shipped_table, OnePassReadingGivesEveryCellOfTheLineByLineReading) {
    const std::string text = content.read_text("local/localStr", ".csv");
    const std::vector<std::string_view> lines = CSVReader::splitLines(CSVReader::skipBom(text));
    ASSERT_GE(lines.size(), 2u);
    const std::vector<std::string_view> header = CSVReader::splitCells(lines[0]);
    ASSERT_EQ(rows.size(), lines.size() - 1);
    std::size_t compared = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::map<std::string, std::string> expected;
        const std::vector<std::string_view> pieces = CSVReader::splitCells(lines[i]);
        for (std::size_t j = 0; j < header.size() && j < pieces.size(); ++j)
            expected[std::string(header[j])] = CSVReader::toText(CSVReader::parse(CSVReader::clean(pieces[j])));
        const localStr::row& got = rows[i - 1];
        EXPECT_EQ(got.size(), expected.size()) << "line " << i + 1;
        for (const auto& [code, cell] : expected) {
            const auto it = got.find(code);
            ASSERT_NE(it, got.end()) << code << " on line " << i + 1;
            EXPECT_EQ(it->second, cell) << code << " on line " << i + 1;
            ++compared;
        }
    }
    EXPECT_EQ(compared, codes.size() * static_cast<std::size_t>(localStr::languageCount));
}

} // namespace
