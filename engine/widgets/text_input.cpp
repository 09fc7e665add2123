/*
 * Edits a line of UTF-8 text while focused and shows it through a text view and a placeholder.
 * on_update passes the frame's keys to apply_typing, refresh copies the state to the views, and
 * unfocus hands the finished text to the bound method. Lengths and backspaces count code points,
 * not bytes. A direct write to text shows only at the next refresh.
 */
#include "engine/widgets/text_input.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/widgets/text_element.h"

namespace engine {

const class_desc& text_input::static_desc() {
    static const class_desc d = describe<text_input>("text_input")
                                    .base<selectable>()
                                    .field("text", &text_input::text)
                                    .field("max_length", &text_input::max_length)
                                    .reference("text_view", &text_input::text_view)
                                    .reference("placeholder", &text_input::placeholder)
                                    .reference("target", &text_input::target)
                                    .field("target_path", &text_input::target_path)
                                    .field("method", &text_input::method)
                                    .op("set_text", &text_input::set_text)
                                    .done();
    return d;
}

std::size_t code_points(std::string_view utf8) {
    std::size_t n = 0;
    // Counts the bytes that are not continuation bytes (10xxxxxx): "é" is C3 A9 and counts once.
    for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

namespace {
// Byte length of the code point starting at i (1 for a stray byte).
std::size_t cp_length(std::string_view s, std::size_t i) {
    // Starting at 1 makes the callers' loops advance even on a stray continuation byte.
    std::size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    return n;
}
// Pops continuation bytes up to and including the byte that leads them: 61 C3 A9 becomes 61. An
// empty string stays empty.
void pop_code_point(std::string& s) {
    while (!s.empty()) {
        const bool continuation = (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80;
        s.pop_back();
        if (!continuation) return;
    }
}
} // namespace

void text_input::refresh() {
    if (text_element* view = text_view.get()) {
        // What the player typed shows as typed: a "<" in a name is a character, never markup.
        view->rich_text = false;
        // The caret bar goes only into the view, so it is neither counted nor sent.
        view->text = focused_ ? text + "|" : text;
    }
    if (game_object* p = placeholder.get()) p->set_active(text.empty() && !focused_);
}

void text_input::focus() {
    if (!can_click() || focused_) return;
    focused_ = true;
    refresh();
}

void text_input::unfocus() {
    if (!focused_) return;
    // Cleared before the method is invoked, so a nested unfocus returns at once instead of calling
    // it again.
    focused_ = false;
    refresh();
    if (!method.empty())
        if (game_object* t = binding_target(*this, target, target_path)) t->invoke(method, text, caller(object()));
}

// Works without focus and calls no method. Whole code points are kept up to max_length, so "abcd"
// with 3 gives "abc"; 0 or less means no limit. Control characters are kept here, unlike in
// apply_typing.
void text_input::set_text(std::string value) {
    text.clear();
    for (std::size_t i = 0; i < value.size();) {
        const std::size_t n = cp_length(value, i);
        if (max_length > 0 && code_points(text) >= static_cast<std::size_t>(max_length)) break;
        text.append(value, i, n);
        i += n;
    }
    refresh();
}

void text_input::apply_typing(std::string_view typed, int backspaces, bool submit) {
    if (!focused_) return;
    // Backspaces come before the typed text, so in a full field both in one call replace the last
    // character.
    for (int i = 0; i < backspaces; ++i) pop_code_point(text);
    std::size_t count = code_points(text);
    for (std::size_t i = 0; i < typed.size();) {
        const std::size_t n = cp_length(typed, i);
        const auto c = static_cast<unsigned char>(typed[i]);
        const bool control = n == 1 && (c < 0x20 || c == 0x7F);
        if (!control && (max_length <= 0 || count < static_cast<std::size_t>(max_length))) {
            text.append(typed.substr(i, n));
            ++count;
        }
        i += n;
    }
    refresh();
    // Comes last so that the method receives the text with this call's typing in it.
    if (submit) unfocus();
}

void text_input::on_update() {
    if (!focused_) return;
    const input_state& in = world().input();
    const int backspaces = in.went_down("Backspace") ? 1 : 0;
    const bool submit = in.went_down("Return") || in.went_down("KP Enter");
    if (!in.text().empty() || backspaces || submit) apply_typing(in.text(), backspaces, submit);
}

// The base call drops a held press, which keeps the count of pressed widgets right.
void text_input::on_disable() {
    // Hidden or going away: editing stops without a reply (the objects it would call may be going too).
    selectable::on_disable();
    if (!focused_) return;
    focused_ = false;
    refresh();
}

} // namespace engine
