#include "app/QuitSignals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace pel {

namespace {

volatile std::sig_atomic_t g_quitSignal = 0;
// Written once by the handler, so a wait on input can wait on the signal too. Never drained: after
// a quit every later wait returns at once.
int g_wake[2] = {-1, -1};

extern "C" void onQuitSignal(int signal) {
    if (g_quitSignal != 0) {
        // The player insists: the default action (the handler masks SIGINT, so it lands on return).
        if (signal == SIGINT) {
            struct sigaction plain {};
            plain.sa_handler = SIG_DFL;
            ::sigemptyset(&plain.sa_mask);
            ::sigaction(SIGINT, &plain, nullptr);
            ::raise(SIGINT);
        }
        return;
    }
    g_quitSignal = signal;
    const int saved = errno;
    const char byte = 1;
    if (g_wake[1] >= 0) (void)!::write(g_wake[1], &byte, 1);
    errno = saved;
}

}  // namespace

void installQuitSignals() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (::pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) g_wake[0] = g_wake[1] = -1;
        std::signal(SIGPIPE, SIG_IGN);
        std::signal(SIGXFSZ, SIG_IGN);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            struct sigaction old {};
            if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
            struct sigaction quit {};
            quit.sa_handler = onQuitSignal;
            ::sigemptyset(&quit.sa_mask);
            // Restarted calls: a write of the last line or a store commit is never cut short by the
            // signal; the one wait that must end (standard input) also waits on g_wake.
            quit.sa_flags = SA_RESTART;
            ::sigaction(signal, &quit, nullptr);
        }
    });
}

int quitSignal() { return g_quitSignal; }

const char* quitSignalName(int signal) {
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}

int leaveOnQuitSignal() {
    const int signal = quitSignal();
    if (signal == 0) return 0;
    static bool said = false;
    if (!said)
        std::fprintf(stderr, "pelmora: %s: pausing and quitting, as a player leaving does\n", quitSignalName(signal));
    said = true;
    return 128 + signal;
}

// Hands out at most one line per refill, so a quit that arrives between two buffered lines is seen
// before the second one is handled.
class QuitAwareInput::Buffer : public std::streambuf {
public:
    Buffer(int fd, std::function<bool()> stopWhen) : fd_(fd), stopWhen_(std::move(stopWhen)), data_(1 << 16) {}

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        begin_ = handedEnd_;
        for (;;) {
            if (quitSignal() != 0 || (stopWhen_ && stopWhen_())) return traits_type::eof();
            if (begin_ < end_) {
                const void* nl = std::memchr(data_.data() + begin_, '\n', end_ - begin_);
                if (nl || atEnd_) {
                    const std::size_t stop =
                        nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - data_.data()) + 1 : end_;
                    return handOut(stop);
                }
            }
            if (atEnd_) return traits_type::eof();
            if (begin_ > 0) {
                std::memmove(data_.data(), data_.data() + begin_, end_ - begin_);
                end_ -= begin_;
                begin_ = handedEnd_ = 0;
            }
            if (end_ == data_.size()) return handOut(end_);  // a line longer than the buffer goes in parts
            if (!waitForInput()) continue;
            const ssize_t n = ::read(fd_, data_.data() + end_, data_.size() - end_);
            if (n > 0)
                end_ += static_cast<std::size_t>(n);
            else if (n == 0 || (errno != EINTR && errno != EAGAIN))
                atEnd_ = true;
        }
    }

private:
    // False when the wait was cut short and the loop should look again.
    bool waitForInput() {
        pollfd fds[2] = {{fd_, POLLIN, 0}, {g_wake[0], POLLIN, 0}};
        const int rc = ::poll(fds, g_wake[0] >= 0 ? 2 : 1, -1);
        if (rc < 0) {
            if (errno != EINTR) atEnd_ = true;
            return false;
        }
        return fds[0].revents != 0;
    }

    int_type handOut(std::size_t stop) {
        char* base = data_.data();
        setg(base + begin_, base + begin_, base + stop);
        handedEnd_ = stop;
        return traits_type::to_int_type(base[begin_]);
    }

    int fd_;
    std::function<bool()> stopWhen_;
    std::vector<char> data_;
    std::size_t begin_ = 0, end_ = 0, handedEnd_ = 0;
    bool atEnd_ = false;
};

QuitAwareInput::QuitAwareInput(int fd, std::function<bool()> stopWhen)
    : buffer_(std::make_unique<Buffer>(fd, std::move(stopWhen))), stream_(buffer_.get()) {}

QuitAwareInput::~QuitAwareInput() = default;

}  // namespace pel
