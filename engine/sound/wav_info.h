#pragma once
// The header of a RIFF WAV file of integer PCM samples: enough to know a clip's length without a sound device.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

struct wav_info {
    int sample_rate = 0;
    int channels = 0;
    int bits_per_sample = 0;
    std::uint32_t data_bytes = 0; // as far as the file really holds them
    double seconds() const;
};

// Reads the "fmt " and "data" chunks; nothing for anything else (the reason in *why when given).
std::optional<wav_info> read_wav_info(std::span<const std::byte> file, std::string* why = nullptr);

} // namespace engine
