/*
 * Runs many careers side by side and turns them into one report, using this same program as parent
 * and as child. The parent's worker threads each take a career number, start a child for it and
 * read its standard output through a pipe. The child writes lines marked p (game seconds played),
 * r (the finished record) or e (why it failed). Results land in one slot per career, shared under
 * a mutex with the thread that shows progress. Only when every career has succeeded are the
 * records parsed and the report written.
 */
#include "game/balance/balance_command.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <csignal>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "game/balance/balance_career.h"
#include "game/balance/balance_report.h"

extern char** environ;

namespace kolva {

namespace {

// 17 significant digits bring a double back exactly, so the child plays the very length the parent
// counts with: 0.1 goes out as 0.10000000000000001.
std::string hours_text(double h) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", h);
    return buf;
}

// Only stores the number, as little else is allowed inside a signal handler; the career looks at
// it after each frame.
extern "C" void note_career_stop(int signal) { balance_career::stopSignal = signal; }

int run_child(const run_settings& o, const balance_settings& b, const char* argv0) {
    // Interrupted, or the report gone (its pipe closed): stop and clean up rather than die in the middle.
    struct sigaction action {};
    action.sa_handler = note_career_stop;
    sigemptyset(&action.sa_mask);
    // With SIGPIPE caught, a write to a closed pipe fails instead of killing the process, and the
    // career then ends through its exception.
    for (const int sig : {SIGINT, SIGTERM, SIGPIPE}) sigaction(sig, &action, nullptr);
    engine::set_log_threshold(o.verbose ? engine::log_level::debug : engine::log_level::error);
    // Both sides use the report's seed, 1 by default; the career's own seed is derived here from
    // it and the career number.
    const std::uint64_t seed = balance_career::careerSeed(o.seed.value_or(1), b.career);
    try {
        balance_career c(o, seed, b.hours);
        const nlohmann::ordered_json r = c.play(argv0, [](double s) {
            std::printf("p %.0f\n", s);
            // Output to a pipe is buffered in blocks, so without the flush the parent would see
            // the progress late and in bursts.
            std::fflush(stdout);
        });
        // dump() without an indent gives a single line and escapes line breaks inside strings, so
        // the record fits the line protocol.
        std::printf("r %s\n", r.dump().c_str());
        std::fflush(stdout);
        return 0;
    } catch (const std::exception& e) {
        std::string reason = e.what();
        // A line break in the message would cut the reason short, as the parent reads it as one
        // line.
        for (char& ch : reason)
            if (ch == '\n' || ch == '\r') ch = ' ';
        std::printf("e %s\n", reason.c_str());
        std::fflush(stdout);
        return 1;
    }
}

// This program's own image, so the children are the same build even when the file is rebuilt meanwhile.
std::string self_path(const char* argv0) {
    // The error_code form does not throw; where the link cannot be found the program's name as
    // called has to do.
    std::error_code ec;
    if (std::filesystem::exists("/proc/self/exe", ec)) return "/proc/self/exe";
    return argv0 ? argv0 : "kolva";
}

// Written under the spawner's mutex while workers run and read without it once they are joined. A
// finished slot holds either a record or a failure.
struct career_slot {
    double seconds = 0; // game seconds played so far
    bool done = false;
    std::string record;  // the child's record line
    std::string failure; // why it failed, when it did
};

class spawner {
public:
    // The settings are kept by reference and must outlive the spawner. The slots are made once,
    // one per career, so their indices hold throughout.
    spawner(const run_settings& o, const balance_settings& b, const char* argv0)
        : o_(o), b_(b), exe_(self_path(argv0)), slots_(static_cast<std::size_t>(b.runs)) {}

    void run(int jobs) {
        std::vector<std::thread> workers;
        for (int j = 0; j < jobs; ++j) workers.emplace_back([this] { work(); });
        const auto t0 = std::chrono::steady_clock::now();
        const bool tty = isatty(STDERR_FILENO);
        auto lastLine = t0;
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            // Read before the line is printed: a worker marks its slot done before it raises the
            // count, so the last line shows every career done.
            const bool all = finished_.load() == b_.runs;
            const auto now = std::chrono::steady_clock::now();
            // A terminal line is rewritten at each tick of 200 ms; a log gets a line every 10
            // seconds and a last one at the end.
            if (all || tty || now - lastLine >= std::chrono::seconds(10)) {
                progress_line(std::chrono::duration<double>(now - t0).count(), tty);
                lastLine = now;
            }
            if (all) break;
        }
        for (auto& w : workers) w.join();
        std::cerr << "\n";
    }

    const std::vector<career_slot>& slots() const { return slots_; }

private:
    const run_settings& o_;
    const balance_settings& b_;
    std::string exe_;
    std::vector<career_slot> slots_;
    std::mutex mutex_;
    std::atomic<int> next_{0};
    std::atomic<int> finished_{0};

    void progress_line(double wall, bool tty) {
        double played = 0;
        int done = 0;
        {
            std::lock_guard lock(mutex_);
            for (const career_slot& s : slots_) {
                played += s.seconds;
                done += s.done ? 1 : 0;
            }
        }
        const double total = b_.hours * 3600.0 * b_.runs;
        const double rate = wall > 0 ? played / 3600.0 / wall : 0; // game hours a wall second
        char left[32] = "?";
        if (played > 0) {
            // What is left at the average speed so far: of 72000 game seconds, 18000 played in 60
            // wall seconds is 300 a second, so the other 54000 take 180 seconds, "3m00s". Before
            // any progress it stays "?".
            const double l = std::max(0.0, (total - played) / (played / wall));
            std::snprintf(left, sizeof left, "%dm%02ds", static_cast<int>(l) / 60, static_cast<int>(l) % 60);
        }
        char line[160];
        std::snprintf(line, sizeof line, "balance: %d/%d careers done, %.2f game hours a second, about %s left",
                      done, b_.runs, rate, left);
        // The escape clears the rest of the row, so a shorter line leaves no tail of the one
        // before.
        std::cerr << (tty ? "\r" : "") << line << (tty ? "\x1b[K" : "\n") << std::flush;
    }

