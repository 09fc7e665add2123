#pragma once
// One option of the townsmen's option dialog, set in the layout of a townsman:
//   {"btLabel": "dlg_shop", "uiPath": "shop", "sendMsg": "refresh"}
// A text form "btLabel|uiPath|sendMsg" reads too (missing parts empty).
#include <string>

#include "engine/scene/describe.h"

namespace kolva {

struct dialogInfo {
    std::string btLabel; // localisation code of the button label
    std::string uiPath;  // screen path to open; empty for none
    std::string sendMsg; // name of the operation to invoke; empty for none
    bool operator==(const dialogInfo&) const = default;
};

} // namespace kolva

namespace engine {
template <> struct codec<kolva::dialogInfo> {
    static std::string type_name() { return "dialog option ({\"btLabel\", \"uiPath\", \"sendMsg\"})"; }
    static void from_text(std::string_view t, kolva::dialogInfo& v);
};
template <> void json_read<kolva::dialogInfo>(const json& j, kolva::dialogInfo& v);
template <> void json_write<kolva::dialogInfo>(const kolva::dialogInfo& v, json& out);
} // namespace engine
