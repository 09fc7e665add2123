#pragma once
// Shared helpers of the test programs.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/scene/calls.h"
#include "engine/store/temp_folder.h"

namespace kolva_test {

// Captures log lines while it lives.
class log_capture {
public:
    log_capture();
    ~log_capture();
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& needle) const;

private:
    std::vector<std::string> lines_;
    engine::log_sink previous_;
    engine::log_level threshold_;
};

// Records calls by name that reach nothing while it lives, instead of failing the test.
class call_failures {
public:
    call_failures();
    ~call_failures();
    const std::vector<engine::call_failure>& all() const { return failures_; }
    // The failures' texts that contain every one of the needles.
    int count(std::initializer_list<std::string_view> needles) const;

private:
    static void record(const engine::call_failure& f);
    static inline call_failures* active_ = nullptr;
    std::vector<engine::call_failure> failures_;
    call_failures* outer_;
    engine::call_failure_handler previous_;
};

// Records assert failures while it lives, instead of failing the test.
class assert_failures {
public:
    assert_failures();
    ~assert_failures();
    const std::vector<std::string>& all() const { return failures_; } // describe_failure() texts
    int count(std::initializer_list<std::string_view> needles) const;

private:
    static void record(const engine::assert_failure& f);
    static inline assert_failures* active_ = nullptr;
    std::vector<std::string> failures_;
    assert_failures* outer_;
    engine::assert_handler previous_;
};

// The whole file as bytes; empty when it cannot be read.
std::string read_file(const std::filesystem::path& p);
// Writes text as the whole file, making its folders first.
void write_file(const std::filesystem::path& p, std::string_view text);
// The 1-based line of the byte at offset in text.
int line_at(std::string_view text, std::size_t offset);

// A fresh empty folder under the system's temporary folder, removed when the object goes.
class temp_dir {
public:
    temp_dir() : folder_("kolva-test"), path_(folder_.path().string()) {}
    const std::string& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return folder_ / name; }

private:
    engine::temp_folder folder_;
    std::string path_;
};

} // namespace kolva_test
