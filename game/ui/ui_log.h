#pragma once
// The log of gains: a short list of coloured lines ("<sprite name=dia> x50") at the side of the field. A new
// line stays opaque for the first half of its display time and then fades out; at most maxCount lines are
// kept, the oldest dropped first.
#include <string>
#include <vector>

#include "engine/core/current.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {
class text_element;
}

namespace kolva {

class ui_log : public engine::component {
    KOLVA_COMPONENT(ui_log)

public:
    static engine::current<ui_log> instance; // the live log, cleared when it goes

    engine::ref<engine::text_element> tx; // the rendered log (the text on this object when not given)
    std::vector<std::string> ar_str;      // the lines, oldest first
    std::vector<std::string> ar_color;    // each line's colour as RRGGBB
    std::vector<float> ar_timer;          // each line's remaining seconds
    float displayTime = 5;                // lifetime of a new line in seconds
    int maxCount = 10;                    // most lines kept

    ~ui_log() override;
    // instance = this.
    void on_create() override;
    void on_destroy() override;
    // Counts every line's time down by the frame time, drops one oldest line per line whose time is up, and
    // rebuilds the text.
    void on_update() override;

    // Appends a line in colour c with displayTime to live; with maxCount lines held the oldest goes first.
    void log(const std::string& str, engine::color c);
    // The same on the live log; nothing while there is none.
    static void write(const std::string& str, engine::color c);

    // The lines as drawn: "<color=#" + RRGGBB + alpha byte + ">" + line + "</color>\n" each.
    std::string render() const;
    // min(1, 2 × timer ÷ displayTime) × 255 rounded, as two upper-case hexadecimal digits.
    static std::string alphaByte(float timer, float displayTime);

private:
    void removeOldest();
};

} // namespace kolva
