#pragma once
// The localisation table: every text the player reads, by code, in the current language.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kolva {

class localStr {
public:
    using row = std::unordered_map<std::string, std::string>; // text code → text of one language

    static std::vector<row> ar_str; // one row per language, in language-number order
    static int languageNum;         // the current language, the row index into ar_str

    // The text of code in the current language with every "/n" turned into a line break; "#none" for a null
    // code or one the row lacks. While no table is loaded every code is missing. A language number past the
    // rows is std::out_of_range.
    static std::string getStr(std::string_view code);
    static std::string getStr(const char* code);
    static std::string getStr(const std::string& code) { return getStr(std::string_view(code)); }

    // Replaces the table with a single language row and selects it.
    static void setTable(row table);
};

} // namespace kolva
