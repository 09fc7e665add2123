#pragma once
// The layout check: every screen of the screen tree laid out in every language, offscreen in the 720 x 1280
// reference frame with the shipped fonts, the way the game draws it. It reports each text that overflows its
// box (even at its smallest size), cuts a word to fit, overlaps another text or runs into a neighbouring
// element, or falls outside the frame.
//
// Screens: the field's HUD in the town, in a farm dungeon and in an arena; every screen below the tree's
// root that starts hidden, opened in the town (and the game-over screen on each map); the message pop-up with
// every message the game raises; the townsmen's dialogs with their options.
#include <string>
#include <vector>

#include "game/run/run_settings.h"

namespace kolva {

struct layout_problem {
    std::string file;     // the screen file inside the content folder ("ui/ui.json")
    int line = 0;         // the line of the text's element (0 when it cannot be told)
    std::string screen;   // the element's path below the screen tree's root ("arena/box/tx_tut")
    std::string language; // the language's own name
    std::string message;

    // "file:line: screen [language]: message".
    std::string text() const;
};

struct layout_check_options {
    float text_scale = 1;       // texts at this factor of their size (the player's text size)
    std::vector<int> languages; // language numbers to check; empty: all thirteen
};

class layout_check {
public:
    // Runs the game as `base` would (content folder, seed) once per language, headless.
    layout_check(const run_settings& base, const char* argv0, layout_check_options what = {});

    // Lays everything out and returns every problem found, by language, then screen, then element.
    std::vector<layout_problem> run();

private:
    run_settings base_;
    const char* argv0_;
    layout_check_options what_;
};

} // namespace kolva
