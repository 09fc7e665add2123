/*
 * Checks a web address and hands it to whichever opener is in use. open() is the common entry: it
 * refuses what is_web_link() rejects, and only then calls the virtual launch(). current() prefers
 * the attached opener and otherwise falls back to one system opener kept for the whole run.
 */
#include "engine/device/link_opener.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

extern char** environ;

namespace engine {

namespace {
// Not owned: an attached opener must stay alive until another, or nullptr, is attached.
link_opener* attached = nullptr;

bool starts_with_nocase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    // Only s is lowered, so prefix must be given in lower case.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
} // namespace

bool is_web_link(std::string_view url) {
    std::string_view rest;
    if (starts_with_nocase(url, "https://"))
        rest = url.substr(8);
    else if (starts_with_nocase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/') return false; // no host
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

bool link_opener::open(std::string_view url) {
    if (!is_web_link(url)) {
        log_warning("not opened: only http and https addresses open in the browser (\"" + std::string(url) +
                    "\")");
        return false;
    }
    return launch(std::string(url));
}

link_opener& link_opener::current() {
    static system_link_opener device;
    return attached ? *attached : device;
}

link_opener* link_opener::attach(link_opener* o) {
    link_opener* previous = attached;
    attached = o;
    return previous;
}

bool system_link_opener::launch(const std::string& url) {
    // The child is not waited for; children that end are reaped by the system.
    static const bool reaping = [] {
        // Set once, at the first launch, but for the whole process: code elsewhere that waits for
        // a child can no longer collect its exit status.
        struct sigaction sa {};
        sa.sa_handler = SIG_DFL;
        sa.sa_flags = SA_NOCLDWAIT;
        return sigaction(SIGCHLD, &sa, nullptr) == 0;
    }();
    (void)reaping;
    std::string program = "xdg-open";
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // The error comes back as the return value, not in errno. Success means the program was
    // started, not that a page was shown.
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log_warning("cannot start xdg-open to open a link: " + std::string(std::strerror(rc)));
        return false;
    }
    return true;
}

} // namespace engine
