#pragma once
// Notes on content that was read although it was not written in the expected form: a true written as 1, an
// enumeration given by its number. The reader takes such a value as it always has, and tells the diagnostics
// sink where it stood, so that `kolva check-content` can list every one with its file and line.
//
// A value's reader does not know its place: it records the note with note_lenient(), and the file reader
// that called it, which knows the file and line, takes the note and reports it:
//
//   field.set(self, value);
//   if (std::string n = engine::take_lenient_note(); !n.empty()) engine::report_diagnostic({file, line, n});
#include <functional>
#include <string>

namespace engine {

struct diagnostic {
    std::string file; // the path inside the content folder, with extension
    int line = 0;     // 0 when no line can be told
    std::string message;
};

using diagnostic_sink = std::function<void(const diagnostic&)>;

// Installs the sink that receives the notes (none: they are dropped); returns the one it replaces.
diagnostic_sink set_diagnostic_sink(diagnostic_sink sink);
// Gives d to the sink, if there is one.
void report_diagnostic(const diagnostic& d);

// A value read leniently, in the words of its reader ("1 read as true: write true or false"). The first note
// since the last take is kept.
void note_lenient(std::string message);
// The note made since the last take, or empty; the note is cleared.
std::string take_lenient_note();

// Installs a sink for its lifetime and puts back the one it replaced.
class diagnostic_scope {
public:
    explicit diagnostic_scope(diagnostic_sink sink) : previous_(set_diagnostic_sink(std::move(sink))) {}
    ~diagnostic_scope() { set_diagnostic_sink(std::move(previous_)); }
    diagnostic_scope(const diagnostic_scope&) = delete;
    diagnostic_scope& operator=(const diagnostic_scope&) = delete;

private:
    diagnostic_sink previous_;
};

} // namespace engine
