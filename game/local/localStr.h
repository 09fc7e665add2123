#pragma once
// The localisation table: every text the player reads, by code, in the current language. One live instance
// survives scene loads; it reads the table when it is created (a row per language, a column per code) and
// picks the language: the saved choice ("lang" in the preferences), else the device's language.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/current.h"
#include "engine/render/script_runs.h"
#include "engine/scene/component.h"

namespace engine {
class text_element;
}

namespace kolva {

class localStr : public engine::component {
    KOLVA_COMPONENT(localStr)

public:
    // Codes are looked up by string_view without building a string each time.
    struct code_hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using row = std::unordered_map<std::string, std::string, code_hash, std::equal_to<>>; // code → text
    static constexpr std::string_view default_font_eng = "eng";
    static constexpr std::string_view default_font_global = "global";
    static constexpr std::string_view pref_lang = "lang"; // the saved choice, a whole number

    static engine::current<localStr> instance; // the live table, cleared when it goes
    static std::vector<row> ar_str;            // one row per language, in language-number order
    static std::string systemLanguage;         // the device language read at start-up when no choice was saved
    static int languageNum;                    // the current language, the row index into ar_str
    // Moves on with every choice of a language or a table: a text built from getStr is stale once it moved.
    static inline std::uint64_t revision = 0;
    std::string font_eng{default_font_eng};            // font role for English
    std::string font_global{default_font_global};      // font role for every other language
    static constexpr float lineSpacing_global = 0.64f; // line-spacing factor of texts in the global font
    static std::string localFont;                      // font_eng when languageNum is 1, else font_global
    std::string filePath = "local/localStr";           // content path of the table

    // The number of languages and the name each is shown by, in its own language.
    static constexpr int languageCount = 13;
    static const std::array<std::string_view, languageCount> ar_langName;

    ~localStr() override;
    // A second copy destroys its object; the first becomes instance, survives scene loads, reads the table
    // and picks the language. A table with fewer than languageCount rows is logged as an error; a saved
    // language the table has no row for is ignored with a warning (the device language is used).
    void on_create() override;
    void on_destroy() override;

    // The text of code in the current language with every "/n" turned into a line break; "#none" for a null
    // code or one the row lacks. While no table is loaded every code is missing. A language number past the
    // rows is std::out_of_range.
    static std::string getStr(std::string_view code);
    static std::string getStr(const char* code);
    static std::string getStr(const std::string& code) { return getStr(std::string_view(code)); }

    // Switches language: the ad manager restarts its interstitial interval, langNum is saved under "lang",
    // the live table's object is destroyed and the scene "game" reloads at the end of the frame, so the table
    // that the reloaded scene brings starts with the saved choice. A number outside 0..languageCount − 1 is
    // logged and changes nothing.
    static void setLang(int langNum);

    // The language a device language tag is played in: Korean 0, English 1 (also for Russian and every
    // language without a row of its own), Spanish 2, French 3, German 4, Japanese 5, simplified Chinese 6,
    // traditional Chinese 7, Indonesian 9, Portuguese 10, Thai 11, Vietnamese 12.
    static int languageOfDevice(std::string_view tag);
    // Makes langNum the current language and localFont its font (of the live table, else the default roles).
    static void selectLanguage(int langNum);
    // The font role of a language number: font_eng for 1, else font_global (of the live table, else the
    // default roles).
    static std::string fontOf(int langNum);
    // True when the current language draws in the global font.
    static bool usesGlobalFont();
    // The glyph forms Han ideographs take in a language: Japanese, Korean and traditional Chinese their
    // own, every other language simplified Chinese. The renderer follows the current language with it.
    static engine::font_face hanFaceOf(int langNum);
    // A fixed label's translation: the line spacing times lineSpacing_global in the global font, then the
    // text of code.
    static void translateLabel(engine::text_element& text, std::string_view code);

    // Replaces the table with a single language row and selects it.
    static void setTable(row table);
    // Replaces the table with the rows of a comma-separated table text (tests, tools).
    static void setTableText(std::string_view csv);

private:
    static bool localFontIsGlobal; // localFont was chosen as the global font
};

} // namespace kolva
