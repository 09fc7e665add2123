#include "game/check/text_codes.h"

#include "engine/scene/content.h"
#include "game/data/CSVReader.h"

namespace kolva {

namespace {

std::string_view skip_bom(std::string_view text) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (text.substr(0, bom.size()) == bom) text.remove_prefix(bom.size());
    return text;
}

} // namespace

text_table text_table::read(const engine::content_library& content, const std::string& path) {
    return parse(content.read_text(path, ".csv"), path + ".csv");
}

text_table text_table::parse(std::string_view text, std::string file) {
    text_table t;
    t.file_ = std::move(file);
    const std::vector<std::string_view> lines = CSVReader::splitLines(skip_bom(text));
    const std::vector<std::string_view> header = CSVReader::splitCells(lines[0]);
    for (std::size_t j = 0; j < header.size(); ++j) t.columns_[std::string(header[j])] = j;
    std::size_t last = lines.size();
    while (last > 1 && lines[last - 1].empty()) --last;
    for (std::size_t i = 1; i < last; ++i) {
        std::vector<std::string> cells;
        for (std::string_view piece : CSVReader::splitCells(lines[i])) cells.push_back(CSVReader::clean(piece));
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
        const bool has_text = has_line && column != columns_.end() && column->second < rows_[n].size() &&
                              !rows_[n][column->second].empty();
        if (!has_text) without.push_back(n);
    }
    return without;
}

} // namespace kolva
