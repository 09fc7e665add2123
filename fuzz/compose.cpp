// Any pattern and arguments through the composite formatter: never a crash, and a text without braces comes
// back unchanged. Half the patterns start from the localisation table's texts, the patterns the game really
// formats ("{0} x{1}", "[{0}][LV.{1}] {2}", ...), with fuzzed bytes spliced in.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/text/format.h"
#include "game/data/CSVReader.h"

namespace {

std::vector<std::string>& table_texts() {
    static std::vector<std::string> texts;
    return texts;
}

engine::format_arg make_arg(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<int>(0, 5)) {
    case 0:
        return in.ConsumeIntegral<std::int64_t>();
    case 1:
        return in.ConsumeFloatingPoint<float>();
    case 2:
        return in.ConsumeFloatingPoint<double>();
    case 3:
        return in.ConsumeBool();
    case 4:
        return engine::time_ticks(in.ConsumeIntegral<std::int64_t>());
    default:
        return in.ConsumeRandomLengthString(16);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::set_log_sink([](engine::log_level, std::string_view) {});
    std::ifstream file(KOLVA_CONTENT "/local/localStr.csv", std::ios::binary);
    if (!file) return 0; // raw patterns only
    std::stringstream text;
    text << file.rdbuf();
    for (const auto& row : kolva::CSVReader::ReadText(text.str()))
        for (const auto& [code, value] : row) table_texts().push_back(kolva::CSVReader::toText(value));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    std::vector<engine::format_arg> args;
    const int count = in.ConsumeIntegralInRange<int>(0, 4);
    for (int i = 0; i < count; ++i) args.push_back(make_arg(in));

    std::string pattern;
    const auto& texts = table_texts();
    if (!texts.empty() && in.ConsumeBool()) {
        pattern = texts[in.ConsumeIntegralInRange<std::size_t>(0, texts.size() - 1)];
        const std::size_t at = in.ConsumeIntegralInRange<std::size_t>(0, pattern.size());
        pattern.insert(at, in.ConsumeRandomLengthString(32));
    } else {
        pattern = in.ConsumeRemainingBytesAsString();
    }

    const std::string out = engine::compose(pattern, args);
    if (pattern.find_first_of("{}") == std::string::npos && out != pattern) std::abort();
    return 0;
}
