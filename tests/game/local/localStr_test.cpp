/*
 * Checks the translation table by itself, with no scene: text goes in as CSV or as ready rows, a
 * language number picks the row, and a code picks the cell. It also covers the steps around the
 * lookup, from device locale to language number and from language to font, Han forms and line
 * spacing. The table and the chosen language are static, so they carry over from one test to the
 * next. Tests that change the language therefore put it back to 0 before they end.
 */
#include "game/local/localStr.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/device/system_language.h"
#include "engine/widgets/text_element.h"

namespace {

using kolva::localStr;

// A table of thirteen languages: "hello" reads "hello <n>" in language n, "fr_only" exists only in French.
std::string thirteenLanguages() {
    // The header holds the codes; data row n, counted from 0 below it, belongs to language n.
    std::string csv = "hello,lines,fr_only";
    for (int n = 0; n < localStr::languageCount; ++n) {
        // Cells spell a line break as "/n", because a real newline would end the row.
        csv += "\nhello " + std::to_string(n) + ",up/ndown";
        // Only row 3 gets a third cell; the other rows stay one cell shorter than the header.
        if (n == 3) csv += ",seulement";
    }
    return csv;
}

TEST(LocalStr, LooksUpCodesAndBreaksLines) {
    localStr::setTable({{"ok", "OK"}, {"tip", "first/nsecond/n"}, {"empty", ""}, {"slash", "a/b n/"}});
    struct lookup {
        const char* code;
        const char* text;
    };
    const lookup cases[] = {
        {"ok", "OK"},        {"tip", "first\nsecond\n"}, // every "/n", at the end too
        {"slash", "a/b n/"},                             // a slash alone is kept
        {"empty", ""},       {"missing", "#none"},       {"", "#none"}, {nullptr, "#none"},
    };
    for (const auto& c : cases) EXPECT_EQ(localStr::getStr(c.code), c.text) << (c.code ? c.code : "(null)");
    EXPECT_EQ(localStr::getStr(std::string("ok")), "OK");
}

TEST(LocalStr, EachLanguageReadsItsOwnRow) {
    localStr::setTableText(thirteenLanguages());
    // Fatal on purpose: with fewer rows the lookups in the loop below would throw.
    ASSERT_EQ(localStr::ar_str.size(), static_cast<std::size_t>(localStr::languageCount));
    for (int n = 0; n < localStr::languageCount; ++n) {
        localStr::selectLanguage(n);
        EXPECT_EQ(localStr::getStr("hello"), "hello " + std::to_string(n));
        EXPECT_EQ(localStr::getStr("lines"), "up\ndown");
        // A row without the column lacks the code.
        EXPECT_EQ(localStr::getStr("fr_only"), n == 3 ? "seulement" : "#none") << n;
    }
    // A test that loads a one-row table would throw out_of_range if the language were still 12.
    localStr::selectLanguage(0);
}

TEST(LocalStr, LanguageRows) {
    localStr::ar_str = {{{"ok", "확인"}}, {{"ok", "OK"}}};
    localStr::languageNum = 1;
    EXPECT_EQ(localStr::getStr("ok"), "OK");
    // Two rows are loaded, so 2 is the first number past the end.
    localStr::languageNum = 2;
    EXPECT_THROW(localStr::getStr("ok"), std::out_of_range);
    localStr::languageNum = -1;
    EXPECT_THROW(localStr::getStr("ok"), std::out_of_range);
    // The language is still -1 here, yet nothing is thrown: an empty table answers before the row
    // number matters.
    localStr::ar_str.clear();
    EXPECT_EQ(localStr::getStr("ok"), "#none"); // no table loaded yet
    localStr::languageNum = 0;
}

TEST(LocalStr, NumbersInCellsReadAsTheirText) {
    // The reader turns numeric cells into numbers; the table hands back their text.
    localStr::setTableText("n,d,neg\n007,1.50,-7");
    // A whole number loses its leading zeros, while the decimal below keeps its trailing one.
    EXPECT_EQ(localStr::getStr("n"), "7");
    EXPECT_EQ(localStr::getStr("d"), "1.50");
    EXPECT_EQ(localStr::getStr("neg"), "-7");
}

TEST(LocalStr, DeviceLocaleToLanguageNumber) {
    struct device_case {
        const char* locale; // as LANG holds it
        int language;
    };
    // The region or script matters only for Chinese, where TW, HK and Hant give 7 and the rest 6.
    // "in" is the old code for Indonesian and lands on the same row as "id".
    const device_case cases[] = {
        {"ko_KR.UTF-8", 0},
        {"en_US.UTF-8", 1},
        {"en_GB", 1},
        {"es_MX.UTF-8", 2},
        {"es", 2},
        {"fr_FR.UTF-8", 3},
        {"fr_CA@euro", 3},
        {"de_AT", 4},
        {"ja_JP.eucJP", 5},
        {"zh_CN.UTF-8", 6},
        {"zh_SG", 6},
        {"zh", 6},
        {"zh_TW.UTF-8", 7},
        {"zh_HK", 7},
        {"zh-Hant", 7},
        {"id_ID.UTF-8", 9},
        {"in_ID", 9},
        {"pt_BR.UTF-8", 10},
        {"pt_PT", 10},
        {"th_TH.UTF-8", 11},
        {"vi_VN", 12},
        // Russian has a row but is never picked for the device; unlisted languages and no locale play English.
        {"ru_RU.UTF-8", 1},
        {"nb_NO.UTF-8", 1},
        {"it_IT", 1},
        {"C", 1},
        {"C.UTF-8", 1},
        {"POSIX", 1},
        {"", 1},
    };
    for (const auto& c : cases) {
        // Only LANG is given; the null arguments stand for unset variables.
        const std::string tag = engine::system_language_from(nullptr, nullptr, c.locale, nullptr);
        EXPECT_EQ(localStr::languageOfDevice(tag), c.language) << c.locale << " read as " << tag;
    }
}

TEST(LocalStr, FontsAndHanFormsByLanguage) {
    using engine::font_face;
    // Indexed by language number. Chinese, Japanese and Korean share code points for Han
    // characters but draw them differently, so the face has to follow the language: 0, 5 and 7
    // have their own, the others use the simplified one.
    const font_face han[localStr::languageCount] = {
        font_face::korean,
        font_face::simplified_chinese,
        font_face::simplified_chinese,
        font_face::simplified_chinese,
        font_face::simplified_chinese,
        font_face::japanese,
        font_face::simplified_chinese,
        font_face::traditional_chinese,
        font_face::simplified_chinese,
        font_face::simplified_chinese,
        font_face::simplified_chinese,
        font_face::simplified_chinese,
        font_face::simplified_chinese,
    };
    for (int n = 0; n < localStr::languageCount; ++n) {
        localStr::selectLanguage(n);
        const bool english = n == 1;
        EXPECT_EQ(localStr::localFont, english ? localStr::default_font_eng : localStr::default_font_global) << n;
        EXPECT_EQ(localStr::usesGlobalFont(), !english) << n;
        EXPECT_EQ(localStr::hanFaceOf(n), han[n]) << n;
    }
    localStr::selectLanguage(0);
}

TEST(LocalStr, TranslatedLabelsTightenLinesOnlyInTheGlobalFont) {
    localStr::setTableText(thirteenLanguages());
    // One language for each font: 1 uses the English font, 3 the global one.
    for (const int n : {1, 3}) {
        localStr::selectLanguage(n);
        engine::text_element text;
        text.font = "title";
        text.line_spacing = 1.5f;
        localStr::translateLabel(text, "hello");
        EXPECT_EQ(text.text, "hello " + std::to_string(n));
        EXPECT_FLOAT_EQ(text.line_spacing, n == 1 ? 1.5f : 1.5f * localStr::lineSpacing_global);
        EXPECT_EQ(text.font, "title"); // labels keep their font
    }
    localStr::selectLanguage(0);
}

} // namespace
