// Draws every icon and sprite of the game into content/sprite/ as PNG files: equipment, food, currencies,
// grade frames, the chests, the shop's tabs and the gacha's rays, arena tier badges, the inline rich-text
// sprites and the field sprites.
//
//   make_icons [CONTENT_DIR] [--check] [--sheet FILE.png [--sheet-px N]]
//
// CONTENT_DIR defaults to the repository's content folder. The output is the same bytes on every run.
// --check writes nothing into the content and fails when a committed picture differs from what it draws.
// --sheet also writes a contact sheet of everything at 64 px, or N px (for judging the style).
#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/paint.h"

namespace fs = std::filesystem;
using namespace icons;

namespace {

// ---- palette ---------------------------------------------------------------------------------------------

const col wood = hex(0xb5834a), dark_wood = hex(0x7a4c2a), leather = hex(0x8f5a33), dark_leather = hex(0x5b3a2a);
const col iron = hex(0x8d96a3), steel = hex(0xbcc6d3), dark_steel = hex(0x6f7888);
const col gold = hex(0xf2c23a), copper = hex(0xcf7f4a), silver = hex(0xdde4ec), bone = hex(0xeee3c8);
const col white = hex(0xffffff), cloth = hex(0xdcc7a0);
const col fire = hex(0xf0582a), fire_hot = hex(0xffc640), water = hex(0x3b8cf0), water_light = hex(0x93d4ff);
const col air = hex(0xc4f2c6), air_light = hex(0xf0fff0), leaf = hex(0x5cbf4a);

// The grade colours of the game's lists: grey-white, green, blue, purple.
col grade_col(int g) {
    static const col c[4] = {hex(0xe6e6e6), hex(0x66d94d), hex(0x4da6ff), hex(0xbf73ff)};
    return c[std::clamp(g, 1, 4) - 1];
}
// The accent of a grade on metal work: plain, green, blue, purple.
col accent(int g) { return g == 1 ? silver : grade_col(g); }

// ---- shared bits ----------------------------------------------------------------------------------------

void flame(canvas& c, v2 at, float s, col outer = fire, col inner = fire_hot) {
    const std::vector<v2> f{{at.x, at.y - 20 * s}, {at.x + 9 * s, at.y - 6 * s}, {at.x + 10 * s, at.y + 4 * s},
                            {at.x + 4 * s, at.y + 11 * s}, {at.x - 4 * s, at.y + 11 * s},
                            {at.x - 10 * s, at.y + 4 * s}, {at.x - 7 * s, at.y - 5 * s}, {at.x - 3 * s, at.y - 2 * s}};
    c.piece(poly(f), outer, 4, 2);
    c.fill(unite({circle({at.x, at.y + 4 * s}, 5.5f * s), poly({{at.x, at.y - 6 * s}, {at.x + 5 * s, at.y + 3 * s},
                                                                 {at.x - 5 * s, at.y + 3 * s}})}),
           inner);
}
void droplet(canvas& c, v2 at, float s, col colour = water, col shine = water_light) {
    const sdf d = unite({circle({at.x, at.y + 4 * s}, 9 * s),
                         poly({{at.x, at.y - 14 * s}, {at.x + 8.2f * s, at.y + 1 * s}, {at.x - 8.2f * s, at.y + 1 * s}})});
    c.piece(d, colour, 4, 2);
    c.fill(ellipse({at.x - 3 * s, at.y + 2 * s}, 2.4f * s, 4 * s), shine);
}
void swirl(canvas& c, v2 at, float s, col colour = air_light) {
    // Two wind curls: open rings cut by half planes.
    const sdf a = intersect(ring({at.x - 2 * s, at.y}, 9 * s, 4 * s), half_plane({0, at.y + 2 * s}, {0, 1}));
    const sdf b = intersect(ring({at.x + 5 * s, at.y + 2 * s}, 5 * s, 3.5f * s), half_plane({0, at.y + 2 * s}, {0, -1}));
    const sdf tail = capsule({at.x - 11 * s, at.y + 2 * s}, {at.x - 18 * s, at.y + 10 * s}, 2 * s);
    const sdf w = unite({a, b, tail});
    c.fill(grow(w, 2.5f), outline_col);
    c.fill(w, colour);
}
void bolt(canvas& c, v2 at, float s, col colour = fire_hot) {
    const std::vector<v2> b{{at.x + 3 * s, at.y - 16 * s}, {at.x + 8 * s, at.y - 16 * s}, {at.x + 2 * s, at.y - 2 * s},
                            {at.x + 8 * s, at.y - 2 * s},  {at.x - 6 * s, at.y + 17 * s}, {at.x - 2 * s, at.y + 3 * s},
                            {at.x - 8 * s, at.y + 3 * s}};
    c.piece(poly(b), colour, 3, 2);
}
void rivets(canvas& c, std::initializer_list<v2> at, float r, col metal) {
    for (v2 p : at) {
        c.fill(circle(p, r + 1.2f), darker(metal, 0.55f));
        c.fill(circle(p, r), lighter(metal, 0.35f));
    }
}
void coin(canvas& c, v2 at, float r) {
    c.piece(circle(at, r), gold, r * 0.2f, r * 0.15f);
    c.fill(ring(at, r * 0.68f, r * 0.1f), darker(gold, 0.3f));
    // A raised mark: a small diamond in the middle.
    c.fill(poly({{at.x, at.y - r * 0.4f}, {at.x + r * 0.28f, at.y}, {at.x, at.y + r * 0.4f}, {at.x - r * 0.28f, at.y}}),
           lighter(gold, 0.45f));
}
void diamond(canvas& c, v2 at, float s, col colour) {
    const sdf g = poly({{at.x - 30 * s, at.y - 12 * s}, {at.x - 16 * s, at.y - 26 * s}, {at.x + 16 * s, at.y - 26 * s},
                        {at.x + 30 * s, at.y - 12 * s}, {at.x, at.y + 30 * s}});
    c.fill(grow(g, outline_w), outline_col);
    c.fill(g, colour);
    // Crown and pavilion facets.
    c.fill(poly({{at.x - 30 * s, at.y - 12 * s}, {at.x + 30 * s, at.y - 12 * s}, {at.x, at.y + 30 * s}}), darker(colour, 0.15f));
    c.fill(poly({{at.x - 12 * s, at.y - 12 * s}, {at.x + 12 * s, at.y - 12 * s}, {at.x, at.y + 30 * s}}), lighter(colour, 0.15f));
    c.fill(poly({{at.x + 12 * s, at.y - 12 * s}, {at.x + 30 * s, at.y - 12 * s}, {at.x, at.y + 30 * s}}), darker(colour, 0.3f));
    c.fill(poly({{at.x - 16 * s, at.y - 26 * s}, {at.x + 16 * s, at.y - 26 * s}, {at.x + 9 * s, at.y - 12 * s},
                 {at.x - 9 * s, at.y - 12 * s}}),
           lighter(colour, 0.45f));
    c.fill(poly({{at.x - 16 * s, at.y - 26 * s}, {at.x - 9 * s, at.y - 12 * s}, {at.x - 30 * s, at.y - 12 * s}}),
           lighter(colour, 0.25f));
    c.sparkle({at.x - 14 * s, at.y - 18 * s}, 7 * s);
}

// ---- equipment ------------------------------------------------------------------------------------------

// Hammers: line 1 physical (wood, iron, steel, dark steel and gold), 2 fire, 3 water, 4 air. The head grows
// and gathers trim, a gem and spikes with the grade.
void hammer(canvas& c, int line, int g) {
    col head;
    switch (line) {
    case 1: head = g == 1 ? wood : g == 2 ? iron : g == 3 ? steel : dark_steel; break;
    case 2: head = g == 1 ? hex(0xd2683e) : g == 2 ? hex(0xe8552c) : g == 3 ? hex(0xc8381c) : hex(0xff6a22); break;
    case 3: head = g == 1 ? hex(0x79a9c9) : g == 2 ? hex(0x3f8ee8) : g == 3 ? hex(0x2d6ee0) : hex(0x2458cc); break;
    default: head = g == 1 ? hex(0xd6f0d2) : g == 2 ? hex(0xb9eebd) : g == 3 ? hex(0x9fe4aa) : hex(0xe6f7ef); break;
    }
    const col aura = line == 1 ? silver : line == 2 ? fire : line == 3 ? water_light : air_light;
    if (g == 4) c.glow({68, 56}, 62, aura, 0.55f);
    if (g == 3) c.glow({74, 50}, 44, aura, 0.3f);

    c.set_turn(45);
    const float hw = 27 + 2.75f * static_cast<float>(g), hh = 15.5f + 1.9f * static_cast<float>(g);
    const v2 hc{64, 46};
    // Handle with a grip and a pommel.
    const col handle = g <= 2 ? (g == 1 ? wood : dark_wood) : dark_leather;
    const float hr = 5 + 0.4f * static_cast<float>(g);
    c.piece(capsule({64, hc.y}, {64, 114}, hr), handle, 4, 3);
    if (g >= 2)
        for (int i = 0; i < 4; ++i) {
            const float y = 88 + 6 * static_cast<float>(i);
            c.line({64 - hr, y}, {64 + hr, y - 3}, 2.2f, darker(handle, 0.45f));
        }
    if (g >= 2) {
        const col pm = g == 4 ? gold : g == 3 ? steel : iron;
        c.piece(circle({64, 116}, hr + 3), pm, 3, 2);
        if (g >= 3) c.gem({64, 116}, hr - 0.5f, accent(g), 4);
    }
    // Collar where the head sits.
    if (g >= 2) c.piece(box({64, hc.y + hh + 3}, {hr + 4, 4}, 2), g == 4 ? gold : accent(g), 2, 1.5f);

    // Head: a block, flared from grade 3, spiked at grade 4.
    sdf h;
    if (g <= 2) {
        h = box(hc, {hw, hh}, g == 1 ? 7 : 4);
    } else {
        const float neck = hh - 4;
        h = unite({poly({{hc.x - hw, hc.y - hh}, {hc.x - hw + 10, hc.y - neck}, {hc.x + hw - 10, hc.y - neck},
                         {hc.x + hw, hc.y - hh}, {hc.x + hw, hc.y + hh}, {hc.x + hw - 10, hc.y + neck},
                         {hc.x - hw + 10, hc.y + neck}, {hc.x - hw, hc.y + hh}}),
                   box(hc, {hw - 4, neck}, 0)});
        h = grow(shift(h, {0, 0}), 0);
    }
    if (g == 4) {
        const sdf spikes = unite({poly({{hc.x - hw + 1, hc.y - 9}, {hc.x - hw - 12, hc.y}, {hc.x - hw + 1, hc.y + 9}}),
                                  poly({{hc.x + hw - 1, hc.y - 9}, {hc.x + hw + 12, hc.y}, {hc.x + hw - 1, hc.y + 9}}),
                                  poly({{hc.x - 8, hc.y - hh + 4}, {hc.x, hc.y - hh - 13}, {hc.x + 8, hc.y - hh + 4}})});
        c.piece(spikes, line == 1 ? silver : gold, 3, 2);
    }
    c.piece(h, head, 8, 5);
    // End caps and trim.
    if (g >= 2) {
        const col cap = g == 4 ? gold : line == 1 ? darker(head, 0.25f) : (g == 2 ? iron : steel);
        const float cw = 6;
        c.flat(intersect(h, box({hc.x - hw + cw * 0.5f, hc.y}, {cw * 0.5f + 0.5f, hh + 2}, 0)), cap, 3, 2);
        c.flat(intersect(h, box({hc.x + hw - cw * 0.5f, hc.y}, {cw * 0.5f + 0.5f, hh + 2}, 0)), cap, 3, 2);
        c.line({hc.x - hw + cw, hc.y - hh + 3}, {hc.x - hw + cw, hc.y + hh - 3}, 2.2f);
        c.line({hc.x + hw - cw, hc.y - hh + 3}, {hc.x + hw - cw, hc.y + hh - 3}, 2.2f);
    }
    if (line == 1 && g == 1) {
        // Wood grain.
        c.line({hc.x - 16, hc.y - 5}, {hc.x + 10, hc.y - 5}, 1.8f, darker(head, 0.4f));
        c.line({hc.x - 6, hc.y + 5}, {hc.x + 18, hc.y + 5}, 1.8f, darker(head, 0.4f));
        // An iron band: the physical line's grey steel.
        c.flat(intersect(h, box(hc, {5, hh + 2}, 0)), iron, 3, 2);
        c.line({hc.x - 5, hc.y - hh + 3}, {hc.x - 5, hc.y + hh - 3}, 2);
        c.line({hc.x + 5, hc.y - hh + 3}, {hc.x + 5, hc.y + hh - 3}, 2);
    }
    if (line == 2 && g >= 3) {
        // Glowing cracks of magma.
        const col hot = fire_hot;
        c.line({hc.x - 18, hc.y - 8}, {hc.x - 10, hc.y + 2}, 2.2f, hot);
        c.line({hc.x - 10, hc.y + 2}, {hc.x - 16, hc.y + 10}, 2.2f, hot);
        c.line({hc.x + 14, hc.y - 10}, {hc.x + 20, hc.y + 6}, 2.2f, hot);
    }
    if (line == 3 && g >= 2) {
        // Wave crests.
        c.fill(intersect(ring({hc.x - 12, hc.y + 14}, 10, 3), half_plane({0, hc.y + 12}, {0, 1})), water_light);
        c.fill(intersect(ring({hc.x + 12, hc.y + 14}, 10, 3), half_plane({0, hc.y + 12}, {0, 1})), water_light);
    }
    // The element's mark on the face, or a plate on physical hammers.
    const float ms = 0.55f + 0.1f * static_cast<float>(g);
    switch (line) {
    case 1:
        if (g >= 3) c.piece(box(hc, {9, 9}, 2), g == 4 ? gold : silver, 3, 2);
        if (g == 2) rivets(c, {{hc.x - 12, hc.y}, {hc.x + 12, hc.y}}, 2.6f, head);
        break;
    case 2: flame(c, {hc.x, hc.y + 2}, ms); break;
    case 3: droplet(c, {hc.x, hc.y + 1}, ms); break;
    default:
        if (g == 4) bolt(c, {hc.x, hc.y}, 0.9f);
        else swirl(c, {hc.x + 2, hc.y}, ms);
        break;
    }
    if (g >= 3) c.gem({hc.x, hc.y + hh - 1}, 5 + (g - 3) * 1.5f, accent(g), 4);
    c.set_turn(0);
    if (g == 4) {
        c.sparkle({104, 18}, 9);
        c.sparkle({18, 40}, 6);
    }
    if (g == 4 && line == 2) flame(c, {100, 28}, 0.6f);
}

sdf dome(v2 c, float rx, float ry, float cut) {
    return intersect(ellipse(c, rx, ry), half_plane({0, cut}, {0, 1}));
}

// Helmets: 1 plate helms, 2 hoods, circlet and crown, 3 caps with bands, diadem and halo.
void helmet(canvas& c, int line, int g) {
    const v2 hc{64, 70};
    if (g == 4) c.glow({64, 60}, 62, grade_col(4), 0.45f);
    if (line == 1) {
        if (g == 1) {
            c.piece(dome(hc, 42, 42, 82), leather, 8, 5);
            c.piece(ellipse({64, 84}, 52, 9), darker(leather, 0.15f), 4, 3);
            c.line({64, 30}, {64, 80}, 2.2f, darker(leather, 0.5f));
            c.piece(circle({64, 29}, 6), dark_leather, 2, 2);
        } else if (g == 2) {
            c.piece(dome(hc, 42, 46, 86), iron, 9, 5);
            c.piece(box({64, 84}, {44, 7}, 3), darker(iron, 0.15f), 3, 2);
            c.piece(box({64, 98}, {5, 16}, 2), darker(iron, 0.1f), 2, 2);
            c.line({64, 26}, {64, 76}, 2.5f, darker(iron, 0.5f));
            rivets(c, {{34, 84}, {50, 84}, {78, 84}, {94, 84}}, 2.4f, iron);
            c.piece(box({64, 78}, {6, 4}, 1), accent(2), 1, 1);
        } else if (g == 3) {
            c.piece(rotate(ellipse({72, 18}, 20, 9), {72, 18}, -20), grade_col(3), 4, 3); // plume
            c.piece(box({64, 70}, {38, 46}, 16), steel, 10, 6);
            c.fill(box({64, 66}, {30, 5}, 3), outline_col);
            c.fill(box({64, 78}, {3, 10}, 1.5f), outline_col);
            for (int i = 0; i < 3; ++i) c.fill(circle({44.f + 3.f * i, 96.f + 4.f * i}, 2), outline_col);
            for (int i = 0; i < 3; ++i) c.fill(circle({84.f - 3.f * i, 96.f + 4.f * i}, 2), outline_col);
            c.line({64, 28}, {64, 58}, 2.5f, darker(steel, 0.4f));
            c.gem({64, 44}, 6, grade_col(3), 4);
        } else {
            // Horns of bone first, behind the helm.
            const sdf horn = poly({{36, 56}, {20, 44}, {10, 22}, {16, 10}, {20, 26}, {30, 38}, {44, 44}});
            c.piece(mirror_x(horn), bone, 6, 3);
            c.piece(box({64, 70}, {40, 46}, 18), hex(0xd9ccb0), 10, 6);
            c.flat(box({64, 42}, {40, 6}, 3), gold, 3, 2);
            c.fill(grow(poly({{36, 70}, {58, 72}, {56, 80}, {40, 78}}), 0.5f), outline_col);
            c.fill(grow(poly({{92, 70}, {70, 72}, {72, 80}, {88, 78}}), 0.5f), outline_col);
            c.fill(poly({{40, 72}, {54, 73}, {53, 77}}), hex(0xff5a3a));
            c.fill(poly({{88, 72}, {74, 73}, {75, 77}}), hex(0xff5a3a));
            for (int i = 0; i < 4; ++i) c.fill(poly({{44 + 11.f * i, 100}, {50 + 11.f * i, 100}, {47 + 11.f * i, 110}}), white);
            c.gem({64, 56}, 9, grade_col(4), 6);
            c.sparkle({104, 26}, 8);
        }
    } else if (line == 2) {
        const col hood = g == 1 ? cloth : g == 2 ? hex(0x4a78d8) : g == 3 ? hex(0x5a4ab0) : hex(0x7a3cc0);
        if (g <= 2) {
            const sdf h = unite({ellipse({64, 64}, 42, 46), poly({{28, 80}, {100, 80}, {110, 116}, {18, 116}})});
            c.piece(h, hood, 10, 6);
            c.fill(ellipse({64, 76}, 24, 28), outline_col);
            c.fill(ellipse({64, 80}, 19, 22), hex(0x43334a));
            if (g == 2) {
                c.fill(subtract(ellipse({64, 76}, 29, 33), ellipse({64, 76}, 24, 28)), silver);
                for (int i = 0; i < 5; ++i) {
                    const v2 p = turn({64, 44}, {64, 76}, -60.f + 30.f * i);
                    c.fill(circle(p, 2.6f), water_light);
                }
                c.gem({64, 40}, 6, accent(2), 4);
            } else {
                c.line({30, 100}, {98, 100}, 2, darker(hood, 0.35f));
            }
        } else {
            // A soft cap with a circlet or a crown round its brow.
            c.piece(dome({64, 84}, 44, 50, 96), hood, 8, 5);
            if (g == 3) {
                const sdf band = subtract(ellipse({64, 90}, 48, 14), ellipse({64, 86}, 42, 9));
                c.piece(band, gold, 3, 2);
                c.piece(poly({{52, 92}, {64, 62}, {76, 92}}), gold, 3, 2);
                c.gem({64, 86}, 9, grade_col(3), 4);
                c.fill(circle({34, 92}, 2.5f), water_light);
                c.fill(circle({94, 92}, 2.5f), water_light);
            } else {
                const sdf crown = unite({box({64, 86}, {44, 10}, 3),
                                         poly({{20, 80}, {24, 44}, {38, 66}, {50, 36}, {64, 60}, {78, 36}, {90, 66},
                                               {104, 44}, {108, 80}})});
                c.piece(crown, gold, 8, 4);
                for (int i = 0; i < 5; ++i) c.fill(circle({24.f + 20.f * i, 86}, 1.8f), darker(gold, 0.4f));
                c.gem({24, 46}, 5, fire, 4);
                c.gem({50, 38}, 5, water, 4);
                c.gem({78, 38}, 5, air, 4);
                c.gem({104, 46}, 5, white, 4);
                c.gem({64, 78}, 9, grade_col(4), 6);
                c.sparkle({110, 20}, 8);
            }
        }
    } else {
        const col cap = g == 1 ? hex(0xc8a674) : g == 2 ? hex(0xe0602e) : g == 3 ? hex(0xe8eef6) : hex(0x8fd68a);
        if (g == 4) {
            // The halo floats above.
            c.glow({64, 22}, 40, hex(0xfff2a0), 0.7f);
            c.piece(subtract(ellipse({64, 20}, 36, 11), ellipse({64, 20}, 27, 5.5f)), gold, 3, 2);
        }
        c.piece(dome({64, 86}, 44, 50, 96), cap, 8, 5);
        const col band = g == 1 ? leaf : g == 2 ? hex(0xb83a24) : g == 3 ? silver : gold;
        c.piece(box({64, 92}, {46, 7}, 4), band, 3, 2);
        if (g == 1) {
            c.piece(ellipse({38, 82}, 11, 5.5f), hex(0x7ad060), 2, 1.5f);
            c.piece(ellipse({52, 80}, 10, 5), hex(0x5fb84a), 2, 1.5f);
            c.fill(circle({45, 90}, 3), hex(0xff7ab0));
        } else if (g == 2) {
            // Knot and tails on the right.
            c.piece(circle({106, 92}, 7), band, 2, 1.5f);
            c.piece(poly({{108, 96}, {122, 114}, {112, 118}, {102, 100}}), band, 2, 1.5f);
            c.piece(poly({{104, 98}, {106, 122}, {96, 122}, {98, 100}}), band, 2, 1.5f);
            for (int i = 0; i < 3; ++i) c.fill(circle({40.f + 24.f * i, 66}, 3.2f), hex(0xffd070));
        } else if (g == 3) {
            c.piece(poly({{50, 90}, {64, 46}, {78, 90}}), silver, 3, 2);
            c.gem({64, 74}, 8, grade_col(3), 6);
            c.sparkle({100, 40}, 6);
        } else {
            c.gem({64, 92}, 9, grade_col(4), 6);
            c.piece(ellipse({38, 64}, 10, 5.5f), leaf, 2, 1.5f);
            c.piece(ellipse({90, 64}, 10, 5.5f), leaf, 2, 1.5f);
            c.sparkle({106, 52}, 7);
            c.sparkle({20, 40}, 5);
        }
    }
}

sdf torso(float length, float flare) {
    return unite({poly({{34, 30}, {94, 30}, {94 + flare, 30 + length}, {34 - flare, 30 + length}}),
                  ellipse({34, 40}, 16, 14), ellipse({94, 40}, 16, 14)});
}

// Body armour: 1 vest, mail and plate, 2 robes, 3 hides and scale.
void armour(canvas& c, int line, int g) {
    if (g == 4) c.glow({64, 64}, 62, grade_col(4), 0.45f);
    const sdf neck = ellipse({64, 24}, 15, 12);
    if (line == 1) {
        const col base = g == 1 ? hex(0xc9a36b) : g == 2 ? hex(0x9aa3ad) : g == 3 ? steel : dark_steel;
        const sdf body = subtract(grow(torso(80, 0), -2), neck);
        c.piece(body, base, 10, 6);
        if (g == 1) {
            for (int i = 0; i < 3; ++i) c.line({46.f + 18.f * i, 40}, {46.f + 18.f * i, 104}, 2, darker(base, 0.4f));
            c.line({64, 36}, {64, 108}, 2.4f);
        } else if (g == 2) {
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 6; ++x) {
                    const v2 p{36.f + 11.f * x + (y % 2) * 5.5f, 44.f + 11.f * y};
                    c.fill(ring(p, 3.4f, 1.6f), darker(base, 0.45f));
                }
            c.piece(box({64, 100}, {32, 5}, 2), leather, 2, 1.5f);
            c.piece(box({64, 100}, {6, 6}, 1), accent(2), 1, 1);
        } else {
            // Plate: a ridge, pauldrons, a belt.
            c.line({64, 38}, {64, 96}, 2.4f, darker(base, 0.45f));
            c.flat(subtract(torso(18, 0), grow(torso(12, 0), -4)), darker(base, 0.1f), 3, 2);
            const float pr = g == 3 ? 17 : 21;
            c.piece(ellipse({28, 42}, pr, pr - 4), g == 4 ? gold : lighter(base, 0.1f), 5, 3);
            c.piece(ellipse({100, 42}, pr, pr - 4), g == 4 ? gold : lighter(base, 0.1f), 5, 3);
            if (g == 4) {
                c.piece(poly({{14, 30}, {6, 18}, {20, 26}}), silver, 2, 1);
                c.piece(poly({{114, 30}, {122, 18}, {108, 26}}), silver, 2, 1);
            }
            c.piece(box({64, 100}, {32, 5}, 2), g == 4 ? gold : grade_col(3), 2, 1.5f);
            c.gem({64, 62}, g == 4 ? 10 : 7, grade_col(g), 6);
        }
    } else if (line == 2) {
        const col base = g == 1 ? cloth : g == 2 ? hex(0x4a6fd0) : g == 3 ? hex(0x3d3f9e) : hex(0xe2f4ee);
        const sdf body = subtract(torso(88, 14), neck);
        c.piece(body, base, 10, 6);
        const col trim = g == 1 ? dark_wood : g == 4 ? hex(0x3fb6a8) : gold;
        c.flat(intersect(body, box({64, 80}, {5, 60}, 0)), trim, 2, 1.5f);
        c.fill(poly({{50, 24}, {64, 50}, {78, 24}, {72, 24}, {64, 38}, {56, 24}}), outline_col);
        c.piece(box({64, 72}, {36, 4.5f}, 2), g == 1 ? leather : darker(base, 0.3f), 2, 1.5f);
        if (g == 2) {
            c.sparkle({44, 94}, 5, hex(0xfff0a0));
            c.sparkle({86, 88}, 4, hex(0xfff0a0));
        }
        if (g >= 3) {
            c.gem({64, 56}, 7, grade_col(g), 6);
            c.sparkle({42, 96}, 6, hex(0xfff0a0));
            c.sparkle({88, 100}, 6, hex(0xfff0a0));
        }
        if (g == 4) {
            c.gem({30, 44}, 4.5f, fire, 4);
            c.gem({98, 44}, 4.5f, water, 4);
            c.gem({40, 110}, 4.5f, air, 4);
            c.gem({88, 110}, 4.5f, white, 4);
            swirl(c, {52, 90}, 0.6f, hex(0x9fe4d8));
        }
    } else {
        const col base = g == 1 ? hex(0x9a6a3e) : g == 2 ? hex(0x7f9a6a) : g == 3 ? hex(0x3fa38a) : hex(0x7a5535);
        const sdf body = subtract(grow(torso(78, 4), -2), neck);
        c.piece(body, base, 10, 6);
        if (g == 1) {
            for (int i = 0; i < 3; ++i) {
                c.line({58, 40.f + 10.f * i}, {70, 46.f + 10.f * i}, 2, hex(0xf0dcb0));
                c.line({70, 40.f + 10.f * i}, {58, 46.f + 10.f * i}, 2, hex(0xf0dcb0));
            }
            c.line({40, 98}, {88, 98}, 2.2f, darker(base, 0.45f));
        } else if (g == 2) {
            for (int i = 0; i < 5; ++i) c.piece(circle({20.f + 6.f * i, 36.f - (i % 2) * 3}, 6), hex(0xc8c0a0), 2, 1);
            for (int i = 0; i < 5; ++i) c.piece(circle({108.f - 6.f * i, 36.f - (i % 2) * 3}, 6), hex(0xc8c0a0), 2, 1);
            c.line({48, 60}, {56, 80}, 2.2f, darker(base, 0.45f));
            c.line({80, 56}, {74, 86}, 2.2f, darker(base, 0.45f));
            c.piece(box({64, 98}, {32, 4.5f}, 2), leather, 2, 1.5f);
        } else if (g == 3) {
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 5; ++x) {
                    const v2 p{38.f + 13.f * x + (y % 2) * 6.5f, 44.f + 11.f * y};
                    c.fill(intersect(ring(p, 6.5f, 2), half_plane({0, p.y}, {0, -1})), darker(base, 0.4f));
                }
            c.gem({64, 48}, 7, grade_col(3), 6);
        } else {
            for (int i = 0; i < 4; ++i)
                c.line({42.f + 14.f * i, 44}, {40.f + 14.f * i + (i % 2) * 4, 104}, 2.2f, darker(base, 0.45f));
            for (v2 p : {v2{22, 30}, v2{34, 24}, v2{106, 30}, v2{94, 24}}) c.piece(ellipse(p, 9, 6), leaf, 2, 1.5f);
            c.gem({64, 62}, 10, grade_col(4), 6);
        }
    }
    if (g == 4) c.sparkle({112, 100}, 7);
}

