/*
 * Derives a language code from the locale variables of the environment. system_language() reads
 * them, system_language_from() decides which one counts, and language_of_locale() reduces a locale
 * name to a code. An empty result means that no language could be told.
 */
#include "engine/device/system_language.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace engine {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool is_set(const char* v) { return v && *v; }

bool is_c_locale(std::string_view locale) {
    // With no dot, substr takes the whole name; "C.UTF-8" counts as the plain C locale too.
    const auto dot = locale.find('.');
    const std::string_view base = locale.substr(0, dot);
    return base == "C" || base == "POSIX";
}

} // namespace

std::string language_of_locale(std::string_view locale) {
    if (locale.empty() || is_c_locale(locale)) return {};
    // Drop the codeset and the modifier: "zh_TW.UTF-8@radical" → "zh_TW".
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::vector<std::string> parts;
    // Splits at either separator: "zh_Hant-HK" becomes "zh", "hant", "hk".
    while (!locale.empty()) {
        const auto sep = locale.find_first_of("_-");
        parts.push_back(lower(locale.substr(0, sep)));
        if (sep == std::string_view::npos) break;
        locale.remove_prefix(sep + 1);
    }
    if (parts.empty() || parts[0].empty()) return {};
    const std::string& language = parts[0];
    if (language != "zh") return language;
    // The first part that decides wins, so "zh_Hans_HK" gives "zh-Hans" although "hk" alone would
    // give "zh-Hant".
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return "zh-Hant";
        if (p == "hans") return "zh-Hans";
    }
    return "zh-Hans";
}

std::string system_language_from(const char* lc_all, const char* lc_messages, const char* lang,
                                 const char* language) {
    // An empty variable counts as unset and lets the next one decide.
    const char* locale = is_set(lc_all) ? lc_all : is_set(lc_messages) ? lc_messages : is_set(lang) ? lang : "";
    // gettext ignores LANGUAGE while the locale is the plain C one.
    if (is_set(language) && *locale && !is_c_locale(locale)) {
        std::string_view list(language);
        while (!list.empty()) {
            const auto colon = list.find(':');
            // Entries that name no language are passed over: "C:de" gives "de".
            const std::string found = language_of_locale(list.substr(0, colon));
            if (!found.empty()) return found;
            if (colon == std::string_view::npos) break;
            list.remove_prefix(colon + 1);
        }
    }
    // Reached when LANGUAGE is unset, ignored or yields nothing.
    return language_of_locale(locale);
}

std::string system_language() {
    return system_language_from(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"),
                                std::getenv("LANGUAGE"));
}

} // namespace engine
