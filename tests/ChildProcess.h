#pragma once
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pel::test {

// Runs `body` in a forked child and returns what it reports: empty when every check held, else the
// failures, or "skip: <why>" when the child could not be set up. The child's limits and user do not
// leak into the test process, and the child never runs gtest assertions.
inline std::string runInChild(const std::function<std::string()>& body,
                              const std::function<std::string()>& setUp = {}) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        ::close(fds[0]);
        std::string report;
        try {
            report = setUp ? setUp() : std::string();
            if (report.empty()) report = body();
        } catch (const std::exception& e) {
            report = std::string("threw: ") + e.what();
        }
        for (std::size_t done = 0; done < report.size();) {
            const ssize_t n = ::write(fds[1], report.data() + done, report.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);  // no atexit handlers: the parent's test state is not the child's
    }
    ::close(fds[1]);
    std::string report;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) return "the child died (signal " + std::to_string(WTERMSIG(status)) + ")\n" + report;
    return report;
}

// Runs `body` in a child that can read `locked` but not write to it. Root writes everywhere, so as
// root the child becomes nobody, for whom everything the test made is read-only unless the test
// opened it to all; otherwise the write bits of `locked` are taken away while the child runs.
inline std::string runAsReader(const std::vector<std::filesystem::path>& locked,
                               const std::function<std::string()>& body) {
    namespace fs = std::filesystem;
    const bool root = ::geteuid() == 0;
    std::vector<std::pair<fs::path, fs::perms>> saved;
    if (!root)
        for (const fs::path& p : locked) {
            saved.emplace_back(p, fs::status(p).permissions());
            fs::permissions(p, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
        }
    const auto dropToNobody = [&]() -> std::string {
        if (!root) return {};
        constexpr uid_t kNobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            return "skip: cannot become nobody";
        for (const fs::path& p : locked)
            if (::access(p.c_str(), R_OK) != 0) return "skip: nobody cannot read " + p.string();
        return {};
    };
    std::string report = runInChild(body, dropToNobody);
    for (const auto& [p, perms] : saved) fs::permissions(p, perms);
    return report;
}

// Collects failed checks inside a child as text for the parent to assert on.
struct ChildChecks {
    std::string failures;
    void expect(bool ok, const std::string& what) {
        if (!ok) failures += what + "\n";
    }
};

}  // namespace pel::test