sdf hand_shape(float cuff_w) {
    return unite({box({60, 62}, {25, 24}, 10), capsule({43, 50}, {43, 26}, 6.5f), capsule({56, 46}, {56, 18}, 6.8f),
                  capsule({69, 46}, {70, 20}, 6.8f), capsule({81, 52}, {83, 30}, 6),
                  capsule({40, 70}, {24, 52}, 7.5f), box({60, 96}, {cuff_w, 13}, 4)});
}

// Gloves: 1 wraps, brawler gloves and gauntlets, 2 armoured gloves, 3 grips and runed gloves.
void glove(canvas& c, int line, int g) {
    if (g == 4) c.glow({64, 62}, 62, grade_col(4), 0.45f);
    col base, cuff;
    switch (line) {
    case 1:
        base = g == 1 ? hex(0xe8e0cc) : g == 2 ? hex(0xc8443a) : g == 3 ? steel : hex(0xa82a2a);
        cuff = g == 1 ? hex(0xe8e0cc) : g == 2 ? dark_leather : g == 3 ? grade_col(3) : gold;
        break;
    case 2:
        base = g == 1 ? leather : g == 2 ? iron : g == 3 ? steel : gold;
        cuff = g == 1 ? dark_leather : g == 2 ? darker(iron, 0.15f) : g == 3 ? grade_col(3) : dark_steel;
        break;
    default:
        base = g == 1 ? hex(0xb9c3cf) : g == 2 ? hex(0x7a4fb0) : g == 3 ? hex(0x3e6fd8) : hex(0x8a4ad8);
        cuff = g == 1 ? hex(0xd0ccc0) : g == 2 ? hex(0x4e2f78) : g == 3 ? silver : gold;
        break;
    }
    const float cw = 24 + 2.5f * static_cast<float>(g) + (line == 2 ? 2 : 0);
    const sdf hand = hand_shape(cw);
    c.fill(grow(hand, outline_w), outline_col);
    c.flat(subtract(hand, box({60, 96}, {cw + 1, 13}, 4)), base, 9, 5);
    if (line == 3 && g == 1) {
        // Fingerless: bare tips.
        const col skin = hex(0xf2c29a);
        for (v2 t : {v2{43, 26}, v2{56, 18}, v2{70, 20}, v2{83, 30}}) c.flat(circle(t, 6.2f), skin, 2, 2);
        // Chalk dust.
        for (v2 d : {v2{20, 30}, v2{100, 46}, v2{26, 84}, v2{104, 70}}) c.fill(circle(d, 4), with_alpha(white, 0.85f));
    }
    c.fill(grow(box({60, 96}, {cw, 13}, 4), outline_w * 0.5f), outline_col);
    c.flat(box({60, 96}, {cw, 13}, 4), cuff, 4, 3);
    // Finger seams.
    for (float x : {49.5f, 62.5f, 75.5f}) c.line({x, 44}, {x, 56}, 2, darker(base, 0.45f));
    if (line == 1 && g == 1) {
        for (int i = 0; i < 4; ++i) c.line({38, 58.f + 9.f * i}, {84, 52.f + 9.f * i}, 2, darker(base, 0.3f));
    }
    if (g >= 2 && !(line == 3 && g == 2)) {
        // Knuckle plates.
        c.piece(box({62, 50}, {22, 5}, 3), line == 1 && g == 2 ? darker(base, 0.25f) : lighter(base, 0.15f), 2, 1.5f);
    }
    if (line == 1 && g == 4) {
        for (float x : {46.f, 58.f, 70.f, 82.f}) c.piece(poly({{x - 4, 46}, {x, 34}, {x + 4, 46}}), silver, 1, 1);
    }
    if (line == 2 && g >= 3) {
        // Battlements on the cuff.
        for (int i = 0; i < 4; ++i) c.piece(box({60 - cw + 6 + i * (2 * cw - 12) / 3.0f, 80}, {4, 4}, 1), cuff, 1, 1);
    }
    if (line == 3 && g >= 2) {
        c.fill(grow(poly(regular({62, 68}, 3, 11, 0)), 1.5f), g == 2 ? hex(0xc8a0ff) : water_light);
        c.fill(poly(regular({62, 68}, 3, 7, 0)), base);
    }
    if (g >= 3) c.gem({60, 96}, g == 4 ? 8 : 6, grade_col(g), 6);
    if (g == 4) {
        c.sparkle({108, 24}, 8);
        if (line == 1) flame(c, {104, 70}, 0.55f);
    }
}

