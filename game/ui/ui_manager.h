#pragma once
// The screen tree's keeper: every screen lives below one root element (box_ui) and is reached by a path of
// names ("basic/gameOver"), each name the direct child of that name of the element reached so far. Paths are
// resolved anew on every call, so screens added or renamed at run time are found. A path that names nothing
// is logged with the path and the call does nothing further.
#include <string>
#include <string_view>

#include "engine/core/current.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace kolva {

class ui_manager : public engine::component {
    KOLVA_COMPONENT(ui_manager)

public:
    static engine::current<ui_manager> instance; // the live manager, cleared when it goes
    static engine::object_ref box_ui;            // root of all screen paths
    engine::object_ref custom_box_ui;            // root to use instead of this manager's own object
    engine::object_ref gbj_ef_point;             // a marker shown briefly at a position
    float ef_point_hideTime = 1.5f;              // seconds the marker stays
    engine::routine_id cor_efPoint = 0;          // the marker's pending hide, 0 for none

    ~ui_manager() override;
    // instance = this; box_ui = custom_box_ui or this object; the marker hidden.
    void on_create() override;
    void on_destroy() override;

    // The element at path below box_ui, or nullptr (logged with the path).
    static engine::game_object* getGbj(std::string_view path);
    // The element at path below root, or nullptr without a word (for callers that log themselves).
    static engine::game_object* resolve(engine::game_object* root, std::string_view path);

    static void open(std::string_view path) { control(path, true); }
    static void close(std::string_view path) { control(path, false); }
    // Shows or hides the element at path.
    static void control(std::string_view path, bool bl_active);
    // True when the element at path and all its parents are shown; false for a path that names nothing.
    static bool isOpen(std::string_view path);
    // Invokes func on the element at path; an element without that operation is logged as an error.
    static void control_sendMessage(std::string_view path, std::string_view func);
    // Invokes func on the element at path and on every element below it, shown or not; logged as an error
    // when none of them has it.
    static void control_Broadcast(std::string_view path, std::string_view func);

    // The marker: a pending hide is cancelled, the marker moves to pos, is hidden and shown again (restarting
    // its animation) and hides after ef_point_hideTime seconds.
    static void ef_point(engine::vec3 pos);

    // Invokes op with arg on the object's components that have it; false when none has it.
    static bool invokeOn(engine::game_object& o, std::string_view op, const engine::call_arg& arg = {});

private:
    // The same by name, for callers that do not know this class ("open", "close" with a path).
    void openByName(std::string path) { open(path); }
    void closeByName(std::string path) { close(path); }
    engine::routine co_hideEfPoint(float seconds);
};

} // namespace kolva
