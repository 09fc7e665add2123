/*
 * Fills typed arguments into patterns with numbered placeholders. compose walks the pattern once
 * from left to right, copies plain text, and for each placeholder parses index, alignment and
 * format before handing the argument to to_text, which picks the formatter by the type the
 * argument holds. One flag carries the parse result through the steps, so a failure at any of them
 * ends in copying the placeholder as written.
 */
#include "engine/text/format.h"

#include <cstdlib>

#include "engine/text/number_format.h"

namespace engine {
namespace {

// read_int checks its limit after each digit, so with this bound the value never passes 9,999,999
// and cannot overflow an int.
constexpr int max_index = 999'999;
constexpr int max_alignment = 1000;

// Moves i past the digits it accepts. It fails when there are none or when the value passes limit;
// i then stays on the digit that was too much.
bool read_int(std::string_view s, std::size_t& i, int limit, int& value) {
    const std::size_t start = i;
    value = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        value = value * 10 + (s[i] - '0');
        if (value > limit) return false;
        ++i;
    }
    return i > start;
}

void skip_spaces(std::string_view s, std::size_t& i) {
    while (i < s.size() && s[i] == ' ') ++i;
}

} // namespace

std::string to_text(const format_arg& value, std::string_view format) {
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                // Texts and bools ignore the format.
                return v;
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? "True" : "False";
            } else if constexpr (std::is_same_v<T, time_ticks>) {
                return format_time_span(v, format);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                return detail::format_whole(v, format);
            } else if constexpr (std::is_same_v<T, float>) {
                return detail::format_single(v, format);
            } else {
                return detail::format_double(v, format);
            }
        },
        value.value());
}

std::string compose(std::string_view pattern, std::span<const format_arg> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '}') {
            out.push_back('}');
            // A doubled brace and a lone one both write a single "}"; they differ only in how much
            // of the pattern they use up.
            i += i + 1 < pattern.size() && pattern[i + 1] == '}' ? 2 : 1;
            continue;
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        const std::size_t close = pattern.find('}', i + 1);
        if (close == std::string_view::npos) {
            out.append(pattern.substr(i));
            break;
        }
        // "{index[,alignment][:format]}"; anything unreadable keeps the placeholder as written.
        const std::string_view item = pattern.substr(i, close - i + 1);
        std::size_t j = i + 1;
        int index = 0, alignment = 0;
        // The closing brace is neither a digit nor a space, so the reads below stop at it at the
        // latest and pattern[j] stays in range.
        bool ok = read_int(pattern, j, max_index, index);
        if (ok) skip_spaces(pattern, j);
        if (ok && pattern[j] == ',') {
            ++j;
            skip_spaces(pattern, j);
            const bool left = j < close && pattern[j] == '-';
            if (left) ++j;
            ok = read_int(pattern, j, max_alignment, alignment);
            if (left) alignment = -alignment;
            skip_spaces(pattern, j);
        }
        std::string_view format;
        if (ok && pattern[j] == ':') {
            format = pattern.substr(j + 1, close - j - 1);
            // The format takes everything up to the brace. Without one, leftover characters as in
            // "{0x}" leave j short of close and the placeholder is rejected.
            j = close;
        }
        ok = ok && j == close && static_cast<std::size_t>(index) < args.size();
        if (!ok) {
            out.append(item);
        } else {
            std::string text = to_text(args[index], format);
            // Widths count bytes. With 42, "{0,5}" puts three spaces before it and "{0,-5}" three
            // after it.
            const std::size_t width = static_cast<std::size_t>(std::abs(alignment));
            if (text.size() < width && alignment > 0) out.append(width - text.size(), ' ');
            out += text;
            if (text.size() < width && alignment < 0) out.append(width - text.size(), ' ');
        }
        i = close + 1;
    }
    return out;
}

std::string compose(std::string_view pattern, std::initializer_list<format_arg> args) {
    return compose(pattern, std::span<const format_arg>(args.begin(), args.size()));
}

} // namespace engine
