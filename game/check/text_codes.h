#pragma once
// The localisation table as the content check reads it: which codes it has and, per code, the languages that
// have no text for it, with the line of each language in the file.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class content_library;
}

namespace kolva {

class text_table {
public:
    // The table at the content path (".csv" added); a missing file is an engine::content_error.
    static text_table read(const engine::content_library& content, const std::string& path);
    // The same over text already loaded; file names the table in messages.
    static text_table parse(std::string_view text, std::string file);

    const std::string& file() const { return file_; }
    // Language lines, not counting empty lines at the end of the file.
    int language_lines() const { return static_cast<int>(rows_.size()); }
    // The line of language n in the file (the first language is line 2).
    static int line_of_language(int n) { return n + 2; }
    bool has_code(std::string_view code) const;
    // The languages, of the first `languages`, whose line has no text (or an empty one) for code.
    std::vector<int> languages_without(std::string_view code, int languages) const;

private:
    std::string file_;
    std::unordered_map<std::string, std::size_t> columns_; // code → its last column (the reader keeps the last)
    std::vector<std::vector<std::string>> rows_;           // per language line, the cleaned cells
};

} // namespace kolva
