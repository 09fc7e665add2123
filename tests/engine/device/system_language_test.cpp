/*
 * Checks how a locale name becomes a language tag and which environment variable gets to supply
 * that name. Two tables feed locale names and variable values in as plain arguments, so those
 * tests do not depend on the machine's settings. The last test goes through the real process
 * environment, which the whole test program shares, so it saves the variables first and restores
 * them at the end.
 */
#include "engine/device/system_language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::language_of_locale;
using engine::system_language_from;

TEST(SystemLanguage, LanguageOfOneLocaleName) {
    struct locale_case {
        const char* locale;
        const char* language;
    };
    // Encoding, modifier and region are dropped and case is lowered, so "EN_us" gives "en". A
    // written script beats the region: "zh-Hant-CN" stays "zh-Hant" though "zh_CN.UTF-8" gives
    // "zh-Hans".
    const locale_case cases[] = {
        {"fr_FR.UTF-8", "fr"},
        {"fr", "fr"},
        {"de_DE@euro", "de"},
        {"sr_RS.UTF-8@latin", "sr"},
        {"pt-BR", "pt"},
        {"EN_us", "en"},
        {"ko_KR.eucKR", "ko"},
        {"in_ID", "in"},
        // Chinese carries its script: the region decides where the script is not written.
        {"zh_CN.UTF-8", "zh-Hans"},
        {"zh", "zh-Hans"},
        {"zh_SG", "zh-Hans"},
        {"zh-Hans-CN", "zh-Hans"},
        {"zh_TW.UTF-8", "zh-Hant"},
        {"zh_HK", "zh-Hant"},
        {"zh_MO", "zh-Hant"},
        {"zh-Hant", "zh-Hant"},
        {"zh_TW.UTF-8@radical", "zh-Hant"},
        {"zh-Hant-CN", "zh-Hant"},
        // Nothing names a language.
        {"C", ""},
        {"POSIX", ""},
        {"C.UTF-8", ""},
        {"", ""},
        {".UTF-8", ""},
        {"_US", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(language_of_locale(c.locale), c.language) << '"' << c.locale << '"';
}

TEST(SystemLanguage, VariablesInTheOrderGettextReadsThem) {
    struct env_case {
        const char* lc_all;
        const char* lc_messages;
        const char* lang;
        const char* language;
        const char* expected;
    };
    const env_case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, ""},
        {nullptr, nullptr, "ja_JP.UTF-8", nullptr, "ja"},
        {nullptr, "es_ES", "ja_JP", nullptr, "es"},          // LC_MESSAGES over LANG
        {"de_DE", "es_ES", "ja_JP", nullptr, "de"},          // LC_ALL over both
        {"", "", "ja_JP", "", "ja"},                         // empty is unset
        {nullptr, nullptr, "en_US.UTF-8", "pt_BR:pt", "pt"}, // LANGUAGE first...
        {nullptr, nullptr, "en_US.UTF-8", ":C:th_TH", "th"}, // ...its first entry that names a language
        {"ko_KR", nullptr, nullptr, "vi", "vi"},
        {nullptr, nullptr, "C", "fr_FR", ""}, // ...but not under the C locale
        {"C.UTF-8", nullptr, "ko_KR", "fr", ""},
        {nullptr, nullptr, nullptr, "fr", ""},  // nothing set is the C locale
        {nullptr, nullptr, "it_IT", "C", "it"}, // a list naming nothing falls back
    };
    for (const auto& c : cases) {
        // A std::string cannot be built from a null pointer, so unset variables need a word of
        // their own.
        auto show = [](const char* v) { return v ? '"' + std::string(v) + '"' : std::string("unset"); };
        EXPECT_EQ(system_language_from(c.lc_all, c.lc_messages, c.lang, c.language), c.expected)
            << "LC_ALL " << show(c.lc_all) << ", LC_MESSAGES " << show(c.lc_messages) << ", LANG " << show(c.lang)
            << ", LANGUAGE " << show(c.language);
    }
}

TEST(SystemLanguage, ReadsTheProcessEnvironment) {
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
    // The optional tells an unset variable from an empty one, and the string is copied because
    // later setenv calls may invalidate what getenv returned.
    std::vector<std::optional<std::string>> saved;
    for (const char* n : names) {
        const char* v = std::getenv(n);
        saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        ::unsetenv(n);
    }
    ::setenv("LANG", "en_US.UTF-8", 1);
    ::setenv("LC_MESSAGES", "zh_HK.UTF-8", 1);
    EXPECT_EQ(engine::system_language(), "zh-Hant");
    ::setenv("LANGUAGE", "id", 1);
    // LANGUAGE applies here because LC_MESSAGES names a locale other than C.
    EXPECT_EQ(engine::system_language(), "id");
    // EXPECT failures do not leave the test, so this restore still runs after one; an ASSERT above
    // would skip it.
    for (std::size_t i = 0; i < saved.size(); ++i)
        saved[i] ? ::setenv(names[i], saved[i]->c_str(), 1) : ::unsetenv(names[i]);
}

} // namespace