// Boots, seen from the side with the toe to the right: 1 sandals, boots and winged striders, 2 studded
// boots and greaves, 3 slippers, dancing shoes and shadowy boots.
void boot(canvas& c, int line, int g) {
    if (g == 4) c.glow({64, 64}, 62, grade_col(4), 0.45f);
    const bool low = (line == 1 && g == 1) || (line == 3 && g <= 2);
    col base, sole = dark_leather;
    switch (line) {
    case 1: base = g == 1 ? hex(0xe2c06e) : g == 2 ? leather : g == 3 ? hex(0x8fd8a0) : hex(0xe8f8f2); break;
    case 2: base = g == 1 ? hex(0x8a5a34) : g == 2 ? iron : g == 3 ? steel : dark_steel; break;
    default: base = g == 1 ? hex(0xeab4a4) : g == 2 ? hex(0xd23a4a) : g == 3 ? hex(0x4a4060) : hex(0xc8b8ff, 0.85f); break;
    }
    if (line == 3 && g == 4) {
        // Ghost trails.
        for (int i = 0; i < 3; ++i)
            c.fill(capsule({8, 60.f + 14.f * i}, {30, 60.f + 14.f * i}, 3), with_alpha(hex(0xd8ccff), 0.6f));
    }
    if (low) {
        if (line == 1) {
            c.piece(box({64, 96}, {44, 7}, 5), hex(0xc8a050), 3, 2);
            c.piece(intersect(ellipse({68, 92}, 30, 20), half_plane({0, 90}, {0, 1})), base, 5, 3);
            c.line({44, 84}, {84, 92}, 2.5f, darker(base, 0.5f));
            c.line({50, 76}, {94, 90}, 2.5f, darker(base, 0.5f));
            c.piece(capsule({34, 90}, {40, 66}, 4), hex(0xa87838), 2, 1.5f);
        } else {
            const sdf shoe = unite({ellipse({70, 86}, 46, 20), box({40, 82}, {20, 16}, 8)});
            c.piece(intersect(shoe, half_plane({0, 70}, {0, -1})), base, 8, 5);
            c.fill(ellipse({60, 74}, 20, 6), outline_col);
            c.piece(box({66, 104}, {48, 5}, 3), sole, 2, 1.5f);
            if (g == 1) c.piece(circle({98, 78}, 8), white, 3, 2);
            else {
                c.piece(capsule({50, 76}, {40, 40}, 3), hex(0xff8a9a), 1, 1);
                c.piece(capsule({62, 76}, {34, 48}, 3), hex(0xff8a9a), 1, 1);
                c.piece(poly({{54, 72}, {64, 64}, {66, 76}}), hex(0xff8a9a), 1, 1);
            }
        }
    } else {
        const float shaft_h = line == 2 ? 36 : 32;
        const sdf b = unite({box({48, 62 - (shaft_h - 32)}, {20, shaft_h}, 7), box({66, 88}, {40, 14}, 12)});
        if (line == 1 && g >= 3) {
            // A wing on the shaft.
            const sdf wing = poly({{36, 52}, {6, 22}, {14, 44}, {4, 46}, {16, 60}, {8, 66}, {34, 70}});
            c.piece(wing, white, 4, 2);
            c.line({28, 56}, {14, 46}, 1.8f, hex(0xbcd0d8));
        }
        c.piece(b, base, 9, 5);
        c.piece(box({66, 104}, {42, 5}, 3), line == 2 && g == 4 ? gold : sole, 2, 1.5f);
        // Cuff.
        const col cuffc = line == 1 ? (g == 4 ? gold : lighter(base, 0.2f)) : line == 2 ? darker(base, 0.15f) : darker(base, 0.2f);
        c.piece(box({48, 34 - (shaft_h - 32)}, {22, 6}, 3), cuffc, 2, 1.5f);
        if (line == 2) {
            if (g == 1) rivets(c, {{40, 54}, {56, 54}, {40, 72}, {56, 72}, {78, 86}, {94, 88}}, 2.6f, silver);
            else {
                c.piece(box({48, 58}, {14, 18}, 5), lighter(base, 0.15f), 3, 2);
                c.line({36, 66}, {60, 66}, 2, darker(base, 0.45f));
                if (g >= 3) c.gem({48, 52}, g == 4 ? 7 : 6, grade_col(g), 6);
            }
            if (g == 4)
                for (int i = 0; i < 4; ++i)
                    c.piece(poly({{36.f + 18 * i, 108}, {42.f + 18 * i, 118}, {48.f + 18 * i, 108}}), silver, 1, 1);
        } else if (line == 1) {
            c.line({40, 82}, {56, 78}, 2, darker(base, 0.5f));
            if (g >= 3) c.gem({48, 60}, g == 4 ? 7 : 5, grade_col(g), 6);
            if (g == 2) c.line({30, 50}, {66, 50}, 2.2f, darker(base, 0.45f));
        } else {
            // Smoke at the heel.
            c.fill(circle({22, 98}, 8), with_alpha(hex(0x8a80a8), 0.7f));
            c.fill(circle({14, 88}, 6), with_alpha(hex(0x8a80a8), 0.55f));
            c.line({38, 50}, {58, 50}, 2, lighter(base, 0.3f));
            c.gem({48, 70}, g == 4 ? 8 : 6, grade_col(g), 6);
        }
    }
    if (g == 4) c.sparkle({106, 30}, 8);
}

