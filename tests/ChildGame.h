#pragma once
// The built game as a child process the test can signal: its standard input and output are pipes,
// its standard error a file. Reaped (killed first if need be) when it goes.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace pel::test {

class ChildGame {
public:
    // A bound for a hung child, not a measure of speed.
    static constexpr int kTimeoutMs = 60000;

    // `env` entries ("NAME=value") are set in the child, `unset` names removed.
    ChildGame(const std::string& binary, const std::vector<std::string>& args, const std::filesystem::path& errFile,
              const std::vector<std::string>& env = {}, const std::vector<std::string>& unset = {})
        : errFile_(errFile) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0) ::dup2(err, 2);
            for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
            for (const std::string& u : unset) ::unsetenv(u.c_str());
            std::vector<char*> argv{const_cast<char*>(binary.c_str())};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(binary.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        toChild_ = in[1];
        fromChild_ = out[0];
    }
    ~ChildGame() {
        closeInput();
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (fromChild_ >= 0) ::close(fromChild_);
    }
    ChildGame(const ChildGame&) = delete;
    ChildGame& operator=(const ChildGame&) = delete;

    bool write(const std::string& line) {
        const std::string sent = line + "\n";
        return toChild_ >= 0 && ::write(toChild_, sent.data(), sent.size()) == static_cast<ssize_t>(sent.size());
    }
    void closeInput() {
        if (toChild_ >= 0) ::close(toChild_);
        toChild_ = -1;
    }

    // Reads standard output until a line for which `wanted` holds; false at its end or the time-out.
    bool waitForLine(const std::function<bool(const std::string&)>& wanted) {
        for (std::size_t seen = 0;;) {
            for (; seen < lines_.size(); ++seen)
                if (wanted(lines_[seen])) return true;
            if (!readMore()) return false;
        }
    }

    bool signal(int sig) { return pid_ > 0 && !reaped_ && ::kill(pid_, sig) == 0; }

    // Reads the rest of standard output and waits for the child: its wait status, -1 if it hung.
    int finish() {
        while (readMore()) {
        }
        if (pid_ <= 0) return -1;
        if (!eof_) ::kill(pid_, SIGKILL);  // it hung
        int status = -1;
        ::waitpid(pid_, &status, 0);
        reaped_ = true;
        return eof_ ? status : -1;
    }

    const std::vector<std::string>& lines() const { return lines_; }
    std::string err() const {
        std::ifstream in(errFile_);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    bool readMore() {
        if (fromChild_ < 0 || eof_) return false;
        pollfd fd{fromChild_, POLLIN, 0};
        if (::poll(&fd, 1, kTimeoutMs) <= 0) return false;
        char buf[1 << 14];
        const ssize_t n = ::read(fromChild_, buf, sizeof buf);
        if (n <= 0) {
            eof_ = true;
            if (!partial_.empty()) lines_.push_back(partial_);
            partial_.clear();
            return false;
        }
        partial_.append(buf, static_cast<std::size_t>(n));
        for (std::size_t nl; (nl = partial_.find('\n')) != std::string::npos;) {
            lines_.push_back(partial_.substr(0, nl));
            partial_.erase(0, nl + 1);
        }
        return true;
    }

    std::filesystem::path errFile_;
    pid_t pid_ = -1;
    int toChild_ = -1, fromChild_ = -1;
    bool reaped_ = false, eof_ = false;
    std::string partial_;
    std::vector<std::string> lines_;
};

}  // namespace pel::test
