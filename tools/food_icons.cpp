/*
 * Paints one food picture on the canvas it is given, picked by comparing the name with a chain of
 * literals. Within a branch the calls run from back to front, so a later shape covers an earlier
 * one and moving a line changes what stays visible. Nothing is kept between calls. Vessels share
 * one recipe: an ellipse cut flat by a half plane, then flatter ellipses near the cut for the
 * opening and its contents. The helpers above the main function supply crockery and vapour that
 * several dishes reuse.
 */
#include "tools/food_icons.h"

#include "tools/icon_parts.h"

namespace icons {

// The pale centre is 0.72 of the rim's width, 36 for the default 50, and sits one unit higher,
// which leaves a rim showing round it. Dishes call this before their food, because the food has to
// cover the middle.
static void plate(canvas& c, float y = 100, float w = 50) {
    c.piece(ellipse({64, y}, w, 12), hex(0xeef0f4), 4, 3);
    c.fill(ellipse({64, y - 1}, w * 0.72f, 7), hex(0xd6dbe4));
}

// Gives three wisps, 14 units apart and centred on x: for x = 64 they stand at 50, 64 and 78.
static void steam(canvas& c, float x, float y) {
    for (int i = 0; i < 3; ++i) {
        const float px = x + 14.f * (i - 1);
        // The two half rings are cut with opposed normals so that they bend opposite ways. They
        // are united before the fill because the colour is translucent: filled one by one, any
        // overlap would be blended twice and look denser.
        const sdf s = unite({intersect(ring({px - 4, y}, 5, 3), half_plane({px - 4, 0}, {1, 0})),
                             intersect(ring({px + 4, y - 10}, 5, 3), half_plane({px + 4, 0}, {-1, 0}))});
        c.fill(s, with_alpha(white, 0.8f));
    }
}

// The comparison is exact and there is no final else, so an unknown name leaves the canvas as it
// was and reports nothing. A new food needs a branch here as well as its entry in the list of
// make_icons.
void food_icon(canvas& c, const std::string& name) {
    if (name == "food_apple_01") {
        // The three circles are joined first so that the body is shaded as one silhouette instead
        // of three separate discs.
        c.piece(unite({circle({52, 72}, 30), circle({76, 72}, 30), circle({64, 86}, 28)}), hex(0xe0302c), 10, 6);
        c.piece(capsule({64, 44}, {68, 26}, 3.5f), dark_wood, 2, 1);
        // Turning the leaf about its own centre tilts it without moving it.
        c.piece(rotate(ellipse({82, 32}, 14, 7), {82, 32}, -25), leaf, 3, 2);
    } else if (name == "food_jerky_01") {
        // Two wavy strips of dried meat, one over the other, with pale marbling.
        const std::vector<v2> wave{{14, 52},  {30, 44}, {48, 52}, {66, 42}, {84, 50}, {104, 40},
                                   {112, 60}, {94, 70}, {76, 62}, {58, 72}, {40, 64}, {22, 72}};
        // Both strips use the same outline, moved by -6 and +22 and then turned by 24 and -14
        // degrees so that they cross. The pivots, at y 56 and 78, lie near the middle of each
        // moved strip; turning before shifting would need other pivots.
        const sdf back = rotate(shift(poly(wave), {0, -6}), {64, 56}, 24);
        const sdf front = rotate(shift(poly(wave), {0, 22}), {64, 78}, -14);
        c.piece(back, hex(0x7f2e1a), 7, 4);
        c.piece(front, hex(0xa8442a), 8, 5);
        c.line({30, 84}, {54, 76}, 2.4f, hex(0xe08a68));
        c.line({64, 74}, {96, 62}, 2.4f, hex(0xe08a68));
        c.line({44, 90}, {62, 84}, 2, hex(0xe08a68));
    } else if (name == "food_candy_01") {
        // The wrapper ends come before the sweet: their inner points, at x 40 and 88, disappear
        // under the disc, which reaches from 36 to 92.
        c.piece(poly({{40, 64}, {12, 44}, {18, 64}, {12, 84}}), hex(0xff8fc0), 4, 2);
        c.piece(poly({{88, 64}, {116, 44}, {110, 64}, {116, 84}}), hex(0xff8fc0), 4, 2);
        c.piece(circle({64, 64}, 28), hex(0xff5a8a), 8, 5);
        c.fill(intersect(ring({64, 64}, 16, 6), half_plane({64, 64}, {-1, -1})), white);
        c.fill(circle({64, 64}, 5), white);
    } else if (name == "food_milk_01") {
        // Body and neck must overlap to read as one bottle: the body starts at y 46 and the neck
        // runs down to 54.
        const sdf bottle = unite({box({64, 80}, {24, 34}, 10), box({64, 40}, {12, 14}, 4)});
        c.piece(bottle, hex(0xf6f8fc), 9, 5);
        c.piece(box({64, 24}, {14, 6}, 2), hex(0x3a7ee0), 2, 1.5f);
        c.flat(box({64, 84}, {24, 14}, 0), hex(0x5aa0f0), 3, 2);
        c.fill(poly(star({64, 84}, 5, 8, 4)), white);
    } else if (name == "food_stew_02") {
        steam(c, 64, 30);
        // The cut at y 66 is also the centre line of the soup ellipse below, which hides the
        // straight edge. Move the two together.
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
        // The saucer goes first so that the cup, whose foot reaches y 102, stands on it.
        plate(c, 106, 48);
        c.piece(intersect(ellipse({64, 58}, 38, 44), half_plane({0, 50}, {0, -1})), hex(0x8fc8a0), 8, 5);
        // The dark ellipse is 3 units wider and 2 taller than the tea over it, and its centre is 1
        // higher. The dark edge is therefore 3 units at the back and 1 at the front, which gives
        // the cup depth.
        c.fill(ellipse({64, 51}, 35, 8), outline_col);
        c.fill(ellipse({64, 52}, 32, 6), hex(0x9ad050));
        c.piece(rotate(ellipse({62, 76}, 13, 6), {62, 76}, -30), leaf, 2, 1.5f);
        c.line({54, 82}, {70, 70}, 1.6f, hex(0x2f8a2a));
    } else if (name == "food_cheese_02") {
        const sdf wedge = poly({{16, 88}, {104, 52}, {112, 64}, {112, 98}, {20, 108}});
        c.piece(wedge, hex(0xffd24a), 9, 5);
        // The first three points repeat those of the wedge so that the light top face meets its
        // edges exactly; change them in both places.
        c.flat(poly({{16, 88}, {104, 52}, {112, 64}, {28, 96}}), hex(0xffe58a), 2, 0);
        for (v2 h : {v2{50, 96}, v2{76, 86}, v2{96, 92}, v2{66, 104}}) c.fill(circle(h, 5), hex(0xd8a020));
    } else if (name == "food_roast_03") {
        plate(c, 100, 54);
        // The bones precede the meat, which covers their inner ends.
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
        // Subtracting an ellipse 6 units smaller on both axes leaves a band of fat along the large
        // ellipse only, not round the added circle.
        c.fill(subtract(ellipse({60, 72}, 44, 34), ellipse({60, 72}, 38, 28)), with_alpha(hex(0xf2d0c0), 0.85f));
        for (int i = 0; i < 3; ++i) c.line({36.f + 14 * i, 92}, {58.f + 14 * i, 52}, 3, hex(0x5a1a14));
    } else if (name == "food_espresso_03") {
        steam(c, 60, 38);
        plate(c, 104, 46);
        // The handle is a full ring; the cup drawn next covers its left side.
        c.piece(ring({94, 78}, 9, 5), white, 1, 1);
        c.piece(intersect(ellipse({60, 70}, 32, 36), half_plane({0, 62}, {0, -1})), white, 7, 4);
        c.fill(ellipse({60, 63}, 29, 7), outline_col);
        c.fill(ellipse({60, 64}, 26, 5), hex(0x5a3220));
        c.fill(ellipse({56, 64}, 10, 2.5f), hex(0xc89060));
    } else if (name == "food_pie_03") {
        steam(c, 64, 28);
        c.piece(intersect(ellipse({64, 78}, 50, 34), half_plane({0, 70}, {0, -1})), hex(0xb8742a), 6, 4);
        c.piece(ellipse({64, 70}, 48, 16), hex(0xe8b050), 5, 3);
        // The strips cross at x 36, 50, 64, 78 and 92. For i = -2 one runs from x 28 to 44 and the
        // other from 44 to 28.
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
        // The liquid's circle has radius 27 inside glass of radius 32, leaving 5 units of glass
        // visible, and the half plane sets its level at y 68.
        c.flat(intersect(circle({64, 80}, 27), half_plane({0, 68}, {0, -1})), hex(0xffc428), 6, 3);
        c.sparkle({64, 86}, 10, hex(0xfff8d0));
        c.sparkle({104, 30}, 7);
    } else if (name == "food_honeycake_04") {
        c.glow({64, 64}, 60, grade_col(4), 0.4f);
        plate(c, 106, 52);
        c.piece(box({64, 82}, {40, 20}, 6), hex(0xf0d8a8), 7, 4);
        c.line({26, 82}, {102, 82}, 3, hex(0xe0a040));
        c.piece(box({64, 52}, {28, 14}, 6), hex(0xf0d8a8), 6, 4);
        // Icing and drips form one shape so that no seam shows where a drip leaves the slab; the
        // unequal lengths keep them from looking regular.
        c.flat(unite({box({64, 40}, {28, 4}, 3), capsule({44, 42}, {44, 54}, 3.5f),
                      capsule({70, 42}, {70, 58}, 3.5f), capsule({84, 42}, {84, 50}, 3)}),
               hex(0xffb830), 2, 1.5f);
        c.piece(poly({{48, 30}, {50, 14}, {58, 22}, {64, 10}, {70, 22}, {78, 14}, {80, 30}}), gold, 3, 2);
        c.gem({64, 90}, 6, grade_col(4), 6);
    }
}

} // namespace icons
