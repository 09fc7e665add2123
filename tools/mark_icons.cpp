/*
 * Paints frames, switches, badges and field sprites by stacking shapes from back to front, often
 * with a larger dark copy under a coloured one to form its edge. A grade or tier selects the
 * colour and how many ornaments are added. Grades start at 1 and tiers at 0. The two gradients are
 * functions that are given a point and return its colour.
 */
#include "tools/mark_icons.h"

#include "tools/icon_parts.h"

namespace icons {

void grade_frame(canvas& c, int g) {
    const col gc = grade_col(g);
    const sdf outer = box({64, 64}, {63, 63}, 16);
    c.fill(outer, outline_col);
    // Shrinking one box by 3, 7 and 11 gives nested bands: an outline 3 units wide, a dark and a
    // light band of 4 each, then the panel.
    c.fill(grow(outer, -3), darker(gc, 0.2f));
    c.fill(grow(outer, -7), lighter(gc, 0.25f));
    const sdf inner = grow(outer, -11);
    c.fill(inner, outline_col);
    // The tint strengthens with the grade, from 0.22 at grade 1 to 0.34 at grade 4.
    const col bg = mix(hex(0x2e2638), gc, 0.18f + 0.04f * static_cast<float>(g));
    c.fill(grow(inner, -1.5f), [=](v2 p) {
        // The bright spot lies 14 units above the middle. The mix reaches its half-way shade 40
        // units from it and its darkest at 80, where the clamp holds it.
        const float t = std::clamp(len(p - v2{64, 50}) / 80.0f, 0.0f, 1.0f);
        return mix(lighter(bg, 0.18f), darker(bg, 0.3f), t);
    });
    // Corner ornaments: more with each grade.
    if (g >= 2)
        for (v2 p : {v2{14, 14}, v2{114, 14}, v2{14, 114}, v2{114, 114}}) {
            // Grade 2 gets plain dots, grade 3 gems in its own colour, grade 4 larger golden ones.
            if (g >= 3)
                c.gem(p, g == 4 ? 8 : 6, g == 4 ? gold : gc, 4);
            else
                c.fill(circle(p, 4.5f), lighter(gc, 0.5f));
        }
    if (g == 4)
        for (v2 p : {v2{64, 6}, v2{64, 122}, v2{6, 64}, v2{122, 64}}) c.gem(p, 5, gc, 4);
}

// The options screen's switches: a note for the music and a speaker for the sound, bright with their waves
// when on, grey and struck through when off.
void option_switch(canvas& c, bool music, bool on) {
    const col base = on ? hex(0x3fa34d) : hex(0x5a6478);
    c.piece(circle({64, 64}, 56), base, 8, 5);
    const col mark = on ? white : hex(0xb9c0cc);
    if (music) {
        c.piece(unite({ellipse({46, 88}, 13, 10), ellipse({86, 80}, 13, 10), box({57, 58}, {3.5f, 30}, 0),
                       box({97, 50}, {3.5f, 30}, 0), poly({{54, 28}, {100, 20}, {100, 34}, {54, 42}})}),
                mark, 4, 3);
    } else {
        c.piece(unite({box({38, 64}, {12, 15}, 3), poly({{46, 50}, {72, 30}, {72, 98}, {46, 78}})}), mark, 4, 3);
        if (on) {
            // Both waves share the centre 74, 64 and differ in radius, so they stay concentric;
            // the half planes keep them clear of the speaker.
            c.fill(intersect(ring({74, 64}, 18, 6), half_plane({80, 64}, {-1, 0})), mark);
            c.fill(intersect(ring({74, 64}, 32, 6), half_plane({84, 64}, {-1, 0})), mark);
        }
    }
    if (!on) {
        // The dark capsule is 3 units thicker on each side and must come first to edge the red
        // bar.
        c.fill(capsule({30, 30}, {98, 98}, 7), outline_col);
        c.fill(capsule({30, 30}, {98, 98}, 4), hex(0xf05a4a));
    }
}

// Tier must be 0 to 3, since it indexes the metal table directly.
void tier_badge(canvas& c, int tier) {
    static const col metal[4] = {hex(0xc8844a), hex(0xcfd8e2), hex(0xf2c23a), hex(0x8fe8ff)};
    const col m = metal[tier];
    if (tier >= 2) c.glow({64, 60}, 62, m, tier == 3 ? 0.7f : 0.5f);
    if (tier >= 1) {
        // Laurel sprigs round the shield.
        const col lc = tier == 3 ? hex(0x6ad0ff) : tier == 2 ? hex(0xe0a020) : hex(0x9aa8b8);
        for (int i = 0; i < 5; ++i) {
            // Swings the top point round 64, 62 in steps of 18 degrees, from -120 to -48; the next
            // line mirrors it. The leaves are drawn before the shield, which covers whatever lies
            // beneath it.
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
        // Centres the row on x 64: tier 0 has one star there, tier 3 has four at 41.5, 56.5, 71.5
        // and 86.5.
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
        // Opacity is 0.55 in the middle, about 0.31 half-way out and 0 at the rim, so the shadow
        // fades without a visible edge.
        const float t = std::clamp(len(p - v2{64, 64}) / 62.0f, 0.0f, 1.0f);
        return col{0, 0, 0, 0.55f * (1 - t * t) * (1 - t * t)};
    });
}

} // namespace icons
