/*
 * Collects short messages, ages them by the frame time and writes them as one rich text string. A
 * line is spread over three parallel vectors (text, colour, remaining time), which must grow and
 * shrink together. log appends at the back and on_update drops from the front, so the order stays
 * oldest first.
 */
#include "game/ui/ui_log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/text/rich_text.h"
#include "engine/widgets/text_element.h"

namespace kolva {

engine::current<ui_log> ui_log::instance;

const engine::class_desc& ui_log::static_desc() {
    static const engine::class_desc d = engine::describe<ui_log>("ui_log")
                                            .base<engine::component>()
                                            .reference("tx", &ui_log::tx)
                                            .field("displayTime", &ui_log::displayTime)
                                            .field("maxCount", &ui_log::maxCount)
                                            .done();
    return d;
}

ui_log::~ui_log() {
    if (instance == this) instance = nullptr;
}

void ui_log::on_create() {
    instance = this;
    if (!tx) tx = get_component<engine::text_element>();
}

void ui_log::on_destroy() {
    if (instance == this) instance = nullptr;
}

void ui_log::removeOldest() {
    if (ar_str.empty()) return;
    ar_str.erase(ar_str.begin());
    ar_color.erase(ar_color.begin());
    ar_timer.erase(ar_timer.begin());
}

void ui_log::log(const std::string& str, engine::color c) {
    // Without this return a limit of 0 would hang the loop below: an empty list still has size 0
    // >= 0, and removeOldest has nothing to take away.
    if (maxCount <= 0) return;
    while (static_cast<int>(ar_str.size()) >= maxCount) removeOldest();
    ar_str.push_back(str);
    // The colour's own alpha is cut off, because render appends one worked out from the remaining
    // time.
    ar_color.push_back(engine::hex_rgba(c).substr(0, 6));
    ar_timer.push_back(displayTime);
}

void ui_log::write(const std::string& str, engine::color c) {
    if (instance) instance->log(str, c);
}

void ui_log::on_update() {
    const float dt = static_cast<float>(clock().delta);
    // Expired lines are counted first and removed afterwards, since erasing inside the loop would
    // invalidate its iterators.
    int expired = 0;
    for (float& t : ar_timer) {
        t -= dt;
        if (t <= 0) ++expired;
    }
    // Lines go oldest first: with one display time for all, the expired ones are the oldest.
    for (; expired > 0; --expired) removeOldest();
    if (engine::text_element* text = tx.get()) text->text = render();
}

std::string ui_log::alphaByte(float timer, float displayTime) {
    // With a display time of 5, 4 seconds left give 1.6, clamped to 1 and "FF"; 1.25 seconds give
    // 0.5, then 127.5, rounded to 128 and "80". A display time of 0 skips the division and gives
    // "00".
    const float share = displayTime > 0 ? std::clamp(2 * timer / displayTime, 0.0f, 1.0f) : 0.0f;
    // A half goes to the even byte.
    const int byte = static_cast<int>(std::nearbyint(share * 255));
    // Two digits and the terminator; the clamp above keeps the byte within 255, so it fits.
    char buf[3];
    std::snprintf(buf, sizeof buf, "%02X", byte);
    return buf;
}

std::string ui_log::render() const {
    std::string out;
    for (std::size_t i = 0; i < ar_str.size(); ++i)
        out += "<color=#" + ar_color[i] + alphaByte(ar_timer[i], displayTime) + ">" + ar_str[i] + "</color>\n";
    return out;
}

} // namespace kolva