    void work() {
        for (;;) {
            // Each number is handed out once. With 3 careers and 2 workers, 0, 1 and 2 are played,
            // and the 3 and 4 drawn next end the workers.
            const int k = next_.fetch_add(1);
            if (k >= b_.runs) return;
            play(k);
            {
                std::lock_guard lock(mutex_);
                slots_[static_cast<std::size_t>(k)].done = true;
            }
            // Failed careers count too, or run() would wait for them without end.
            finished_.fetch_add(1);
        }
    }

    // Takes the mutex itself, so it must not be called with the lock held.
    void fail(int k, const std::string& why) {
        std::lock_guard lock(mutex_);
        slots_[static_cast<std::size_t>(k)].failure = why;
    }

    void play(int k) {
        std::vector<std::string> args{exe_};
        if (!o_.content_dir.empty()) args.insert(args.end(), {"--content", o_.content_dir});
        if (o_.verbose) args.push_back("--verbose");
        args.insert(args.end(),
                    {"--seed", std::to_string(o_.seed.value_or(1)), "balance", "--runs", std::to_string(b_.runs),
                     "--hours", hours_text(b_.hours), "--career", std::to_string(k)});
        std::vector<char*> argv;
        // These pointers reach into the strings of args, which must stay unchanged until the child
        // is started.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        int out[2];
        // Other workers start children at the same time. Without O_CLOEXEC one of those could
        // inherit this write end and hold the pipe open after its own child has gone. The copy
        // made as standard output does not carry the flag.
        if (pipe2(out, O_CLOEXEC) != 0) return fail(k, std::string("no pipe: ") + std::strerror(errno));
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        // Keeps the children's messages out of the parent's progress line.
        if (!o_.verbose) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, exe_.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent's own write end has to go, or the reading loop below would not see the end of
        // the pipe.
        close(out[1]);
        // posix_spawn returns the error number itself, so errno is not consulted.
        if (spawned != 0) {
            close(out[0]);
            return fail(k, "cannot start " + exe_ + ": " + std::strerror(spawned));
        }
        FILE* in = fdopen(out[0], "r");
        std::string record, failure;
        char* line = nullptr;
        std::size_t cap = 0;
        ssize_t n;
        while ((n = getline(&line, &cap, in)) > 0) {
            std::string l(line, static_cast<std::size_t>(n));
            if (!l.empty() && l.back() == '\n') l.pop_back();
            // "p 120" sets 120 seconds. Lines without one of the three marks are passed over, so
            // other output of the game does no harm.
            if (l.rfind("p ", 0) == 0) {
                std::lock_guard lock(mutex_);
                slots_[static_cast<std::size_t>(k)].seconds = std::atof(l.c_str() + 2);
            } else if (l.rfind("r ", 0) == 0) {
                record = l.substr(2);
            } else if (l.rfind("e ", 0) == 0) {
                failure = l.substr(2);
            }
        }
        std::free(line);
        // Closes the pipe's read end too, as fdopen took the descriptor over.
        std::fclose(in);
        int status = 0;
        // An interrupted wait is repeated, so the child is reaped and status is filled in before
        // it is read.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // A clean exit without a record is a failure as well. The child's own reason comes first;
        // the signal or exit status stands in when it gave none.
        if (!ok || record.empty()) {
            if (failure.empty())
                failure = WIFSIGNALED(status) ? "stopped by signal " + std::to_string(WTERMSIG(status))
                                              : "exit status " + std::to_string(WEXITSTATUS(status));
            return fail(k, failure);
        }
        std::lock_guard lock(mutex_);
        slots_[static_cast<std::size_t>(k)].record = std::move(record);
        // Progress comes in whole game minutes, so the full length is set here to make a finished
        // career count completely.
        slots_[static_cast<std::size_t>(k)].seconds = b_.hours * 3600.0;
    }
};

} // namespace

int run_balance(const run_settings& o, const balance_settings& b, const char* argv0) {
    if (b.career >= 0) return run_child(o, b, argv0);
    // hardware_concurrency may return 0 when the number is not known, hence the floor of 1. More
    // workers than careers would find nothing to do.
    int jobs = b.jobs > 0 ? b.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    jobs = std::min(jobs, b.runs);
    spawner s(o, b, argv0);
    s.run(jobs);

    std::vector<nlohmann::json> careers;
    int failed = 0;
    // Goes by career number and not by order of finishing, so the report gets its careers in the
    // same order each time.
    for (std::size_t k = 0; k < s.slots().size(); ++k) {
        const career_slot& slot = s.slots()[k];
        if (!slot.failure.empty()) {
            std::cerr << "kolva: career " << k << " failed: " << slot.failure << " (kolva balance --runs "
                      << b.runs << " --hours " << hours_text(b.hours) << " --seed " << o.seed.value_or(1)
                      << " --career " << k << " --verbose plays it alone)\n";
            ++failed;
            continue;
        }
        careers.push_back(nlohmann::json::parse(slot.record));
    }
    // Checked after the loop, so every failed career is named before the command gives up without
    // a report.
    if (failed) return 1;
    const balance_report report(careers, b.hours, o.seed.value_or(1));
    std::cout << report.table();
    report.write(b.out);
    std::cout << "report: " << (std::filesystem::path(b.out) / "report.html").string() << "\n";
    return 0;
}

} // namespace kolva
