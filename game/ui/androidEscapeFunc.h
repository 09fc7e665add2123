#pragma once
// Back key answered by a list of calls set in the layout, each bound like a button:
//   {"type": "androidEscapeFunc", "func": [{"target": "option", "method": "hide"},
//                                          {"target_path": "game", "method": "moveMap", "argument": 1}]}
// A call's "target" is a path of names found from the component's object or, failing that, from the nearest
// of its parents that has it (a path from the layout's root, as a button's target reads); "target_path" is a
// path in the scene; with neither, the call goes to the component's own object. The text form is
// "target_path|method|argument" (the last two parts optional: "method" alone calls this object).
#include <string>
#include <vector>

#include "engine/scene/describe.h"
#include "game/ui/androidEscapeBase.h"

namespace kolva {

struct androidEscapeCall {
    std::string target;      // a path within the layout
    std::string target_path; // a path in the scene, resolved at each press
    std::string method;      // the operation to invoke
    int argument = 0;        // given to an operation that takes a whole number
    bool operator==(const androidEscapeCall&) const = default;
};

class androidEscapeFunc : public androidEscapeBase {
    KOLVA_COMPONENT(androidEscapeFunc)

public:
    std::vector<androidEscapeCall> func; // run in order on back

    // The object a call goes to, or nullptr (logged) when its path names nothing.
    engine::game_object* targetOf(const androidEscapeCall& call) const;

protected:
    void onBack() override;
};

} // namespace kolva

namespace engine {
template <> struct codec<kolva::androidEscapeCall> {
    static std::string type_name() { return "call ({\"target\" or \"target_path\", \"method\", \"argument\"})"; }
    static void from_text(std::string_view t, kolva::androidEscapeCall& v);
};
template <> void json_read<kolva::androidEscapeCall>(const json& j, kolva::androidEscapeCall& v);
template <> void json_write<kolva::androidEscapeCall>(const kolva::androidEscapeCall& v, json& out);
} // namespace engine
