/*
 * Checks the easing curves, which map progress from 0 to 1 onto an eased value. One test fixes the
 * ends of each curve in all_eases, one compares chosen points with values from the curve formulas,
 * and one uses the symmetry between the in, out and in-out forms. The last covers the factories
 * that build curves with their own amplitude, period, overshoot or number of flashes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/easing.h"

using namespace engine;

TEST(easing, every_curve_starts_at_exactly_0_and_ends_at_exactly_1) {
    for (ease e : all_eases) {
        // Adds the enum value to a failure message, since the loop gives no other hint which curve
        // failed.
        SCOPED_TRACE(static_cast<int>(e));
        // Exact comparison is intended: a tween has to start and land on its values without a
        // rounding rest.
        EXPECT_EQ(evaluate(e, 0), 0.0f);
        EXPECT_EQ(evaluate(e, 1), 1.0f);
        EXPECT_EQ(evaluate(e, -0.5f), 0.0f); // clamped
        EXPECT_EQ(evaluate(e, 1.5f), 1.0f);
        // Comparisons with NaN are false, so a clamp made of plain comparisons could let it
        // through; the curve has to give 0.
        EXPECT_EQ(evaluate(e, std::nanf("")), 0.0f);
    }
}

// Many in-out rows follow from the in curve at double the progress, halved: in_quad(0.5) is 0.25,
// so in_out_quad(0.25) is 0.125. Back and elastic do not follow this, because their in-out forms
// use a larger overshoot and a longer period. In_flash squares the progress first, so it peaks
// where the square is 1/3, at sqrt(1/3).
TEST(easing, midpoints) {
    struct point {
        ease e;
        float t, want;
    };
    const point table[] = {
        {ease::linear, 0.25f, 0.25f},
        {ease::in_sine, 0.5f, 1 - std::sqrt(0.5f)},
        {ease::out_sine, 0.5f, std::sqrt(0.5f)},
        {ease::in_out_sine, 0.25f, (1 - std::sqrt(0.5f)) / 2},
        {ease::in_quad, 0.5f, 0.25f},
        {ease::out_quad, 0.5f, 0.75f},
        {ease::in_out_quad, 0.25f, 0.125f},
        {ease::in_cubic, 0.5f, 0.125f},
        {ease::out_cubic, 0.5f, 0.875f},
        {ease::in_out_cubic, 0.25f, 0.0625f},
        {ease::in_quart, 0.5f, 0.0625f},
        {ease::out_quart, 0.5f, 0.9375f},
        {ease::in_out_quart, 0.75f, 0.96875f},
        {ease::in_quint, 0.5f, 0.03125f},
        {ease::out_quint, 0.5f, 0.96875f},
        {ease::in_out_quint, 0.25f, 0.015625f},
        {ease::in_expo, 0.5f, 0.03125f},
        {ease::out_expo, 0.5f, 0.96875f},
        {ease::in_out_expo, 0.25f, 0.015625f},
        {ease::in_circ, 0.5f, 1 - std::sqrt(0.75f)},
        {ease::out_circ, 0.5f, std::sqrt(0.75f)},
        {ease::in_out_circ, 0.25f, (1 - std::sqrt(0.75f)) / 2},
        {ease::in_back, 0.5f, -0.0876975f}, // dips below 0
        {ease::out_back, 0.5f, 1.0876975f}, // swings past 1
        {ease::in_out_back, 0.25f, -0.0996818f},
        {ease::in_elastic, 0.5f, -0.015625f},
        {ease::out_elastic, 0.5f, 1.015625f},
        {ease::out_elastic, 0.075f, 1.0f}, // a quarter period in, the swing crosses 1
        {ease::in_out_elastic, 0.75f, 1.0f - 0.03125f * std::cos(0.5f * 6.2831853f / 0.45f) / 2},
        {ease::in_bounce, 0.5f, 0.234375f},
        {ease::out_bounce, 0.5f, 0.765625f},
        {ease::out_bounce, 1 / 2.75f, 1.0f}, // the first landing
        {ease::in_out_bounce, 0.25f, 0.1171875f},
        {ease::flash, 1 / 3.0f, 1.0f}, // three half-waves: up, down, up
        {ease::flash, 2 / 3.0f, 0.0f},
        {ease::flash, 0.5f, 0.5f},
        {ease::in_flash, std::sqrt(1 / 3.0f), 1.0f},
        {ease::out_flash, 1 - std::sqrt(2 / 3.0f), 1.0f},
    };
    for (const auto& p : table) {
        SCOPED_TRACE(static_cast<int>(p.e));
        SCOPED_TRACE(p.t);
        // The tolerance covers float rounding and the shortened constants in the table.
        EXPECT_NEAR(evaluate(p.e, p.t), p.want, 2e-5f);
    }
}

TEST(easing, in_curves_mirror_out_curves_and_in_out_curves_are_point_symmetric) {
    struct family {
        ease in, out, in_out;
    };
    const family families[] = {
        {ease::in_sine, ease::out_sine, ease::in_out_sine},
        {ease::in_quad, ease::out_quad, ease::in_out_quad},
        {ease::in_cubic, ease::out_cubic, ease::in_out_cubic},
        {ease::in_quart, ease::out_quart, ease::in_out_quart},
        {ease::in_quint, ease::out_quint, ease::in_out_quint},
        {ease::in_expo, ease::out_expo, ease::in_out_expo},
        {ease::in_circ, ease::out_circ, ease::in_out_circ},
        {ease::in_back, ease::out_back, ease::in_out_back},
        {ease::in_elastic, ease::out_elastic, ease::in_out_elastic},
        {ease::in_bounce, ease::out_bounce, ease::in_out_bounce},
        {ease::in_flash, ease::out_flash, ease::in_out_flash},
    };
    for (const auto& f : families)
        for (float t : {0.1f, 0.3f, 0.45f, 0.7f, 0.9f}) {
            SCOPED_TRACE(static_cast<int>(f.in));
            SCOPED_TRACE(t);
            // The in curve is the out curve turned by half a circle: in_quad(0.3) is 0.09, and 1 -
            // out_quad(0.7) is 1 - 0.91, also 0.09.
            EXPECT_NEAR(evaluate(f.in, t), 1 - evaluate(f.out, 1 - t), 1e-5f);
            // The same turn maps an in-out curve onto itself, about the point (0.5, 0.5).
            EXPECT_NEAR(evaluate(f.in_out, t), 1 - evaluate(f.in_out, 1 - t), 1e-5f);
        }
}

TEST(easing, parameters_shape_the_curve) {
    // Elastic amplitudes below 1 count as 1: "amplitude 0.3" is the standard swing.
    EXPECT_FLOAT_EQ(easing::elastic(ease::out_elastic, 0.3f)(0.4f), evaluate(ease::out_elastic, 0.4f));
    // An amplitude above 1 has to change the curve, unlike the one above.
    EXPECT_NE(easing::elastic(ease::out_elastic, 2.0f)(0.4f), evaluate(ease::out_elastic, 0.4f));
    // The third argument is the period; 0.6 is twice the standard 0.3.
    EXPECT_NE(easing::elastic(ease::out_elastic, 1, 0.6f)(0.3f), evaluate(ease::out_elastic, 0.3f));
    // No overshoot leaves a plain cubic.
    EXPECT_NEAR(easing::back(ease::out_back, 0)(0.3f), evaluate(ease::out_cubic, 0.3f), 1e-6f);
    // Five half-waves peak at 1/5 and 3/5; an even count is raised by one, so the curve still ends on 1.
    EXPECT_NEAR(easing::flashing(ease::flash, 5)(0.2f), 1.0f, 1e-6f);
    // Between the peaks the curve returns to 0, here at 2/5.
    EXPECT_NEAR(easing::flashing(ease::flash, 5)(0.4f), 0.0f, 1e-6f);
    // Four half-waves would give 0.4 at this point, as 0.6 x 4 is 2.4; the peak shows that five
    // are used.
    EXPECT_NEAR(easing::flashing(ease::flash, 4)(0.6f), 1.0f, 1e-6f);
    // A single half-wave only rises, which is a straight line.
    EXPECT_NEAR(easing::flashing(ease::flash, 1)(0.3f), 0.3f, 1e-6f);
}
