#pragma once
// What the icon families share: the palette, the grade colours, and the small pieces several of them draw
// (the elements' flames, droplets, wind curls and bolts; rivets, coins and diamonds).
#include <initializer_list>

#include "tools/paint.h"

namespace icons {

inline const col wood = hex(0xb5834a), dark_wood = hex(0x7a4c2a), leather = hex(0x8f5a33),
                 dark_leather = hex(0x5b3a2a);
inline const col iron = hex(0x8d96a3), steel = hex(0xbcc6d3), dark_steel = hex(0x6f7888);
inline const col gold = hex(0xf2c23a), copper = hex(0xcf7f4a), silver = hex(0xdde4ec), bone = hex(0xeee3c8);
inline const col white = hex(0xffffff), cloth = hex(0xdcc7a0);
inline const col fire = hex(0xf0582a), fire_hot = hex(0xffc640), water = hex(0x3b8cf0),
                 water_light = hex(0x93d4ff);
inline const col air = hex(0xc4f2c6), air_light = hex(0xf0fff0), leaf = hex(0x5cbf4a);

// The grade colours of the game's lists: grey-white, green, blue, purple.
col grade_col(int g);
// The accent of a grade on metal work: plain, green, blue, purple.
col accent(int g);

void flame(canvas& c, v2 at, float s, col outer = fire, col inner = fire_hot);
void droplet(canvas& c, v2 at, float s, col colour = water, col shine = water_light);
void swirl(canvas& c, v2 at, float s, col colour = air_light);
void bolt(canvas& c, v2 at, float s, col colour = fire_hot);
void rivets(canvas& c, std::initializer_list<v2> at, float r, col metal);
void coin(canvas& c, v2 at, float r);
void diamond(canvas& c, v2 at, float s, col colour);

} // namespace icons
