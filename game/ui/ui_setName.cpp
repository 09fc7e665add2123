/*
 * Turns whatever was typed into a name fit to show, or makes up a numbered one, then saves it and
 * hands it to the hero. Cleaning works on whole UTF-8 characters held as views into the typed
 * text, so trimming and cutting cannot split one, and the result is copied out only at the end.
 */
#include "game/ui/ui_setName.h"

#include <cstdio>

#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "engine/widgets/text_input.h"
#include "game/core/hero.h"
#include "game/data/DataBase.h"
#include "game/flow/game.h"

namespace kolva {

const engine::class_desc& ui_setName::static_desc() {
    static const engine::class_desc d = engine::describe<ui_setName>("ui_setName")
                                            .base<engine::component>()
                                            .reference("inputField", &ui_setName::inputField)
                                            .op("setName", &ui_setName::setName)
                                            .done();
    return d;
}

namespace {
// The length of the UTF-8 sequence a lead byte opens, 0 for a byte that cannot open one.
std::size_t sequence_length(unsigned char b) {
    if (b < 0x80) return 1;
    // 0x80 to 0xC1 fall through to 0: they are continuation bytes and the two leads that could
    // only open overlong forms. Bytes above 0xF4 would lie beyond the last code point.
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF4) return 4;
    return 0;
}
bool is_space(std::string_view ch) { return ch == " " || ch == "\xC2\xA0" || ch == "\xE3\x80\x80"; }
} // namespace

std::string ui_setName::cleanName(std::string_view typed) {
    std::vector<std::string_view> chars;
    for (std::size_t i = 0; i < typed.size();) {
        const auto b = static_cast<unsigned char>(typed[i]);
        std::size_t n = sequence_length(b);
        // A sequence cut off by the end of the text is broken, and each byte after the lead must
        // have the form 10xxxxxx.
        bool valid = n > 0 && i + n <= typed.size();
        for (std::size_t k = 1; valid && k < n; ++k)
            valid = (static_cast<unsigned char>(typed[i + k]) & 0xC0) == 0x80;
        if (!valid) {
            // Only the lead is skipped, so the bytes after it get their own chance: E3 41 loses E3
            // and keeps "A".
            ++i; // a broken byte is dropped
            continue;
        }
        const std::string_view ch = typed.substr(i, n);
        i += n;
        // C0 controls, DEL, C1 controls (U+0080..U+009F), and line and paragraph separators.
        const bool control = (n == 1 && (b < 0x20 || b == 0x7F)) ||
                             (n == 2 && b == 0xC2 && static_cast<unsigned char>(ch[1]) < 0xA0) ||
                             ch == "\xE2\x80\xA8" || ch == "\xE2\x80\xA9";
        if (!control) chars.push_back(ch);
    }
    std::size_t first = 0, last = chars.size();
    while (first < last && is_space(chars[first])) ++first;
    while (last > first && is_space(chars[last - 1])) --last;
    // Counted in characters, not bytes: sixteen characters of three bytes each keep all 48 bytes.
    if (last - first > maxNameLength) last = first + maxNameLength;
    while (last > first && is_space(chars[last - 1])) --last; // a cut may end on a space
    std::string out;
    for (std::size_t i = first; i < last; ++i) out += chars[i];
    return out;
}

std::string ui_setName::defaultName(int n) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", n);
    return std::string("player") + digits;
}

void ui_setName::setName() {
    const std::string typed = inputField ? inputField->text : std::string();
    std::string name = cleanName(typed);
    if (name.empty()) name = defaultName(engine::shared_random().range_int(1, 1000));
    DataBase::playerName(name);
    if (engine::game_object* o = game::playerHero.get())
        if (auto* h = o->get_component<hero>()) h->name = name;
    // Any other step stays as it is, so naming again cannot move the progress back.
    if (DataBase::startSettingStep() == 1) DataBase::startSettingStep(2);
    object().set_active(false);
}

} // namespace kolva
