#include "game/data/CSVReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/scene/content.h"

namespace kolva {

namespace {

bool is_white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view trim_white(std::string_view t) {
    while (!t.empty() && is_white(t.front())) t.remove_prefix(1);
    while (!t.empty() && is_white(t.back())) t.remove_suffix(1);
    return t;
}

// The text without blanks around and without a leading plus (which std::from_chars does not take); empty for
// a second sign after the plus.
std::string_view unsigned_part(std::string_view t) {
    t = trim_white(t);
    if (t.empty() || t.front() != '+') return t;
    t.remove_prefix(1);
    return !t.empty() && (t.front() == '+' || t.front() == '-') ? std::string_view{} : t;
}

// Header names, then one row per further line; cell(raw piece) makes the stored value.
template <class Row, class Cell> std::vector<Row> read_rows(std::string_view text, Cell&& cell) {
    std::vector<Row> rows;
    CSVReader::cutter lines(text);
    if (!lines.next()) return rows;
    const std::vector<std::string> names(lines.pieces().begin(), lines.pieces().end());
    while (lines.next()) {
        const std::vector<std::string_view>& pieces = lines.pieces();
        Row& r = rows.emplace_back();
        const std::size_t n = std::min(names.size(), pieces.size());
        r.reserve(n);
        for (std::size_t j = 0; j < n; ++j) r.insert_or_assign(names[j], cell(pieces[j]));
    }
    return rows;
}

bool may_be_number(std::string_view t) {
    for (char c : t)
        if (!is_white(c) && c != '+' && c != '-' && c != '.' && (c < '0' || c > '9')) return false;
    return true;
}

} // namespace

std::string_view CSVReader::skipBom(std::string_view text) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (text.substr(0, bom.size()) == bom) text.remove_prefix(bom.size());
    return text;
}

std::vector<CSVReader::line> CSVReader::splitTable(std::string_view text) {
    std::vector<line> lines;
    cutter c(text);
    while (c.next()) lines.push_back({c.number(), c.pieces()});
    return lines;
}

bool CSVReader::cutter::next() {
    if (done_) return false;
    pieces_.clear();
    commas_.clear();
    // One walk to the line's end, noting each comma with the parity of the quotes before it: a comma splits
    // when the quotes after it are even in number, that is when its parity is the whole line's.
    bool odd = false;
    std::size_t end = 0;
    for (; end < rest_.size(); ++end) {
        const char c = rest_[end];
        if (c == '\r' || c == '\n') break;
        if (c == TRIM_CHARS)
            odd = !odd;
        else if (c == ',')
            commas_.emplace_back(end, odd);
    }
    const std::string_view text = rest_.substr(0, end);
    std::size_t start = 0;
    for (const auto& [at, odd_before] : commas_) {
        if (odd_before != odd) continue;
        pieces_.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces_.push_back(text.substr(start));
    ++number_;
    if (end == rest_.size()) {
        done_ = true;
    } else {
        // A CR LF or LF CR pair is one break; CR CR or LF LF are two.
        const char c = rest_[end];
        if (end + 1 < rest_.size() && (rest_[end + 1] == '\r' || rest_[end + 1] == '\n') && rest_[end + 1] != c)
            ++end;
        rest_.remove_prefix(end + 1);
    }
    return true;
}

std::vector<std::string_view> CSVReader::splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        // A CR LF or LF CR pair is one break; CR CR or LF LF are two.
        if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c) ++i;
        start = i + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string_view> CSVReader::splitCells(std::string_view line) {
    // A comma splits when the quotes after it are even in number: count them from the end.
    std::size_t quotes_after = static_cast<std::size_t>(std::count(line.begin(), line.end(), TRIM_CHARS));
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == TRIM_CHARS) {
            --quotes_after;
        } else if (line[i] == ',' && quotes_after % 2 == 0) {
            cells.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    cells.push_back(line.substr(start));
    return cells;
}

std::string CSVReader::clean(std::string_view piece) {
    while (!piece.empty() && piece.front() == TRIM_CHARS) piece.remove_prefix(1);
    while (!piece.empty() && piece.back() == TRIM_CHARS) piece.remove_suffix(1);
    if (piece.find('\\') == std::string_view::npos) return std::string(piece);
    std::string out;
    out.reserve(piece.size());
    for (char c : piece)
        if (c != '\\') out.push_back(c);
    return out;
}

std::string CSVReader::cellText(std::string_view piece) {
    std::string cleaned = clean(piece);
    if (!may_be_number(cleaned)) return cleaned;
    return toText(parse(std::move(cleaned)));
}

CSVReader::value CSVReader::parse(std::string cleaned) {
    const std::string_view t = unsigned_part(cleaned);
    if (!t.empty()) {
        std::int32_t whole = 0;
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), whole);
        if (ec == std::errc{} && end == t.data() + t.size()) return whole;
    }
    if (auto d = decimal::parse(cleaned)) return std::move(*d);
    return cleaned;
}

float CSVReader::parseFloat(std::string_view cleaned) {
    const std::string_view t = unsigned_part(cleaned);
    if (t.empty()) return 0;
    float v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc{} || end != t.data() + t.size() || !std::isfinite(v)) return 0;
    return v;
}

std::string CSVReader::toText(const value& v) {
    if (const auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
    if (const auto* d = std::get_if<decimal>(&v)) return d->text();
    return std::get<std::string>(v);
}

std::vector<CSVReader::row> CSVReader::ReadText(std::string_view text) {
    return read_rows<row>(text, [](std::string_view piece) { return parse(clean(piece)); });
}

std::vector<CSVReader::floatRow> CSVReader::ReadFloatText(std::string_view text) {
    return read_rows<floatRow>(text, [](std::string_view piece) { return parseFloat(clean(piece)); });
}

std::vector<CSVReader::row> CSVReader::Read(const engine::content_library& content, std::string_view file) {
    return ReadText(content.read_text(file, ".csv"));
}

std::vector<CSVReader::floatRow> CSVReader::ReadFloat(const engine::content_library& content,
                                                      std::string_view file) {
    return ReadFloatText(content.read_text(file, ".csv"));
}

} // namespace kolva
