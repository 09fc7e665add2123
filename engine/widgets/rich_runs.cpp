/*
 * Turns marked-up text into a flat list of coloured runs and inline sprites in one pass from left
 * to right. The parser looks for each '<', has read_tag judge the body up to the '>', and keeps
 * the open colours on a stack, so closing a tag brings back the colour around it. Text that is no
 * valid tag goes through as characters, so malformed input loses nothing.
 */
#include "engine/widgets/rich_runs.h"

#include <optional>

namespace engine {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
std::optional<color> parse_hex(std::string_view v) {
    if (v.size() != 7 && v.size() != 9) return std::nullopt;
    if (v[0] != '#') return std::nullopt;
    // Alpha starts at 1 and keeps that value for the six-digit form, whose loop ends after three
    // pairs: "#FF8000" gives 1, 128/255, 0 and 1.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i * 2 + 1 < v.size(); ++i) {
        const int hi = hex_digit(v[1 + i * 2]), lo = hex_digit(v[2 + i * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return color{c[0], c[1], c[2], c[3]};
}

std::string_view unquote(std::string_view v) {
    // The length check keeps a lone quote character from matching itself as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

struct tag {
    enum kind { open_color, close_color, sprite } what;
    color c;
    std::string name;
};

// The tag whose body lies between '<' and '>', when it is one the screens know.
std::optional<tag> read_tag(std::string_view body) {
    if (body == "/color") return tag{tag::close_color, {}, {}};
    if (body.starts_with("color=")) {
        if (auto c = parse_hex(unquote(body.substr(6)))) return tag{tag::open_color, *c, {}};
        return std::nullopt;
    }
    if (body.starts_with("sprite ")) {
        std::string_view rest = body.substr(7);
        while (rest.starts_with(' ')) rest.remove_prefix(1);
        if (!rest.starts_with("name=")) return std::nullopt;
        const std::string_view name = unquote(rest.substr(5));
        if (name.empty()) return std::nullopt;
        return tag{tag::sprite, {}, std::string(name)};
    }
    return std::nullopt;
}

} // namespace

std::vector<rich_run> parse_rich_text(std::string_view text, color base) {
    std::vector<rich_run> runs;
    std::vector<color> stack;
    const auto current = [&] { return stack.empty() ? base : stack.back(); };
    const auto append = [&](std::string_view chars) {
        if (chars.empty()) return;
        const color c = current();
        if (!runs.empty() && runs.back().sprite.empty() && runs.back().color == c)
            runs.back().text += chars;
        else
            runs.push_back({std::string(chars), c, {}});
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t lt = text.find('<', i);
        if (lt == std::string_view::npos) {
            append(text.substr(i));
            break;
        }
        append(text.substr(i, lt - i));
        const std::size_t gt = text.find('>', lt + 1);
        const std::size_t next_lt = text.find('<', lt + 1);
        std::optional<tag> t;
        // A body counts only when its '>' comes before the next '<'. In
        // "a<b<color=#FF0000>c</color>" the first '<' fails this and stays a character, while the
        // second still opens red.
        if (gt != std::string_view::npos && (next_lt == std::string_view::npos || next_lt > gt))
            t = read_tag(text.substr(lt + 1, gt - lt - 1));
        if (!t || (t->what == tag::close_color && stack.empty())) {
            append(text.substr(lt, 1)); // not a tag: the '<' is a character
            i = lt + 1;
            continue;
        }
        if (t->what == tag::open_color)
            stack.push_back(t->c);
        else if (t->what == tag::close_color)
            stack.pop_back();
        else
            runs.push_back({{}, current(), t->name});
        i = gt + 1;
    }
    return runs;
}

// The base colour passed here does not matter: only the characters are joined, and a sprite's run
// has none.
std::string strip_rich_text(std::string_view text) {
    std::string out;
    for (const rich_run& r : parse_rich_text(text, {})) out += r.text;
    return out;
}

} // namespace engine
