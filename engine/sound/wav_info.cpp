/*
 * Reads a WAV file's sample format and the size of its sound data by stepping through the RIFF
 * chunks. Chunks of other kinds are skipped, the format must come before the data, and the walk
 * ends at the first data chunk. Sizes given in the file are checked against the bytes really
 * present before they are used. The length in seconds is then worked out from the stored fields.
 */
#include "engine/sound/wav_info.h"

#include <cstring>

namespace engine {

namespace {

std::uint32_t le32(const std::byte* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t le16(const std::byte* p) {
    return static_cast<std::uint16_t>(static_cast<std::uint16_t>(p[0]) | static_cast<std::uint16_t>(p[1]) << 8);
}
bool tag_is(const std::byte* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

std::optional<wav_info> fail(std::string* why, const char* reason) {
    if (why) *why = reason;
    return std::nullopt;
}

} // namespace

double wav_info::seconds() const {
    // 16-bit stereo has 2 × 2 = 4 bytes per frame, so 176400 bytes at 44100 Hz last 1 s. A default
    // wav_info gives 0 rather than dividing by zero.
    const int frame_bytes = channels * (bits_per_sample / 8);
    if (sample_rate <= 0 || frame_bytes <= 0) return 0;
    return static_cast<double>(data_bytes / static_cast<std::uint32_t>(frame_bytes)) / sample_rate;
}

std::optional<wav_info> read_wav_info(std::span<const std::byte> file, std::string* why) {
    // The size field between the two tags is not consulted; the span's own size sets the limit.
    if (file.size() < 12 || !tag_is(file.data(), "RIFF") || !tag_is(file.data() + 8, "WAVE"))
        return fail(why, "not a RIFF WAVE file");
    wav_info info;
    bool have_fmt = false;
    std::size_t at = 12;
    while (at <= file.size() && file.size() - at >= 8) { // a padded last chunk may end past the file
        const std::byte* chunk = file.data() + at;
        const std::uint32_t size = le32(chunk + 4);
        const std::size_t body = at + 8;
        const std::size_t left = file.size() - body;
        if (tag_is(chunk, "fmt ")) {
            // Both sizes matter: the chunk must claim the 16 bytes read below, and the file must
            // hold them.
            if (size < 16 || left < 16) return fail(why, "the format chunk is too short");
            const std::byte* f = file.data() + body;
            if (le16(f) != 1) return fail(why, "only integer PCM samples are read");
            info.channels = le16(f + 2);
            info.sample_rate = static_cast<int>(le32(f + 4));
            info.bits_per_sample = le16(f + 14);
            if (info.channels < 1 || info.channels > 8 || info.sample_rate < 1000 || info.sample_rate > 192000 ||
                (info.bits_per_sample != 8 && info.bits_per_sample != 16 && info.bits_per_sample != 24 &&
                 info.bits_per_sample != 32))
                return fail(why, "unsupported sample format");
            have_fmt = true;
        } else if (tag_is(chunk, "data")) {
            if (!have_fmt) return fail(why, "the data chunk comes before the format chunk");
            // A chunk that claims 1000 bytes in a file with 600 left counts as 600.
            info.data_bytes = static_cast<std::uint32_t>(size <= left ? size : left);
            return info;
        }
        // Leaving here also keeps the next offset within one padding byte of the file's end.
        if (size > left) break;
        // A body of 5 bytes is followed by one padding byte, so the next chunk starts 6 bytes on.
        at = body + size + (size & 1u); // chunks are padded to an even length
    }
    return fail(why, have_fmt ? "no data chunk" : "no format chunk");
}

} // namespace engine
