/*
 * Paints equipment icons onto a canvas, one function for each kind of item, where the line picks
 * the family and its colours and the grade g, 1 to 4, adds size and ornament. Later calls paint
 * over earlier ones, so each function works from back to front: glow, parts that stick out from
 * behind, body, trim, then gems and sparkles. Coordinates are absolute, with y growing downward
 * and most shapes centred near x = 64. The static helpers build shared silhouettes, except chain,
 * which paints directly. The canvas is the only state carried between calls, and hammer alone
 * changes its turn, which it sets back before it ends.
 */
#include "tools/equipment_icons.h"

#include "tools/icon_parts.h"

namespace icons {

// Hammers: line 1 physical (wood, iron, steel, dark steel and gold), 2 fire, 3 water, 4 air. The head grows
// and gathers trim, a gem and spikes with the grade.
void hammer(canvas& c, int line, int g) {
    col head;
    switch (line) {
    case 1:
        head = g == 1 ? wood : g == 2 ? iron : g == 3 ? steel : dark_steel;
        break;
    case 2:
        head = g == 1 ? hex(0xd2683e) : g == 2 ? hex(0xe8552c) : g == 3 ? hex(0xc8381c) : hex(0xff6a22);
        break;
    case 3:
        head = g == 1 ? hex(0x79a9c9) : g == 2 ? hex(0x3f8ee8) : g == 3 ? hex(0x2d6ee0) : hex(0x2458cc);
        break;
    default:
        head = g == 1 ? hex(0xd6f0d2) : g == 2 ? hex(0xb9eebd) : g == 3 ? hex(0x9fe4aa) : hex(0xe6f7ef);
        break;
    }
    const col aura = line == 1 ? silver : line == 2 ? fire : line == 3 ? water_light : air_light;
    // The glow is laid down before the turn is set and before any part of the hammer, so it stays
    // behind them and its centre is in plain icon coordinates.
    if (g == 4) c.glow({68, 56}, 62, aura, 0.55f);
    if (g == 3) c.glow({74, 50}, 44, aura, 0.3f);

    // From here to set_turn(0) the hammer is laid out upright, with its handle along x = 64, and
    // the canvas turn tilts the whole of it. New parts of the hammer belong between the two calls.
    c.set_turn(45);
    // These are half sizes: grade 1 gives a head of 29.75 by 17.4 around hc, and grade 4 gives 38
    // by 23.1. The collar, spikes, caps and lower gem are all placed from them, so they follow
    // when the head grows.
    const float hw = 27 + 2.75f * static_cast<float>(g), hh = 15.5f + 1.9f * static_cast<float>(g);
    const v2 hc{64, 46};
    // Handle with a grip and a pommel.
    const col handle = g <= 2 ? (g == 1 ? wood : dark_wood) : dark_leather;
    // The handle's radius runs from 5.4 to 6.6, and the grip, pommel and collar take their widths
    // from it.
    const float hr = 5 + 0.4f * static_cast<float>(g);
    c.piece(capsule({64, hc.y}, {64, 114}, hr), handle, 4, 3);
    if (g >= 2)
        for (int i = 0; i < 4; ++i) {
            // Four wraps at y = 88, 94, 100 and 106, each rising 3 from left to right so that they
            // look wound round the handle.
            const float y = 88 + 6 * static_cast<float>(i);
            c.line({64 - hr, y}, {64 + hr, y - 3}, 2.2f, darker(handle, 0.45f));
        }
    if (g >= 2) {
        const col pm = g == 4 ? gold : g == 3 ? steel : iron;
        c.piece(circle({64, 116}, hr + 3), pm, 3, 2);
        // The gem is 3.5 smaller in radius than the pommel, which leaves a metal rim: at grade 4
        // the pommel is 9.6 and the gem 6.1.
        if (g >= 3) c.gem({64, 116}, hr - 0.5f, accent(g), 4);
    }
    // Collar where the head sits.
    if (g >= 2) c.piece(box({64, hc.y + hh + 3}, {hr + 4, 4}, 2), g == 4 ? gold : accent(g), 2, 1.5f);

    // Head: a block, flared from grade 3, spiked at grade 4.
    sdf h;
    if (g <= 2) {
        h = box(hc, {hw, hh}, g == 1 ? 7 : 4);
    } else {
        // Half the height of the head between its flared ends. At grade 3 hh is 21.2, so the
        // outline drops from 21.2 at each end to 17.2 over the first 10 units inward.
        const float neck = hh - 4;
        h = unite({poly({{hc.x - hw, hc.y - hh},
                         {hc.x - hw + 10, hc.y - neck},
                         {hc.x + hw - 10, hc.y - neck},
                         {hc.x + hw, hc.y - hh},
                         {hc.x + hw, hc.y + hh},
                         {hc.x + hw - 10, hc.y + neck},
                         {hc.x - hw + 10, hc.y + neck},
                         {hc.x - hw, hc.y + hh}}),
                   box(hc, {hw - 4, neck}, 0)});
        h = grow(shift(h, {0, 0}), 0);
    }
    // The spikes' bases start inside the head, 1 unit in at the sides and 4 at the top, and the
    // head is painted after them. This hides the joins and leaves only the points showing, 12
    // units out at the sides and 13 above.
    if (g == 4) {
        const sdf spikes =
            unite({poly({{hc.x - hw + 1, hc.y - 9}, {hc.x - hw - 12, hc.y}, {hc.x - hw + 1, hc.y + 9}}),
                   poly({{hc.x + hw - 1, hc.y - 9}, {hc.x + hw + 12, hc.y}, {hc.x + hw - 1, hc.y + 9}}),
                   poly({{hc.x - 8, hc.y - hh + 4}, {hc.x, hc.y - hh - 13}, {hc.x + 8, hc.y - hh + 4}})});
        c.piece(spikes, line == 1 ? silver : gold, 3, 2);
    }
    c.piece(h, head, 8, 5);
    // End caps and trim.
    if (g >= 2) {
        // The order of the tests matters: gold at grade 4 wins over the line, then physical
        // hammers get a darker tone of their own head, and only elemental ones fall through to
        // iron or steel.
        const col cap = g == 4 ? gold : line == 1 ? darker(head, 0.25f) : (g == 2 ? iron : steel);
        const float cw = 6;
        // The strip is deliberately larger than the cap, half a unit past the head's end and 2
        // past its top and bottom, and the intersection trims it to the head's outline. This way
        // the same code fits both the plain block and the flared shape.
        c.flat(intersect(h, box({hc.x - hw + cw * 0.5f, hc.y}, {cw * 0.5f + 0.5f, hh + 2}, 0)), cap, 3, 2);
        c.flat(intersect(h, box({hc.x + hw - cw * 0.5f, hc.y}, {cw * 0.5f + 0.5f, hh + 2}, 0)), cap, 3, 2);
        // The seams run where the caps end, cw in from each side, and stop 3 short of the top and
        // bottom edges.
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
        // The first two strokes share the point (hc.x - 10, hc.y + 2) and make one bent crack; the
        // third stands alone on the other side.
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
    // The marks grow with ms, from 0.65 at grade 1 to 0.95 at grade 4. A physical hammer of grade
    // 1 gets nothing here, as its iron band already fills the middle of the face.
    switch (line) {
    case 1:
        if (g >= 3) c.piece(box(hc, {9, 9}, 2), g == 4 ? gold : silver, 3, 2);
        if (g == 2) rivets(c, {{hc.x - 12, hc.y}, {hc.x + 12, hc.y}}, 2.6f, head);
        break;
    case 2:
        flame(c, {hc.x, hc.y + 2}, ms);
        break;
    case 3:
        droplet(c, {hc.x, hc.y + 1}, ms);
        break;
    default:
        if (g == 4)
            bolt(c, {hc.x, hc.y}, 0.9f);
        else
            swirl(c, {hc.x + 2, hc.y}, ms);
        break;
    }
    // Centred 1 unit above the head's lower edge, so it overlaps the join with the collar. Its
    // radius is 5 at grade 3 and 6.5 at grade 4.
    if (g >= 3) c.gem({hc.x, hc.y + hh - 1}, 5 + (g - 3) * 1.5f, accent(g), 4);
    // The sparkles and the loose flame are placed in plain icon coordinates and stand upright, so
    // the turn has to end before them. Left on, it would also tilt whatever is drawn next on the
    // same canvas.
    c.set_turn(0);
    if (g == 4) {
        c.sparkle({104, 18}, 9);
        c.sparkle({18, 40}, 6);
    }
    if (g == 4 && line == 2) flame(c, {100, 28}, 0.6f);
}

// The top part of an ellipse, cut flat at the bottom. The cut is an absolute y and not a distance
// from c: centre y 70, ry 42 and cut 82 give a dome from y = 28 down to 82. Callers paint a brim
// or band over the cut edge.
static sdf dome(v2 c, float rx, float ry, float cut) {
    return intersect(ellipse(c, rx, ry), half_plane({0, cut}, {0, 1}));
}

// Helmets: 1 plate helms, 2 hoods, circlet and crown, 3 caps with bands, diadem and halo.
void helmet(canvas& c, int line, int g) {
    // Used by the two round plate helms alone; the other helmets give their centres in place.
    const v2 hc{64, 70};
    if (g == 4) c.glow({64, 60}, 62, grade_col(4), 0.45f);
    if (line == 1) {
        if (g == 1) {
            c.piece(dome(hc, 42, 42, 82), leather, 8, 5);
            // The brim covers y = 75 to 93, which hides the flat cut of the dome at 82.
            c.piece(ellipse({64, 84}, 52, 9), darker(leather, 0.15f), 4, 3);
            c.line({64, 30}, {64, 80}, 2.2f, darker(leather, 0.5f));
            c.piece(circle({64, 29}, 6), dark_leather, 2, 2);
        } else if (g == 2) {
            c.piece(dome(hc, 42, 46, 86), iron, 9, 5);
            // The brow band spans y = 77 to 91 and covers the dome's cut at 86. The nose guard is
            // painted after it and hangs from it, and the rivets leave the middle free for that
            // guard.
            c.piece(box({64, 84}, {44, 7}, 3), darker(iron, 0.15f), 3, 2);
            c.piece(box({64, 98}, {5, 16}, 2), darker(iron, 0.1f), 2, 2);
            c.line({64, 26}, {64, 76}, 2.5f, darker(iron, 0.5f));
            rivets(c, {{34, 84}, {50, 84}, {78, 84}, {94, 84}}, 2.4f, iron);
            c.piece(box({64, 78}, {6, 4}, 1), accent(2), 1, 1);
        } else if (g == 3) {
            // Painted before the helm, whose top edge at y = 24 then covers the plume's foot.
            c.piece(rotate(ellipse({72, 18}, 20, 9), {72, 18}, -20), grade_col(3), 4, 3); // plume
            c.piece(box({64, 70}, {38, 46}, 16), steel, 10, 6);
            // The wide bar and the upright one below it overlap and join into a single T-shaped
            // opening, painted in the outline colour on top of the steel.
            c.fill(box({64, 66}, {30, 5}, 3), outline_col);
            c.fill(box({64, 78}, {3, 10}, 1.5f), outline_col);
            // The two loops mirror each other about x = 64: 44, 47, 50 on the left answer to 84,
            // 81, 78 on the right, while both step down by 4.
            for (int i = 0; i < 3; ++i) c.fill(circle({44.f + 3.f * i, 96.f + 4.f * i}, 2), outline_col);
            for (int i = 0; i < 3; ++i) c.fill(circle({84.f - 3.f * i, 96.f + 4.f * i}, 2), outline_col);
            c.line({64, 28}, {64, 58}, 2.5f, darker(steel, 0.4f));
            c.gem({64, 44}, 6, grade_col(3), 4);
        } else {
            // Horns of bone first, behind the helm.
            const sdf horn = poly({{36, 56}, {20, 44}, {10, 22}, {16, 10}, {20, 26}, {30, 38}, {44, 44}});
            // The points describe the left horn and the mirror supplies its pair. The inner ends
            // reach to x = 44, well inside the helm that starts at 24, so no gap shows where they
            // meet.
            c.piece(mirror_x(horn), bone, 6, 3);
            c.piece(box({64, 70}, {40, 46}, 18), hex(0xd9ccb0), 10, 6);
            c.flat(box({64, 42}, {40, 6}, 3), gold, 3, 2);
            // Each eye is a dark socket with a smaller red shape painted inside it afterwards. The
            // right side is written out by hand as 128 - x of the left, so a change to one side
            // needs the same change on the other.
            c.fill(grow(poly({{36, 70}, {58, 72}, {56, 80}, {40, 78}}), 0.5f), outline_col);
            c.fill(grow(poly({{92, 70}, {70, 72}, {72, 80}, {88, 78}}), 0.5f), outline_col);
            c.fill(poly({{40, 72}, {54, 73}, {53, 77}}), hex(0xff5a3a));
            c.fill(poly({{88, 72}, {74, 73}, {75, 77}}), hex(0xff5a3a));
            // Four teeth, 6 wide and 11 apart, from x = 44 to 83, with their points downward at y
            // = 110.
            for (int i = 0; i < 4; ++i)
                c.fill(poly({{44 + 11.f * i, 100}, {50 + 11.f * i, 100}, {47 + 11.f * i, 110}}), white);
            c.gem({64, 56}, 9, grade_col(4), 6);
            c.sparkle({104, 26}, 8);
        }
    } else if (line == 2) {
        const col hood = g == 1 ? cloth : g == 2 ? hex(0x4a78d8) : g == 3 ? hex(0x5a4ab0) : hex(0x7a3cc0);
        if (g <= 2) {
            // The ellipse is the head and the four-sided shape widens below it to the shoulders,
            // from 72 units across at y = 80 to 92 at y = 116.
            const sdf h = unite({ellipse({64, 64}, 42, 46), poly({{28, 80}, {100, 80}, {110, 116}, {18, 116}})});
            c.piece(h, hood, 10, 6);
            c.fill(ellipse({64, 76}, 24, 28), outline_col);
            // The inner ellipse sits 4 lower than the dark one behind it, so the shadow under the
            // hood is deep at the top, from y = 48 to 58, and only 2 units at the bottom.
            c.fill(ellipse({64, 80}, 19, 22), hex(0x43334a));
            if (g == 2) {
                // The hole cut here is the same ellipse as the dark opening, so the silver rim
                // goes round the face without covering it. Both must change together.
                c.fill(subtract(ellipse({64, 76}, 29, 33), ellipse({64, 76}, 24, 28)), silver);
                for (int i = 0; i < 5; ++i) {
                    // The point 32 above the centre of the face is turned to -60, -30, 0, 30 and
                    // 60 degrees, which spreads the five dots along the hood's brow. The gem
                    // painted next overlaps the middle one.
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
                // The hole is smaller and 4 higher than the outer ellipse, so the band is 1 unit
                // thick at the back and 9 at the front, as a ring seen from slightly above. The
                // front also hides the cap's cut at y = 96.
                const sdf band = subtract(ellipse({64, 90}, 48, 14), ellipse({64, 86}, 42, 9));
                c.piece(band, gold, 3, 2);
                c.piece(poly({{52, 92}, {64, 62}, {76, 92}}), gold, 3, 2);
                c.gem({64, 86}, 9, grade_col(3), 4);
                c.fill(circle({34, 92}, 2.5f), water_light);
                c.fill(circle({94, 92}, 2.5f), water_light);
            } else {
                // The zigzag starts at y = 80, inside the box whose top is at 76, so the two join
                // without a seam. The box ends at 96, level with the cut of the cap beneath.
                const sdf crown = unite({box({64, 86}, {44, 10}, 3), poly({{20, 80},
                                                                           {24, 44},
                                                                           {38, 66},
                                                                           {50, 36},
                                                                           {64, 60},
                                                                           {78, 36},
                                                                           {90, 66},
                                                                           {104, 44},
                                                                           {108, 80}})});
                c.piece(crown, gold, 8, 4);
                for (int i = 0; i < 5; ++i) c.fill(circle({24.f + 20.f * i, 86}, 1.8f), darker(gold, 0.4f));
                // The four small gems sit 2 units below the crown's four tips, so moving a tip
                // means moving its gem.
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
        // The knot and tails of grade 2 reuse this colour, so they read as the ends of the same
        // cloth.
        const col band = g == 1 ? leaf : g == 2 ? hex(0xb83a24) : g == 3 ? silver : gold;
        // Covers y = 85 to 99 and with it the cap's cut at 96. The leaves, knot, diadem and gem
        // below are painted on or from this band and have to follow it.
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
            // The peak's base at y = 90 lies within the band, so it seems to rise out of it, and
            // the gem goes on last.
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

// The body's outline, with shoulders fixed at y = 30. length is the drop from there to the hem and
// flare is how far the hem spreads on each side: torso(88, 14) has its hem at y = 118, from x = 20
// to 108. The two ellipses round off the shoulders.
static sdf torso(float length, float flare) {
    return unite({poly({{34, 30}, {94, 30}, {94 + flare, 30 + length}, {34 - flare, 30 + length}}),
                  ellipse({34, 40}, 16, 14), ellipse({94, 40}, 16, 14)});
}

// Body armour: 1 vest, mail and plate, 2 robes, 3 hides and scale.
void armour(canvas& c, int line, int g) {
    if (g == 4) c.glow({64, 64}, 62, grade_col(4), 0.45f);
    // Each body has this cut out after any shrinking, so the neck opening is the same size on all
    // the armours.
    const sdf neck = ellipse({64, 24}, 15, 12);
    if (line == 1) {
        const col base = g == 1 ? hex(0xc9a36b) : g == 2 ? hex(0x9aa3ad) : g == 3 ? steel : dark_steel;
        const sdf body = subtract(grow(torso(80, 0), -2), neck);
        c.piece(body, base, 10, 6);
        if (g == 1) {
            // Panel lines at x = 46, 64 and 82. The middle one is then overdrawn by the longer
            // front seam.
            for (int i = 0; i < 3; ++i)
                c.line({46.f + 18.f * i, 40}, {46.f + 18.f * i, 104}, 2, darker(base, 0.4f));
            c.line({64, 36}, {64, 108}, 2.4f);
        } else if (g == 2) {
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 6; ++x) {
                    // Odd rows are shifted by 5.5, half of the 11 between rings, so each ring sits
                    // between two of the row above, as in mail. The last row, at y = 99, lies at
                    // the height of the belt painted afterwards.
                    const v2 p{36.f + 11.f * x + (y % 2) * 5.5f, 44.f + 11.f * y};
                    c.fill(ring(p, 3.4f, 1.6f), darker(base, 0.45f));
                }
            c.piece(box({64, 100}, {32, 5}, 2), leather, 2, 1.5f);
            c.piece(box({64, 100}, {6, 6}, 1), accent(2), 1, 1);
        } else {
            // Plate: a ridge, pauldrons, a belt.
            c.line({64, 38}, {64, 96}, 2.4f, darker(base, 0.45f));
            // A shorter torso, shrunk by 4, is cut from a longer one and leaves a raised band
            // round the chest plate. In the middle its lower part runs from y = 38 to 48.
            c.flat(subtract(torso(18, 0), grow(torso(12, 0), -4)), darker(base, 0.1f), 3, 2);
            // The pauldrons' half width; their half height is 4 less, so they measure 17 by 13 at
            // grade 3 and 21 by 17 at grade 4. They go on after the chest band and cover its outer
            // ends.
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
        // The strip is longer than the robe at both ends, and the intersection stops it exactly at
        // the neck opening and the hem.
        c.flat(intersect(body, box({64, 80}, {5, 60}, 0)), trim, 2, 1.5f);
        // One outer V and one inner V in a single outline make the crossed collar. It is painted
        // after the trim, and the belt after both, so each lies over what it would cover when
        // worn.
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
            // The same four colours in the same order as on the crown of this line and grade.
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
                // Each pass draws the two strokes of one X between x = 58 and 70, and the three
                // crosses of the lacing follow 10 apart.
                c.line({58, 40.f + 10.f * i}, {70, 46.f + 10.f * i}, 2, hex(0xf0dcb0));
                c.line({70, 40.f + 10.f * i}, {58, 46.f + 10.f * i}, 2, hex(0xf0dcb0));
            }
            c.line({40, 98}, {88, 98}, 2.2f, darker(base, 0.45f));
        } else if (g == 2) {
            // Tufts of radius 6 only 6 apart overlap into a collar of fur, and every second one is
            // 3 higher for a ragged edge. The next loop is the mirror image, starting from x =
            // 108.
            for (int i = 0; i < 5; ++i)
                c.piece(circle({20.f + 6.f * i, 36.f - (i % 2) * 3}, 6), hex(0xc8c0a0), 2, 1);
            for (int i = 0; i < 5; ++i)
                c.piece(circle({108.f - 6.f * i, 36.f - (i % 2) * 3}, 6), hex(0xc8c0a0), 2, 1);
            c.line({48, 60}, {56, 80}, 2.2f, darker(base, 0.45f));
            c.line({80, 56}, {74, 86}, 2.2f, darker(base, 0.45f));
            c.piece(box({64, 98}, {32, 4.5f}, 2), leather, 2, 1.5f);
        } else if (g == 3) {
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 5; ++x) {
                    // A scale's radius of 6.5 is half the column step of 13, so neighbours in a
                    // row touch, and odd rows shift by that same half step. The half plane keeps
                    // the lower half of each ring, which gives the hanging curve of a scale.
                    const v2 p{38.f + 13.f * x + (y % 2) * 6.5f, 44.f + 11.f * y};
                    c.fill(intersect(ring(p, 6.5f, 2), half_plane({0, p.y}, {0, -1})), darker(base, 0.4f));
                }
            c.gem({64, 48}, 7, grade_col(3), 6);
        } else {
            // The lines lean by turns: the tops at x = 42, 56, 70 and 84 end at 40, 58, 68 and 86,
            // so the spacing looks uneven, like bark.
            for (int i = 0; i < 4; ++i)
                c.line({42.f + 14.f * i, 44}, {40.f + 14.f * i + (i % 2) * 4, 104}, 2.2f, darker(base, 0.45f));
            for (v2 p : {v2{22, 30}, v2{34, 24}, v2{106, 30}, v2{94, 24}})
                c.piece(ellipse(p, 9, 6), leaf, 2, 1.5f);
            c.gem({64, 62}, 10, grade_col(4), 6);
        }
    }
    if (g == 4) c.sparkle({112, 100}, 7);
}

// The whole glove as one shape: palm, four fingers, thumb and cuff, so that a single outline can
// go round all of it. cuff_w is half the cuff's width. Other code repeats the finger positions and
// the cuff's box, so changes here must be carried over there.
static sdf hand_shape(float cuff_w) {
    return unite({box({60, 62}, {25, 24}, 10), capsule({43, 50}, {43, 26}, 6.5f),
                  capsule({56, 46}, {56, 18}, 6.8f), capsule({69, 46}, {70, 20}, 6.8f),
                  capsule({81, 52}, {83, 30}, 6), capsule({40, 70}, {24, 52}, 7.5f),
                  box({60, 96}, {cuff_w, 13}, 4)});
}

// Gloves: 1 wraps, brawler gloves and gauntlets, 2 armoured gloves, 3 grips and runed gloves.
void glove(canvas& c, int line, int g) {
    if (g == 4) c.glow({64, 62}, 62, grade_col(4), 0.45f);
    // Both colours are set in every case of the switch, the default included, so neither is read
    // without a value.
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
    // Half the cuff's width, from 26.5 at grade 1 to 34 at grade 4, and 2 more for the armoured
    // line. The outline, cuff and battlements all derive from it.
    const float cw = 24 + 2.5f * static_cast<float>(g) + (line == 2 ? 2 : 0);
    const sdf hand = hand_shape(cw);
    // The order builds the layers: an outline round the whole hand, the glove with the cuff's area
    // left out, then the cuff with a thinner outline of its own. The cut is 1 unit wider than the
    // cuff, which keeps the glove's colour clear of its sides.
    c.fill(grow(hand, outline_w), outline_col);
    c.flat(subtract(hand, box({60, 96}, {cw + 1, 13}, 4)), base, 9, 5);
    if (line == 3 && g == 1) {
        // Fingerless: bare tips.
        const col skin = hex(0xf2c29a);
        // The four points are the upper ends of the finger capsules in hand_shape, so bare skin
        // replaces the glove just at the tips.
        for (v2 t : {v2{43, 26}, v2{56, 18}, v2{70, 20}, v2{83, 30}}) c.flat(circle(t, 6.2f), skin, 2, 2);
        // Chalk dust.
        for (v2 d : {v2{20, 30}, v2{100, 46}, v2{26, 84}, v2{104, 70}})
            c.fill(circle(d, 4), with_alpha(white, 0.85f));
    }
    c.fill(grow(box({60, 96}, {cw, 13}, 4), outline_w * 0.5f), outline_col);
    c.flat(box({60, 96}, {cw, 13}, 4), cuff, 4, 3);
    // Finger seams.
    for (float x : {49.5f, 62.5f, 75.5f}) c.line({x, 44}, {x, 56}, 2, darker(base, 0.45f));
    if (line == 1 && g == 1) {
        for (int i = 0; i < 4; ++i) c.line({38, 58.f + 9.f * i}, {84, 52.f + 9.f * i}, 2, darker(base, 0.3f));
    }
    // Grade 1 gloves have no plates, and neither has grade 2 of the third line, which shows only
    // its rune.
    if (g >= 2 && !(line == 3 && g == 2)) {
        // Knuckle plates.
        c.piece(box({62, 50}, {22, 5}, 3), line == 1 && g == 2 ? darker(base, 0.25f) : lighter(base, 0.15f), 2,
                1.5f);
    }
    if (line == 1 && g == 4) {
        // The spikes' bases at y = 46 fall within the knuckle plates, which start at 45, so these
        // must be painted after the plates.
        for (float x : {46.f, 58.f, 70.f, 82.f}) c.piece(poly({{x - 4, 46}, {x, 34}, {x + 4, 46}}), silver, 1, 1);
    }
    // The blocks are spread evenly from 6 inside one end of the cuff to 6 inside the other. At
    // grade 3 cw is 33.5, so they stand at x = 32.5, 50.8, 69.2 and 87.5, and each dips 1 unit
    // into the cuff.
    if (line == 2 && g >= 3) {
        // Battlements on the cuff.
        for (int i = 0; i < 4; ++i)
            c.piece(box({60 - cw + 6 + i * (2 * cw - 12) / 3.0f, 80}, {4, 4}, 1), cuff, 1, 1);
    }
    if (line == 3 && g >= 2) {
        // The rune is a bright triangle with a smaller one in the glove's own colour on top, which
        // leaves just its border visible. The inner one has to use base for this to work.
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
    // Chooses between the two constructions below: low shoes without a shaft, or boots with one.
    // The second line has no low shoe, so all its grades take the boot branch.
    const bool low = (line == 1 && g == 1) || (line == 3 && g <= 2);
    col base, sole = dark_leather;
    switch (line) {
    case 1:
        base = g == 1 ? hex(0xe2c06e) : g == 2 ? leather : g == 3 ? hex(0x8fd8a0) : hex(0xe8f8f2);
        break;
    case 2:
        base = g == 1 ? hex(0x8a5a34) : g == 2 ? iron : g == 3 ? steel : dark_steel;
        break;
    default:
        base = g == 1 ? hex(0xeab4a4) : g == 2 ? hex(0xd23a4a) : g == 3 ? hex(0x4a4060) : hex(0xc8b8ff, 0.85f);
        break;
    }
    // The trails end at x = 30, just past the shaft's left edge at 28, and are painted first so
    // that the boot comes out of them.
    if (line == 3 && g == 4) {
        // Ghost trails.
        for (int i = 0; i < 3; ++i)
            c.fill(capsule({8, 60.f + 14.f * i}, {30, 60.f + 14.f * i}, 3), with_alpha(hex(0xd8ccff), 0.6f));
    }
    if (low) {
        if (line == 1) {
            c.piece(box({64, 96}, {44, 7}, 5), hex(0xc8a050), 3, 2);
            // Only the part above y = 90 is kept, so the upper ends flat where the sole begins.
            // The straps come after it and cross over the foot.
            c.piece(intersect(ellipse({68, 92}, 30, 20), half_plane({0, 90}, {0, 1})), base, 5, 3);
            c.line({44, 84}, {84, 92}, 2.5f, darker(base, 0.5f));
            c.line({50, 76}, {94, 90}, 2.5f, darker(base, 0.5f));
            c.piece(capsule({34, 90}, {40, 66}, 4), hex(0xa87838), 2, 1.5f);
        } else {
            const sdf shoe = unite({ellipse({70, 86}, 46, 20), box({40, 82}, {20, 16}, 8)});
            // Everything above y = 70 is cut away for a level rim, and the dark ellipse painted
            // next over that edge becomes the opening for the foot.
            c.piece(intersect(shoe, half_plane({0, 70}, {0, -1})), base, 8, 5);
            c.fill(ellipse({60, 74}, 20, 6), outline_col);
            c.piece(box({66, 104}, {48, 5}, 3), sole, 2, 1.5f);
            if (g == 1)
                c.piece(circle({98, 78}, 8), white, 3, 2);
            else {
                // Two ribbons rise from the shoe towards the ankle and a small bow covers their
                // lower ends.
                c.piece(capsule({50, 76}, {40, 40}, 3), hex(0xff8a9a), 1, 1);
                c.piece(capsule({62, 76}, {34, 48}, 3), hex(0xff8a9a), 1, 1);
                c.piece(poly({{54, 72}, {64, 64}, {66, 76}}), hex(0xff8a9a), 1, 1);
            }
        }
    } else {
        // Half the shaft's height. The centre moves up by the same amount as the half height
        // grows, so the foot of the shaft stays at y = 94: 62 + 32 for most boots and 58 + 36 for
        // the second line, whose top rises from 30 to 22.
        const float shaft_h = line == 2 ? 36 : 32;
        const sdf b = unite({box({48, 62 - (shaft_h - 32)}, {20, shaft_h}, 7), box({66, 88}, {40, 14}, 12)});
        // The wing is painted before the boot, so the shaft covers its root and it seems to be
        // fixed to the far side.
        if (line == 1 && g >= 3) {
            // A wing on the shaft.
            const sdf wing = poly({{36, 52}, {6, 22}, {14, 44}, {4, 46}, {16, 60}, {8, 66}, {34, 70}});
            c.piece(wing, white, 4, 2);
            c.line({28, 56}, {14, 46}, 1.8f, hex(0xbcd0d8));
        }
        c.piece(b, base, 9, 5);
        c.piece(box({66, 104}, {42, 5}, 3), line == 2 && g == 4 ? gold : sole, 2, 1.5f);
        // Cuff.
        const col cuffc = line == 1   ? (g == 4 ? gold : lighter(base, 0.2f))
                          : line == 2 ? darker(base, 0.15f)
                                      : darker(base, 0.2f);
        c.piece(box({48, 34 - (shaft_h - 32)}, {22, 6}, 3), cuffc, 2, 1.5f);
        // Grade 1 has studs alone. Higher grades carry a plate with a joint line across it, and
        // the gem from grade 3 is painted over both.
        if (line == 2) {
            if (g == 1)
                rivets(c, {{40, 54}, {56, 54}, {40, 72}, {56, 72}, {78, 86}, {94, 88}}, 2.6f, silver);
            else {
                c.piece(box({48, 58}, {14, 18}, 5), lighter(base, 0.15f), 3, 2);
                c.line({36, 66}, {60, 66}, 2, darker(base, 0.45f));
                if (g >= 3) c.gem({48, 52}, g == 4 ? 7 : 6, grade_col(g), 6);
            }
            // Four cleats 18 apart, from x = 36 to 102. They start at y = 108, 1 unit inside the
            // sole that ends at 109, so no gap shows.
            if (g == 4)
                for (int i = 0; i < 4; ++i)
                    c.piece(poly({{36.f + 18 * i, 108}, {42.f + 18 * i, 118}, {48.f + 18 * i, 108}}), silver, 1,
                            1);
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

// Fifteen overlapping beads along a hanging curve. The term 4t(1 - t) is 0 at both ends and 1 in
// the middle, so sag is exactly how far the lowest bead drops: an amulet's chain from y = 12 with
// sag 50 reaches 62 at i = 7. Each bead is a dark disc with a smaller metal one on top.
static void chain(canvas& c, v2 from, v2 to, float sag, col metal) {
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
    // Accessories glow from grade 3 on, more widely and strongly at grade 4, and always before the
    // item itself.
    if (g >= 3) c.glow({64, 68}, g == 4 ? 62 : 46, grade_col(g), g == 4 ? 0.55f : 0.3f);
    if (line == 1) {
        const col band = g == 1 ? copper : g == 2 ? silver : gold;
        const float t = 9 + 1.5f * static_cast<float>(g);
        // The hole is centred 2 lower than the ring, so the band is thicker at the top, where the
        // stone sits. At grade 1, where t is 10.5, it measures 12.5 at the top and 8.5 at the
        // bottom.
        const sdf r = subtract(ellipse({64, 80}, 38, 32), ellipse({64, 82}, 38 - t, 32 - t));
        c.piece(r, band, 6, 4);
        if (g == 1) {
            c.line({46, 104}, {82, 104}, 1.5f, darker(band, 0.35f));
        } else {
            // The stone's radius is 7, 10 or 13 for grades 2 to 4, and the setting is sized from
            // it, so some metal shows round the stone at every grade.
            const float gr = 7 + 3 * static_cast<float>(g - 2);
            c.piece(g == 4 ? box({64, 50}, {gr + 8, gr + 4}, 6)
                           : poly({{64 - gr - 6, 56}, {64, 36}, {64 + gr + 6, 56}}),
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
        // The chain goes first, so that the pendant and its fitting lie over the lowest beads.
        chain(c, {26, 12}, {102, 12}, 50, metal);
        const v2 pc{64, 82};
        if (g == 1) {
            c.piece(circle({64, 58}, 5), metal, 1, 1);
            // The triangle's lower corners lie almost on the circle, as 19 and 11 units from its
            // centre give a distance close to the radius of 22. The sides therefore run smoothly
            // into the round part, and moving or resizing one needs the other adjusted.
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
            // Each facet is a triangle from the centre to two neighbouring corners, and the
            // remainder by 6 joins the last corner back to the first. The corner count, the
            // colours and the loop must all stay at six.
            for (int i = 0; i < 6; ++i) c.fill(poly({pc, hexa[i], hexa[(i + 1) % 6]}), rain[i]);
            // Painted last, over the point where the six facets meet.
            c.fill(poly(regular(pc, 6, 9, 30)), with_alpha(white, 0.8f));
        } else {
            // Two circles make the lobes and a triangle the point. Its top corners at x = 37 and
            // 91 lie nearly on the circles at y = 82, so the outline has no step there.
            const sdf heart =
                unite({circle({52, 76}, 16), circle({76, 76}, 16), poly({{37, 82}, {91, 82}, {64, 112}})});
            // The same heart grown by 5 goes underneath and shows as an even gold border.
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
            // Each pad sits 6 below the centre of its toe circle in foot, so the two sets of
            // positions belong together.
            for (v2 t : {v2{50, 106}, v2{64, 112}, v2{78, 106}}) c.fill(ellipse(t, 5, 3.5f), hex(0xf49aa8));
            c.line({54, 56}, {58, 66}, 1.8f, darker(fur, 0.35f));
            c.line({74, 58}, {70, 68}, 1.8f, darker(fur, 0.35f));
            // The gold cap spans y = 25 to 43 and is painted after the foot, so it covers the
            // foot's upper end at 40 and joins it to the ring.
            c.piece(box({64, 34}, {13, 9}, 3), gold, 3, 2);
            c.line({52, 36}, {76, 36}, 1.8f, darker(gold, 0.4f));
        } else if (g == 2) {
            c.piece(ring({64, 20}, 8, 4), metal, 1, 1);
            // The stem comes before the leaves, so that a leaf can cover it near the middle.
            c.piece(capsule({66, 80}, {84, 116}, 3.5f), hex(0x3f9a3a), 2, 1);
            for (int i = 0; i < 4; ++i) {
                // Leaf centres lie 20 from the middle at 45, 135, 225 and 315 degrees. Each leaf
                // is two circles side by side, turned by the same angle about its own centre, so
                // its two lobes always lie across the line to the middle.
                const v2 p = turn({64, 54}, {64, 74}, 45.f + 90.f * i);
                c.piece(
                    rotate(unite({circle({p.x - 6, p.y}, 10), circle({p.x + 6, p.y}, 10)}), p, 45.f + 90.f * i),
                    g == 2 ? hex(0x5ccf4a) : leaf, 4, 3);
            }
            c.fill(circle({64, 74}, 4), hex(0x2f8a2a));
        } else if (g == 3) {
            // With sag 36 the lowest bead is at y = 46, behind the gold clasp that covers 44 to
            // 56.
            chain(c, {34, 10}, {94, 10}, 36, hex(0x9a2a3a));
            c.piece(box({64, 50}, {10, 6}, 2), gold, 2, 1.5f);
            const sdf fang = poly({{50, 54}, {78, 54}, {74, 80}, {64, 112}, {58, 96}, {52, 74}});
            c.piece(fang, bone, 7, 4);
            // A drop centred on the fang's tip at (64, 112); both must move together.
            c.fill(circle({64, 112}, 4), hex(0xd01830));
            c.gem({64, 50}, 5, grade_col(3), 4);
        } else {
            // A second, red glow on top of the grade's own, still behind the moon.
            c.glow({64, 70}, 50, hex(0xff3040), 0.5f);
            // The disc cut away lies up and to the right, so the crescent is thickest at the lower
            // left. The gem at (38, 76) fits wholly inside that part: it is about 54 from the
            // cut's centre, more than 36 plus its own radius of 9.
            const sdf moon = subtract(circle({62, 68}, 42), circle({86, 52}, 36));
            c.piece(grow(moon, 4), gold, 3, 2);
            c.piece(moon, hex(0xd02038), 8, 5);
            c.gem({38, 76}, 9, grade_col(4), 6);
            c.sparkle({100, 96}, 8);
            c.sparkle({100, 24}, 6);
        }
    }
}

} // namespace icons
