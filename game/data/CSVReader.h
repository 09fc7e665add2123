#pragma once
// The comma-separated table reader. The first line holds the column names; each further line is a row, a
// dictionary from column name to the cell's value. Cells are cut at commas outside double quotes, lose their
// leading and trailing quotes and every backslash, and become a 32-bit whole number, an exact decimal or the
// text itself, in that order of preference. A row shorter than the header lacks the missing columns; extra
// cells are ignored; of two columns with the same name the later one wins.
//
// The two expressions below define the cuts. The reader applies them with an equivalent linear scan (the
// standard library's regex engine takes about a second on the localisation table); the tests hold the scan
// to the expressions.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "game/data/decimal.h"

namespace engine {
class content_library;
}

namespace kolva {

class CSVReader {
public:
    // A comma followed by an even number of double quotes up to the end of the line: a comma outside quotes.
    static constexpr std::string_view SPLIT_RE = R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))";
    // CR LF, LF CR, a lone LF or a lone CR, tried in that order.
    static constexpr std::string_view LINE_SPLIT_RE = "\r\n|\n\r|\n|\r";
    // Trimmed from both ends of every cell.
    static constexpr char TRIM_CHARS = '"';

    // One line of a table cut into its raw pieces, with its number in the file (the header is line 1).
    struct line {
        int number = 0;
        std::vector<std::string_view> pieces;
    };

    using value = std::variant<std::int32_t, decimal, std::string>;
    using row = std::unordered_map<std::string, value>;
    using floatRow = std::unordered_map<std::string, float>;

    // The rows of the table at the content path (".csv" added); a missing file is an engine::content_error.
    static std::vector<row> Read(const engine::content_library& content, std::string_view file);
    // The same with every cell a single-precision float, 0 for a cell that is not a number.
    static std::vector<floatRow> ReadFloat(const engine::content_library& content, std::string_view file);
    // The same over text already loaded (a leading UTF-8 byte-order mark is skipped).
    static std::vector<row> ReadText(std::string_view text);
    static std::vector<floatRow> ReadFloatText(std::string_view text);

    // Every line of the text (a leading UTF-8 byte-order mark skipped) cut into pieces, the header first: the
    // one cut that the reader and the content check share, so both count lines and cells alike.
    static std::vector<line> splitTable(std::string_view text);
    // Cuts a table's text line after line in a single pass over it, exactly as splitLines and splitCells cut
    // it (a leading byte-order mark skipped), without building the list of every line first.
    class cutter {
    public:
        explicit cutter(std::string_view text) : rest_(skipBom(text)) {}
        // Cuts the next line; false once every line was given.
        bool next();
        // The line's number in the file (the header is 1) and its raw pieces, valid until the next cut.
        int number() const { return number_; }
        const std::vector<std::string_view>& pieces() const { return pieces_; }

    private:
        std::string_view rest_;
        bool done_ = false;
        int number_ = 0;
        std::vector<std::string_view> pieces_;
        std::vector<std::pair<std::size_t, bool>> commas_; // offset, odd number of quotes before it
    };
    // The text form a piece's value has, toText(parse(clean(piece))), built as one string: only a piece
    // made of blanks, signs, digits and points can be a number, every other one is its cleaned text.
    static std::string cellText(std::string_view piece);
    // The text without a leading UTF-8 byte-order mark.
    static std::string_view skipBom(std::string_view text);
    // The pieces between the matches of LINE_SPLIT_RE / SPLIT_RE, an empty first or last piece included, so
    // "" gives one empty piece and "a," gives "a" and "".
    static std::vector<std::string_view> splitLines(std::string_view text);
    static std::vector<std::string_view> splitCells(std::string_view line);
    // The piece without its leading and trailing double quotes and with every backslash dropped.
    static std::string clean(std::string_view piece);
    // A 32-bit whole number (blanks around and a sign allowed), else a decimal, else the text.
    static value parse(std::string cleaned);
    // A single-precision float (blanks, a sign and an exponent allowed), or 0.
    static float parseFloat(std::string_view cleaned);
    // The text form of a value: the number's digits, or the text.
    static std::string toText(const value& v);
};

} // namespace kolva
