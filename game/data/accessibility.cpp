/*
 * Reads each option from the preferences on every call and writes a change straight back, so no
 * option value is cached here. The on/off options share one pair of helpers that store 1 or 0. The
 * text size has its own range check and is also pushed into the engine's text scale. The only
 * state held here is a counter that the setters raise.
 */
#include "game/data/accessibility.h"

#include <algorithm>

#include "engine/widgets/text_element.h"
#include "game/data/storage.h"

namespace kolva {

namespace {

bool readSwitch(const char* key, bool fallback) {
    if (!storage::attached()) return fallback;
    // Only a stored 1 reads as on; another number, such as 2, reads as off even when the fallback
    // is on.
    return storage::prefs().get_int(key, fallback ? 1 : 0) == 1;
}

unsigned changes = 0;

void writeSwitch(const char* key, bool on) {
    // Counted even when the value is the same or no store is attached: a reader may reload once
    // too often but does not miss a change.
    ++changes;
    if (storage::attached()) storage::prefs().set_int(key, on ? 1 : 0);
}

} // namespace

bool accessibility::shake() { return readSwitch(key_shake, true); }
bool accessibility::flash() { return readSwitch(key_flash, true); }
bool accessibility::hitStop() { return readSwitch(key_hitStop, true); }
bool accessibility::colorBlind() { return readSwitch(key_colorBlind, false); }
bool accessibility::highContrast() { return readSwitch(key_highContrast, false); }

int accessibility::textSize() {
    if (!storage::attached()) return 100;
    const auto saved = storage::prefs().get_int(key_textSize, 100);
    // The range is tested on the value as stored, before the cast to int.
    return saved >= minTextSize && saved <= maxTextSize ? static_cast<int>(saved) : 100;
}

void accessibility::setShake(bool on) { writeSwitch(key_shake, on); }
void accessibility::setFlash(bool on) { writeSwitch(key_flash, on); }
void accessibility::setHitStop(bool on) { writeSwitch(key_hitStop, on); }
void accessibility::setColorBlind(bool on) { writeSwitch(key_colorBlind, on); }
void accessibility::setHighContrast(bool on) { writeSwitch(key_highContrast, on); }

void accessibility::setTextSize(int percent) {
    // Refused before the counter moves, so an ignored size does not make readers reload.
    if (percent < minTextSize || percent > maxTextSize) return;
    ++changes;
    if (storage::attached()) storage::prefs().set_int(key_textSize, percent);
    // Reads the size back from the store, so it has to follow the write.
    applyTextSize();
}

unsigned accessibility::revision() { return changes; }

int accessibility::nextTextSize(int percent) {
    const auto it = std::find(textSizes.begin(), textSizes.end(), percent);
    // The first test guards the second, as end() must not be advanced. 100 gives 125; 150 and a
    // size not offered, such as 110, both give 100.
    if (it == textSizes.end() || it + 1 == textSizes.end()) return textSizes.front();
    return *(it + 1);
}

void accessibility::applyTextSize() { engine::text_element::text_scale = static_cast<float>(textSize()) / 100.0f; }

bool accessibility::isKey(std::string_view key) {
    return key == key_shake || key == key_flash || key == key_hitStop || key == key_colorBlind ||
           key == key_textSize || key == key_highContrast;
}

} // namespace kolva
