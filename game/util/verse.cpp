/*
 * Holds the bodies of small helpers for text, angles, weighted choice, curves and tree search.
 * They build on one another: toStringPercentAuto works out a pattern and leaves the formatting to
 * toStringPercent, weightToPer and randomWeightIndex both start from sum, and the list forms of
 * funcGraph call the single-value one for each x. toIntF and randomWeightIndex draw from the
 * engine's shared source, so calling them moves that sequence on for its other users.
 */
#include "game/util/verse.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/core/current.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "game/local/localStr.h"

namespace kolva {

// Puts R back to a fixed seed, so the values RandomEnumValue draws after a reset repeat.
KOLVA_RESET_STATICS(reset_verse) { verse::R.reseed(1); }

std::string verse::Param(std::string_view str, const engine::format_arg& o0) { return engine::compose(str, {o0}); }
std::string verse::Param(std::string_view str, const engine::format_arg& o0, const engine::format_arg& o1) {
    return engine::compose(str, {o0, o1});
}
std::string verse::Param(std::string_view str, const engine::format_arg& o0, const engine::format_arg& o1,
                         const engine::format_arg& o2) {
    return engine::compose(str, {o0, o1, o2});
}
std::string verse::Param(std::string_view str, const engine::format_arg& o0, const engine::format_arg& o1,
                         const engine::format_arg& o2, const engine::format_arg& o3) {
    return engine::compose(str, {o0, o1, o2, o3});
}
std::string verse::Param(std::string_view str, const engine::format_arg& o0, const engine::format_arg& o1,
                         const engine::format_arg& o2, const engine::format_arg& o3,
                         const engine::format_arg& o4) {
    return engine::compose(str, {o0, o1, o2, o3, o4});
}
std::string verse::Param(std::string_view str, const engine::format_arg& o0, const engine::format_arg& o1,
                         const engine::format_arg& o2, const engine::format_arg& o3, const engine::format_arg& o4,
                         const engine::format_arg& o5) {
    return engine::compose(str, {o0, o1, o2, o3, o4, o5});
}

std::string verse::Translate(std::string_view str) { return localStr::getStr(str); }

engine::vec2 verse::RadianToVector2(float radian) { return {std::cos(radian), std::sin(radian)}; }

engine::vec2 verse::DegreeToVector2(float degree) { return RadianToVector2(degree * 0.017453292f); }

float verse::ToDirAngle(engine::vec2 v) {
    if (v.x == 0 && v.y == 0) return 0;
    // Measured from (0, 1); atan2 of (-x, y) turns counter-clockwise from there. In double so that straight
    // down comes out as exactly 180.
    const double degrees =
        std::atan2(-static_cast<double>(v.x), static_cast<double>(v.y)) * (180.0 / std::numbers::pi);
    // For straight down, x = 0 is negated to -0.0 and atan2 gives -180; this folds it onto +180.
    return degrees <= -180.0 ? 180.0f : static_cast<float>(degrees);
}

int verse::toIntF(float f) {
    const float down = std::floor(f);
    // 2.25 becomes 3 for the draws 0 to 249 and 2 otherwise. Negatives work alike: -1.25 has the
    // floor -2 and the fraction 0.75, so it becomes -1 three times in four. A whole number has the
    // fraction 0, which is above no draw, and stays as it is.
    const bool up = (f - down) * 1000 > static_cast<float>(engine::shared_random().range_int(0, 1000));
    return static_cast<int>(down) + (up ? 1 : 0);
}

std::string verse::toStringPercent(float per, bool usePlus, std::string_view rule, bool usePerCentMark) {
    std::string text = engine::to_text(per * 100, rule);
    if (usePerCentMark) text += "%";
    if (usePlus && per >= 0) text.insert(text.begin(), '+');
    return text;
}

std::string verse::toStringPercentAuto(float per, bool usePlus, int fixedDecimalCount, bool usePerCentMark) {
    int decimals = 0;
    // A share of 0.25 with no fixed count skips this and prints 25%. In the loop t is the smallest
    // share that shows a digit at the current number of decimals: 0.00003 passes 0.001 and 0.0001
    // and stops at 0.00001, three decimals, giving 0.003%.
    if (per < 0.01f || fixedDecimalCount > 0) {
        const int needed = std::max(fixedDecimalCount, 1);
        float t = 0.01f;
        // A share that is not positive would never meet the threshold: it stops at the fixed count.
        do {
            ++decimals;
            t /= 10;
        } while (decimals < needed || !(t <= per || !(per > 0)));
    }
    // One zero before the point, the point itself and the decimals: 3 decimals take 5 characters,
    // which the next line turns into "0.000".
    std::string rule(decimals > 0 ? static_cast<std::size_t>(decimals) + 2 : 1, '0');
    if (decimals > 0) rule[1] = '.';
    return toStringPercent(per, usePlus, rule, usePerCentMark);
}

float verse::sum(const std::vector<float>& ar) {
    float total = 0;
    for (float v : ar) total += v;
    return total;
}

std::vector<float> verse::weightToPer(const std::vector<float>& ar_weight, float total) {
    const float s = sum(ar_weight);
    std::vector<float> out;
    out.reserve(ar_weight.size());
    for (float w : ar_weight) out.push_back(w / s * total);
    return out;
}

int verse::randomWeightIndex(const std::vector<float>& ar_weight) {
    const float r = engine::shared_random().range(0, sum(ar_weight));
    float running = 0;
    for (std::size_t i = 0; i < ar_weight.size(); ++i) {
        // The weights are added in the same order as in sum, so the last running total equals the
        // upper end of the draw and rounding cannot leave the draw beyond it. For weights 1, 0, 3
        // a draw of 2.5 passes 1 and 1 and picks index 2.
        running += ar_weight[i];
        if (r <= running) return static_cast<int>(i);
    }
    return -1;
}

float verse::funcGraph(float x, en_graphStyle graphFormal, float spread, float offsetX, float scaleY) {
    if (graphFormal != en_graphStyle::centerClosed) return 0;
    // u is the distance from the peak plus spread, negative on the left side, where squaring drops
    // the sign. With spread 2, offsetX 3 and scaleY 1, x = 3 gives 4/4 = 1, while x = 1 and x = 5
    // both give 4/16 = 0.25.
    const float u = x >= offsetX ? x + spread - offsetX : x - spread - offsetX;
    return spread * spread / (u * u) * scaleY;
}

std::vector<float> verse::funcGraph(const std::vector<float>& ar_x, en_graphStyle graphFormal, float spread,
                                    float offsetX, float scaleY) {
    std::vector<float> out;
    out.reserve(ar_x.size());
    for (float x : ar_x) out.push_back(funcGraph(x, graphFormal, spread, offsetX, scaleY));
    return out;
}

std::vector<float> verse::funcGraph(int count, en_graphStyle graphFormal, float spread, float offsetX,
                                    float scaleY) {
    std::vector<float> out;
    for (int x = 0; x < count; ++x)
        out.push_back(funcGraph(static_cast<float>(x), graphFormal, spread, offsetX, scaleY));
    return out;
}

float verse::floatIndex(const std::vector<float>& ar, float index) {
    const float i = std::floor(index);
    // The negated test refuses not-a-number along with negative indexes. In a list of three, index
    // 2 is refused too, as no element follows it.
    if (!(i >= 0) || i + 1 >= static_cast<float>(ar.size()))
        throw std::out_of_range("floatIndex: index " + engine::to_text(index) + " in a list of " +
                                std::to_string(ar.size()));
    const auto k = static_cast<std::size_t>(i);
    // For the list 10, 20, 40 and index 1.25 this is 20 + 20 × 0.25 = 25.
    return ar[k] + (ar[k + 1] - ar[k]) * std::fmod(index, 1.0f);
}

int verse::int_ne(const std::any& obj, int whenNull) {
    try {
        // any_cast converts nothing: a stored long or float throws just as an empty any does.
        return std::any_cast<int>(obj);
    } catch (const std::bad_any_cast& e) {
        engine::log_warning(std::string("int_ne: ") + e.what());
        return whenNull;
    }
}

engine::game_object* verse::getChildGbj_ne(const engine::game_object& tr, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= tr.child_count()) {
        engine::log_warning("getChildGbj_ne: \"" + tr.name() + "\" has no child " + std::to_string(index) + " (" +
                            std::to_string(tr.child_count()) + " children)");
        return nullptr;
    }
    return tr.child(static_cast<std::size_t>(index));
}

engine::game_object* verse::FindInAllChild(const engine::game_object& root, std::string_view name) {
    for (engine::game_object* child : root.children()) {
        if (child->name() == name) return child;
        // The search goes to the bottom of this child before its next sibling, so a deep match
        // here wins over a direct child further on.
        if (engine::game_object* hit = FindInAllChild(*child, name)) return hit;
    }
    return nullptr;
}

} // namespace kolva