void chain(canvas& c, v2 from, v2 to, float sag, col metal) {
    for (int i = 0; i <= 14; ++i) {
        const float t = static_cast<float>(i) / 14.0f;
        v2 p = lerp(from, to, t);
        p.y += sag * 4 * t * (1 - t);
        c.fill(circle(p, 3.2f), outline_col);
        c.fill(circle(p, 2), metal);
    }
}

// Accessories: 1 rings, 2 amulets, 3 charms.
void accessory(canvas& c, int line, int g) {
    if (g >= 3) c.glow({64, 68}, g == 4 ? 62 : 46, grade_col(g), g == 4 ? 0.55f : 0.3f);
    if (line == 1) {
        const col band = g == 1 ? copper : g == 2 ? silver : gold;
        const float t = 9 + 1.5f * static_cast<float>(g);
        const sdf r = subtract(ellipse({64, 80}, 38, 32), ellipse({64, 82}, 38 - t, 32 - t));
        c.piece(r, band, 6, 4);
        if (g == 1) {
            c.line({46, 104}, {82, 104}, 1.5f, darker(band, 0.35f));
        } else {
            const float gr = 7 + 3 * static_cast<float>(g - 2);
            c.piece(g == 4 ? box({64, 50}, {gr + 8, gr + 4}, 6) : poly({{64 - gr - 6, 56}, {64, 36}, {64 + gr + 6, 56}}),
                    band, 4, 2);
            c.gem({64, 48}, gr, g == 2 ? white : grade_col(g), g == 4 ? 8 : 6);
            if (g == 4) {
                c.fill(ellipse({64, 48}, 5, 3.2f), outline_col); // the hawk's eye
                c.fill(circle({64, 48}, 1.8f), fire_hot);
            }
        }
        if (g >= 3) c.sparkle({100, 34}, 7);
    } else if (line == 2) {
        const col metal = g == 1 ? hex(0xb0a080) : g == 2 ? silver : gold;
        chain(c, {26, 12}, {102, 12}, 50, metal);
        const v2 pc{64, 82};
        if (g == 1) {
            c.piece(circle({64, 58}, 5), metal, 1, 1);
            const sdf drop = unite({circle({64, 90}, 22), poly({{64, 56}, {83, 79}, {45, 79}})});
            c.piece(drop, hex(0x7fd8d0, 0.85f), 6, 5);
        } else if (g == 2) {
            c.piece(circle(pc, 24), metal, 5, 3);
            c.piece(circle(pc, 17), hex(0xcfe2ff), 6, 5);
            c.fill(circle({58, 76}, 5), with_alpha(white, 0.8f));
        } else if (g == 3) {
            c.piece(poly(regular(pc, 6, 28, 30)), gold, 5, 3);
            const std::vector<v2> hexa = regular(pc, 6, 21, 30);
            const col rain[6] = {fire, fire_hot, leaf, water, hex(0x8a5ae0), hex(0xff6ab0)};
            for (int i = 0; i < 6; ++i) c.fill(poly({pc, hexa[i], hexa[(i + 1) % 6]}), rain[i]);
            c.fill(poly(regular(pc, 6, 9, 30)), with_alpha(white, 0.8f));
        } else {
            const sdf heart = unite({circle({52, 76}, 16), circle({76, 76}, 16), poly({{37, 82}, {91, 82}, {64, 112}})});
            c.piece(grow(heart, 5), gold, 4, 2);
            c.piece(heart, hex(0x6a48d8), 8, 5);
            bolt(c, {64, 86}, 0.9f);
            c.sparkle({104, 50}, 8);
            c.sparkle({24, 100}, 6);
        }
    } else {
        const col metal = g <= 2 ? silver : gold;
        if (g == 1) {
            c.piece(ring({64, 14}, 7, 3.5f), metal, 1, 1);
            const col fur = hex(0xe6c9a0);
            const sdf foot = unite({ellipse({64, 70}, 22, 30), circle({50, 100}, 14), circle({64, 106}, 13),
                                    circle({78, 100}, 14), circle({46, 70}, 8), circle({82, 72}, 8)});
            c.piece(foot, fur, 9, 5);
            for (v2 t : {v2{50, 106}, v2{64, 112}, v2{78, 106}}) c.fill(ellipse(t, 5, 3.5f), hex(0xf49aa8));
            c.line({54, 56}, {58, 66}, 1.8f, darker(fur, 0.35f));
            c.line({74, 58}, {70, 68}, 1.8f, darker(fur, 0.35f));
            c.piece(box({64, 34}, {13, 9}, 3), gold, 3, 2);
            c.line({52, 36}, {76, 36}, 1.8f, darker(gold, 0.4f));
        } else if (g == 2) {
            c.piece(ring({64, 20}, 8, 4), metal, 1, 1);
            c.piece(capsule({66, 80}, {84, 116}, 3.5f), hex(0x3f9a3a), 2, 1);
            for (int i = 0; i < 4; ++i) {
                const v2 p = turn({64, 54}, {64, 74}, 45.f + 90.f * i);
                c.piece(rotate(unite({circle({p.x - 6, p.y}, 10), circle({p.x + 6, p.y}, 10)}), p, 45.f + 90.f * i),
                        g == 2 ? hex(0x5ccf4a) : leaf, 4, 3);
            }
            c.fill(circle({64, 74}, 4), hex(0x2f8a2a));
        } else if (g == 3) {
            chain(c, {34, 10}, {94, 10}, 36, hex(0x9a2a3a));
            c.piece(box({64, 50}, {10, 6}, 2), gold, 2, 1.5f);
            const sdf fang = poly({{50, 54}, {78, 54}, {74, 80}, {64, 112}, {58, 96}, {52, 74}});
            c.piece(fang, bone, 7, 4);
            c.fill(circle({64, 112}, 4), hex(0xd01830));
            c.gem({64, 50}, 5, grade_col(3), 4);
        } else {
            c.glow({64, 70}, 50, hex(0xff3040), 0.5f);
            const sdf moon = subtract(circle({62, 68}, 42), circle({86, 52}, 36));
            c.piece(grow(moon, 4), gold, 3, 2);
            c.piece(moon, hex(0xd02038), 8, 5);
            c.gem({38, 76}, 9, grade_col(4), 6);
            c.sparkle({100, 96}, 8);
            c.sparkle({100, 24}, 6);
        }
    }
}

