#pragma once
// Small WAV files written by the tests: silence of a given length, or a header to take apart.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kolva_test {

inline void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
inline void put16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}

// A RIFF WAV image: `frames` frames of silence, the data chunk claiming `claimed` bytes (default: what is there).
inline std::string wav_bytes(int rate, int channels, int bits, std::uint32_t frames, std::uint16_t format = 1,
                             std::int64_t claimed = -1) {
    const std::uint32_t data = frames * static_cast<std::uint32_t>(channels * bits / 8);
    std::string s = "RIFF";
    put32(s, 36 + data);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, format);
    put16(s, static_cast<std::uint16_t>(channels));
    put32(s, static_cast<std::uint32_t>(rate));
    put32(s, static_cast<std::uint32_t>(rate * channels * bits / 8));
    put16(s, static_cast<std::uint16_t>(channels * bits / 8));
    put16(s, static_cast<std::uint16_t>(bits));
    s += "data";
    put32(s, claimed < 0 ? data : static_cast<std::uint32_t>(claimed));
    s.append(data, '\0');
    return s;
}

// Writes root/path.wav: mono 16-bit 22050 Hz silence of that many seconds.
inline void write_wav(const std::filesystem::path& root, const std::string& path, double seconds) {
    const auto file = root / (path + ".wav");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << wav_bytes(22050, 1, 16, static_cast<std::uint32_t>(seconds * 22050));
}

} // namespace kolva_test
