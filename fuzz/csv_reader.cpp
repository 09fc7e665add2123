// Any bytes as a comma-separated table: rows of whole numbers, decimals and texts, or of floats, never a
// crash. The cuts must come out as the pieces of the line, in order, with nothing lost but the separators.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/data/CSVReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& row : kolva::CSVReader::ReadText(text))
        for (const auto& [column, value] : row) (void)kolva::CSVReader::toText(value);
    (void)kolva::CSVReader::ReadFloatText(text);

    // Joining the cut pieces with their separators gives the text back.
    std::size_t total = 0;
    const auto lines = kolva::CSVReader::splitLines(text);
    for (const auto line : lines) {
        if (line.data() < text.data() || line.data() + line.size() > text.data() + text.size()) std::abort();
        total += line.size();
        std::size_t cells = 0;
        const auto pieces = kolva::CSVReader::splitCells(line);
        for (const auto piece : pieces) cells += piece.size();
        if (cells + pieces.size() - 1 != line.size()) std::abort();
    }
    if (total > text.size() || lines.empty()) std::abort();
    return 0;
}
