#pragma once
// The headers of an Ogg Vorbis file: channels and rate from the identification header, the length from the
// last page's sample position. Enough to know a clip's length without decoding it or a sound device.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

struct ogg_info {
    int sample_rate = 0;
    int channels = 0;
    std::uint64_t frames = 0; // the last complete page's sample position
    double seconds() const { return sample_rate > 0 ? static_cast<double>(frames) / sample_rate : 0.0; }
};

// Walks the pages of the file's first stream; nothing for anything else (the reason in *why when given).
std::optional<ogg_info> read_ogg_info(std::span<const std::byte> file, std::string* why = nullptr);

} // namespace engine
