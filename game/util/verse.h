#pragma once
// Text formatting, vector conversions, weighted random choice, a peaked curve, interpolation in a list and
// scene-tree search. Every draw goes through the engine's shared random source, except RandomEnumValue, which
// uses the class's own generator R.
#include <any>
#include <iterator>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/scene/describe.h"
#include "engine/text/format.h"

namespace engine {
class game_object;
}

namespace kolva {

class verse {
public:
    enum class en_graphStyle : int { centerClosed = 0 };
    KOLVA_ENUM_NAMES(en_graphStyle, {"centerClosed", en_graphStyle::centerClosed})

    // The generator of RandomEnumValue, with the default seed.
    static inline engine::random_source R{};

    // Composite formatting: "{0}", "{1}", ... replaced by the arguments, with an optional format after a colon
    // ("{0:0.#}"); see engine/text/format.h.
    static std::string Param(std::string_view str, const engine::format_arg& o0);
    static std::string Param(std::string_view str, const engine::format_arg& o0, const engine::format_arg& o1);
    static std::string Param(std::string_view str, const engine::format_arg& o0, const engine::format_arg& o1,
                             const engine::format_arg& o2);
    static std::string Param(std::string_view str, const engine::format_arg& o0, const engine::format_arg& o1,
                             const engine::format_arg& o2, const engine::format_arg& o3);
    static std::string Param(std::string_view str, const engine::format_arg& o0, const engine::format_arg& o1,
                             const engine::format_arg& o2, const engine::format_arg& o3,
                             const engine::format_arg& o4);
    static std::string Param(std::string_view str, const engine::format_arg& o0, const engine::format_arg& o1,
                             const engine::format_arg& o2, const engine::format_arg& o3,
                             const engine::format_arg& o4, const engine::format_arg& o5);
    // The localised text of the code.
    static std::string Translate(std::string_view str);

    static int ToInt(bool b) { return b ? 1 : 0; }
    // True only for 1.
    static bool ToBool(int i) { return i == 1; }
    static engine::vec2 ToFloat(engine::vec2i v) { return {static_cast<float>(v.x), static_cast<float>(v.y)}; }
    static engine::vec3 setZ(engine::vec3 v, float z) { return {v.x, v.y, z}; }
    static engine::vec3 ReverseZ(engine::vec3 v) { return {v.x, v.y, -v.z}; }
    // (cos radian, sin radian).
    static engine::vec2 RadianToVector2(float radian);
    static engine::vec2 DegreeToVector2(float degree);
    // Signed degrees from straight up to v, counter-clockwise positive: left +90, right -90, down +180 (never
    // -180); 0 for the zero vector.
    static float ToDirAngle(engine::vec2 v);

    // Random rounding: floor(f), plus 1 with a chance equal to the fraction (in steps of 0.001).
    static int toIntF(float f);
    // per × 100 formatted with the numeric pattern rule, "%" appended when usePerCentMark, "+" in front when
    // usePlus and per >= 0.
    static std::string toStringPercent(float per, bool usePlus, std::string_view rule, bool usePerCentMark);
    // As toStringPercent with a pattern of at least fixedDecimalCount decimals and as many more as a small
    // share needs to show a digit (0.0004 gives 0.04%). A share that is not positive gets exactly
    // max(fixedDecimalCount, 1) decimals when it needs any.
    static std::string toStringPercentAuto(float per, bool usePlus, int fixedDecimalCount, bool usePerCentMark);

    // The sum in list order; 0 for an empty list.
    static float sum(const std::vector<float>& ar);
    // Element i = ar_weight[i] / sum(ar_weight) × total (not-a-number for a zero sum).
    static std::vector<float> weightToPer(const std::vector<float>& ar_weight, float total);
    // A weighted random index: the first whose running total reaches a uniform draw in [0, sum]; -1 when
    // nothing is chosen (an empty list).
    static int randomWeightIndex(const std::vector<float>& ar_weight);

    // The peaked curve scaleY × (spread ÷ (|x − offsetX| + spread))²: scaleY at offsetX, falling off on both
    // sides; 0 for any other style.
    static float funcGraph(float x, en_graphStyle graphFormal, float spread, float offsetX, float scaleY);
    static std::vector<float> funcGraph(const std::vector<float>& ar_x, en_graphStyle graphFormal, float spread,
                                        float offsetX, float scaleY);
    // The curve at x = 0, 1, ..., count − 1 (empty for count <= 0).
    static std::vector<float> funcGraph(int count, en_graphStyle graphFormal, float spread, float offsetX,
                                        float scaleY);
    // Linear interpolation between ar[floor(index)] and the next element, which is always read:
    // std::out_of_range unless 0 <= index < count − 1.
    static float floatIndex(const std::vector<float>& ar, float index);

    // A uniformly chosen element (a whole-number draw in [0, count)); T{} for an empty list.
    template <class T> static T GetRandom(const std::vector<T>& ar) {
        if (ar.empty()) return T{};
        return ar[static_cast<std::size_t>(engine::shared_random().range_int(0, static_cast<int>(ar.size())))];
    }
    // The same for any sequence (a filtered view, a set): copied into a list first.
    template <std::ranges::input_range R_>
    requires(!std::is_same_v<std::remove_cvref_t<R_>, std::vector<std::ranges::range_value_t<R_>>>) static std::
        ranges::range_value_t<R_> GetRandom(R_&& seq) {
        std::vector<std::ranges::range_value_t<R_>> list;
        for (auto&& e : seq) list.push_back(e);
        return GetRandom(list);
    }
    // The same for an array.
    template <class T> static T getRandom(std::span<const T> ar) {
        if (ar.empty()) return T{};
        return ar[static_cast<std::size_t>(engine::shared_random().range_int(0, static_cast<int>(ar.size())))];
    }
    template <class T, std::size_t N> static T getRandom(const T (&ar)[N]) {
        return getRandom(std::span<const T>(ar));
    }

    // One of the enumeration's declared values (its KOLVA_ENUM_NAMES list), uniformly, drawn from R.
    template <engine::named_enum E> static E RandomEnumValue() {
        const auto& entries = engine::names_of<E>();
        if (entries.empty()) return E{};
        return entries[static_cast<std::size_t>(R.range_int(0, static_cast<int>(entries.size())))].second;
    }

    // obj as an int; when it is empty or holds another type, the failure is logged as a warning and whenNull
    // returned.
    static int int_ne(const std::any& obj, int whenNull);
    // The object of tr's child number index; when there is no such child, a warning and nullptr.
    static engine::game_object* getChildGbj_ne(const engine::game_object& tr, int index);
    // Depth-first search below root for a node named name: each child is compared, then searched, before the
    // next child; the root itself is never compared. nullptr when none matches.
    static engine::game_object* FindInAllChild(const engine::game_object& root, std::string_view name);
};

} // namespace kolva
