/*
 * Turns a CSV table, with codes in its header and one language per line below, into lookups for
 * missing texts. read loads the file and hands it to parse, which fills the column map and the
 * rows that has_code and languages_without then consult.
 */
#include "game/check/text_codes.h"

#include "engine/scene/content.h"
#include "game/data/CSVReader.h"

namespace kolva {

text_table text_table::read(const engine::content_library& content, const std::string& path) {
    return parse(content.read_text(path, ".csv"), path + ".csv");
}

text_table text_table::parse(std::string_view text, std::string file) {
    text_table t;
    t.file_ = std::move(file);
    const std::vector<CSVReader::line> lines = CSVReader::splitTable(text);
    const std::vector<std::string_view>& header = lines[0].pieces;
    // A code that appears twice ends up with its later column: a header of id,a,b,a maps a to 3.
    for (std::size_t j = 0; j < header.size(); ++j) t.columns_[std::string(header[j])] = j;
    // Empty lines at the end are no languages.
    std::size_t last = lines.size();
    while (last > 1 && lines[last - 1].pieces.size() == 1 && lines[last - 1].pieces[0].empty()) --last;
    // Row i - 1 comes from line i, so blank lines in the middle must stay or line_of_language
    // would point at the wrong line.
    for (std::size_t i = 1; i < last; ++i) {
        std::vector<std::string> cells;
        for (std::string_view piece : lines[i].pieces) cells.push_back(CSVReader::clean(piece));
        t.rows_.push_back(std::move(cells));
    }
    return t;
}

bool text_table::has_code(std::string_view code) const { return columns_.count(std::string(code)) > 0; }

std::vector<int> text_table::languages_without(std::string_view code, int languages) const {
    std::vector<int> without;
    const auto column = columns_.find(std::string(code));
    for (int n = 0; n < languages; ++n) {
        const bool has_line = n < static_cast<int>(rows_.size());
        // A line may be shorter than the header, so the column is checked against that row's own
        // size. An unknown code counts as missing in each language asked for, and so does a
        // language past the last row.
        const bool has_text = has_line && column != columns_.end() && column->second < rows_[n].size() &&
                              !rows_[n][column->second].empty();
        if (!has_text) without.push_back(n);
    }
    return without;
}

} // namespace kolva