// ---- food -----------------------------------------------------------------------------------------------

void plate(canvas& c, float y = 100, float w = 50) {
    c.piece(ellipse({64, y}, w, 12), hex(0xeef0f4), 4, 3);
    c.fill(ellipse({64, y - 1}, w * 0.72f, 7), hex(0xd6dbe4));
}
void steam(canvas& c, float x, float y) {
    for (int i = 0; i < 3; ++i) {
        const float px = x + 14.f * (i - 1);
        const sdf s = unite({intersect(ring({px - 4, y}, 5, 3), half_plane({px - 4, 0}, {1, 0})),
                             intersect(ring({px + 4, y - 10}, 5, 3), half_plane({px + 4, 0}, {-1, 0}))});
        c.fill(s, with_alpha(white, 0.8f));
    }
}

void food_icon(canvas& c, const std::string& name) {
    if (name == "food_apple_01") {
        c.piece(unite({circle({52, 72}, 30), circle({76, 72}, 30), circle({64, 86}, 28)}), hex(0xe0302c), 10, 6);
        c.piece(capsule({64, 44}, {68, 26}, 3.5f), dark_wood, 2, 1);
        c.piece(rotate(ellipse({82, 32}, 14, 7), {82, 32}, -25), leaf, 3, 2);
    } else if (name == "food_jerky_01") {
        // Two wavy strips of dried meat, one over the other, with pale marbling.
        const std::vector<v2> wave{{14, 52}, {30, 44}, {48, 52}, {66, 42}, {84, 50}, {104, 40}, {112, 60}, {94, 70},
                                   {76, 62}, {58, 72}, {40, 64}, {22, 72}};
        const sdf back = rotate(shift(poly(wave), {0, -6}), {64, 56}, 24);
        const sdf front = rotate(shift(poly(wave), {0, 22}), {64, 78}, -14);
        c.piece(back, hex(0x7f2e1a), 7, 4);
        c.piece(front, hex(0xa8442a), 8, 5);
        c.line({30, 84}, {54, 76}, 2.4f, hex(0xe08a68));
        c.line({64, 74}, {96, 62}, 2.4f, hex(0xe08a68));
        c.line({44, 90}, {62, 84}, 2, hex(0xe08a68));
    } else if (name == "food_candy_01") {
        c.piece(poly({{40, 64}, {12, 44}, {18, 64}, {12, 84}}), hex(0xff8fc0), 4, 2);
        c.piece(poly({{88, 64}, {116, 44}, {110, 64}, {116, 84}}), hex(0xff8fc0), 4, 2);
        c.piece(circle({64, 64}, 28), hex(0xff5a8a), 8, 5);
        c.fill(intersect(ring({64, 64}, 16, 6), half_plane({64, 64}, {-1, -1})), white);
        c.fill(circle({64, 64}, 5), white);
    } else if (name == "food_milk_01") {
        const sdf bottle = unite({box({64, 80}, {24, 34}, 10), box({64, 40}, {12, 14}, 4)});
        c.piece(bottle, hex(0xf6f8fc), 9, 5);
        c.piece(box({64, 24}, {14, 6}, 2), hex(0x3a7ee0), 2, 1.5f);
        c.flat(box({64, 84}, {24, 14}, 0), hex(0x5aa0f0), 3, 2);
        c.fill(poly(star({64, 84}, 5, 8, 4)), white);
    } else if (name == "food_stew_02") {
        steam(c, 64, 30);
        c.piece(intersect(ellipse({64, 70}, 48, 40), half_plane({0, 66}, {0, -1})), hex(0x9a5a34), 8, 5);
        c.piece(ellipse({64, 66}, 46, 12), hex(0xc8642a), 3, 2);
        c.piece(circle({48, 64}, 6), hex(0xff9a2a), 2, 1);
        c.piece(circle({70, 62}, 5), leaf, 2, 1);
        c.piece(circle({84, 68}, 5), hex(0xe8d8b0), 2, 1);
        c.piece(capsule({90, 60}, {112, 34}, 4), hex(0xc8ccd4), 2, 1.5f);
    } else if (name == "food_pepper_02") {
        const sdf chili = poly({{40, 38}, {60, 34}, {74, 48}, {84, 74}, {96, 104}, {78, 92}, {56, 70}, {40, 52}});
        c.piece(chili, hex(0xe8281e), 9, 5);
        c.piece(unite({box({44, 38}, {10, 7}, 4), capsule({40, 36}, {30, 20}, 3.5f)}), leaf, 3, 2);
        flame(c, {96, 40}, 0.7f);
    } else if (name == "food_tea_02") {
        steam(c, 64, 30);
        plate(c, 106, 48);
        c.piece(intersect(ellipse({64, 58}, 38, 44), half_plane({0, 50}, {0, -1})), hex(0x8fc8a0), 8, 5);
        c.fill(ellipse({64, 51}, 35, 8), outline_col);
        c.fill(ellipse({64, 52}, 32, 6), hex(0x9ad050));
        c.piece(rotate(ellipse({62, 76}, 13, 6), {62, 76}, -30), leaf, 2, 1.5f);
        c.line({54, 82}, {70, 70}, 1.6f, hex(0x2f8a2a));
    } else if (name == "food_cheese_02") {
        const sdf wedge = poly({{16, 88}, {104, 52}, {112, 64}, {112, 98}, {20, 108}});
        c.piece(wedge, hex(0xffd24a), 9, 5);
        c.flat(poly({{16, 88}, {104, 52}, {112, 64}, {28, 96}}), hex(0xffe58a), 2, 0);
        for (v2 h : {v2{50, 96}, v2{76, 86}, v2{96, 92}, v2{66, 104}}) c.fill(circle(h, 5), hex(0xd8a020));
    } else if (name == "food_roast_03") {
        plate(c, 100, 54);
        c.piece(capsule({30, 80}, {18, 60}, 5), bone, 2, 1.5f);
        c.piece(capsule({98, 80}, {110, 60}, 5), bone, 2, 1.5f);
        c.piece(ellipse({64, 76}, 40, 26), hex(0xc8742a), 9, 5);
        c.piece(ellipse({36, 82}, 14, 12), hex(0xb8621e), 4, 2);
        c.piece(ellipse({92, 82}, 14, 12), hex(0xb8621e), 4, 2);
        c.fill(ellipse({58, 64}, 16, 6), with_alpha(hex(0xffd080), 0.8f));
    } else if (name == "food_steak_03") {
        c.piece(capsule({88, 38}, {112, 22}, 6), bone, 3, 2);
        c.piece(circle({114, 18}, 7), bone, 2, 1);
        const sdf meat = unite({ellipse({60, 72}, 44, 34), circle({86, 50}, 18)});
        c.piece(meat, hex(0xa8382a), 10, 6);
        c.fill(subtract(ellipse({60, 72}, 44, 34), ellipse({60, 72}, 38, 28)), with_alpha(hex(0xf2d0c0), 0.85f));
        for (int i = 0; i < 3; ++i) c.line({36.f + 14 * i, 92}, {58.f + 14 * i, 52}, 3, hex(0x5a1a14));
    } else if (name == "food_espresso_03") {
        steam(c, 60, 38);
        plate(c, 104, 46);
        c.piece(ring({94, 78}, 9, 5), white, 1, 1);
        c.piece(intersect(ellipse({60, 70}, 32, 36), half_plane({0, 62}, {0, -1})), white, 7, 4);
        c.fill(ellipse({60, 63}, 29, 7), outline_col);
        c.fill(ellipse({60, 64}, 26, 5), hex(0x5a3220));
        c.fill(ellipse({56, 64}, 10, 2.5f), hex(0xc89060));
    } else if (name == "food_pie_03") {
        steam(c, 64, 28);
        c.piece(intersect(ellipse({64, 78}, 50, 34), half_plane({0, 70}, {0, -1})), hex(0xb8742a), 6, 4);
        c.piece(ellipse({64, 70}, 48, 16), hex(0xe8b050), 5, 3);
        for (int i = -2; i <= 2; ++i) {
            c.line({64.f + 14 * i - 8, 58}, {64.f + 14 * i + 8, 82}, 3, hex(0xa8641e));
            c.line({64.f + 14 * i + 8, 58}, {64.f + 14 * i - 8, 82}, 3, hex(0xa8641e));
        }
    } else if (name == "food_ambrosia_04") {
        c.glow({64, 52}, 56, hex(0xffe890), 0.8f);
        c.piece(unite({box({64, 110}, {26, 6}, 3), box({64, 92}, {6, 16}, 2)}), gold, 4, 2);
        c.piece(intersect(ellipse({64, 50}, 36, 40), half_plane({0, 40}, {0, -1})), gold, 8, 5);
        c.fill(ellipse({64, 41}, 34, 8), outline_col);
        c.fill(ellipse({64, 42}, 31, 6), hex(0xfff4b0));
        c.gem({64, 64}, 8, grade_col(4), 6);
        c.sparkle({28, 24}, 8);
        c.sparkle({102, 20}, 6);
    } else if (name == "food_chili_04") {
        c.glow({64, 70}, 60, fire, 0.5f);
        flame(c, {92, 52}, 1.1f, hex(0xb02aff), fire_hot);
        const sdf chili = poly({{34, 36}, {58, 30}, {76, 46}, {86, 76}, {100, 112}, {76, 96}, {52, 72}, {34, 50}});
        c.piece(chili, hex(0x8a1838), 9, 5);
        c.fill(poly({{60, 58}, {72, 64}, {66, 70}}), gold);
        c.fill(poly({{70, 78}, {82, 84}, {76, 90}}), gold);
        c.piece(unite({box({38, 34}, {10, 7}, 4), capsule({34, 32}, {22, 16}, 3.5f)}), gold, 3, 2);
        c.sparkle({24, 100}, 7);
    } else if (name == "food_nectar_04") {
        c.glow({64, 72}, 56, hex(0xffd040), 0.7f);
        c.piece(box({64, 30}, {8, 8}, 3), hex(0xb07a40), 2, 1.5f);
        c.piece(unite({circle({64, 80}, 32), box({64, 44}, {10, 12}, 2)}), hex(0xe8f4ff, 0.9f), 8, 5);
        c.flat(intersect(circle({64, 80}, 27), half_plane({0, 68}, {0, -1})), hex(0xffc428), 6, 3);
        c.sparkle({64, 86}, 10, hex(0xfff8d0));
        c.sparkle({104, 30}, 7);
    } else if (name == "food_honeycake_04") {
        c.glow({64, 64}, 60, grade_col(4), 0.4f);
        plate(c, 106, 52);
        c.piece(box({64, 82}, {40, 20}, 6), hex(0xf0d8a8), 7, 4);
        c.line({26, 82}, {102, 82}, 3, hex(0xe0a040));
        c.piece(box({64, 52}, {28, 14}, 6), hex(0xf0d8a8), 6, 4);
        c.flat(unite({box({64, 40}, {28, 4}, 3), capsule({44, 42}, {44, 54}, 3.5f), capsule({70, 42}, {70, 58}, 3.5f),
                      capsule({84, 42}, {84, 50}, 3)}),
               hex(0xffb830), 2, 1.5f);
        c.piece(poly({{48, 30}, {50, 14}, {58, 22}, {64, 10}, {70, 22}, {78, 14}, {80, 30}}), gold, 3, 2);
        c.gem({64, 90}, 6, grade_col(4), 6);
    }
}

