/*
 * Turns a grade into a colour and builds small motifs that the icon families place where they need
 * them. Most motifs take a point and a scale, and their outlines are offsets from that point
 * multiplied by the scale. Edge widths given as plain numbers do not scale, so a small motif has a
 * relatively heavier edge. Colours come from the caller or from the header's defaults.
 */
#include "tools/icon_parts.h"

namespace icons {

// Clamping keeps the index within the table: grade 0 gives the first colour and grade 9 the
// fourth.
col grade_col(int g) {
    static const col c[4] = {hex(0xe6e6e6), hex(0x66d94d), hex(0x4da6ff), hex(0xbf73ff)};
    return c[std::clamp(g, 1, 4) - 1];
}
// Only exactly 1 gives silver; 0 goes on to the clamp and gets the grey-white of the list.
col accent(int g) { return g == 1 ? silver : grade_col(g); }
// The point lies inside the flame, not at its tip: the outline reaches 20 * s above it and 11 * s
// below, or 14 and 7.7 at s = 0.7.
void flame(canvas& c, v2 at, float s, col outer, col inner) {
    const std::vector<v2> f{{at.x, at.y - 20 * s},         {at.x + 9 * s, at.y - 6 * s},
                            {at.x + 10 * s, at.y + 4 * s}, {at.x + 4 * s, at.y + 11 * s},
                            {at.x - 4 * s, at.y + 11 * s}, {at.x - 10 * s, at.y + 4 * s},
                            {at.x - 7 * s, at.y - 5 * s},  {at.x - 3 * s, at.y - 2 * s}};
    c.piece(poly(f), outer, 4, 2);
    c.fill(unite({circle({at.x, at.y + 4 * s}, 5.5f * s),
                  poly({{at.x, at.y - 6 * s}, {at.x + 5 * s, at.y + 3 * s}, {at.x - 5 * s, at.y + 3 * s}})}),
           inner);
}
void droplet(canvas& c, v2 at, float s, col colour, col shine) {
    // The triangle's base corners, 8.2 out, lie just inside the circle, which is about 8.5 wide to
    // each side at that height, so the sides join without a notch.
    const sdf d =
        unite({circle({at.x, at.y + 4 * s}, 9 * s),
               poly({{at.x, at.y - 14 * s}, {at.x + 8.2f * s, at.y + 1 * s}, {at.x - 8.2f * s, at.y + 1 * s}})});
    c.piece(d, colour, 4, 2);
    c.fill(ellipse({at.x - 3 * s, at.y + 2 * s}, 2.4f * s, 4 * s), shine);
}
void swirl(canvas& c, v2 at, float s, col colour) {
    // Two wind curls: open rings cut by half planes.
    const sdf a = intersect(ring({at.x - 2 * s, at.y}, 9 * s, 4 * s), half_plane({0, at.y + 2 * s}, {0, 1}));
    // Both rings are cut at the same height with opposite normals. The x of 0 has no effect
    // because the normals are vertical.
    const sdf b =
        intersect(ring({at.x + 5 * s, at.y + 2 * s}, 5 * s, 3.5f * s), half_plane({0, at.y + 2 * s}, {0, -1}));
    const sdf tail = capsule({at.x - 11 * s, at.y + 2 * s}, {at.x - 18 * s, at.y + 10 * s}, 2 * s);
    const sdf w = unite({a, b, tail});
    // The grown union goes underneath as the outline; growing the parts separately would draw dark
    // lines across the joints.
    c.fill(grow(w, 2.5f), outline_col);
    c.fill(w, colour);
}
void bolt(canvas& c, v2 at, float s, col colour) {
    const std::vector<v2> b{{at.x + 3 * s, at.y - 16 * s}, {at.x + 8 * s, at.y - 16 * s},
                            {at.x + 2 * s, at.y - 2 * s},  {at.x + 8 * s, at.y - 2 * s},
                            {at.x - 6 * s, at.y + 17 * s}, {at.x - 2 * s, at.y + 3 * s},
                            {at.x - 8 * s, at.y + 3 * s}};
    c.piece(poly(b), colour, 3, 2);
}
void rivets(canvas& c, std::initializer_list<v2> at, float r, col metal) {
    for (v2 p : at) {
        // The darker disc must come first, since only its outer 1.2 units stay visible as a rim.
        c.fill(circle(p, r + 1.2f), darker(metal, 0.55f));
        c.fill(circle(p, r), lighter(metal, 0.35f));
    }
}
void coin(canvas& c, v2 at, float r) {
    // Everything is a fraction of r, so coins of different sizes look alike: r = 52 passes 10.4
    // and 7.8 here.
    c.piece(circle(at, r), gold, r * 0.2f, r * 0.15f);
    c.fill(ring(at, r * 0.68f, r * 0.1f), darker(gold, 0.3f));
    // A raised mark: a small diamond in the middle.
    c.fill(poly({{at.x, at.y - r * 0.4f},
                 {at.x + r * 0.28f, at.y},
                 {at.x, at.y + r * 0.4f},
                 {at.x - r * 0.28f, at.y}}),
           lighter(gold, 0.45f));
}
void diamond(canvas& c, v2 at, float s, col colour) {
    const sdf g = poly({{at.x - 30 * s, at.y - 12 * s},
                        {at.x - 16 * s, at.y - 26 * s},
                        {at.x + 16 * s, at.y - 26 * s},
                        {at.x + 30 * s, at.y - 12 * s},
                        {at.x, at.y + 30 * s}});
    c.fill(grow(g, outline_w), outline_col);
    // This base colour stays visible in the right crown facet, which no later fill covers. The
    // other facets repeat the outline's corner points, so a change of shape must be made in all of
    // them.
    c.fill(g, colour);
    // Crown and pavilion facets.
    c.fill(poly({{at.x - 30 * s, at.y - 12 * s}, {at.x + 30 * s, at.y - 12 * s}, {at.x, at.y + 30 * s}}),
           darker(colour, 0.15f));
    // Painted over the wide lower triangle, which must therefore come before it.
    c.fill(poly({{at.x - 12 * s, at.y - 12 * s}, {at.x + 12 * s, at.y - 12 * s}, {at.x, at.y + 30 * s}}),
           lighter(colour, 0.15f));
    c.fill(poly({{at.x + 12 * s, at.y - 12 * s}, {at.x + 30 * s, at.y - 12 * s}, {at.x, at.y + 30 * s}}),
           darker(colour, 0.3f));
    c.fill(poly({{at.x - 16 * s, at.y - 26 * s},
                 {at.x + 16 * s, at.y - 26 * s},
                 {at.x + 9 * s, at.y - 12 * s},
                 {at.x - 9 * s, at.y - 12 * s}}),
           lighter(colour, 0.45f));
    c.fill(poly({{at.x - 16 * s, at.y - 26 * s}, {at.x - 9 * s, at.y - 12 * s}, {at.x - 30 * s, at.y - 12 * s}}),
           lighter(colour, 0.25f));
    c.sparkle({at.x - 14 * s, at.y - 18 * s}, 7 * s);
}

} // namespace icons
