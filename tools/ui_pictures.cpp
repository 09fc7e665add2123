#include "tools/ui_pictures.h"

namespace icons {

namespace {

// Frames fill the square: a rounded box whose rim (outline, shade, light) lies inside the slice, so the middle
// rows and columns are all alike and stretch without a seam.
constexpr float round_r = 26;
const sdf frame_shape = box({64, 64}, {59.5f, 59.5f}, round_r);

void button(canvas& c) {
    c.piece(frame_shape, hex(0xf4f4f4), 9, 6);
    // A soft band of light over the upper half, ending well inside the slice at the sides.
    c.fill(box({64, 40}, {46, 14}, 12), with_alpha(hex(0xffffff), 0.22f));
}
void button_pressed(canvas& c) {
    c.fill(grow(frame_shape, outline_w), outline_col);
    c.fill(frame_shape, hex(0xc9c9c9));
    // Pressed in: the shade falls on the upper left rim, and nothing shines.
    c.fill([](v2 p) { return std::max(frame_shape(p), -frame_shape(p - v2{5, 7})); }, hex(0x9a9a9a));
}
void button_disabled(canvas& c) {
    c.fill(grow(frame_shape, outline_w), hex(0x6e6a72));
    c.fill(frame_shape, hex(0xb4b4b4));
    c.fill([](v2 p) { return std::max(frame_shape(p), -frame_shape(p + v2{3, 4})); }, hex(0x9c9c9c));
}
void panel(canvas& c) {
    c.piece(frame_shape, hex(0xffffff), 6, 4);
    // An inset line a little inside the rim, as a carved border.
    c.fill(subtract(box({64, 64}, {47, 47}, 16), box({64, 64}, {45, 45}, 14.5f)),
           with_alpha(hex(0xffffff), 0.35f));
}
// Tabs: rounded at the top, straight at the bottom where they meet their page.
const sdf tab_shape = unite({box({64, 50}, {59.5f, 45.5f}, round_r), box({64, 100}, {59.5f, 28}, 0)});
void tab(canvas& c) { c.piece(intersect(tab_shape, box({64, 64}, {64, 62}, 0)), hex(0xbdbdbd), 6, 3); }
void tab_selected(canvas& c) {
    c.piece(intersect(tab_shape, box({64, 64}, {64, 62}, 0)), hex(0xffffff), 6, 5);
    c.fill(box({64, 30}, {40, 6}, 6), with_alpha(hex(0xffffff), 0.5f));
}

// ---- action icons ----

const col steel = hex(0xbcc6d3), wood = hex(0xb5834a), gold = hex(0xf2c23a), sky = hex(0x7fd8ff);

// A hammer swung round: the head at the top, a sweep of arrows around it.
void icon_spin(canvas& c) {
    c.piece(subtract(ring({64, 66}, 44, 12), half_plane({64, 66}, {-1, 0.25f})), sky, 4, 3);
    c.piece(poly({{14, 58}, {34, 58}, {24, 80}}), sky, 3, 2);
    c.piece(subtract(ring({64, 66}, 44, 12), half_plane({64, 66}, {1, -0.25f})), hex(0xe6f7ff), 4, 3);
    c.piece(poly({{114, 74}, {94, 74}, {104, 52}}), hex(0xe6f7ff), 3, 2);
    c.set_turn(-30);
    c.piece(capsule({64, 50}, {64, 100}, 6), wood, 4, 3);
    c.piece(box({64, 44}, {24, 14}, 4), steel, 6, 4);
    c.set_turn(0);
}
// A boot kicking off with speed lines behind.
void icon_sprint(canvas& c) {
    for (int i = 0; i < 3; ++i) {
        const float y = 46 + 16 * static_cast<float>(i);
        c.piece(capsule({14 + 6 * static_cast<float>(i), y}, {44, y}, 4), hex(0xe6f7ff), 2, 1.5f);
    }
    const sdf boot = unite({box({80, 52}, {14, 26}, 6), box({88, 84}, {26, 12}, 8)});
    c.piece(boot, hex(0x8f5a33), 6, 4);
    c.flat(box({80, 34}, {14, 6}, 3), hex(0x5b3a2a), 3, 2);
    c.flat(box({90, 95}, {24, 3}, 2), hex(0x3b2a22), 0, 0);
    c.piece(poly({{60, 16}, {76, 16}, {68, 4}}), gold, 2, 1.5f);
}
// Automatic play: a round arrow about a small gear.
void icon_auto(canvas& c) {
    c.piece(subtract(ring({64, 64}, 44, 11), poly({{64, 64}, {128, 8}, {128, 40}})), hex(0x9be37a), 4, 3);
    c.piece(poly({{110, 18}, {114, 46}, {88, 36}}), hex(0x9be37a), 3, 2);
    std::vector<v2> teeth = star({64, 64}, 8, 26, 19, 22.5f);
    c.piece(subtract(poly(teeth), circle({64, 64}, 8)), steel, 5, 3);
}

} // namespace

std::vector<ui_picture> ui_pictures() {
    return {
        {"sprite/ui/button", frame_px, button},
        {"sprite/ui/button_pressed", frame_px, button_pressed},
        {"sprite/ui/button_disabled", frame_px, button_disabled},
        {"sprite/ui/panel", frame_px, panel},
        {"sprite/ui/tab", frame_px, tab},
        {"sprite/ui/tab_selected", frame_px, tab_selected},
        {"sprite/ui/icon_spin", 128, icon_spin},
        {"sprite/ui/icon_sprint", 128, icon_sprint},
        {"sprite/ui/icon_auto", 128, icon_auto},
    };
}

} // namespace icons
