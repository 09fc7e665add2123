/*
 * Cuts UTF-8 text into runs that can each be drawn with one font face. Each code point is decoded,
 * classified by script and mapped to a font group, and a run ends where the group changes. The
 * face of a CJK run is settled only when it closes, once all its characters have been seen.
 */
#include "engine/render/script_runs.h"

#include <cstdint>

namespace engine {
namespace {

// Kana, Hangul and Han are told apart to choose a face but share one group, so mixing them does
// not split a run.
enum class script { neutral, latin, hangul, kana, han, thai };
enum class group { none, latin, cjk, thai };

// Decodes one code point at offset; an invalid or truncated sequence reads as U+FFFD of one byte.
char32_t decode(std::string_view s, std::size_t at, std::size_t& length) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t b0 = byte(at);
    // Failures below leave the length at 1, so the caller always advances and tries again at the
    // next byte.
    length = 1;
    if (b0 < 0x80) return b0;
    std::size_t n = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        n = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4;
        cp = b0 & 0x07;
    } else {
        return 0xFFFD;
    }
    if (at + n > s.size()) return 0xFFFD;
    for (std::size_t i = 1; i < n; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(at + i) & 0x3F);
    }
    // Indexed by sequence length, this rejects overlong forms: C0 80 decodes to 0, below the 0x80
    // a two-byte sequence must reach. Surrogates and values past 0x10FFFF are refused too.
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < smallest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    length = n;
    return cp;
}

bool in(char32_t cp, char32_t lo, char32_t hi) { return cp >= lo && cp <= hi; }

// The order of tests matters: half-width kana at FF66 to FF9F also lie in the wider FF00 to FFEF
// range that counts as Han. What no range claims, such as Cyrillic or U+FFFD, ends up as latin.
script classify(char32_t cp) {
    if (cp < 0x80) {
        const bool letter = in(cp, 'A', 'Z') || in(cp, 'a', 'z');
        return letter ? script::latin : script::neutral;
    }
    if (cp == 0xA0 || in(cp, 0x0300, 0x036F) || in(cp, 0x200B, 0x200D) || in(cp, 0xFE00, 0xFE0F))
        return script::neutral;
    if (in(cp, 0x0E00, 0x0E7F)) return script::thai;
    if (in(cp, 0x1100, 0x11FF) || in(cp, 0x3130, 0x318F) || in(cp, 0xA960, 0xA97F) || in(cp, 0xAC00, 0xD7FF))
        return script::hangul;
    if (in(cp, 0x3040, 0x30FF) || in(cp, 0x31F0, 0x31FF) || in(cp, 0xFF66, 0xFF9F)) return script::kana;
    if (in(cp, 0x2E80, 0x2FDF) || in(cp, 0x3000, 0x303F) || in(cp, 0x3100, 0x312F) || in(cp, 0x31A0, 0x31BF) ||
        in(cp, 0x3200, 0x4DBF) || in(cp, 0x4E00, 0x9FFF) || in(cp, 0xF900, 0xFAFF) || in(cp, 0xFE30, 0xFE4F) ||
        in(cp, 0xFF00, 0xFFEF) || in(cp, 0x20000, 0x3FFFF))
        return script::han;
    return script::latin;
}

group group_of(script s) {
    switch (s) {
    case script::neutral:
        return group::none;
    case script::latin:
        return group::latin;
    case script::thai:
        return group::thai;
    default:
        return group::cjk;
    }
}

} // namespace

// The runs cover the text without gaps. "Hi 漢字" gives a latin run of bytes 0 to 2, its space
// included, and a han_face run of 6 bytes from offset 3.
std::vector<text_run> split_script_runs(std::string_view utf8, font_face han_face) {
    std::vector<text_run> runs;
    group current = group::none;
    std::size_t run_begin = 0;
    bool has_kana = false, has_hangul = false;

    // One kana makes the whole CJK run Japanese, even the ideographs before it, and outranks
    // Hangul.
    const auto close = [&](std::size_t end) {
        font_face face = font_face::latin;
        if (current == group::thai) face = font_face::thai;
        if (current == group::cjk)
            face = has_kana ? font_face::japanese : (has_hangul ? font_face::korean : han_face);
        runs.push_back({face, run_begin, end - run_begin});
        has_kana = has_hangul = false;
    };

    std::size_t at = 0;
    while (at < utf8.size()) {
        std::size_t length = 0;
        const script s = classify(decode(utf8, at, length));
        const group g = group_of(s);
        // Neutral characters never start a run: they stay in the current one, and leading ones
        // join the first run because run_begin is still 0.
        if (g != group::none && g != current) {
            if (current != group::none) {
                // close reads current and the two flags, so it comes before they take in the new
                // character.
                close(at);
                run_begin = at;
            }
            current = g;
        }
        has_kana = has_kana || s == script::kana;
        has_hangul = has_hangul || s == script::hangul;
        at += length;
    }
    if (!utf8.empty()) {
        // Text of neutral characters alone, such as "123", becomes a single latin run; empty text
        // gives none.
        if (current == group::none) current = group::latin;
        close(utf8.size());
    }
    return runs;
}

} // namespace engine
