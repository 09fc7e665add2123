// The WAV header reader over any bytes: it answers or refuses, never reads past the end, and what it answers
// is a length the bytes really hold.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/sound/wav_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = std::as_bytes(std::span(data, size));
    std::string why;
    if (const auto info = engine::read_wav_info(bytes, &why)) {
        if (info->data_bytes > size) std::abort();
        const double s = info->seconds();
        if (!std::isfinite(s) || s < 0) std::abort();
    } else if (why.empty()) {
        std::abort();
    }
    return 0;
}
