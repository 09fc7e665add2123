/*
 * Paints the shop's pictures by layering shapes from back to front on a canvas in 128-unit
 * coordinates. Order matters throughout, since each call covers what lies under it: bodies come
 * first, then lids, seams, bands and locks, with sparkles last. Outlined parts go through piece,
 * while details that must stay within a silhouette use flat or fill. The functions keep no state
 * of their own and leave the canvas turn alone.
 */
#include "tools/shop_icons.h"

#include "tools/icon_parts.h"

namespace icons {

void gold_pile(canvas& c) {
    // Stacked from the bottom up, at y 100, 90, 80 and 70, so each coin overlaps the one beneath
    // and only the top face shows whole.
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

void chest(canvas& c) {
    const col wood_c = hex(0xa8642e), band = gold;
    c.piece(box({64, 86}, {50, 28}, 6), wood_c, 9, 5);
    // The half plane keeps the part of the ellipse above y 52, which forms the domed lid; the box
    // below it reaches y 66 and overlaps the body, which starts at 58.
    c.piece(unite({box({64, 52}, {50, 14}, 4), intersect(ellipse({64, 52}, 50, 28), half_plane({0, 52}, {0, 1}))}),
            lighter(wood_c, 0.08f), 7, 5);
    c.line({16, 64}, {112, 64}, 3);
    for (float x : {30.f, 98.f}) {
        c.flat(
            intersect(unite({box({64, 86}, {50, 28}, 6), ellipse({64, 52}, 50, 28), box({64, 52}, {50, 14}, 4)}),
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
    // The glow goes first so that it shows only around the chest.
    c.glow({64, 70}, 62, gem_c, 0.35f);
    c.piece(box({64, 88}, {52, 28}, 6), wood_c, 9, 5);
    c.piece(unite({box({64, 54}, {52, 14}, 4), intersect(ellipse({64, 54}, 52, 30), half_plane({0, 54}, {0, 1}))}),
            lighter(wood_c, 0.08f), 7, 5);
    c.line({14, 66}, {114, 66}, 3);
    for (float x : {28.f, 100.f})
        c.flat(
            intersect(unite({box({64, 88}, {52, 28}, 6), ellipse({64, 54}, 52, 30), box({64, 54}, {52, 14}, 4)}),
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
    // Any value outside 0 to 5 lands here, not just 6.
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
    // Shrinking by 4 units leaves the dark shape showing as a rim. The gradient runs over the full
    // 128 units, lighter at the top and darker at the bottom.
    c.fill(grow(shape, -4),
           [=](v2 p) { return mix(lighter(base, 0.25f), darker(base, 0.2f), std::clamp(p.y / 128.f, 0.f, 1.f)); });
    c.fill(box({64, 22}, {46, 6}, 6), with_alpha(white, on ? 0.35f : 0.12f));
}

// The rays behind an opening chest: soft wedges fading out from the middle (turned on screen).
void rays(canvas& c) {
    c.fill(circle({64, 64}, 64), [](v2 p) {
        const v2 d = p - v2{64, 64};
        const float r = len(d) / 64.0f;
        const float a = std::atan2(d.y, d.x);
        // Twelve rays, one every 30 degrees. The factor must be a whole number, or a seam would
        // show on the left where atan2 jumps from pi to -pi.
        const float wedge = 0.5f + 0.5f * std::cos(a * 12);
        // Wedge values up to 0.375 are cut to zero, leaving clear gaps between rays. Along a ray's
        // middle, halfway out, k is 0.5 and the alpha 0.375.
        const float k = std::clamp(wedge * 1.6f - 0.6f, 0.0f, 1.0f) * std::clamp(1 - r, 0.0f, 1.0f);
        return col{1, 0.93f, 0.6f, 0.75f * k};
    });
    c.glow({64, 64}, 30, hex(0xfff2b0), 0.6f);
}

} // namespace icons
