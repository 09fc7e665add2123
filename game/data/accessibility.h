#pragma once
// The player's accessibility options, kept in the preferences: the screen shake, the hit flash and white
// flashes, the hit-stop freeze, the colour-blind palette of the damage types (which also marks each damage
// number with its type's shape), the text size and the high-contrast HUD. Without attached stores (a bare test
// scene) every option reads as its default and a change is not kept.
#include <array>
#include <string_view>

namespace kolva {

class accessibility {
public:
    static constexpr const char* key_shake = "option_shake";
    static constexpr const char* key_flash = "option_flash";
    static constexpr const char* key_hitStop = "option_hitStop";
    static constexpr const char* key_colorBlind = "option_colorBlind";
    static constexpr const char* key_textSize = "option_textSize";
    static constexpr const char* key_highContrast = "option_highContrast";

    // The text sizes the options page offers, in per cent. Any saved size from minTextSize to maxTextSize is
    // used (the layout check tries others); one outside reads as 100.
    static constexpr std::array<int, 3> textSizes{100, 125, 150};
    static constexpr int minTextSize = 50;
    static constexpr int maxTextSize = 300;

    static bool shake();        // the camera shakes on blows (default on)
    static bool flash();        // hit units flash white, effects flash (default on)
    static bool hitStop();      // a landed blow freezes the game for a few frames (default on)
    static bool colorBlind();   // damage types in the colour-blind palette, numbers marked (default off)
    static int textSize();      // in per cent, 100 by default
    static bool highContrast(); // the HUD drawn on solid dark plates with bright texts (default off)

    static void setShake(bool on);
    static void setFlash(bool on);
    static void setHitStop(bool on);
    static void setColorBlind(bool on);
    static void setTextSize(int percent); // a size outside minTextSize..maxTextSize is ignored
    static void setHighContrast(bool on);

    // Counts the option changes made through the setters, so what is read every frame (the weapon's orbs)
    // reads the options again only after one changed.
    static unsigned revision();

    // The next offered text size after percent (150 goes back to 100).
    static int nextTextSize(int percent);
    // Every screen and world text drawn at the saved text size from now on.
    static void applyTextSize();
    // One of the option keys above.
    static bool isKey(std::string_view key);
};

} // namespace kolva