// ---- the rest -------------------------------------------------------------------------------------------

void gold_pile(canvas& c) {
    for (int i = 0; i < 4; ++i) {
        const float y = 100 - 10.f * i;
        c.piece(ellipse({44, y}, 26, 9), gold, 3, 2);
        c.fill(ellipse({44, y - 2}, 20, 5), lighter(gold, 0.25f));
    }
    for (int i = 0; i < 2; ++i) {
        const float y = 104 - 10.f * i;
        c.piece(ellipse({86, y}, 26, 9), gold, 3, 2);
        c.fill(ellipse({86, y - 2}, 20, 5), lighter(gold, 0.25f));
    }
    coin(c, {72, 56}, 30);
    c.sparkle({104, 28}, 8);
}

void grade_frame(canvas& c, int g) {
    const col gc = grade_col(g);
    const sdf outer = box({64, 64}, {63, 63}, 16);
    c.fill(outer, outline_col);
    c.fill(grow(outer, -3), darker(gc, 0.2f));
    c.fill(grow(outer, -7), lighter(gc, 0.25f));
    const sdf inner = grow(outer, -11);
    c.fill(inner, outline_col);
    const col bg = mix(hex(0x2e2638), gc, 0.18f + 0.04f * static_cast<float>(g));
    c.fill(grow(inner, -1.5f), [=](v2 p) {
        const float t = std::clamp(len(p - v2{64, 50}) / 80.0f, 0.0f, 1.0f);
        return mix(lighter(bg, 0.18f), darker(bg, 0.3f), t);
    });
    // Corner ornaments: more with each grade.
    if (g >= 2)
        for (v2 p : {v2{14, 14}, v2{114, 14}, v2{14, 114}, v2{114, 114}}) {
            if (g >= 3) c.gem(p, g == 4 ? 8 : 6, g == 4 ? gold : gc, 4);
            else c.fill(circle(p, 4.5f), lighter(gc, 0.5f));
        }
    if (g == 4)
        for (v2 p : {v2{64, 6}, v2{64, 122}, v2{6, 64}, v2{122, 64}}) c.gem(p, 5, gc, 4);
}

