/*
 * Finds the rate, channel count and length of an Ogg Vorbis stream by stepping from page to page,
 * without decoding any sound. The first page must hold the Vorbis identification header, and its
 * serial number picks the stream to follow. Later pages with that serial overwrite the frame
 * count, so the last complete one decides the length. The walk ends quietly at the first bytes
 * that are not a whole page.
 */
#include "engine/sound/ogg_info.h"

#include <cstring>

namespace engine {

namespace {

std::uint64_t le(const std::byte* p, int bytes) {
    std::uint64_t v = 0;
    // Starts at the highest byte because the file is little-endian: 44 AC 00 00 (hex) becomes
    // 0xAC44, which is 44100.
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<std::uint64_t>(p[i]);
    return v;
}

std::optional<ogg_info> fail(std::string* why, const char* reason) {
    if (why) *why = reason;
    return std::nullopt;
}

constexpr std::size_t page_header = 27; // "OggS", version, flags, position, serial, sequence, checksum, segments

} // namespace

std::optional<ogg_info> read_ogg_info(std::span<const std::byte> file, std::string* why) {
    ogg_info info;
    std::size_t at = 0;
    std::uint64_t serial = 0;
    bool first = true;
    // The subtraction cannot wrap: a page is stepped over only after its whole body was found
    // inside the file.
    while (file.size() - at >= page_header && std::memcmp(file.data() + at, "OggS", 4) == 0) {
        const std::byte* page = file.data() + at;
        const std::size_t segments = static_cast<std::size_t>(page[26]);
        if (file.size() - at < page_header + segments) break; // a page cut short: the file ends before it
        std::size_t body = 0;
        // The body's size is the sum of the segment table, so entries of 255, 255 and 10 make 520
        // bytes.
        for (std::size_t s = 0; s < segments; ++s) body += static_cast<std::size_t>(page[page_header + s]);
        const std::size_t body_at = at + page_header + segments;
        if (file.size() - body_at < body) break;
        const std::uint64_t page_serial = le(page + 14, 4);
        if (first) {
            // The identification header: packet type 1, "vorbis", version, channels, rate.
            const std::byte* id = file.data() + body_at;
            // Sixteen bytes reach just to the end of the rate field, the last one read here.
            if (body < 16 || static_cast<int>(id[0]) != 1 || std::memcmp(id + 1, "vorbis", 6) != 0)
                return fail(why, "not an Ogg Vorbis stream");
            info.channels = static_cast<int>(id[11]);
            info.sample_rate = static_cast<int>(le(id + 12, 4));
            if (info.channels < 1 || info.channels > 8 || info.sample_rate < 1000 || info.sample_rate > 192000)
                return fail(why, "unsupported sample format");
            serial = page_serial;
            first = false;
        } else if (page_serial == serial) {
            const std::uint64_t position = le(page + 6, 8);
            if (position != ~std::uint64_t{0}) info.frames = position; // -1: no packet ends on this page
        }
        at = body_at + body;
    }
    if (first) return fail(why, "not an Ogg file");
    return info;
}

} // namespace engine
