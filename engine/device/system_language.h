#pragma once
// The device's interface language, read from the locale variables the way gettext reads them: LANGUAGE
// (its first entry) wins unless the locale is "C" or "POSIX"; otherwise the first set of LC_ALL, LC_MESSAGES
// and LANG. The answer is a lower-case language code ("fr", "pt", "ko"); Chinese carries its script:
// "zh-Hant" for Taiwan, Hong Kong, Macau and an explicit Hant script, "zh-Hans" for every other Chinese.
// Empty when nothing names a language.
#include <string>
#include <string_view>

namespace engine {

// The language of the process environment.
std::string system_language();

// The same from the given variable values (null or empty: unset).
std::string system_language_from(const char* lc_all, const char* lc_messages, const char* lang,
                                 const char* language);

// The language of one locale name: "fr_FR.UTF-8" → "fr", "zh_TW" → "zh-Hant", "zh-Hans-CN" → "zh-Hans",
// "pt-BR" → "pt"; empty for "C", "POSIX" or an empty name.
std::string language_of_locale(std::string_view locale);

} // namespace engine
