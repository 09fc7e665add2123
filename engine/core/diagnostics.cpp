#include "engine/core/diagnostics.h"

#include "engine/core/current.h"

namespace engine {

namespace {
diagnostic_sink& sink() {
    static diagnostic_sink s;
    return s;
}
std::string& pending() {
    static std::string note;
    return note;
}
} // namespace

diagnostic_sink set_diagnostic_sink(diagnostic_sink s) {
    diagnostic_sink previous = std::move(sink());
    sink() = std::move(s);
    return previous;
}

void report_diagnostic(const diagnostic& d) {
    if (sink()) sink()(d);
}

void note_lenient(std::string message) {
    if (pending().empty()) pending() = std::move(message);
}

std::string take_lenient_note() {
    std::string note = std::move(pending());
    pending().clear();
    return note;
}

// A fresh run, or test, starts with no sink and no note left over.
KOLVA_RESET_STATICS(reset_diagnostics) {
    sink() = nullptr;
    pending().clear();
}

} // namespace engine
