#pragma once
// The error of bad content: a file, the line where the reader can tell (0 when it cannot), and what was expected.
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class content_error : public std::runtime_error {
public:
    content_error(std::string file, int line, std::string message);
    const std::string& file() const { return file_; }
    int line() const { return line_; }
    const std::string& message() const { return message_; }

private:
    std::string file_;
    int line_;
    std::string message_;
};

// The text with control characters (terminal escapes among them, and line breaks) written as \xNN, so a
// message quoting content cannot steer the terminal it is printed on. Other bytes stay as they are.
std::string printable(std::string_view text);

// 1-based line of the byte at offset in text (offsets past the end count as the last line).
int line_of_offset(std::string_view text, std::size_t offset);

} // namespace engine