void chest(canvas& c) {
    const col wood_c = hex(0xa8642e), band = gold;
    c.piece(box({64, 86}, {50, 28}, 6), wood_c, 9, 5);
    c.piece(unite({box({64, 52}, {50, 14}, 4), intersect(ellipse({64, 52}, 50, 28), half_plane({0, 52}, {0, 1}))}),
            lighter(wood_c, 0.08f), 7, 5);
    c.line({16, 64}, {112, 64}, 3);
    for (float x : {30.f, 98.f}) {
        c.flat(intersect(unite({box({64, 86}, {50, 28}, 6), ellipse({64, 52}, 50, 28), box({64, 52}, {50, 14}, 4)}),
                         box({x, 70}, {6, 60}, 0)),
               band, 3, 2);
    }
    c.piece(box({64, 70}, {12, 14}, 4), band, 3, 2);
    c.fill(unite({circle({64, 67}, 4), poly({{61, 68}, {67, 68}, {68, 78}, {60, 78}})}), outline_col);
    c.sparkle({110, 24}, 8);
    c.sparkle({20, 30}, 5);
}

// A shop chest: the chest in its own wood and bands, a gem on the lock and the emblem of what it holds on
// the lid (0 hammer, 1 helmet, 2 armour, 3 glove, 4 boot, 5 ring, 6 apple).
void part_chest(canvas& c, col wood_c, col band, col gem_c, int emblem) {
    c.glow({64, 70}, 62, gem_c, 0.35f);
    c.piece(box({64, 88}, {52, 28}, 6), wood_c, 9, 5);
    c.piece(unite({box({64, 54}, {52, 14}, 4), intersect(ellipse({64, 54}, 52, 30), half_plane({0, 54}, {0, 1}))}),
            lighter(wood_c, 0.08f), 7, 5);
    c.line({14, 66}, {114, 66}, 3);
    for (float x : {28.f, 100.f})
        c.flat(intersect(unite({box({64, 88}, {52, 28}, 6), ellipse({64, 54}, 52, 30), box({64, 54}, {52, 14}, 4)}),
                         box({x, 72}, {6, 62}, 0)),
               band, 3, 2);
    c.piece(box({64, 74}, {13, 15}, 4), band, 3, 2);
    c.gem({64, 76}, 7, gem_c, 6);
    // The emblem, small and light on the lid.
    const col e = lighter(band, 0.45f);
    switch (emblem) {
    case 0:
        c.piece(capsule({56, 50}, {72, 34}, 3), lighter(wood_c, 0.4f), 2, 1);
        c.piece(rbox({74, 34}, {10, 6}, 2, -45), e, 2, 1);
        break;
    case 1:
        c.piece(intersect(circle({64, 46}, 13), half_plane({0, 48}, {0, 1})), e, 2, 1);
        c.piece(box({64, 49}, {15, 3}, 1), e, 2, 1);
        break;
    case 2:
        c.piece(poly({{52, 32}, {76, 32}, {74, 48}, {64, 56}, {54, 48}}), e, 2, 1);
        break;
    case 3:
        c.piece(unite({box({64, 46}, {10, 9}, 4), capsule({56, 40}, {56, 34}, 3), capsule({62, 38}, {62, 31}, 3),
                       capsule({68, 38}, {68, 31}, 3)}),
                e, 2, 1);
        break;
    case 4:
        c.piece(unite({box({60, 40}, {6, 10}, 2), box({65, 49}, {12, 5}, 3)}), e, 2, 1);
        break;
    case 5:
        c.piece(ring({64, 46}, 9, 5), e, 2, 1);
        c.gem({64, 35}, 5, gem_c, 4);
        break;
    default:
        c.piece(unite({circle({60, 46}, 9), circle({68, 46}, 9)}), hex(0xe8483a), 2, 1);
        c.piece(ellipse({68, 34}, 6, 3), leaf, 1, 1);
        break;
    }
    c.sparkle({112, 22}, 8);
    c.sparkle({18, 30}, 5);
}

// A tab of the shop's tab bar: dark when unselected, warm and lit when selected.
void shop_tab(canvas& c, bool on) {
    const sdf shape = box({64, 64}, {62, 60}, 18);
    c.fill(shape, outline_col);
    const col base = on ? hex(0xf2b33d) : hex(0x3a4256);
    c.fill(grow(shape, -4), [=](v2 p) { return mix(lighter(base, 0.25f), darker(base, 0.2f), std::clamp(p.y / 128.f, 0.f, 1.f)); });
    c.fill(box({64, 22}, {46, 6}, 6), with_alpha(white, on ? 0.35f : 0.12f));
}

// The rays behind an opening chest: soft wedges fading out from the middle (turned on screen).
void rays(canvas& c) {
    c.fill(circle({64, 64}, 64), [](v2 p) {
        const v2 d = p - v2{64, 64};
        const float r = len(d) / 64.0f;
        const float a = std::atan2(d.y, d.x);
        const float wedge = 0.5f + 0.5f * std::cos(a * 12);
        const float k = std::clamp(wedge * 1.6f - 0.6f, 0.0f, 1.0f) * std::clamp(1 - r, 0.0f, 1.0f);
        return col{1, 0.93f, 0.6f, 0.75f * k};
    });
    c.glow({64, 64}, 30, hex(0xfff2b0), 0.6f);
}

void tier_badge(canvas& c, int tier) {
    static const col metal[4] = {hex(0xc8844a), hex(0xcfd8e2), hex(0xf2c23a), hex(0x8fe8ff)};
    const col m = metal[tier];
    if (tier >= 2) c.glow({64, 60}, 62, m, tier == 3 ? 0.7f : 0.5f);
    if (tier >= 1) {
        // Laurel sprigs round the shield.
        const col lc = tier == 3 ? hex(0x6ad0ff) : tier == 2 ? hex(0xe0a020) : hex(0x9aa8b8);
        for (int i = 0; i < 5; ++i) {
            const v2 l = turn({64, 12}, {64, 62}, -120.f + 18.f * i);
            const v2 r = turn({64, 12}, {64, 62}, 120.f - 18.f * i);
            c.piece(rotate(ellipse(l, 8, 4.5f), l, -120.f + 18.f * i + 90), lc, 2, 1);
            c.piece(rotate(ellipse(r, 8, 4.5f), r, 120.f - 18.f * i - 90), lc, 2, 1);
        }
    }
    const sdf shield = poly({{24, 24}, {64, 14}, {104, 24}, {100, 72}, {64, 114}, {28, 72}});
    c.piece(shield, m, 10, 6);
    c.flat(poly({{36, 32}, {64, 25}, {92, 32}, {89, 68}, {64, 100}, {39, 68}}), darker(m, 0.18f), 5, 3);
    // Stars: one per tier.
    for (int i = 0; i <= tier; ++i) {
        const float x = 64 + (static_cast<float>(i) - static_cast<float>(tier) * 0.5f) * 15.0f;
        const sdf s = poly(star({x, 58}, 5, 8, 3.6f));
        c.fill(grow(s, 2), outline_col);
        c.fill(s, tier == 0 ? hex(0xffe0b0) : white);
    }
    if (tier == 3) {
        c.gem({64, 82}, 9, hex(0xbff4ff), 6);
        c.sparkle({104, 18}, 9);
        c.sparkle({22, 96}, 6);
    } else if (tier == 2) {
        c.gem({64, 82}, 7, hex(0xff5a3a), 4);
    }
}

void xp_orb(canvas& c) {
    c.glow({64, 64}, 62, hex(0x6affc0), 0.7f);
    c.piece(circle({64, 64}, 34), hex(0x2ed08a), 10, 0);
    c.fill(circle({64, 64}, 22), hex(0x8affcc));
    c.fill(ellipse({52, 50}, 11, 7), with_alpha(white, 0.85f));
    c.sparkle({92, 34}, 10);
}

void shadow(canvas& c) {
    c.fill(circle({64, 64}, 62), [](v2 p) {
        const float t = std::clamp(len(p - v2{64, 64}) / 62.0f, 0.0f, 1.0f);
        return col{0, 0, 0, 0.55f * (1 - t * t) * (1 - t * t)};
    });
}

// ---- the list -------------------------------------------------------------------------------------------

struct icon {
    std::string path; // under the content folder, without extension
    int px;
    std::function<void(canvas&)> draw;
};

std::vector<icon> every_icon() {
    std::vector<icon> all;
    const char* two[4] = {"01", "02", "03", "04"};
    struct part {
        const char* folder;
        const char* table;
        int lines;
        void (*draw)(canvas&, int, int);
    };
    const part parts[6] = {{"weapon", "hammer", 4, hammer}, {"head", "head", 3, helmet},   {"body", "body", 3, armour},
                           {"hand", "hand", 3, glove},       {"foot", "foot", 3, boot},     {"acc", "acc", 3, accessory}};
    for (const part& p : parts)
        for (int g = 1; g <= 4; ++g)
            for (int l = 1; l <= p.lines; ++l) {
                const std::string name = std::string("equip_") + p.table + "_" + two[l - 1] + "_" + two[g - 1];
                all.push_back({std::string("sprite/equip/") + p.folder + "/" + name, 128,
                               [d = p.draw, l, g](canvas& c) { d(c, l, g); }});
            }
    for (const char* f : {"food_apple_01", "food_jerky_01", "food_candy_01", "food_milk_01", "food_stew_02",
                          "food_pepper_02", "food_tea_02", "food_cheese_02", "food_roast_03", "food_steak_03",
                          "food_espresso_03", "food_pie_03", "food_ambrosia_04", "food_chili_04", "food_nectar_04",
                          "food_honeycake_04"})
        all.push_back({std::string("sprite/food/") + f, 128, [n = std::string(f)](canvas& c) { food_icon(c, n); }});
    all.push_back({"sprite/gold", 128, gold_pile});
    all.push_back({"sprite/dia", 128, [](canvas& c) {
                       c.glow({64, 64}, 62, hex(0x9fe0ff), 0.5f);
                       diamond(c, {64, 66}, 1.6f, hex(0x4fc0ff));
                   }});
    for (int g = 1; g <= 4; ++g)
        all.push_back({"sprite/gradeFrame/" + std::to_string(g), 128, [g](canvas& c) { grade_frame(c, g); }});
    all.push_back({"sprite/chest/chest", 128, chest});
    struct chest_look {
        const char* name;
        std::uint32_t wood, band, gem;
    };
    const chest_look chests[7] = {{"weapon", 0xa8642e, 0xf2c23a, 0xff5a3a}, {"head", 0x7a5a8a, 0xdde4ec, 0x4da6ff},
                                  {"body", 0x6a7a3a, 0xf2c23a, 0x66d94d},   {"hand", 0x9a4a3a, 0xcf7f4a, 0xffb830},
                                  {"foot", 0x5a4a3a, 0xbcc6d3, 0x9fe0ff},   {"acc", 0x3a4a7a, 0xf2c23a, 0xbf73ff},
                                  {"food", 0x8a6a2a, 0x66d94d, 0xff7a5a}};
    for (int i = 0; i < 7; ++i)
        all.push_back({std::string("sprite/chest/chest_") + chests[i].name, 128, [l = chests[i], i](canvas& c) {
                           part_chest(c, hex(l.wood), hex(l.band), hex(l.gem), i);
                       }});
    all.push_back({"sprite/ui/tab_0", 128, [](canvas& c) { shop_tab(c, false); }});
    all.push_back({"sprite/ui/tab_1", 128, [](canvas& c) { shop_tab(c, true); }});
    all.push_back({"sprite/shop/tab_chest", 128, [](canvas& c) {
                       part_chest(c, hex(0xa8642e), gold, hex(0xff5a3a), 0);
                   }});
    all.push_back({"sprite/shop/tab_gold", 128, gold_pile});
    all.push_back({"sprite/shop/tab_dia", 128, [](canvas& c) {
                       c.glow({64, 64}, 62, hex(0x9fe0ff), 0.5f);
                       diamond(c, {46, 74}, 1.0f, hex(0x4fc0ff));
                       diamond(c, {82, 58}, 1.25f, hex(0x7fd8ff));
                   }});
    all.push_back({"sprite/shop/tab_item", 128, [](canvas& c) { hammer(c, 1, 3); }});
    all.push_back({"sprite/shop/rays", 256, rays});
    all.push_back({"sprite/shop/sparkle", 64, [](canvas& c) {
                       c.glow({64, 64}, 40, hex(0xfff2b0), 0.7f);
                       c.sparkle({64, 64}, 44);
                   }});
    for (int t = 0; t <= 3; ++t)
        all.push_back({"sprite/tier/" + std::to_string(t), 128, [t](canvas& c) { tier_badge(c, t); }});
    all.push_back({"sprite/rich/gold", 64, [](canvas& c) { coin(c, {64, 64}, 52); }});
    all.push_back({"sprite/rich/dia", 64, [](canvas& c) { diamond(c, {64, 62}, 1.85f, hex(0x4fc0ff)); }});
    all.push_back({"sprite/field/coin", 64, [](canvas& c) { coin(c, {64, 64}, 48); }});
    all.push_back({"sprite/field/xp", 64, xp_orb});
    all.push_back({"sprite/field/shadow", 64, shadow});
    return all;
}

std::string read_all(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool save_png(const fs::path& file, int w, int h, std::vector<std::uint8_t>& rgba) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// Everything at px pixels on a mid-dark ground, in table order.
void write_sheet(const fs::path& file, const std::vector<icon>& all, int px) {
    const int cell = px + px / 8, cols = px > 64 ? 8 : 12, rows = (static_cast<int>(all.size()) + cols - 1) / cols;
    const int w = cell * cols, h = cell * rows;
    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < sheet.size(); i += 4) {
        sheet[i] = 0x4a, sheet[i + 1] = 0x42, sheet[i + 2] = 0x56, sheet[i + 3] = 255;
    }
    for (std::size_t k = 0; k < all.size(); ++k) {
        canvas c(px);
        all[k].draw(c);
        const std::vector<std::uint8_t> pixels = c.rgba();
        const int ox = static_cast<int>(k % cols) * cell + px / 16, oy = static_cast<int>(k / cols) * cell + px / 16;
        for (int y = 0; y < px; ++y)
            for (int x = 0; x < px; ++x) {
                const std::uint8_t* s = &pixels[(static_cast<std::size_t>(y) * px + x) * 4];
                std::uint8_t* d = &sheet[(static_cast<std::size_t>(oy + y) * w + ox + x) * 4];
                const float a = static_cast<float>(s[3]) / 255.0f;
                for (int ch = 0; ch < 3; ++ch)
                    d[ch] = static_cast<std::uint8_t>(static_cast<float>(s[ch]) * a + static_cast<float>(d[ch]) * (1 - a));
            }
    }
    save_png(file, w, h, sheet);
}

} // namespace

int main(int argc, char** argv) {
    fs::path content = KOLVA_SOURCE_CONTENT;
    fs::path sheet;
    int sheet_px = 64;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--sheet" && i + 1 < argc) sheet = argv[++i];
        else if (a == "--sheet-px" && i + 1 < argc) sheet_px = std::clamp(std::atoi(argv[++i]), 16, 256);
        else if (a == "--check") check = true;
        else if (a == "--help" || a == "-h") {
            std::puts("make_icons [CONTENT_DIR] [--check] [--sheet FILE.png [--sheet-px N]]");
            return 0;
        } else content = a;
    }
    const std::vector<icon> all = every_icon();
    // --check draws into a scratch folder and compares with what the content holds.
    const fs::path out = check ? fs::temp_directory_path() / ("make_icons_check_" + std::to_string(getpid())) : content;
    int written = 0, stale = 0;
    for (const icon& ic : all) {
        canvas c(ic.px);
        ic.draw(c);
        std::vector<std::uint8_t> px = c.rgba();
        const fs::path file = out / (ic.path + ".png");
        fs::create_directories(file.parent_path());
        if (!save_png(file, ic.px, ic.px, px)) {
            std::fprintf(stderr, "cannot write %s: %s\n", file.string().c_str(), IMG_GetError());
            return 1;
        }
        ++written;
        if (check && read_all(file) != read_all(content / (ic.path + ".png"))) {
            std::fprintf(stderr, "out of date: %s.png (run make_icons)\n", ic.path.c_str());
            ++stale;
        }
    }
    if (check) {
        fs::remove_all(out);
        // Pictures the generator does not draw: left-overs of renamed records, or drawn by hand (a warning).
        std::vector<std::string> made;
        for (const icon& ic : all) made.push_back(ic.path + ".png");
        if (fs::exists(content / "sprite"))
            for (const auto& e : fs::recursive_directory_iterator(content / "sprite")) {
                if (!e.is_regular_file() || e.path().extension() != ".png") continue;
                const std::string rel = fs::relative(e.path(), content).generic_string();
                if (std::find(made.begin(), made.end(), rel) == made.end()) {
                    std::fprintf(stderr, "warning: not drawn by make_icons: %s\n", rel.c_str());
                }
            }
    }
    if (!sheet.empty()) write_sheet(sheet, all, sheet_px);
    if (check) {
        std::printf("%d pictures checked, %d out of date\n", written, stale);
        return stale == 0 ? 0 : 1;
    }
    std::printf("%d pictures written under %s\n", written, (content / "sprite").string().c_str());
    return 0;
}
